/*
 * Turns the content of a page into candidates for an element: places with a box in dots, a
 * quality, properties and the words used. cachedCandidates serves the kinds that depend on the
 * element and page alone, reads the whole page and keeps the list for the match; text, date,
 * amount, telephone and string reading pass through it. Separators, paragraphs, values of any
 * content, image objects and tables depend on the search areas passed in, so their lists are built
 * anew at each call. fitKeyValue then rates candidates against a found key, and keyValueOf tells
 * whether an element is such a value.
 */
#include "LayoutMatcherImpl.h"

namespace MorvathStudio::Matching {

// Gathers the texts to look for from the element's source and searches the page for each of them
// in turn. The element must be a static text, as the cast is not tested; cachedCandidates sees to
// that by its type. The candidates come in the order of the texts and are ranked by
// cachedCandidates. An unknown source leaves no texts and so no candidates.
auto CLayoutMatcher::TImpl::textCandidates(IElement* e, const CPageContent& pc) -> std::vector<TCandidate>
{
    auto* t = dynamic_cast<IStaticTextElement*>(e);
    std::vector<std::u16string> texts;
    TObj::CUnicodeString typed;
    switch (t->GetSearchTextType()) {
    case TST_Manual:
        t->GetText(typed);
        // The value of a key-value element may be one of several fixed variants.
        if (const TKeyValue kv = keyValueOf(e); kv.Manager && kv.ContentType == VCT_Static)
            texts = SplitVariants(typed.Str());
        else
            texts.push_back(typed.Str());
        break;
    case TST_File: {
        TObj::CUnicodeString file;
        t->GetFileName(file);
        // Only a name without a root is put under BaseFolder; with an empty BaseFolder the name is
        // used as it stands.
        if (!BaseFolder.IsEmpty() && !file.IsEmpty() && TObj::FileSystem::GetRoot(file).IsEmpty())
            file = TObj::FileSystem::MergePath(BaseFolder, file);
        std::ifstream in(file.ToUtf8());
        if (!in) {
            // The list of texts stays empty, so the element finds nothing on the page, and the
            // match goes on.
            report(text("MSG_MTC_TEXT_FILE_UNREADABLE", file.Str(), nameOf(asObject(e))));
            break;
        }
        std::string line;
        // One text to a line, trimmed; blank lines are skipped and never become a search for an
        // empty text.
        while (std::getline(in, line))
            if (!TObj::CUnicodeString::FromUtf8(line).Trimmed().IsEmpty())
                texts.push_back(TObj::CUnicodeString::FromUtf8(line).Trimmed().Str());
        break;
    }
    case TST_Database:
        texts = queryTexts(e, t);
        break;
    default:
        break;
    }
    std::vector<TCandidate> found;
    for (const std::u16string& s : texts) {
        CTextSearchOptions o;
        o.Text = s;
        o.MatchCase = t->GetMatchCase();
        o.WholeWords = t->GetWholeWords();
        o.HasMaxErrorCount = t->HasMaxErrorCount();
        o.MaxErrorCount = t->GetMaxErrorCount();
        o.MaxErrorPart = t->GetMaxErrorPart();
        o.MaxGapInLine = t->GetMaxGapInLine();
        o.MultilineAllowed = t->IsMultilineAllowed();
        o.LineBreakPenalty = t->GetLineBreakPenalty();
        o.WordOmissionAllowed = t->IsWordOmissionAllowed();
        o.WordOmissionPenalty = t->GetWordOmissionPenalty();
        // The filter accepts any place, because the result is cached for the page and must not
        // depend on one search area.
        for (CTextMatch& m : FindText(pc, o, [](const TObj::CRect&) { return true; })) {
            // Both properties hold the words read on the page, not the text looked for, so
            // recognition errors stay visible in the value.
            const std::u16string read = wordsText(pc, m.Run.Words);
            found.push_back({pc.PageNumber, m.Run.Box, m.Quality, {{u"Text", read}, {u"Value", read}}, m.Run.Words});
        }
    }
    return found;
}

// The texts of a static text that takes them from its query; a failure is reported once
// and leaves the element without texts (it is then not found).
const std::vector<std::u16string>& CLayoutMatcher::TImpl::queryTexts(IElement* e, IStaticTextElement* t)
{
    // An empty list is a stored result too, so a query that failed or gave nothing is not run
    // again for the next page.
    auto known = QueryTexts.find(e);
    if (known != QueryTexts.end())
        return known->second;
    TObj::CUnicodeString connection, query;
    t->GetDbConnectionString(connection);
    t->GetDbQueryString(query);
    // The callback returns true when the user has asked to stop, so that a long query can be left.
    CQueryTexts read = ReadQueryTexts(connection, query, [this] { return Report && !Report->Continue(); });
    if (!read.Error.empty())
        report(text("MSG_MTC_DATABASE_TEXT_FAILED", nameOf(asObject(e)), read.Error));
    else if (read.Texts.empty())
        report(text("MSG_MTC_DATABASE_TEXT_EMPTY", nameOf(asObject(e))));
    // The texts are moved out only after the error has been reported. The reference returned stays
    // valid while others are added, since a map does not move its entries.
    return QueryTexts.emplace(e, std::move(read.Texts)).first->second;
}

// Reads every run of up to `maxWords` words with `read`; overlapping reads keep the best.
// A number the recogniser split over words is read whole: a run whose number goes on in
// the word beside it gives way to a run that holds both, else is read together with that
// word by `readWhole` (when given); failing both, it stays at a fraction of its quality.
auto CLayoutMatcher::TImpl::valueCandidates(const CPageContent& pc, int maxWords, int maxGap,
    const std::function<CValue(const CWordRun&)>& read, const std::function<std::vector<CBoxProperty>(const CWordRun&, const CValue&)>& props,
    const std::function<CValue(const CWordRun&)>& readWhole) -> std::vector<TCandidate>
{
    std::vector<TCandidate> found;
    // Put aside until the runs have all been seen: whether some run holds the whole number is
    // known only then.
    std::vector<std::pair<CWordRun, int>> partial;   // the run and the word its number goes on into
    ForEachWordRun(pc, maxWords, maxGap, [](const TObj::CRect&) { return true; }, [&](const CWordRun& run) {
        const CValue v = read(run);
        if (!v.Found)
            return;
        if (const int beside = NumberGoesOn(pc, run); beside >= 0)
            partial.emplace_back(run, beside);
        else
            found.push_back({pc.PageNumber, WithoutOuterPoints(pc, run).Box, v.Quality, props(run, v), run.Words});
    });
    for (const auto& part : partial) {
        const CWordRun& run = part.first;
        const int beside = part.second;
        // The test asks for the word beside and the first word of the run in one candidate. It
        // also sees wholes added by earlier turns of this loop, so two halves of one number do not
        // give the same whole twice.
        const bool wholeFound = std::any_of(found.begin(), found.end(), [&](const TCandidate& c) {
            return std::find(c.Words.begin(), c.Words.end(), beside) != c.Words.end()
                && std::find(c.Words.begin(), c.Words.end(), run.Words.front()) != c.Words.end();
        });
        if (wholeFound)
            continue;
        CWordRun whole = run;
        whole.Box |= pc.Words[beside].Box;
        // The word beside may stand on either side. Words and text are put together from left to
        // right, so "31,666" and "27" give "31,666 27" whichever of them was the run.
        if (pc.Words[beside].Box.left < pc.Words[run.Words.front()].Box.left) {
            whole.Words.insert(whole.Words.begin(), beside);
            whole.Text = pc.Words[beside].Text + u" " + run.Text;
        } else {
            whole.Words.push_back(beside);
            whole.Text = run.Text + u" " + pc.Words[beside].Text;
        }
        // Without `readWhole` an empty value stands in, and the branch below keeps the part.
        if (const CValue v = readWhole ? readWhole(whole) : CValue(); v.Found) {
            found.push_back({pc.PageNumber, WithoutOuterPoints(pc, whole).Box, v.Quality, props(whole, v), whole.Words});
        } else {
            // Only the run was put aside, so it is read again here. At 0.3 of its quality a part
            // read at 0.9 falls to 0.27, behind most whole readings but still there when nothing
            // else is.
            const CValue part = read(run);
            found.push_back({pc.PageNumber, WithoutOuterPoints(pc, run).Box, part.Quality * 0.3, props(run, part), run.Words});
        }
    }
    // Of equal qualities the run with more words comes first. cachedCandidates sorts again by
    // quality and position; as that sort is stable, this order lasts between candidates with the
    // same quality and the same top left corner.
    std::stable_sort(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) {
        if (a.Quality != b.Quality)
            return a.Quality > b.Quality;
        return a.Words.size() > b.Words.size();
    });
    return found;
}

// Text keeps the run as printed and Value the form the reader made of it; valueOf prefers Value.
// Currency is added only when one was read, so its absence means that none was.
std::vector<CBoxProperty> CLayoutMatcher::TImpl::valueProperties(const CWordRun& run, const CValue& v)
{
    std::vector<CBoxProperty> p{{u"Text", run.Text}, {u"Value", v.Value}};
    if (!v.Currency.empty())
        p.push_back({u"Currency", v.Currency});
    return p;
}

// Finds the element's candidates on the whole page once and returns the stored list afterwards,
// empty lists included. The type of the element chooses the branch, and the casts in the branches
// rely on that type. Kinds without a branch get an empty list here. The reference points into
// Cache and stays valid while other lists are added, but the list must not depend on the search
// area or on the path.
auto CLayoutMatcher::TImpl::cachedCandidates(IElement* e, const CPageContent& pc) -> const std::vector<TCandidate>&
{
    const auto key = std::make_pair(static_cast<const IElement*>(e), pc.PageNumber);
    if (auto it = Cache.find(key); it != Cache.end())
        return it->second;
    std::vector<TCandidate> found;
    switch (e->GetElementType()) {
    case ET_StaticText:
        found = textCandidates(e, pc);
        break;
    case ET_Date: {
        auto* d = dynamic_cast<IDateElement*>(e);
        CDateFormat f;
        f.Orders = d->GetDateFormat();
        f.Days = d->GetDayFormat();
        f.Months = d->GetMonthFormat();
        f.Years = d->GetYearFormat();
        f.Language = d->GetDateLanguage();
        TObj::CUnicodeString separators;
        d->GetDateSeparators(separators);
        f.Separators = separators.Str();
        // Year, month and day are packed into one number that sorts like the date: 15 March 2024
        // becomes 20240315, so the limits can be compared as plain integers.
        f.MinDate = d->GetMinDate().GetYear() * 10000 + d->GetMinDate().GetMonth() * 100 + d->GetMinDate().GetDay();
        f.MaxDate = d->GetMaxDate().GetYear() * 10000 + d->GetMaxDate().GetMonth() * 100 + d->GetMaxDate().GetDay();
        // No second reader is given, so a date cut in the middle of a number counts at a fraction
        // of its quality unless another run holds the whole.
        found = valueCandidates(pc, 5, d->GetMaxGapInLine(), [&](const CWordRun& r) { return ReadDate(r.Text, f); }, valueProperties);
        break;
    }
    case ET_Currency: {
        auto* c = dynamic_cast<ICurrencyElement*>(e);
        CAmountFormat f;
        f.MissingNamePenalty = c->GetMissingNamePenalty();
        f.MinValue = c->GetMinimalCurrencyValue();
        f.MaxValue = c->GetMaximalCurrencyValue();
        f.Positions = c->GetCurrencyPositionType();
        f.CanOmitSeparator = c->GetCanOmitSeparator();
        f.CanOmitFractionalPart = c->GetCanOmitFractionalPart();
        TObj::CUnicodeString separators;
        c->GetPossibleSeparators(separators);
        f.Separators = separators.Str();
        // Emptied first, so that the names are exactly the element's own, whatever the format
        // starts with.
        f.Names.clear();
        if (const TObj::CPtr<IStringList> names = c->GetCurrencyNames()) // a list made for the caller
            for (int i = 0; i < names->GetCount(); i++)
                f.Names.push_back(names->GetString(i).Str());
        // Split where the recogniser lost the decimal mark ("31,666 27"): read as if the
        // space stood for it, at the reader's cost for that.
        CAmountFormat joined = f;
        // Only this setting differs from `f`. The looser format is used just for runs joined with
        // the word beside them, so ordinary runs still have to meet the element's own rule.
        joined.CanOmitSeparator = true;
        found = valueCandidates(pc, 5, c->GetMaxGapInLine(), [&](const CWordRun& r) { return ReadAmount(r.Text, f); }, valueProperties,
            [&](const CWordRun& r) { return ReadAmount(r.Text, joined); });
        break;
    }
    case ET_Telephone: {
        auto* t = dynamic_cast<ITelephoneElement*>(e);
        CPhoneFormat f;
        // As with currency names, the format's own start is dropped; without a list there are no
        // prefixes at all.
        f.Prefixes.clear();
        if (const TObj::CPtr<IStringList> prefixes = t->GetPhoneCodePrefix()) // a list made for the caller
            for (int i = 0; i < prefixes->GetCount(); i++)
                f.Prefixes.push_back(prefixes->GetString(i).Str());
        f.PrefixOmissionPenalty = t->GetPhoneCodePrefixOmissionPenalty();
        f.CodeMinDigits = t->GetPhoneCodeMinimumDigits();
        f.CodeMaxDigits = t->GetPhoneCodeMaximumDigits();
        TObj::CUnicodeString separators;
        t->GetPhoneCodePossibleSeparators(separators);
        f.Separators = separators.Str();
        f.CanOmitBrackets = t->GetPhoneCodeCanOmitBrackets();
        f.Brackets.clear();
        if (const TObj::CPtr<IBracketPairs> brackets = t->GetPhoneCodeBracketsList()) // a list made for the caller
            for (int i = 0; i < brackets->GetCount(); i++)
                f.Brackets.push_back(*brackets->GetAt(i));
        // Up to six words are tried together, as a number may be printed with its prefix, code and
        // groups apart.
        found = valueCandidates(pc, 6, t->GetMaxGapInLine(), [&](const CWordRun& r) { return ReadPhone(r.Text, f); }, valueProperties);
        break;
    }
    case ET_LetterChain: {
        auto* l = dynamic_cast<ILetterChainElement*>(e);
        CStringFormat f;
        if (const TObj::CPtr<IAlphabetParts> parts = l->GetAlphabetParts()) // a list made for the caller
            for (int i = 0; i < parts->GetCount(); i++)
                f.Parts.push_back(*parts->GetAt(i));
        f.NonAlphabetPart = l->GetNonAlphabetPart();
        f.Length = l->GetChainLength();
        f.Words = l->GetWordsCount();
        f.UseExpression = l->IsRegularExpressionUsed();
        f.Expression = l->GetRegularExpression().Str();
        // Lets the reading of an expression be left when the user stops the match.
        f.Cancelled = [this] { return Report && !Report->Continue(); };
        // Compiled once, before the runs are read with it. If that fails, the empty list is
        // cached, so the other runs are not tried.
        if (f.UseExpression && !CompileExpression(f)) {
            report(text("MSG_MTC_BAD_EXPRESSION", nameOf(asObject(e))));
            break;
        }
        // Without automatic word detection the words are told apart by the element's least
        // space between letters, not by the recogniser's spaces (a code printed one
        // character to a box is one word however far apart its letters stand).
        const bool byGaps = !l->IsAutoWordDetection();
        const bool wholeWords = l->GetWholeWords();
        // With words told by gaps the recogniser's count says little, so runs of up to 12 words
        // are tried. Otherwise f.Words.D is rounded up and kept within 1 and 12: 2.5 gives 3, 0
        // gives 1 and 40 gives 12.
        const int maxWords = byGaps ? 12 : int(std::clamp(f.Words.D >= 2147483646 ? 12.0 : std::ceil(f.Words.D), 1.0, 12.0));
        ForEachWordRun(pc, maxWords, l->GetMaxGapInLine(), [](const TObj::CRect&) { return true; }, [&](const CWordRun& run) {
            const auto [text, words] = byGaps ? SpacedByGaps(pc, run, l->GetMinInterwordSpace())
                                              : std::pair<std::u16string, int>{run.Text, int(run.Words.size())};
            // Three readings are tried in order: the run as it is, the best part of it, and the
            // run without its outer points. The first that succeeds gives the run's single
            // candidate and the rest are left out.
            if (const CValue v = ReadString(text, words, f); v.Found) {
                found.push_back({pc.PageNumber, run.Box, v.Quality, {{u"Text", text}, {u"Value", v.Value}}, run.Words});
                return;
            }
            // Without whole words the string may be part of its words: the best part, the
            // longest of equals, is read and boxed alone. Of parts that read the same value the
            // shortest gives the box ("°562044387" reads as its digits, the box is theirs).
            if (!wholeWords && !byGaps) {
                CValue best;
                std::u16string bestText;
                int bestFirst = 0, bestLast = -1;
                // The number of words passed on is that of the whole run, even for a part that
                // covers fewer.
                ForEachPartOfRun(pc, run, [&](std::u16string_view part, int first, int last) {
                    const CValue v = ReadString(part, int(run.Words.size()), f);
                    if (!v.Found)
                        return;
                    const bool same = best.Found && v.Value == best.Value;
                    const bool better = same ? part.size() < bestText.size()
                                             : !best.Found || v.Quality > best.Quality || (v.Quality == best.Quality && part.size() > bestText.size());
                    // Taken before `best` is overwritten. When two parts read the same value the
                    // higher quality is kept whichever of them gives the box: 0.9 for "°562044387"
                    // followed by 0.8 for "562044387" ends with the shorter text and 0.9.
                    const double quality = same ? std::max(best.Quality, v.Quality) : v.Quality;
                    if (better)
                        best = v, bestText = part, bestFirst = first, bestLast = last;
                    if (better || same)
                        best.Quality = quality;
                });
                if (best.Found) {
                    // The box covers the part alone, but Words still lists the words of the whole
                    // run.
                    found.push_back({pc.PageNumber, PartOfRunBox(pc, run, bestFirst, bestLast), best.Quality,
                        {{u"Text", bestText}, {u"Value", best.Value}}, run.Words});
                    return;
                }
            }
            // A code that reads without the points beside it (a speck before it read as
            // one), at the cost of marks dropped at an end.
            const CWordRun bare = WithoutOuterPoints(pc, run);
            // An equal length means that no point was taken off, so reading again would fail
            // again.
            if (bare.Text.size() == run.Text.size() || byGaps)
                return;
            // A reading at quality 1 is entered at 0.9, so the same string read without dropping
            // anything ranks above it.
            if (const CValue v = ReadString(bare.Text, int(bare.Words.size()), f); v.Found)
                found.push_back({pc.PageNumber, bare.Box, v.Quality * 0.9, {{u"Text", bare.Text}, {u"Value", v.Value}}, run.Words});
        });
        break;
    }
    case ET_Logo:
        // A limit of 0 or less still asks for one place of each logo. Logos have no words and
        // carry the name of the logo found as their value.
        for (const CLogoCandidate& logo : logoSearch().Find(e, pc, std::max(1, e->GetMaxHypothesesCount())))
            found.push_back({pc.PageNumber, logo.Box, logo.Quality, {{u"Value", logo.Name}}, {}});
        break;
    case ET_Barcode: {
        auto* b = dynamic_cast<IBarcodeElement*>(e);
        // Type and orientation are bit sets: a code is taken when it shares a bit with the element
        // in both. Barcodes are already read with the page, so a match has full quality.
        for (const CFoundBarcode& code : pc.Barcodes)
            if ((code.Type & b->GetBarcodeType()) && (code.Orientation & b->GetBarcodeOrientation()))
                found.push_back({pc.PageNumber, code.Box, 1.0, {{u"Text", code.Text}, {u"Value", code.Text}}, {}});
        break;
    }
    default:
        break;
    }
    // Position settles equal qualities, so the order does not hang on how the candidates were
    // gathered.
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return Cache[key] = found;
}

// Separators of the element's direction; pieces on one line with small gaps join.
auto CLayoutMatcher::TImpl::separatorCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas) -> std::vector<TCandidate>
{
    auto* s = dynamic_cast<ISeparatorElement*>(e);
    const bool horizontal = s->GetDirection() == D_Horizontal;
    std::vector<TObj::CRect> lines;
    for (const CSeparatorLine& l : pc.Separators)
        if ((l.Direction == D_Horizontal) == horizontal)
            lines.push_back(l.Box);
    // These three let one piece of code serve both directions: start and end along the line, and
    // its place across it. For a horizontal line they are left, right and the middle y.
    auto along0 = [&](const TObj::CRect& r) { return horizontal ? r.left : r.top; };
    auto along1 = [&](const TObj::CRect& r) { return horizontal ? r.right : r.bottom; };
    auto across = [&](const TObj::CRect& r) { return horizontal ? r.CenterPoint().y : r.CenterPoint().x; };
    // Sorted across first and then along, so pieces at the same height are met from their start to
    // their end and a joined line can grow piece by piece.
    std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
        return across(a) != across(b) ? across(a) < across(b) : along0(a) < along0(b);
    });
    std::vector<TObj::CRect> joined;
    for (const TObj::CRect& r : lines) {
        bool merged = false;
        for (TObj::CRect& j : joined) {
            const int gap = along0(r) - along1(j);
            // The larger of the fixed and the relative gap counts, and the relative one grows with
            // the line joined so far: with 20 dots and a part of 0.1, a line of 500 dots may
            // bridge 50.
            const int allowed = std::max(s->GetMaxGapLength(), int(s->GetMaxGapRelLength() * (along1(j) - along0(j))));
            // Overlapping pieces have a negative gap and pass. The last test refuses a piece that
            // ends before the joined line begins, which the gap alone would let through.
            if (std::abs(across(r) - across(j)) <= s->GetMaxOrtogonalDistance() && gap <= allowed && along1(r) >= along0(j)) {
                j |= r;
                merged = true;
                break;
            }
        }
        if (!merged)
            joined.push_back(r);
    }
    std::vector<TCandidate> found;
    // The box is a copy because it may be cut to the area below. A line that crosses two areas can
    // give a candidate in each.
    for (const TObj::CRect& area : areas)
        for (TObj::CRect box : joined) {
            if (s->GetWithinSearchArea()) {
                if ((box & area) != box)
                    continue;
            } else {
                box &= area;
                // A line may have no thickness and thus be an empty rectangle; it is dropped only
                // when it has no length left either.
                if (box.IsRectEmpty() && (horizontal ? box.Width() : box.Height()) <= 0)
                    continue;
                // A line without thickness covers no area, so its place across decides whether it
                // lies inside. The far edge of the area is already outside.
                if (OverlapArea(box, area) == 0 && !(horizontal ? (box.top >= area.top && box.top < area.bottom) : (box.left >= area.left && box.left < area.right)))
                    continue;
            }
            const int length = horizontal ? box.Width() : box.Height();
            // The length is measured after the cut, so only the part inside the area counts
            // against the limits.
            if (length < s->GetMinLength() || (s->GetMaxLength() != 2147483647 && length > s->GetMaxLength()))
                continue;
            const int extent = horizontal ? area.Width() : area.Height();
            const double need = s->GetMinRelativeLength() * extent;
            double q = 1;
            // In an area 1000 wide with a relative length of 0.5, 500 dots are needed; a line of
            // 400 with a penalty of 1 gets 1 - 100/500 = 0.8. Dividing by at least 1 keeps a tiny
            // need from blowing the loss up. A quality of 0 drops the line.
            if (length < need)
                q = std::max(0.0, 1 - s->GetLengthPenalty() * (need - length) / std::max(1.0, need));
            if (q > 0)
                found.push_back({pc.PageNumber, box, q, {}, {}});
        }
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return found;
}

// Paragraphs: pieces of lines inside the area, stacked with small line spacing and aligned
// as the element asks; each paragraph with an allowed number of lines is a candidate.
auto CLayoutMatcher::TImpl::textChainCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas) -> std::vector<TCandidate>
{
    auto* t = dynamic_cast<ITextChainElement*>(e);
    const int maxGap = t->GetMaxGapInLine();
    // A stretch of one text line without a wide gap, a ruling line or a word outside the area in
    // it. Words holds indices into the page's words, from left to right.
    struct TPiece {
        std::vector<int> Words;
        TObj::CRect Box;
        int Height = 0;          // the middle height of its words: skew leaves it alone
        double Middle = 0;       // the middle of its words' centres
        std::u16string Text;
    };
    std::vector<TPiece> pieces;
    // Ends the piece being gathered: takes its height, strips specks from its ends, checks its
    // size, stores it if it fits and leaves an empty piece for the next words. Calling it on an
    // empty piece does nothing, so the loop below may call it freely.
    auto close = [&](TPiece& piece) {
        if (piece.Words.empty())
            return;
        std::vector<int> heights;
        double middle = 0;
        for (int w : piece.Words) {
            heights.push_back(pc.Words[w].Box.Height());
            middle += pc.Words[w].Box.CenterPoint().y;
        }
        // For an even number of words this is the upper of the two middle heights: 20, 22, 40 and
        // 42 give 40. The height is fixed before the trimming because the speck test measures
        // against it.
        std::nth_element(heights.begin(), heights.begin() + heights.size() / 2, heights.end());
        piece.Height = heights[heights.size() / 2];
        // Specks read as words at either end (no letter or digit, or less than half the
        // line's height) are not part of the line.
        auto speck = [&](int w) {
            const CWord& word = pc.Words[w];
            const bool sign = std::none_of(word.Text.begin(), word.Text.end(), [](char16_t c) {
                return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c >= 0xC0;
            });
            return sign || word.Box.Height() * 2 < piece.Height;
        };
        const size_t before = piece.Words.size();
        while (!piece.Words.empty() && speck(piece.Words.back()))
            piece.Words.pop_back();
        while (!piece.Words.empty() && speck(piece.Words.front()))
            piece.Words.erase(piece.Words.begin());
        // Nothing but specks: the piece is emptied and no line is stored.
        if (piece.Words.empty()) {
            piece = TPiece();
            return;
        }
        // Box, text and the sum of the middles still include the words taken off, so they are
        // built again from the rest.
        if (piece.Words.size() != before) {
            piece.Box = pc.Words[piece.Words[0]].Box;
            piece.Text.clear();
            middle = 0;
            for (int w : piece.Words) {
                piece.Box |= pc.Words[w].Box;
                piece.Text += (piece.Text.empty() ? u"" : u" ") + pc.Words[w].Text;
                middle += pc.Words[w].Box.CenterPoint().y;
            }
        }
        piece.Middle = middle / piece.Words.size();
        // A piece of the wrong height or width is left out altogether; it does not itself end a
        // paragraph, which may go on past it if the line spacing allows.
        const bool heightFits = piece.Height >= t->GetMinLineHeight() && piece.Height <= t->GetMaxLineHeight();
        const bool widthFits = piece.Box.Width() >= t->GetMinLineWidth() &&
            (t->GetMaxLineWidth() == 2147483647 || piece.Box.Width() <= t->GetMaxLineWidth());
        if (heightFits && widthFits)
            pieces.push_back(piece);
        piece = TPiece();
    };
    const bool wholeWords = t->GetWholeWords();
    const bool ignoreSeparators = t->GetIgnoreSeparators();
    // Stamps: text printed over a picture or inside a dark stamp area.
    std::vector<TObj::CRect> stamps;
    // Without the stamp filter the list stays empty and no word counts as stamped.
    if (t->GetShouldFilterStamp())
        for (const CImageObject& o : pageObjects(pc))
            if (o.Kind == IOT_Picture || o.Kind == IOT_Inverted)
                stamps.push_back(o.Box);
    auto inArea = [&](const TObj::CRect& box) {
        if (!wholeWords)
            return LiesIn(box, areas);
        // The word has to lie entirely in a single rectangle; one that is covered by two
        // rectangles only together is refused.
        for (const TObj::CRect& a : areas)
            if ((box & a) == box)
                return true;
        return false;
    };
    auto stamped = [&](const TObj::CRect& box) {
        // More than half of the word's area must lie under one stamp; two stamps that each cover a
        // third do not add up.
        for (const TObj::CRect& s : stamps)
            if (OverlapArea(box, s) * 2 > (long long)box.Width() * box.Height())
                return true;
        return false;
    };
    // A ruling line between two words or two lines parts them.
    auto ruled = [&](const TObj::CRect& a, const TObj::CRect& b, bool vertical) {
        // The order of the boxes matters: for a vertical line `a` must be the left one, for a
        // horizontal line the upper one. The line has to stand in the space between them and pass
        // beside at least one, so a rule further up or down the page parts nothing.
        if (ignoreSeparators)
            return false;
        for (const CSeparatorLine& l : pc.Separators) {
            if ((l.Direction == D_Vertical) != vertical)
                continue;
            if (vertical && l.Box.CenterPoint().x >= a.right && l.Box.CenterPoint().x <= b.left &&
                l.Box.top < std::max(a.bottom, b.bottom) && l.Box.bottom > std::min(a.top, b.top))
                return true;
            if (!vertical && l.Box.CenterPoint().y >= a.bottom && l.Box.CenterPoint().y <= b.top &&
                l.Box.left < std::max(a.right, b.right) && l.Box.right > std::min(a.left, b.left))
                return true;
        }
        return false;
    };
    for (const CTextLine& line : pc.Lines) {
        TPiece piece;
        // A stamp over a line hides words; the line goes on across it.
        bool acrossStamp = false;
        for (int w : line.Words) {
            const CWord& word = pc.Words[w];
            if (!inArea(word.Box)) {
                // A word outside the area cuts the line, so words on both sides of it never join
                // into one piece.
                close(piece);
                continue;
            }
            if (stamped(word.Box)) {
                // Set only when the piece already has words: a stamp at the start of a piece has
                // nothing to bridge.
                acrossStamp = !piece.Words.empty();
                continue;
            }
            // The gap is measured from the last word kept. After a stamp it is not tested, as the
            // hidden words explain it, but a ruling line still parts the piece. A limit of 0 or
            // less allows any gap.
            if (!piece.Words.empty() && ((maxGap > 0 && !acrossStamp && word.Box.left - pc.Words[piece.Words.back()].Box.right > maxGap) ||
                ruled(pc.Words[piece.Words.back()].Box, word.Box, true)))
                close(piece);
            acrossStamp = false;
            piece.Box = piece.Words.empty() ? word.Box : (piece.Box | word.Box);
            piece.Text += (piece.Words.empty() ? u"" : u" ") + word.Text;
            piece.Words.push_back(w);
        }
        // The end of the text line ends the piece too; without this the last words of each line
        // would be lost.
        close(piece);
    }
    // From top to bottom, and from left to right at the same height. The grouping below relies on
    // it: a piece is compared only with the last line of a paragraph.
    std::stable_sort(pieces.begin(), pieces.end(), [](const TPiece& a, const TPiece& b) {
        return a.Middle != b.Middle ? a.Middle < b.Middle : a.Box.left < b.Box.left;
    });
    const int alignment = t->GetAlignment();
    const int alignError = t->GetMaxAlignmentError();
    // A paragraph being gathered. Lines points into `pieces`, so from here on that list must be
    // neither sorted nor added to.
    struct TBlock {
        std::vector<const TPiece*> Lines;
        bool Hanging = false;    // ended by a short last line
    };
    std::vector<TBlock> blocks;
    for (const TPiece& piece : pieces) {
        TBlock* target = nullptr;
        bool hangs = false;
        // The piece goes to the first paragraph that takes it, in the order the paragraphs were
        // begun; columns side by side grow as separate paragraphs.
        for (TBlock& block : blocks) {
            if (block.Hanging)
                continue;
            const TPiece& last = *block.Lines.back();
            // The white between the lines, taken from the middles: middles at 100 and 140 with
            // heights 30 and 28 leave 40 - 30 = 10 dots.
            const double spacing = piece.Middle - last.Middle - std::max(piece.Height, last.Height);
            const double allowed = std::min<double>(t->GetMaxInterlineSpace(), t->GetMaxRelInterlineSpace() * last.Height);
            // A piece less than half a line height below the last one stands beside it on the same
            // line and cannot be its next line.
            if (piece.Middle - last.Middle < last.Height / 2.0 || spacing > allowed)
                continue;
            // The two must share some width, so text of a neighbouring column is not taken for the
            // next line.
            if (std::min(piece.Box.right, last.Box.right) <= std::max(piece.Box.left, last.Box.left))
                continue;
            if (ruled(last.Box, piece.Box, false))
                continue;
            // The first line may be indented, the last may hang short.
            const bool afterFirst = block.Lines.size() == 1;
            // Only the second line is measured against an indented first one: with the first line
            // at 150 and an indent of 50, it is expected at 100. Later lines are compared with the
            // line above directly.
            const int indent = afterFirst && t->GetAllowIndent() ? t->GetAlignmentIndent() : 0;
            const bool leftFits = std::abs(piece.Box.left - (last.Box.left - indent)) <= alignError;
            // A justified paragraph's last line may hang short of the right edge; it ends
            // the paragraph.
            const bool rightAligned = std::abs(piece.Box.right - last.Box.right) <= alignError;
            // Set anew for each paragraph compared; the loop stops at the one that fits, so after
            // it the value belongs to that paragraph.
            hangs = !rightAligned && t->GetAllowHangingLine() && piece.Box.right < last.Box.right;
            const bool rightFits = rightAligned || hangs;
            const bool centreFits = std::abs(piece.Box.CenterPoint().x - last.Box.CenterPoint().x) <= alignError;
            bool fits = true;
            switch (alignment) {
            case TA_Left: fits = leftFits; break;
            case TA_Right: fits = std::abs(piece.Box.right - last.Box.right) <= alignError; break;
            case TA_Justified: fits = leftFits && rightFits; break;
            case TA_Center: fits = centreFits; break;
            default: break;
            }
            if (fits) {
                target = &block;
                break;
            }
        }
        if (!target) {
            blocks.push_back(TBlock());
            target = &blocks.back();
        }
        target->Lines.push_back(&piece);
        // The test for more than one line matters: a piece that began a new paragraph may carry
        // `hangs` over from a paragraph that refused it.
        target->Hanging = target->Lines.size() > 1 && hangs && alignment == TA_Justified;
    }
    std::vector<TCandidate> found;
    for (const TBlock& block : blocks) {
        const int count = int(block.Lines.size());
        // Paragraphs outside the limits are dropped whole; no shorter stretch of a long one is
        // tried.
        if (count < t->GetMinLineCount() || (t->GetMaxLineCount() != 2147483647 && count > t->GetMaxLineCount()))
            continue;
        TCandidate c;
        c.Page = pc.PageNumber;
        c.Quality = 1;
        std::u16string text;
        for (const TPiece* line : block.Lines) {
            // The first line sets the box, as joining it to an empty rectangle is avoided. Words
            // follow the order of the lines, as the text does.
            c.Box = c.Box.IsRectEmpty() ? line->Box : (c.Box | line->Box);
            text += (text.empty() ? u"" : u"\n") + line->Text;
            c.Words.insert(c.Words.end(), line->Words.begin(), line->Words.end());
        }
        c.Properties = {{u"Text", text}, {u"Value", text}};
        found.push_back(std::move(c));
    }
    // The qualities are all 1 here, so this puts the paragraphs in order from top to bottom and
    // left to right.
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return found;
}

// Works the objects out once for each page and keeps them, since white gaps, image objects and the
// stamp filter of paragraphs use the same list. The reference stays valid while other pages are
// added.
const std::vector<CImageObject>& CLayoutMatcher::TImpl::pageObjects(const CPageContent& pc)
{
    auto objects = PageObjects.find(pc.PageNumber);
    if (objects == PageObjects.end())
        objects = PageObjects.emplace(pc.PageNumber, PageImageObjects(pc)).first;
    return objects->second;
}

// Tells whether the element is the value part of a collapsed key-value group and, if so, gathers
// its settings. Manager stays null in any other case, and callers have to test it before using the
// rest. The order of the group's items decides the roles: item 0 is the key and item 1 the value,
// so the key itself gets an empty result.
auto CLayoutMatcher::TImpl::keyValueOf(IElement* e) -> TKeyValue
{
    TKeyValue kv;
    ITemplateObject* parent = asObject(e)->GetParent();
    auto* group = dynamic_cast<IElement*>(parent);
    if (!group || group->GetBaseElementType() != 1)
        return kv;
    IPresetManager* preset = group->GetPresetManager();
    // A missing preset gives a null manager, and the test below asks for the manager first, before
    // it uses the preset.
    auto* manager = dynamic_cast<IKeyValueManager*>(preset);
    ITemplateObjects* items = parent->GetItems();
    // Expanded, the parts are searched by their own settings alone.
    if (!manager || preset->IsPresetApplicable() || !items || items->GetCount() < 2 || items->GetItem(1) != asObject(e))
        return kv;
    kv.Manager = manager;
    kv.Key = items->GetItem(0);
    kv.Placement.Position = manager->GetValuePosition();
    kv.Placement.Alignment = manager->GetValueAlignment();
    kv.Placement.DetectIndent = manager->GetDetectIndent();
    kv.Placement.MinIndent = manager->GetMinValueIndent();
    kv.Placement.AreaSize = manager->GetSearchAreaSize();
    kv.ContentType = manager->GetValueContentType();
    // A gap of 0 or less, or no key text, leaves the default of 90 dots.
    if (const CTextSearchParams* key = manager->GetKeyText(); key && key->MaxGapInLine > 0)
        kv.MaxGap = key->MaxGapInLine;
    return kv;
}

// A value of any content: the words of each line in the area, cut at wide gaps.
auto CLayoutMatcher::TImpl::anyValueCandidates(const CPageContent& pc, const std::vector<TObj::CRect>& areas, int maxGap) -> std::vector<TCandidate>
{
    std::vector<TCandidate> found;
    for (const CTextLine& line : pc.Lines) {
        std::vector<int> piece;
        // Turns the words gathered so far into one candidate and starts over; with no words it
        // does nothing. Quality is 1 for each, so the ranking is left to the fit with the key.
        auto close = [&] {
            if (piece.empty())
                return;
            TCandidate c;
            c.Page = pc.PageNumber;
            c.Quality = 1;
            c.Words = piece;
            for (int w : piece)
                c.Box = c.Box.IsRectEmpty() ? pc.Words[w].Box : (c.Box | pc.Words[w].Box);
            const std::u16string read = wordsText(pc, piece);
            c.Properties = {{u"Text", read}, {u"Value", read}};
            found.push_back(std::move(c));
            piece.clear();
        };
        for (int w : line.Words) {
            if (!LiesIn(pc.Words[w].Box, areas)) {
                close();
                continue;
            }
            // A limit of 0 or less switches the gap test off, and then only words outside the area
            // cut the line.
            if (!piece.empty() && maxGap > 0 && pc.Words[w].Box.left - pc.Words[piece.back()].Box.right > maxGap)
                close();
            piece.push_back(w);
        }
        close();
    }
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return found;
}

// Values read as the content type asks, lined up with the key; with indent detection the
// nearest to the key are preferred.
void CLayoutMatcher::TImpl::fitKeyValue(const TKeyValue& kv, const TObj::CRect& key, std::vector<TCandidate>& candidates)
{
    // Candidates whose text is no number are dropped. Those that remain get new properties: the
    // text as printed and the digits alone as value, so "1,204" with separators allowed gives
    // 1204.
    if (kv.ContentType == VCT_Number) {
        const CNumberValueParams* n = kv.Manager->GetNumberParams();
        std::vector<TCandidate> numbers;
        for (TCandidate& c : candidates) {
            std::u16string read;
            for (const CBoxProperty& p : c.Properties)
                if (p.Name == u"Text")
                    read = p.Value.Str();
            const std::u16string digits = ReadNumberValue(read, n->LowerLimit, n->UpperLimit, n->AllowSeparators, n->MaxErrorPart);
            if (digits.empty())
                continue;
            c.Properties = {{u"Text", read}, {u"Value", digits}};
            numbers.push_back(std::move(c));
        }
        // The longest reading of a number wins over its pieces.
        std::stable_sort(numbers.begin(), numbers.end(), [](const TCandidate& a, const TCandidate& b) { return a.Words.size() > b.Words.size(); });
        KeepDisjoint(numbers, [](const TCandidate& c) -> const TCandidate& { return c; });
        candidates = std::move(numbers);
    }
    // The smallest distance, with overlaps counted as 0; -1 means that none has been seen yet. It
    // is taken over all candidates, before those that line up badly are dropped. Pages are not
    // compared, so the candidates must lie on the key's page.
    int nearest = -1;
    for (const TCandidate& c : candidates) {
        const int d = std::max(0, ValueDistance(key, c.Box, kv.Placement));
        nearest = nearest < 0 ? d : std::min(nearest, d);
    }
    // The nearest value keeps its quality; one lying 150 dots further off gets half and one 300
    // dots further a third. This multiplies with the alignment, so a near value out of line can
    // still lose to a farther one that fits.
    for (TCandidate& c : candidates) {
        c.Quality *= AlignmentQuality(key, c.Box, kv.Placement);
        if (kv.Placement.DetectIndent)
            c.Quality *= 1.0 / (1.0 + (std::max(0, ValueDistance(key, c.Box, kv.Placement)) - nearest) / 150.0);
    }
    // A quality of 0 means out of line beyond reach; such a value is removed, not just ranked
    // last.
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [](const TCandidate& c) { return c.Quality <= 0; }), candidates.end());
    std::stable_sort(candidates.begin(), candidates.end(), betterCandidate);
}

// Image objects of the kinds and sizes asked, or white gaps between them, in each
// rectangle of the area.
auto CLayoutMatcher::TImpl::imageObjectCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas) -> std::vector<TCandidate>
{
    // Both kinds of element work on the page's shared list of objects, and the areas are cut to
    // the page first. An object that lies in two overlapping areas may be entered twice. An
    // element of neither kind gets an empty list.
    const std::vector<CImageObject>& objects = pageObjects(pc);
    std::vector<TCandidate> found;
    if (auto* gap = dynamic_cast<IWhiteGapElement*>(e)) {
        CWhiteGapOptions o;
        o.Vertical = gap->GetDirection() == D_Vertical;
        o.CrossableKinds = gap->GetImageObjectType();
        o.MinBreadth = gap->GetMinGapBreadth();
        o.MinLength = gap->GetMinGapLevel();
        o.MinRelativeLength = gap->GetRelGapLevel();
        o.MaxLength = gap->GetMaxGapLevel();
        for (const TObj::CRect& area : areas)
            for (const CWhiteGap& g : FindWhiteGaps(objects, o, area & pc.Page, pc.Page))
                found.push_back({pc.PageNumber, g.Box, g.Quality, {}, {}});
    } else if (auto* object = dynamic_cast<IImageObjectElement*>(e)) {
        CImageObjectFilter f;
        f.Kinds = object->GetImageObjectType();
        f.MinHeight = object->GetMinObjHeight();
        f.MaxHeight = object->GetMaxObjHeight();
        f.MinWidth = object->GetMinObjWidth();
        f.MaxWidth = object->GetMaxObjWidth();
        for (const TObj::CRect& area : areas)
            for (const CImageObject& o : FindImageObjects(objects, f, area & pc.Page))
                found.push_back({pc.PageNumber, o.Box, 1.0, {}, {}});
    }
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return found;
}

// Tables over the pages of the document, each starting where its header is found and
// going on until its footer; `areas` holds the search area on each page.
auto CLayoutMatcher::TImpl::tableCandidates(IElement* e, const std::map<int, std::vector<TObj::CRect>>& areas, const PPath& ctx) -> std::vector<TCandidate>
{
    auto* table = dynamic_cast<ITableElement*>(e);
    const ITemplateObject* self = asObject(e);
    // The cast may give null, so the pointer is tested before each use in this check. Without a
    // table block or columns there is nothing to search for; the user is told and the element
    // finds nothing.
    const CTableColumns* columns = table ? table->GetColumnParameters() : nullptr;
    if (!table || !table->GetTableBlock() || !columns || columns->Size() == 0) {
        report(text("MSG_MTC_TABLE_NO_COLUMNS", nameOf(self)));
        return {};
    }
    if (!table->GetSearchHeader()) {
        report(text("MSG_MTC_TABLE_HEADER_NOT_SEARCHED", nameOf(self)));
        return {};
    }
    CTableElementSettings settings = ReadTableSettings(table, [&](const CElementReference& ref) {
        return usable(self, ref, "MSG_MTC_TABLE_FOOTER");
    });
    // In a later instance of its repeatable group, the table the newest earlier instance
    // found lends its column arrangement and columns when the element asks for it.
    if (table->GetUsePreviousInstances() && !RepeatableGroupsOf(self).empty())
        for (const TPath* p = ctx.get(); p; p = p->Parent.get())
            if (p->Entry.Object == self && !p->Entry.Null && p->Entry.Table && p->Entry.Instances != Current.Numbers) {
                settings.Earlier = p->Entry.Table;
                break;
            }
    // Both lists run parallel to Pages: a page without a search area gets an empty list instead of
    // being left out, or the areas would move to the wrong page.
    std::vector<std::vector<TObj::CRect>> pageAreas;
    std::vector<CTablePageContext> context;
    for (const CPageContent* pc : Pages) {
        const auto at = areas.find(pc->PageNumber);
        pageAreas.push_back(at == areas.end() ? std::vector<TObj::CRect>() : at->second);
        // Header parts and the footer found by elements earlier on the path.
        auto onPage = [&](const CElementReference& ref) {
            // An empty box stands for a reference without an element, one not found or found as
            // null, and one found on another page.
            const TEntry* t = ref.Element ? findRef(ctx, ref) : nullptr;
            return t && !t->Null && t->Page == pc->PageNumber ? t->Box : TObj::CRect();
        };
        CTablePageContext c;
        // One box for each header element, empty ones included, so positions match those in the
        // settings.
        for (const CElementReference& ref : settings.HeaderElements)
            c.HeaderBoxes.push_back(onPage(ref));
        c.FooterBox = onPage(settings.FooterElement);
        context.push_back(std::move(c));
    }
    std::vector<CHeaderWithoutRows> noRows;
    std::vector<TCandidate> found;
    for (CTableFind& t : FindTables(settings, Pages, pageAreas, context, &noRows)) {
        // The candidate takes page, box and properties from the first page of the table; the other
        // pages are reached through Table.
        const CTablePageFind& first = t.Pages.front();
        if (std::any_of(t.Pages.begin(), t.Pages.end(), [](const CTablePageFind& p) { return p.Table.DetectionColumnMissing; }))
            report(text("MSG_MTC_TABLE_ROWS_FALLBACK", nameOf(self)));
        TCandidate c;
        c.Page = first.Page;
        c.Box = first.Table.Box;
        c.Quality = t.Quality;
        c.Properties = TableProperties(first.Table);
        // `first` refers into `t`, so the properties are read before `t` is moved away here.
        c.Table = std::make_shared<const CTableFind>(std::move(t));
        found.push_back(std::move(c));
    }
    std::vector<std::u16string>& notFound = TablesNotFound[self];
    // The same message may come from several places searched and is kept once. Messages are
    // gathered and not reported, since another place may still hold the table.
    auto tell = [&](std::u16string message) {
        if (std::find(notFound.begin(), notFound.end(), message) == notFound.end())
            notFound.push_back(std::move(message));
    };
    // A heading found without rows says more than no heading at all, so it goes first. The second
    // message needs at least one page with a search area: where nothing was searched, a missing
    // heading tells nothing.
    if (found.empty() && !noRows.empty())
        for (const CHeaderWithoutRows& alone : noRows)
            tell(text("MSG_MTC_TABLE_NO_ROWS", nameOf(self), TObj::CUnicodeString::FromUtf8(std::to_string(alone.Page)).Str(), alone.Text));
    else if (found.empty() && std::any_of(pageAreas.begin(), pageAreas.end(), [](const auto& a) { return !a.empty(); }))
        tell(text("MSG_MTC_TABLE_NO_HEADING", nameOf(self)));
    std::stable_sort(found.begin(), found.end(), betterCandidate);
    return found;
}

} // namespace MorvathStudio::Matching
