#include "CLayoutMatcher.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "Image/IRegion.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ILayoutProgram.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/IValueElements.h"
#include "MorvathStudio/LayoutRecords.h"
#include "teppaobj/FileSystem.h"
#include "LogoSearch.h"
#include "QueryTexts.h"
#include "InstanceReferences.h"
#include "RepeatableInstances.h"
#include "SearchGeometry.h"
#include "BoxIndex.h"
#include "ImageObjectSearch.h"
#include "KeyValueSearch.h"
#include "TableElementSearch.h"
#include "TableSearch.h"
#include "TextSearch.h"
#include "OuterPoints.h"
#include "ValueRecognisers.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

namespace MorvathStudio::Matching {

namespace {

// A relation or exclusion checked once its other element is found may miss by this much.
const int RelationSlack = 15;

// A text of the resource module with its parameters filled in.
std::u16string text(const char* key, const std::u16string& p1 = {}, const std::u16string& p2 = {}, const std::u16string& p3 = {})
{
    return TObj::CMessage(key).SubstParam(p1, p2, p3).Str();
}

std::u16string nameOf(const ITemplateObject* object)
{
    TObj::CUnicodeString name;
    if (object)
        object->GetFullName(name);
    return name.Str();
}

// The words as printed, a space between two words of one line, a line break between lines.
std::u16string wordsText(const CPageContent& page, const std::vector<int>& words)
{
    std::u16string text;
    for (size_t k = 0; k < words.size(); k++) {
        if (k) {
            const TObj::CRect& a = page.Words[words[k - 1]].Box;
            const TObj::CRect& b = page.Words[words[k]].Box;
            text += b.top >= a.CenterPoint().y && b.left < a.left ? u"\n" : u" ";
        }
        text += page.Words[words[k]].Text;
    }
    return text;
}

ITemplateObject* asObject(IElement* e)
{
    return dynamic_cast<ITemplateObject*>(e);
}

bool isGroup(int type)
{
    return type == ET_And || type == ET_Or || type == ET_FirstFound;
}

using TEntry = CPathEntry;

struct TPath {
    std::shared_ptr<const TPath> Parent;
    TEntry Entry;
};
using PPath = std::shared_ptr<const TPath>;

PPath extend(const PPath& parent, const TEntry& entry)
{
    auto p = std::make_shared<TPath>();
    p->Parent = parent;
    p->Entry = entry;
    return p;
}

// A found place before it becomes a hypothesis.
struct TCandidate {
    int Page = 0;
    TObj::CRect Box;
    double Quality = 0;
    std::vector<CBoxProperty> Properties;
    std::vector<int> Words;
    std::shared_ptr<const CTableFind> Table = nullptr;  // a table, with every page it lies on
};

// How a chain of group parts is scored so far.
struct TScore {
    double Sum = 0;          // of the qualities of the elements counted
    int Count = 0;
    double FoundSum = 0;
    int Found = 0;
};

enum TChainMode { CM_All = 0, CM_Any = 1, CM_First = 2 };

double chainValue(const TScore& s, int mode, int minCount)
{
    if (mode == CM_All)
        return s.Count ? s.Sum / s.Count : 1;
    if (!s.Found)
        return 0;
    const double mean = s.FoundSum / s.Found;
    return minCount > s.Found ? mean * s.Found / minCount : mean;
}

struct TFound {
    TObj::CPtr<CHypothesis> Hyp;
    PPath Path;
    double Quality = 0;      // parameters x relations
};

struct TLive {
    CHypothesis* Hyp = nullptr;
    PPath Path;
    TScore Score;
    double Value = 1;
    std::vector<CHypothesis*> Trail;
};

// Whether a candidate overlaps a box it must keep clear of by more than a fifth of the smaller.
bool overlapsBlocked(const TObj::CRect& box, const TObj::CRect& b)
{
    const long long smaller = std::min<long long>((long long)box.Width() * box.Height(), (long long)b.Width() * b.Height());
    return OverlapArea(box, b) * 5 > smaller && smaller > 0;
}

bool clashes(const TObj::CRect& box, const std::vector<TObj::CRect>& blocked)
{
    return std::any_of(blocked.begin(), blocked.end(), [&](const TObj::CRect& b) { return overlapsBlocked(box, b); });
}

// The value a code section reads of a find: its "Value", else its "Text".
std::u16string valueOf(const std::vector<CBoxProperty>& properties)
{
    std::u16string value;
    for (const CBoxProperty& p : properties)
        if (p.Name == u"Value" || (value.empty() && p.Name == u"Text"))
            value = p.Value.Str();
    return value;
}

bool betterCandidate(const TCandidate& a, const TCandidate& b)
{
    if (a.Quality != b.Quality)
        return a.Quality > b.Quality;
    if (a.Page != b.Page)
        return a.Page < b.Page;
    if (a.Box.top != b.Box.top)
        return a.Box.top < b.Box.top;
    return a.Box.left < b.Box.left;
}

} // namespace

//////////////////////////////////////////////////////////////////////////////////////////////

struct CLayoutMatcher::TImpl {
    TObj::CPtr<ITemplate> Layout;
    std::vector<const CPageContent*> Pages;
    IMatchReport* Report = nullptr;
    TObj::CPtr<ILayoutCompiler> Compiler;
    CMatchLimits Limits;
    std::set<std::u16string> Reported;
    // Found places of an element on a page that depend on nothing else (texts and values).
    std::map<std::pair<const IElement*, int>, std::vector<TCandidate>> Cache;
    std::map<const ICodeSectionSupport*, TObj::CPtr<ILayoutProgram>> Programs;
    int AlternativeIndex = 0;
    std::unique_ptr<CLogoSearch> Logos;
    // The repeatable groups whose instances are being searched.
    CInstanceContext Current;
    // The image objects of each page, as white gaps and image objects see them.
    std::map<int, std::vector<CImageObject>> PageObjects;
    // Pages on which the repeatable group being searched has all the instances it may have.
    std::set<int> FullPages;
    // Entries a reference resolved to (unions of instances), kept while the match runs.
    std::deque<TEntry> Resolved;
    // The texts each static text read with its query: one run per element and match.
    std::map<const IElement*, std::vector<std::u16string>> QueryTexts;
    // Where relative text-file names are read from.
    TObj::CUnicodeString BaseFolder;

    void report(const std::u16string& text)
    {
        if (Reported.insert(text).second && Report)
            Report->Message(text);
    }

    CLogoSearch& logoSearch()
    {
        if (!Logos)
            Logos = std::make_unique<CLogoSearch>(Layout, [this](const std::u16string& t) { report(t); });
        return *Logos;
    }

    void checkContinue()
    {
        if (Report && !Report->Continue())
            TObj::ThrowUserException();
    }

    const CPageContent* page(int number) const
    {
        for (const CPageContent* p : Pages)
            if (p->PageNumber == number)
                return p;
        return nullptr;
    }

    // The entry a reference points to on the path, its instance specifiers applied; null
    // when the path has none.
    const TEntry* findRef(const PPath& path, const CElementReference& ref)
    {
        TEntry entry;
        const TPathWalk walk = [&](const std::function<bool(const TEntry&)>& visit) {
            for (const TPath* p = path.get(); p; p = p->Parent.get())
                if (!visit(p->Entry))
                    return;
        };
        if (!ResolveReference(walk, ref, Current, entry))
            return nullptr;
        Resolved.push_back(std::move(entry));
        return &Resolved.back();
    }

    // The path continued by what `entry` found, in the instances being searched.
    PPath extendHere(const PPath& path, TEntry entry)
    {
        entry.Instances = Current.Numbers;
        return extend(path, entry);
    }

    int firstPage() const { return Pages.front()->PageNumber; }
    int lastPage() const { return Pages.back()->PageNumber; }

    // Elements that take part: not switched off, not deleted.
    static bool active(const ITemplateObject* o) { return o && !o->IsDisabled() && !o->IsDeleted() && !o->IsReadOnly(); }

    std::vector<IElement*> partsOf(IElement* group)
    {
        std::vector<IElement*> parts;
        ITemplateObjects* items = asObject(group)->GetItems();
        for (int i = 0; items && i < items->GetCount(); i++) {
            ITemplateObject* item = items->GetItem(i);
            auto* e = dynamic_cast<IElement*>(item);
            if (e && active(item) && item->GetType() == TOT_Element)
                parts.push_back(e);
        }
        return parts;
    }

    static bool isDefaultRegion(const IBlock* block, const TObj::CUnicodeString& code)
    {
        return code == block->GetDefaultRegionExpression(false) || code == block->GetDefaultRegionExpression(true);
    }

    // Code the user wrote for a section; empty when none.
    static TObj::CUnicodeString userCode(const ICodeSectionSupport* section)
    {
        return section ? section->GetText().Trimmed() : TObj::CUnicodeString();
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Candidates by kind

    std::vector<TCandidate> textCandidates(IElement* e, const CPageContent& pc)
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
            if (!BaseFolder.IsEmpty() && !file.IsEmpty() && TObj::FileSystem::GetRoot(file).IsEmpty())
                file = TObj::FileSystem::MergePath(BaseFolder, file);
            std::ifstream in(file.ToUtf8());
            if (!in) {
                report(text("MSG_MTC_TEXT_FILE_UNREADABLE", file.Str(), nameOf(asObject(e))));
                break;
            }
            std::string line;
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
            for (CTextMatch& m : FindText(pc, o, [](const TObj::CRect&) { return true; })) {
                const std::u16string read = wordsText(pc, m.Run.Words);
                found.push_back({pc.PageNumber, m.Run.Box, m.Quality, {{u"Text", read}, {u"Value", read}}, m.Run.Words});
            }
        }
        return found;
    }

    // The texts of a static text that takes them from its query; a failure is reported once
    // and leaves the element without texts (it is then not found).
    const std::vector<std::u16string>& queryTexts(IElement* e, IStaticTextElement* t)
    {
        auto known = QueryTexts.find(e);
        if (known != QueryTexts.end())
            return known->second;
        TObj::CUnicodeString connection, query;
        t->GetDbConnectionString(connection);
        t->GetDbQueryString(query);
        CQueryTexts read = ReadQueryTexts(connection, query, [this] { return Report && !Report->Continue(); });
        if (!read.Error.empty())
            report(text("MSG_MTC_DATABASE_TEXT_FAILED", nameOf(asObject(e)), read.Error));
        else if (read.Texts.empty())
            report(text("MSG_MTC_DATABASE_TEXT_EMPTY", nameOf(asObject(e))));
        return QueryTexts.emplace(e, std::move(read.Texts)).first->second;
    }

    // Reads every run of up to `maxWords` words with `read`; overlapping reads keep the best.
    // A number the recogniser split over words is read whole: a run whose number goes on in
    // the word beside it gives way to a run that holds both, else is read together with that
    // word by `readWhole` (when given); failing both, it stays at a fraction of its quality.
    std::vector<TCandidate> valueCandidates(const CPageContent& pc, int maxWords, int maxGap,
        const std::function<CValue(const CWordRun&)>& read, const std::function<std::vector<CBoxProperty>(const CWordRun&, const CValue&)>& props,
        const std::function<CValue(const CWordRun&)>& readWhole = nullptr)
    {
        std::vector<TCandidate> found;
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
            const bool wholeFound = std::any_of(found.begin(), found.end(), [&](const TCandidate& c) {
                return std::find(c.Words.begin(), c.Words.end(), beside) != c.Words.end()
                    && std::find(c.Words.begin(), c.Words.end(), run.Words.front()) != c.Words.end();
            });
            if (wholeFound)
                continue;
            CWordRun whole = run;
            whole.Box |= pc.Words[beside].Box;
            if (pc.Words[beside].Box.left < pc.Words[run.Words.front()].Box.left) {
                whole.Words.insert(whole.Words.begin(), beside);
                whole.Text = pc.Words[beside].Text + u" " + run.Text;
            } else {
                whole.Words.push_back(beside);
                whole.Text = run.Text + u" " + pc.Words[beside].Text;
            }
            if (const CValue v = readWhole ? readWhole(whole) : CValue(); v.Found) {
                found.push_back({pc.PageNumber, WithoutOuterPoints(pc, whole).Box, v.Quality, props(whole, v), whole.Words});
            } else {
                const CValue part = read(run);
                found.push_back({pc.PageNumber, WithoutOuterPoints(pc, run).Box, part.Quality * 0.3, props(run, part), run.Words});
            }
        }
        std::stable_sort(found.begin(), found.end(), [](const TCandidate& a, const TCandidate& b) {
            if (a.Quality != b.Quality)
                return a.Quality > b.Quality;
            return a.Words.size() > b.Words.size();
        });
        return found;
    }

    static std::vector<CBoxProperty> valueProperties(const CWordRun& run, const CValue& v)
    {
        std::vector<CBoxProperty> p{{u"Text", run.Text}, {u"Value", v.Value}};
        if (!v.Currency.empty())
            p.push_back({u"Currency", v.Currency});
        return p;
    }

    const std::vector<TCandidate>& cachedCandidates(IElement* e, const CPageContent& pc)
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
            f.MinDate = d->GetMinDate().GetYear() * 10000 + d->GetMinDate().GetMonth() * 100 + d->GetMinDate().GetDay();
            f.MaxDate = d->GetMaxDate().GetYear() * 10000 + d->GetMaxDate().GetMonth() * 100 + d->GetMaxDate().GetDay();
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
            f.Names.clear();
            if (const TObj::CPtr<IStringList> names = c->GetCurrencyNames()) // a list made for the caller
                for (int i = 0; i < names->GetCount(); i++)
                    f.Names.push_back(names->GetString(i).Str());
            // Split where the recogniser lost the decimal mark ("31,666 27"): read as if the
            // space stood for it, at the reader's cost for that.
            CAmountFormat joined = f;
            joined.CanOmitSeparator = true;
            found = valueCandidates(pc, 5, c->GetMaxGapInLine(), [&](const CWordRun& r) { return ReadAmount(r.Text, f); }, valueProperties,
                [&](const CWordRun& r) { return ReadAmount(r.Text, joined); });
            break;
        }
        case ET_Telephone: {
            auto* t = dynamic_cast<ITelephoneElement*>(e);
            CPhoneFormat f;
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
            f.Cancelled = [this] { return Report && !Report->Continue(); };
            if (f.UseExpression && !CompileExpression(f)) {
                report(text("MSG_MTC_BAD_EXPRESSION", nameOf(asObject(e))));
                break;
            }
            // Without automatic word detection the words are told apart by the element's least
            // space between letters, not by the recogniser's spaces (a code printed one
            // character to a box is one word however far apart its letters stand).
            const bool byGaps = !l->IsAutoWordDetection();
            const int maxWords = byGaps ? 12 : int(std::clamp(f.Words.D >= 2147483646 ? 12.0 : std::ceil(f.Words.D), 1.0, 12.0));
            ForEachWordRun(pc, maxWords, l->GetMaxGapInLine(), [](const TObj::CRect&) { return true; }, [&](const CWordRun& run) {
                const auto [text, words] = byGaps ? SpacedByGaps(pc, run, l->GetMinInterwordSpace())
                                                  : std::pair<std::u16string, int>{run.Text, int(run.Words.size())};
                if (const CValue v = ReadString(text, words, f); v.Found) {
                    found.push_back({pc.PageNumber, run.Box, v.Quality, {{u"Text", text}, {u"Value", v.Value}}, run.Words});
                    return;
                }
                // A code that reads without the points beside it (a speck before it read as
                // one), at the cost of marks dropped at an end.
                const CWordRun bare = WithoutOuterPoints(pc, run);
                if (bare.Text.size() == run.Text.size() || byGaps)
                    return;
                if (const CValue v = ReadString(bare.Text, int(bare.Words.size()), f); v.Found)
                    found.push_back({pc.PageNumber, bare.Box, v.Quality * 0.9, {{u"Text", bare.Text}, {u"Value", v.Value}}, run.Words});
            });
            break;
        }
        case ET_Logo:
            for (const CLogoCandidate& logo : logoSearch().Find(e, pc, std::max(1, e->GetMaxHypothesesCount())))
                found.push_back({pc.PageNumber, logo.Box, logo.Quality, {{u"Value", logo.Name}}, {}});
            break;
        case ET_Barcode: {
            auto* b = dynamic_cast<IBarcodeElement*>(e);
            for (const CFoundBarcode& code : pc.Barcodes)
                if ((code.Type & b->GetBarcodeType()) && (code.Orientation & b->GetBarcodeOrientation()))
                    found.push_back({pc.PageNumber, code.Box, 1.0, {{u"Text", code.Text}, {u"Value", code.Text}}, {}});
            break;
        }
        default:
            break;
        }
        std::stable_sort(found.begin(), found.end(), betterCandidate);
        return Cache[key] = found;
    }

    // Separators of the element's direction; pieces on one line with small gaps join.
    std::vector<TCandidate> separatorCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas)
    {
        auto* s = dynamic_cast<ISeparatorElement*>(e);
        const bool horizontal = s->GetDirection() == D_Horizontal;
        std::vector<TObj::CRect> lines;
        for (const CSeparatorLine& l : pc.Separators)
            if ((l.Direction == D_Horizontal) == horizontal)
                lines.push_back(l.Box);
        auto along0 = [&](const TObj::CRect& r) { return horizontal ? r.left : r.top; };
        auto along1 = [&](const TObj::CRect& r) { return horizontal ? r.right : r.bottom; };
        auto across = [&](const TObj::CRect& r) { return horizontal ? r.CenterPoint().y : r.CenterPoint().x; };
        std::stable_sort(lines.begin(), lines.end(), [&](const auto& a, const auto& b) {
            return across(a) != across(b) ? across(a) < across(b) : along0(a) < along0(b);
        });
        std::vector<TObj::CRect> joined;
        for (const TObj::CRect& r : lines) {
            bool merged = false;
            for (TObj::CRect& j : joined) {
                const int gap = along0(r) - along1(j);
                const int allowed = std::max(s->GetMaxGapLength(), int(s->GetMaxGapRelLength() * (along1(j) - along0(j))));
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
        for (const TObj::CRect& area : areas)
            for (TObj::CRect box : joined) {
                if (s->GetWithinSearchArea()) {
                    if ((box & area) != box)
                        continue;
                } else {
                    box &= area;
                    if (box.IsRectEmpty() && (horizontal ? box.Width() : box.Height()) <= 0)
                        continue;
                    if (OverlapArea(box, area) == 0 && !(horizontal ? (box.top >= area.top && box.top < area.bottom) : (box.left >= area.left && box.left < area.right)))
                        continue;
                }
                const int length = horizontal ? box.Width() : box.Height();
                if (length < s->GetMinLength() || (s->GetMaxLength() != 2147483647 && length > s->GetMaxLength()))
                    continue;
                const int extent = horizontal ? area.Width() : area.Height();
                const double need = s->GetMinRelativeLength() * extent;
                double q = 1;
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
    std::vector<TCandidate> textChainCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas)
    {
        auto* t = dynamic_cast<ITextChainElement*>(e);
        const int maxGap = t->GetMaxGapInLine();
        struct TPiece {
            std::vector<int> Words;
            TObj::CRect Box;
            int Height = 0;          // the middle height of its words: skew leaves it alone
            double Middle = 0;       // the middle of its words' centres
            std::u16string Text;
        };
        std::vector<TPiece> pieces;
        auto close = [&](TPiece& piece) {
            if (piece.Words.empty())
                return;
            std::vector<int> heights;
            double middle = 0;
            for (int w : piece.Words) {
                heights.push_back(pc.Words[w].Box.Height());
                middle += pc.Words[w].Box.CenterPoint().y;
            }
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
            if (piece.Words.empty()) {
                piece = TPiece();
                return;
            }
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
        if (t->GetShouldFilterStamp())
            for (const CImageObject& o : pageObjects(pc))
                if (o.Kind == IOT_Picture || o.Kind == IOT_Inverted)
                    stamps.push_back(o.Box);
        auto inArea = [&](const TObj::CRect& box) {
            if (!wholeWords)
                return LiesIn(box, areas);
            for (const TObj::CRect& a : areas)
                if ((box & a) == box)
                    return true;
            return false;
        };
        auto stamped = [&](const TObj::CRect& box) {
            for (const TObj::CRect& s : stamps)
                if (OverlapArea(box, s) * 2 > (long long)box.Width() * box.Height())
                    return true;
            return false;
        };
        // A ruling line between two words or two lines parts them.
        auto ruled = [&](const TObj::CRect& a, const TObj::CRect& b, bool vertical) {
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
                    close(piece);
                    continue;
                }
                if (stamped(word.Box)) {
                    acrossStamp = !piece.Words.empty();
                    continue;
                }
                if (!piece.Words.empty() && ((maxGap > 0 && !acrossStamp && word.Box.left - pc.Words[piece.Words.back()].Box.right > maxGap) ||
                    ruled(pc.Words[piece.Words.back()].Box, word.Box, true)))
                    close(piece);
                acrossStamp = false;
                piece.Box = piece.Words.empty() ? word.Box : (piece.Box | word.Box);
                piece.Text += (piece.Words.empty() ? u"" : u" ") + word.Text;
                piece.Words.push_back(w);
            }
            close(piece);
        }
        std::stable_sort(pieces.begin(), pieces.end(), [](const TPiece& a, const TPiece& b) {
            return a.Middle != b.Middle ? a.Middle < b.Middle : a.Box.left < b.Box.left;
        });
        const int alignment = t->GetAlignment();
        const int alignError = t->GetMaxAlignmentError();
        struct TBlock {
            std::vector<const TPiece*> Lines;
            bool Hanging = false;    // ended by a short last line
        };
        std::vector<TBlock> blocks;
        for (const TPiece& piece : pieces) {
            TBlock* target = nullptr;
            bool hangs = false;
            for (TBlock& block : blocks) {
                if (block.Hanging)
                    continue;
                const TPiece& last = *block.Lines.back();
                const double spacing = piece.Middle - last.Middle - std::max(piece.Height, last.Height);
                const double allowed = std::min<double>(t->GetMaxInterlineSpace(), t->GetMaxRelInterlineSpace() * last.Height);
                if (piece.Middle - last.Middle < last.Height / 2.0 || spacing > allowed)
                    continue;
                if (std::min(piece.Box.right, last.Box.right) <= std::max(piece.Box.left, last.Box.left))
                    continue;
                if (ruled(last.Box, piece.Box, false))
                    continue;
                // The first line may be indented, the last may hang short.
                const bool afterFirst = block.Lines.size() == 1;
                const int indent = afterFirst && t->GetAllowIndent() ? t->GetAlignmentIndent() : 0;
                const bool leftFits = std::abs(piece.Box.left - (last.Box.left - indent)) <= alignError;
                // A justified paragraph's last line may hang short of the right edge; it ends
                // the paragraph.
                const bool rightAligned = std::abs(piece.Box.right - last.Box.right) <= alignError;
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
            target->Hanging = target->Lines.size() > 1 && hangs && alignment == TA_Justified;
        }
        std::vector<TCandidate> found;
        for (const TBlock& block : blocks) {
            const int count = int(block.Lines.size());
            if (count < t->GetMinLineCount() || (t->GetMaxLineCount() != 2147483647 && count > t->GetMaxLineCount()))
                continue;
            TCandidate c;
            c.Page = pc.PageNumber;
            c.Quality = 1;
            std::u16string text;
            for (const TPiece* line : block.Lines) {
                c.Box = c.Box.IsRectEmpty() ? line->Box : (c.Box | line->Box);
                text += (text.empty() ? u"" : u"\n") + line->Text;
                c.Words.insert(c.Words.end(), line->Words.begin(), line->Words.end());
            }
            c.Properties = {{u"Text", text}, {u"Value", text}};
            found.push_back(std::move(c));
        }
        std::stable_sort(found.begin(), found.end(), betterCandidate);
        return found;
    }

    const std::vector<CImageObject>& pageObjects(const CPageContent& pc)
    {
        auto objects = PageObjects.find(pc.PageNumber);
        if (objects == PageObjects.end())
            objects = PageObjects.emplace(pc.PageNumber, PageImageObjects(pc)).first;
        return objects->second;
    }

    // The value part of a collapsed key-value element: its key and the manager's settings.
    struct TKeyValue {
        const IKeyValueManager* Manager = nullptr;
        ITemplateObject* Key = nullptr;
        CKeyValuePlacement Placement;
        int ContentType = VCT_Any;
        int MaxGap = 90;
    };

    static TKeyValue keyValueOf(IElement* e)
    {
        TKeyValue kv;
        ITemplateObject* parent = asObject(e)->GetParent();
        auto* group = dynamic_cast<IElement*>(parent);
        if (!group || group->GetBaseElementType() != 1)
            return kv;
        IPresetManager* preset = group->GetPresetManager();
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
        if (const CTextSearchParams* key = manager->GetKeyText(); key && key->MaxGapInLine > 0)
            kv.MaxGap = key->MaxGapInLine;
        return kv;
    }

    // A value of any content: the words of each line in the area, cut at wide gaps.
    std::vector<TCandidate> anyValueCandidates(const CPageContent& pc, const std::vector<TObj::CRect>& areas, int maxGap)
    {
        std::vector<TCandidate> found;
        for (const CTextLine& line : pc.Lines) {
            std::vector<int> piece;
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
    static void fitKeyValue(const TKeyValue& kv, const TObj::CRect& key, std::vector<TCandidate>& candidates)
    {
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
        int nearest = -1;
        for (const TCandidate& c : candidates) {
            const int d = std::max(0, ValueDistance(key, c.Box, kv.Placement));
            nearest = nearest < 0 ? d : std::min(nearest, d);
        }
        for (TCandidate& c : candidates) {
            c.Quality *= AlignmentQuality(key, c.Box, kv.Placement);
            if (kv.Placement.DetectIndent)
                c.Quality *= 1.0 / (1.0 + (std::max(0, ValueDistance(key, c.Box, kv.Placement)) - nearest) / 150.0);
        }
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(), [](const TCandidate& c) { return c.Quality <= 0; }), candidates.end());
        std::stable_sort(candidates.begin(), candidates.end(), betterCandidate);
    }

    // Image objects of the kinds and sizes asked, or white gaps between them, in each
    // rectangle of the area.
    std::vector<TCandidate> imageObjectCandidates(IElement* e, const CPageContent& pc, const std::vector<TObj::CRect>& areas)
    {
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
    std::vector<TCandidate> tableCandidates(IElement* e, const std::map<int, std::vector<TObj::CRect>>& areas, const PPath& ctx)
    {
        auto* table = dynamic_cast<ITableElement*>(e);
        const ITemplateObject* self = asObject(e);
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
        std::vector<std::vector<TObj::CRect>> pageAreas;
        std::vector<CTablePageContext> context;
        for (const CPageContent* pc : Pages) {
            const auto at = areas.find(pc->PageNumber);
            pageAreas.push_back(at == areas.end() ? std::vector<TObj::CRect>() : at->second);
            // Header parts and the footer found by elements earlier on the path.
            auto onPage = [&](const CElementReference& ref) {
                const TEntry* t = ref.Element ? findRef(ctx, ref) : nullptr;
                return t && !t->Null && t->Page == pc->PageNumber ? t->Box : TObj::CRect();
            };
            CTablePageContext c;
            for (const CElementReference& ref : settings.HeaderElements)
                c.HeaderBoxes.push_back(onPage(ref));
            c.FooterBox = onPage(settings.FooterElement);
            context.push_back(std::move(c));
        }
        std::vector<int> noRows;
        std::vector<TCandidate> found;
        for (CTableFind& t : FindTables(settings, Pages, pageAreas, context, &noRows)) {
            const CTablePageFind& first = t.Pages.front();
            if (std::any_of(t.Pages.begin(), t.Pages.end(), [](const CTablePageFind& p) { return p.Table.DetectionColumnMissing; }))
                report(text("MSG_MTC_TABLE_ROWS_FALLBACK", nameOf(self)));
            TCandidate c;
            c.Page = first.Page;
            c.Box = first.Table.Box;
            c.Quality = t.Quality;
            c.Properties = TableProperties(first.Table);
            c.Table = std::make_shared<const CTableFind>(std::move(t));
            found.push_back(std::move(c));
        }
        if (found.empty() && !noRows.empty())
            report(text("MSG_MTC_TABLE_NO_ROWS", nameOf(self)));
        std::stable_sort(found.begin(), found.end(), betterCandidate);
        return found;
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Search areas

    std::vector<int> pagesOf(IElement* e)
    {
        if (e->IsHeaderElement())
            return {firstPage()};
        if (e->IsFooterElement())
            return {lastPage()};
        std::vector<int> pages;
        for (const CPageContent* p : Pages)
            pages.push_back(p->PageNumber);
        return pages;
    }

    // The element's area on a page before relations: the page, or its absolute areas there.
    std::vector<TObj::CRect> staticAreas(IElement* e, const CPageContent& pc)
    {
        if (!e->GetUseAbsoluteSearchArea())
            return {pc.Page};
        std::vector<CAbsoluteSearchArea> areas;
        if (IAbsoluteSearchAreas* list = e->GetAbsoluteSearchAreas())
            for (int i = 0; i < list->GetCount(); i++)
                areas.push_back(*list->GetAt(i));
        return AbsoluteAreasOnPage(areas, pc.PageNumber, firstPage(), lastPage(), pc.Page);
    }

    // Whether a reference leads to an element that takes part; reports one that does not.
    bool usable(const ITemplateObject* owner, const CElementReference& ref, const char* what)
    {
        const ITemplateObject* target = ref.Element;
        if (!target)
            return false;
        if (target->IsDeleted() || target->IsReadOnly()) {
            report(text("MSG_MTC_REFERENCE_DELETED", text(what), nameOf(owner)));
            return false;
        }
        bool disabled = false;
        for (const ITemplateObject* o = target; o; o = o->GetParent())
            disabled = disabled || o->IsDisabled();
        if (disabled) {
            report(text("MSG_MTC_REFERENCE_DISABLED", text(what), nameOf(owner), nameOf(target)));
            return false;
        }
        return true;
    }

    std::vector<CRelation> relationsOf(IElement* e)
    {
        std::vector<CRelation> relations;
        if (IRelations* list = e->GetRelations())
            for (int i = 0; i < list->GetCount(); i++)
                if (const CRelation* r = list->GetAt(i); r && r->Enabled && usable(asObject(e), r->Reference, "MSG_MTC_RELATION"))
                    relations.push_back(*r);
        return relations;
    }

    std::vector<CElementReference> excludesOf(IElement* e)
    {
        std::vector<CElementReference> refs;
        if (IElementReferences* list = e->GetExcludedElements())
            for (int i = 0; i < list->GetCount(); i++)
                if (const CElementReference* r = list->GetAt(i); r && usable(asObject(e), *r, "MSG_MTC_EXCLUDED_ELEMENT"))
                    refs.push_back(*r);
        return refs;
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Code sections

    // Runs a section's code when there is a compiler; reports it as not evaluated otherwise.
    // Returns false when nothing ran.
    bool runCode(const ICodeSectionSupport* section, const ITemplateObject* owner, const char* what,
        const CCodeEvaluationInput& input, CCodeEvaluationResult& result)
    {
        const TObj::CUnicodeString code = userCode(section);
        if (code.IsEmpty())
            return false;
        if (!Compiler) {
            report(text("MSG_MTC_CODE_NOT_EVALUATED", text(what), nameOf(owner)));
            result.Print = text("MSG_MTC_CODE_NOT_EVALUATED_PRINT");
            return false;
        }
        // A section is compiled once per match.
        auto cached = Programs.find(section);
        if (cached == Programs.end()) {
            TObj::CArray<TObj::CPtr<ICompilationError>> errors;
            cached = Programs.emplace(section, TObj::CPtr<ILayoutProgram>(Compiler->Prepare(section, code, errors))).first;
        }
        const TObj::CPtr<ILayoutProgram>& program = cached->second;
        if (!program) {
            report(text("MSG_MTC_CODE_ERRORS", text(what), nameOf(owner)));
            result.Print = text("MSG_MTC_CODE_ERRORS_PRINT");
            return false;
        }
        if (!program->Run(input, result)) {
            report(text("MSG_MTC_CODE_STOPPED", text(what), nameOf(owner), result.Error.Str()));
            return false;
        }
        return true;
    }

    void fillCodeInput(CCodeEvaluationInput& in, const CPageContent& pc, const PPath& ctx, const std::vector<TObj::CRect>& areas)
    {
        in.Page = pc.Page;
        in.PageNumber = pc.PageNumber - firstPage() + 1;
        in.PageCount = int(Pages.size());
        for (int n : Current.Numbers)
            in.CurrentInstance.Add(n);
        for (const TObj::CRect& r : areas)
            in.SearchArea.Add(r);
        std::vector<const TEntry*> entries;
        for (const TPath* p = ctx.get(); p; p = p->Parent.get())
            entries.push_back(&p->Entry);
        for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
            CCodeHypothesis h;
            h.Element = (*it)->Object;
            h.IsNull = (*it)->Null;
            for (int n : (*it)->Instances)
                h.Instance.Add(n);
            if (!h.IsNull && (*it)->Page == pc.PageNumber)
                h.Region.Add((*it)->Box);
            h.Value = (*it)->Value;
            h.Quality = (*it)->Null ? 0 : (*it)->Quality;
            in.Hypotheses.Add(h);
        }
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Searching one element

    TObj::CPtr<CHypothesis> nullHypothesis(IElement* e, bool optional)
    {
        TObj::CPtr<CHypothesis> h(new CHypothesis);
        h->Element = e;
        h->Null = true;
        h->ParametersQuality = optional ? e->GetNullHypothesisQuality() : 0;
        h->RelationsQuality = 1;
        return h;
    }

    TObj::CPtr<CMatchBox> boxOf(IElement* e, const CPageContent& pc, const TObj::CRect& dots, std::vector<CBoxProperty> properties,
        const std::vector<TObj::CRect>& area)
    {
        TObj::CPtr<CMatchBox> box(new CMatchBox(asObject(e), {pc.ToPixels(dots)}, std::move(properties)));
        std::vector<TObj::CRect> pixels;
        for (const TObj::CRect& r : area)
            pixels.push_back(pc.ToPixels(r));
        box->SetSearchAreaRects(pixels);
        return box;
    }

    // The hypotheses of element `e` after the path `ctx`, best first, each with the path that
    // follows it. `onlyNull`: a first-found group already has its part.
    std::vector<TFound> search(IElement* e, const PPath& ctx, bool optional, bool onlyNull)
    {
        checkContinue();
        std::vector<TFound> found;
        const ITemplateObject* self = asObject(e);
        const int type = e->GetElementType();
        const bool isOptional = optional || e->GetPurpose() == EP_Optional;
        if (!onlyNull) {
            if (isGroup(type))
                found = searchGroup(e, ctx);
            else if (type == ET_Repeatable)
                found = searchRepeatable(e, ctx);
            else
                found = searchSimple(e, ctx);
        }
        if (found.empty() || isOptional) {
            TFound f;
            f.Hyp = nullHypothesis(e, isOptional);
            f.Quality = f.Hyp->ParametersQuality;
            TEntry entry;
            entry.Object = self;
            f.Path = extendHere(ctx, entry);
            found.push_back(f);
        }
        return found;
    }

    std::vector<TFound> searchSimple(IElement* e, const PPath& ctx)
    {
        Resolved.clear();
        const ITemplateObject* self = asObject(e);
        const int type = e->GetElementType();
        static const int searchable[] = {ET_StaticText, ET_LetterChain, ET_TextChain, ET_Separator, ET_Barcode, ET_Date, ET_Currency,
            ET_Telephone, ET_Area, ET_Table, ET_Logo, ET_WhiteGap, ET_ImageObject};
        if (std::find(std::begin(searchable), std::end(searchable), type) == std::end(searchable)) {
            report(text("MSG_MTC_KIND_NOT_SEARCHED", nameOf(self)));
            return {};
        }
        const std::vector<CRelation> relations = relationsOf(e);
        const std::vector<CElementReference> excludes = excludesOf(e);
        const CNearestCondition* nearest = e->GetNearestCondition();
        std::vector<TCandidate> all;
        // By candidate, shared by the candidates of one page: a page may have thousands.
        std::vector<std::shared_ptr<const std::vector<TObj::CRect>>> areaOf;
        std::vector<std::shared_ptr<const std::u16string>> printOf;
        std::map<int, std::vector<TObj::CRect>> tableAreas;
        std::map<int, std::u16string> tablePrints;
        std::map<int, std::vector<TObj::CRect>> tableBlocked;
        for (int pageNumber : pagesOf(e)) {
            if (FullPages.count(pageNumber))
                continue;
            const CPageContent& pc = *page(pageNumber);
            std::vector<TObj::CRect> areas = staticAreas(e, pc);
            // Relations to elements already found bound the area; those found on another page
            // rule this page out.
            bool pageAllowed = true;
            for (const CRelation& r : relations) {
                const TEntry* target = findRef(ctx, r.Reference);
                if (!target || target->Null)
                    continue;
                // A table goes on over the pages after the one its relation points to.
                if (type == ET_Table && target->Page < pageNumber)
                    continue;
                if (target->Page != pageNumber) {
                    pageAllowed = false;
                    break;
                }
                for (TObj::CRect& a : areas)
                    a = ApplyRelation(a, target->Box, r);
            }
            if (!pageAllowed)
                continue;
            areas.erase(std::remove_if(areas.begin(), areas.end(), [](const TObj::CRect& a) { return a.IsRectEmpty(); }), areas.end());
            if (areas.empty())
                continue;
            // The value of a key-value element lies beside its key, on the key's page.
            const TKeyValue kv = keyValueOf(e);
            TObj::CRect keyBox;
            if (kv.Manager) {
                const TEntry* key = findRef(ctx, CElementReference(kv.Key));
                if (!key || key->Null || key->Page != pageNumber)
                    continue;
                keyBox = key->Box;
                const TObj::CRect beside = ValueArea(keyBox, kv.Placement);
                for (TObj::CRect& a : areas)
                    a &= beside;
                areas.erase(std::remove_if(areas.begin(), areas.end(), [](const TObj::CRect& a) { return a.IsRectEmpty(); }), areas.end());
                if (areas.empty())
                    continue;
            }
            // Pre-search code may change the area.
            std::vector<TObj::CRect> codeExcluded;
            std::u16string print;
            if (!userCode(e->GetPreSearchCode()).IsEmpty()) {
                CCodeEvaluationInput in;
                fillCodeInput(in, pc, ctx, areas);
                CCodeEvaluationResult out;
                if (runCode(e->GetPreSearchCode(), self, "MSG_MTC_PRE_SEARCH", in, out)) {
                    areas.assign(out.SearchArea.begin(), out.SearchArea.end());
                    codeExcluded.assign(out.Excluded.begin(), out.Excluded.end());
                }
                print = out.Print.Str();
            }
            // Exclusions both ways: this element's excluded elements, and elements found that
            // exclude this one.
            std::vector<TObj::CRect> blocked = codeExcluded;
            for (const CElementReference& ref : excludes)
                if (const TEntry* t = findRef(ctx, ref); t && !t->Null && t->Page == pageNumber)
                    blocked.push_back(t->Box);
            for (const TPath* p = ctx.get(); p; p = p->Parent.get()) {
                auto* other = dynamic_cast<IElement*>(const_cast<ITemplateObject*>(p->Entry.Object));
                if (!other || p->Entry.Null || p->Entry.Page != pageNumber)
                    continue;
                // What this element found in an earlier instance of its repeatable group.
                if (p->Entry.Object == self && p->Entry.Instances != Current.Numbers) {
                    blocked.push_back(p->Entry.Box);
                    continue;
                }
                if (IElementReferences* list = other->GetExcludedElements())
                    for (int i = 0; i < list->GetCount(); i++)
                        if (list->GetAt(i)->Element.Ptr() == self)
                            blocked.push_back(p->Entry.Box);
            }
            if (type == ET_Table)
                tableBlocked[pageNumber] = blocked;
            const CBoxIndex blockedIndex(std::move(blocked));
            // Overlapping a blocked box by more than a fifth of the smaller of the two.
            auto blockedAt = [&](const TObj::CRect& box) {
                return blockedIndex.Any(box, [&](const TObj::CRect& b) { return overlapsBlocked(box, b); });
            };
            std::vector<TCandidate> candidates;
            if (kv.Manager && kv.ContentType == VCT_Any) {
                candidates = anyValueCandidates(pc, areas, kv.MaxGap);
            } else if (kv.Manager && kv.ContentType == VCT_Number) {
                // Runs of a few words: a number may be printed in digit groups.
                ForEachWordRun(pc, 4, kv.MaxGap, [&](const TObj::CRect& box) { return LiesIn(box, areas); }, [&](const CWordRun& run) {
                    candidates.push_back({pageNumber, run.Box, 1.0, {{u"Text", run.Text}, {u"Value", run.Text}}, run.Words});
                });
            } else if (type == ET_Separator) {
                candidates = separatorCandidates(e, pc, areas);
            } else if (type == ET_TextChain) {
                candidates = textChainCandidates(e, pc, areas);
            } else if (type == ET_Table) {
                // A table may go on over the next pages: searched once every page's area is known.
                tableAreas[pageNumber] = areas;
                tablePrints[pageNumber] = print;
            } else if (type == ET_WhiteGap || type == ET_ImageObject) {
                candidates = imageObjectCandidates(e, pc, areas);
            } else if (type == ET_Area) {
                TObj::CRect box;
                for (const TObj::CRect& a : areas)
                    box = box.IsRectEmpty() ? (a & pc.Page) : (box | (a & pc.Page));
                if (!box.IsRectEmpty()) {
                    // Its value is the text printed in it.
                    std::vector<int> inside;
                    for (const CTextLine& line : pc.Lines)
                        for (int w : line.Words)
                            if (LiesIn(pc.Words[w].Box, areas))
                                inside.push_back(w);
                    const std::u16string read = wordsText(pc, inside);
                    candidates.push_back({pageNumber, box, 1.0, {{u"Text", read}, {u"Value", read}}, {}});
                }
            } else {
                // Blocked ones are left out before they are copied: in a repeatable group most
                // of a page's candidates may be taken by earlier instances.
                for (const TCandidate& c : cachedCandidates(e, pc))
                    if (LiesIn(c.Box, areas) && !blockedAt(c.Box))
                        candidates.push_back(c);
                KeepDisjoint(candidates, [](const TCandidate& c) -> const TCandidate& { return c; });
            }
            if (kv.Manager)
                fitKeyValue(kv, keyBox, candidates);
            const auto pageArea = std::make_shared<const std::vector<TObj::CRect>>(areas);
            const auto pagePrint = std::make_shared<const std::u16string>(print);
            for (TCandidate& c : candidates) {
                if (!blockedAt(c.Box)) {
                    all.push_back(std::move(c));
                    areaOf.push_back(pageArea);
                    printOf.push_back(pagePrint);
                }
            }
        }
        if (type == ET_Table)
            for (TCandidate& c : tableCandidates(e, tableAreas, ctx)) {
                if (clashes(c.Box, tableBlocked[c.Page]))
                    continue;
                areaOf.push_back(std::make_shared<const std::vector<TObj::CRect>>(tableAreas[c.Page]));
                printOf.push_back(std::make_shared<const std::u16string>(tablePrints[c.Page]));
                all.push_back(std::move(c));
            }
        // Relation qualities: relations of elements found before to this one are scored now.
        std::vector<double> relationQuality(all.size(), 1.0);
        for (const TPath* p = ctx.get(); p; p = p->Parent.get()) {
            auto* other = dynamic_cast<IElement*>(const_cast<ITemplateObject*>(p->Entry.Object));
            if (!other || p->Entry.Null || isGroup(other->GetElementType()))
                continue;
            IRelations* list = other->GetRelations();
            for (int i = 0; list && i < list->GetCount(); i++) {
                const CRelation* r = list->GetAt(i);
                // A relation to another instance than the one being searched is not this one's.
                if (!r->Enabled || r->Reference.Element.Ptr() != self || !ReferenceMayMean(r->Reference, Current))
                    continue;
                for (size_t k = 0; k < all.size(); k++)
                    if (all[k].Page != p->Entry.Page || !RelationHolds(p->Entry.Box, all[k].Box, *r, RelationSlack))
                        relationQuality[k] *= 0.3;
            }
        }
        {
            std::vector<std::pair<int, TObj::CRect>> places;
            for (const TCandidate& c : all)
                places.push_back({c.Page, c.Box});
            const std::vector<double> factors = nearestFactors(nearest, ctx, places);
            const std::vector<double> level = levelFactors(relations, ctx, all);
            for (size_t k = 0; k < all.size(); k++)
                relationQuality[k] *= factors[k] * level[k];
        }
        std::vector<size_t> order(all.size());
        for (size_t k = 0; k < order.size(); k++)
            order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const double qa = all[a].Quality * relationQuality[a], qb = all[b].Quality * relationQuality[b];
            if (qa != qb)
                return qa > qb;
            return betterCandidate(all[a], all[b]);
        });
        const int maxCount = std::max(1, e->GetMaxHypothesesCount());
        std::vector<TFound> found;
        for (size_t k : order) {
            if (int(found.size()) >= maxCount)
                break;
            const TCandidate& c = all[k];
            const CPageContent& pc = *page(c.Page);
            TObj::CPtr<CHypothesis> h = c.Table ? MakeTableHypothesis(e, *c.Table, Pages) : TObj::CPtr<CHypothesis>(new CHypothesis);
            h->Element = e;
            h->ParametersQuality = c.Quality;
            h->RelationsQuality = relationQuality[k];
            if (c.Table) {
                h->SearchArea->PreSearchPrint = *printOf[k];
            } else {
                h->Boxes.Add(c.Page, boxOf(e, pc, c.Box, c.Properties, *areaOf[k]));
                h->SearchArea = new CHypothesisSearchArea;
                std::vector<TObj::CRect> pixels;
                for (const TObj::CRect& r : *areaOf[k])
                    pixels.push_back(pc.ToPixels(r));
                h->SearchArea->Boxes.Add(c.Page, TObj::CPtr<CMatchBox>(new CMatchBox(asObject(e), pixels)));
                h->SearchArea->PreSearchPrint = *printOf[k];
            }
            // Post-search code may refuse the hypothesis or scale its quality.
            if (!userCode(e->GetPostSearchCode()).IsEmpty()) {
                CCodeEvaluationInput in;
                fillCodeInput(in, pc, ctx, *areaOf[k]);
                CCodeHypothesis me;
                me.Element = self;
                me.Region.Add(c.Box);
                me.Quality = c.Quality;
                me.Value = valueOf(c.Properties);
                in.This = &me;
                CCodeEvaluationResult out;
                if (runCode(e->GetPostSearchCode(), self, "MSG_MTC_POST_SEARCH", in, out)) {
                    if (!out.Accepted)
                        continue;
                    h->ParametersQuality *= std::clamp(out.QualityFactor, 0.0, 1.0);
                }
                h->PostSearchPrint = out.Print;
            }
            TFound f;
            f.Hyp = h;
            f.Quality = h->ParametersQuality * h->RelationsQuality;
            TEntry entry{self, c.Page, c.Box, false, {}, nullptr};
            entry.Value = valueOf(c.Properties);
            entry.Quality = f.Quality;
            if (c.Table) {
                // What comes after a table (its total) refers to where it ends.
                entry.Page = c.Table->Pages.back().Page;
                entry.Box = c.Table->Pages.back().Table.Box;
                entry.Table = c.Table;
            }
            f.Path = extendHere(ctx, entry);
            found.push_back(f);
        }
        std::stable_sort(found.begin(), found.end(), [](const TFound& a, const TFound& b) { return a.Quality > b.Quality; });
        if (type == ET_Table) {
            std::vector<CHypothesis*> tables;
            for (const TFound& f : found)
                tables.push_back(f.Hyp);
            LinkTablePages(tables, e);
        }
        return found;
    }

    // The factor a nearest condition gives each place (page, box): 1 / (1 + (d - d_min) / 150),
    // d the distance to what the condition names; 1 where it names nothing known.
    std::vector<double> nearestFactors(const CNearestCondition* nearest, const PPath& ctx, const std::vector<std::pair<int, TObj::CRect>>& places)
    {
        std::vector<double> factors(places.size(), 1.0);
        if (!nearest || !nearest->Enabled || places.empty())
            return factors;
        std::vector<double> distance(places.size(), -1);
        for (size_t k = 0; k < places.size(); k++) {
            const TObj::CRect& b = places[k].second;
            const TObj::CPoint c = b.CenterPoint();
            const CPageContent& pc = *page(places[k].first);
            switch (nearest->Kind) {
            case NK_Element:
                if (const TEntry* t = findRef(ctx, nearest->Element); t && !t->Null && t->Page == places[k].first) {
                    const TObj::CPoint tc = t->Box.CenterPoint();
                    distance[k] = std::hypot(double(c.x - tc.x), double(c.y - tc.y));
                }
                break;
            case NK_X: distance[k] = std::abs(c.x - nearest->X); break;
            case NK_Y: distance[k] = std::abs(c.y - nearest->Y); break;
            case NK_Point: distance[k] = std::hypot(double(c.x - nearest->X), double(c.y - nearest->Y)); break;
            case NK_Top: distance[k] = b.top - pc.Page.top; break;
            case NK_Bottom: distance[k] = pc.Page.bottom - b.bottom; break;
            case NK_Left: distance[k] = b.left - pc.Page.left; break;
            case NK_Right: distance[k] = pc.Page.right - b.right; break;
            default: break;
            }
        }
        return NearnessFactors(distance, 150.0);
    }

    // Where the element's relations to one found box make a band around that box's line, the
    // candidates in the band level with it rank first: 1 / (1 + (d - d_min) / h), d the
    // LevelDistance and h the box's height, so a tolerance for skew and uneven print does not
    // let the line above or below win a tie.
    std::vector<double> levelFactors(const std::vector<CRelation>& relations, const PPath& ctx, const std::vector<TCandidate>& all)
    {
        std::map<std::pair<int, std::array<int, 4>>, std::vector<CRelation>> byBox;
        for (const CRelation& r : relations)
            if (const TEntry* t = findRef(ctx, r.Reference); t && !t->Null && t->Table == nullptr)
                byBox[{t->Page, {t->Box.left, t->Box.top, t->Box.right, t->Box.bottom}}].push_back(r);
        std::vector<double> factors(all.size(), 1.0);
        for (const auto& [where, band] : byBox) {
            const TObj::CRect reference(where.second[0], where.second[1], where.second[2], where.second[3]);
            if (!BandAroundLine(band, reference))
                continue;
            const double slope = std::tan(page(where.first)->SkewDegrees * M_PI / 180.0);
            std::vector<double> distance(all.size(), -1);
            for (size_t k = 0; k < all.size(); k++)
                if (all[k].Page == where.first && !all[k].Table)
                    distance[k] = LevelDistance(all[k].Box, reference, slope);
            const std::vector<double> level = NearnessFactors(distance, std::max(1, reference.Height()));
            for (size_t k = 0; k < all.size(); k++)
                factors[k] *= level[k];
        }
        return factors;
    }

    // A group: the chain of its parts; each of the best complete chains is one hypothesis.
    std::vector<TFound> searchGroup(IElement* e, const PPath& ctx)
    {
        const int type = e->GetElementType();
        const int mode = type == ET_And ? CM_All : type == ET_Or ? CM_Any : CM_First;
        auto* compound = dynamic_cast<ICompoundElement*>(e);
        const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
        TObj::CPtr<CHypothesisSet> inner;
        std::vector<TLive> complete = chain(partsOf(e), ctx, mode, minCount, inner);
        std::vector<TFound> found;
        const int keep = std::min(std::max(1, e->GetMaxHypothesesCount()), Limits.GroupHypotheses);
        // The group's nearest condition (a key-value element's among them) ranks its chains
        // by where the whole of each lies.
        std::vector<double> nearness(complete.size(), 1.0);
        if (const CNearestCondition* nearest = e->GetNearestCondition(); nearest && nearest->Enabled) {
            std::vector<std::pair<int, TObj::CRect>> places;
            for (const TLive& l : complete) {
                const int first = firstPageOf(l.Trail);
                places.push_back({first, unionDots(l.Trail, first)});
            }
            nearness = nearestFactors(nearest, ctx, places);
            std::vector<size_t> order(complete.size());
            for (size_t k = 0; k < order.size(); k++)
                order[k] = k;
            std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                return complete[a].Value * nearness[a] > complete[b].Value * nearness[b];
            });
            std::vector<TLive> sorted;
            std::vector<double> factors;
            for (size_t k : order) {
                sorted.push_back(complete[k]);
                factors.push_back(nearness[k]);
            }
            complete = std::move(sorted);
            nearness = std::move(factors);
        }
        for (size_t k = 0; k < complete.size(); k++) {
            const TLive& l = complete[k];
            if (int(found.size()) >= keep)
                break;
            if (l.Score.Found == 0 || (mode == CM_All && l.Score.Found < minCount))
                continue;
            TObj::CPtr<CHypothesis> h(new CHypothesis);
            h->Element = e;
            h->ParametersQuality = l.Value;
            h->RelationsQuality = nearness[k];
            h->Inner = inner;
            h->InnerPath = l.Trail;
            addUnionBoxes(e, h, l.Trail);
            TFound f;
            f.Hyp = h;
            f.Quality = l.Value * nearness[k];
            TEntry entry;
            entry.Object = asObject(e);
            entry.Quality = f.Quality;
            entry.Null = h->Boxes.IsEmpty();
            if (!entry.Null) {
                entry.Page = h->Boxes.Boxes()[0].PageNumber;
                entry.Box = unionDots(l.Trail, entry.Page);
            }
            f.Path = extendHere(l.Path, entry);
            found.push_back(f);
        }
        if (found.empty() && inner) {
            // Nothing complete: the group is not found, but the tree inside stays to be seen.
            TFound f;
            f.Hyp = nullHypothesis(e, e->GetPurpose() == EP_Optional);
            f.Hyp->Inner = inner;
            TEntry entry;
            entry.Object = asObject(e);
            f.Path = extendHere(ctx, entry);
            f.Quality = f.Hyp->ParametersQuality;
            found.push_back(f);
            // The caller adds no second null hypothesis for the same group.
            found.back().Hyp->Null = true;
        }
        return found;
    }

    // A repeatable group: its parts are searched as one instance after another, each instance
    // continuing the path of the one before, until an instance finds nothing or a limit is
    // reached. One element's finds in different instances must not overlap (searchSimple
    // blocks them), so every instance is new. Each instance's set holds the complete chains
    // of that instance (its best first); the best one is continued by the next instance.
    std::vector<TFound> searchRepeatable(IElement* e, const PPath& ctx)
    {
        auto* repeatable = dynamic_cast<IRepeatableElement*>(e);
        const ITemplateObject* self = asObject(e);
        if (!repeatable)
            return {};
        const int unlimited = 2147483647;
        CRepetitionLimits limits;
        limits.PerPage = repeatable->HasMinRepetitionsPerPage();
        limits.Min = limits.PerPage ? 0 : repeatable->GetMinRepetitions();
        limits.Max = limits.PerPage ? unlimited : repeatable->GetMaxRepetitions();
        limits.MinPerPage = limits.PerPage ? repeatable->GetMinRepetitionsPerPage() : 0;
        limits.MaxPerPage = limits.PerPage ? repeatable->GetMaxRepetitionsPerPage() : unlimited;
        // Code for all instances may set the limits.
        if (!userCode(repeatable->GetPreSearchCodeForAllInstances()).IsEmpty()) {
            CCodeEvaluationInput in;
            fillCodeInput(in, *page(firstPage()), ctx, {page(firstPage())->Page});
            CCodeEvaluationResult out;
            if (runCode(repeatable->GetPreSearchCodeForAllInstances(), self, "MSG_MTC_PRE_SEARCH", in, out))
                limits.FromCode(out.MinInstances, out.MaxInstances, out.InstancesPerPage);
        }
        const std::vector<IElement*> parts = partsOf(e);
        auto* compound = dynamic_cast<ICompoundElement*>(e);
        const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
        std::vector<bool> required;
        for (IElement* part : parts)
            required.push_back(part->GetPurpose() != EP_Optional);

        std::vector<int> documentPages;
        for (const CPageContent* p : Pages)
            documentPages.push_back(p->PageNumber);
        CInstanceCounter counter(limits, Limits.Instances, documentPages);
        PPath path = ctx;
        std::vector<TObj::CPtr<CHypothesis>> chosen;
        TObj::CPtr<CHypothesisSet> first;
        CHypothesis* previous = nullptr;
        const std::set<int> fullBefore = FullPages;
        Current.Groups.push_back(self);
        Current.Numbers.push_back(0);
        while (!parts.empty() && counter.MayAddInstance()) {
            Current.Numbers.back() = counter.Count() + 1;
            for (int p : counter.FullPages())
                FullPages.insert(p);
            TObj::CPtr<CHypothesisSet> inner;
            std::vector<TLive> complete = chain(parts, path, CM_All, minCount, inner);
            // An instance needs every required part and at least its minimum count found.
            std::vector<const TLive*> instances;
            for (const TLive& l : complete) {
                bool whole = l.Score.Found > 0 && l.Score.Found >= minCount;
                for (size_t k = 0; whole && k < l.Trail.size() && k < required.size(); k++)
                    whole = !(required[k] && l.Trail[k]->Null);
                if (whole)
                    instances.push_back(&l);
            }
            if (instances.empty())
                break;
            // Of the chains nearly as good as the best, the first in reading order goes on, so
            // that instances are numbered as they are printed.
            std::vector<TObj::CRect> boxes;
            std::vector<int> pages;
            for (const TLive* l : instances) {
                pages.push_back(firstPageOf(l->Trail));
                boxes.push_back(unionDots(l->Trail, pages.back()));
            }
            size_t pick = 0;
            for (size_t k = 1; k < instances.size(); k++) {
                if (instances[k]->Value < instances[0]->Value * 0.9)
                    continue;
                // Side by side (sharing half their height, as on a skewed page): the left one.
                const TObj::CRect& b = boxes[k];
                const TObj::CRect& p = boxes[pick];
                const bool sideBySide = std::min(b.bottom, p.bottom) - std::max(b.top, p.top) > std::min(b.Height(), p.Height()) / 2;
                const bool earlier = pages[k] != pages[pick] ? pages[k] < pages[pick]
                    : sideBySide ? b.left < p.left : b.top < p.top;
                if (earlier)
                    pick = k;
            }
            TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
            set->Element = e;
            set->Inner = inner;
            TObj::CPtr<CHypothesis> best = chainHypothesis(e, *instances[pick], inner);
            set->Items.push_back(best);
            for (size_t k = 0; k < instances.size() && int(set->Items.size()) < Limits.GroupHypotheses; k++)
                if (k != pick)
                    set->Items.push_back(chainHypothesis(e, *instances[k], inner));
            if (previous)
                previous->Next = set;
            else
                first = set;
            previous = best;
            TEntry entry{self, pages[pick], boxes[pick], false, Current.Numbers, nullptr};
            entry.Quality = instances[pick]->Value;
            path = extend(instances[pick]->Path, entry);
            chosen.push_back(best);
            counter.Add(pages[pick], instances[pick]->Value);
        }
        Current.Groups.pop_back();
        Current.Numbers.pop_back();
        FullPages = fullBefore;
        if (counter.HitCeiling())
            report(text("MSG_MTC_REPEATABLE_CEILING", nameOf(self), TObj::CUnicodeString::FromInt(Limits.Instances).Str()));
        if (chosen.empty())
            return {};
        TObj::CPtr<CHypothesis> h(new CHypothesis);
        h->Element = e;
        h->ParametersQuality = counter.Quality();
        h->RelationsQuality = 1;
        h->Inner = first;
        for (const auto& instance : chosen)
            h->InnerPath.push_back(instance);
        addUnionBoxes(e, h, h->InnerPath);
        // Code for all instances may refuse the whole or scale its quality.
        if (!userCode(repeatable->GetPostSearchCodeForAllInstances()).IsEmpty()) {
            CCodeEvaluationInput in;
            fillCodeInput(in, *page(firstPage()), path, {page(firstPage())->Page});
            CCodeHypothesis me;
            me.Element = self;
            me.Quality = h->ParametersQuality;
            for (const auto& instance : chosen)
                for (const CPageBox& pb : instance->Boxes.Boxes())
                    if (pb.PageNumber == firstPage())
                        me.Region.Add(page(firstPage())->ToDots(dynamic_cast<CMatchBox*>(pb.Box.Ptr())->GetRegion()->GetBoundingRect()));
            in.This = &me;
            CCodeEvaluationResult out;
            if (runCode(repeatable->GetPostSearchCodeForAllInstances(), self, "MSG_MTC_POST_SEARCH", in, out)) {
                if (!out.Accepted)
                    return {};
                h->ParametersQuality *= std::clamp(out.QualityFactor, 0.0, 1.0);
            }
            h->PostSearchPrint = out.Print;
        }
        TFound f;
        f.Hyp = h;
        f.Quality = h->ParametersQuality;
        f.Path = path;
        return {f};
    }

    // The hypothesis of `e` that stands for one complete chain through its parts' tree `inner`.
    TObj::CPtr<CHypothesis> chainHypothesis(IElement* e, const TLive& l, const TObj::CPtr<CHypothesisSet>& inner)
    {
        TObj::CPtr<CHypothesis> h(new CHypothesis);
        h->Element = e;
        h->ParametersQuality = l.Value;
        h->ChainQuality = l.Value;
        h->Inner = inner;
        h->InnerPath = l.Trail;
        addUnionBoxes(e, h, l.Trail);
        return h;
    }

    int firstPageOf(const std::vector<CHypothesis*>& trail) const
    {
        int first = -1;
        for (const CHypothesis* t : trail)
            for (const CPageBox& pb : t->Boxes.Boxes())
                if (first < 0 || pb.PageNumber < first)
                    first = pb.PageNumber;
        return first < 0 ? firstPage() : first;
    }

    // The union, in dots, of what a path found on `pageNumber` (reading boxes back from pixels).
    TObj::CRect unionDots(const std::vector<CHypothesis*>& trail, int pageNumber)
    {
        TObj::CRect u;
        const CPageContent& pc = *page(pageNumber);
        for (const CHypothesis* h : trail)
            for (const CPageBox& pb : h->Boxes.Boxes())
                if (pb.PageNumber == pageNumber) {
                    const TObj::CRect r = pc.ToDots(dynamic_cast<CMatchBox*>(pb.Box.Ptr())->GetRegion()->GetBoundingRect());
                    u = u.IsRectEmpty() ? r : (u | r);
                }
        return u;
    }

    void addUnionBoxes(IElement* e, CHypothesis* h, const std::vector<CHypothesis*>& trail)
    {
        std::set<int> pages;
        for (const CHypothesis* t : trail)
            for (const CPageBox& pb : t->Boxes.Boxes())
                pages.insert(pb.PageNumber);
        for (int p : pages) {
            const CPageContent& pc = *page(p);
            h->Boxes.Add(p, TObj::CPtr<CMatchBox>(new CMatchBox(asObject(e), {pc.ToPixels(unionDots(trail, p))})));
        }
    }

    // Chains `parts` after `ctx`: the set of the first part goes to `first`; returns the
    // complete chains kept, best first.
    std::vector<TLive> chain(const std::vector<IElement*>& parts, const PPath& ctx, int mode, int minCount, TObj::CPtr<CHypothesisSet>& first)
    {
        std::vector<TLive> live(1);
        live[0].Path = ctx;
        for (IElement* part : parts) {
            std::vector<TLive> next;
            for (TLive& l : live) {
                TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
                set->Element = part;
                const bool onlyNull = mode == CM_First && l.Score.Found > 0;
                std::vector<TFound> found = search(part, l.Path, mode != CM_All, onlyNull);
                for (TFound& f : found) {
                    TLive n;
                    n.Hyp = f.Hyp;
                    n.Path = f.Path;
                    n.Score = l.Score;
                    n.Score.Sum += f.Quality;
                    n.Score.Count++;
                    if (!f.Hyp->Null) {
                        n.Score.FoundSum += f.Quality;
                        n.Score.Found++;
                    }
                    n.Value = chainValue(n.Score, mode, minCount);
                    f.Hyp->ChainQuality = n.Value;
                    n.Trail = l.Trail;
                    n.Trail.push_back(f.Hyp);
                    if (!set->Inner)
                        set->Inner = f.Hyp->Inner;
                    set->Items.push_back(f.Hyp);
                    next.push_back(std::move(n));
                }
                if (l.Hyp)
                    l.Hyp->Next = set;
                else
                    first = set;
            }
            std::stable_sort(next.begin(), next.end(), [](const TLive& a, const TLive& b) { return a.Value > b.Value; });
            if (int(next.size()) > Limits.Beam)
                next.resize(Limits.Beam);
            live = std::move(next);
        }
        if (parts.empty())
            return {};
        return live;
    }

    //////////////////////////////////////////////////////////////////////////////////////////
    // Results

    void collectBoxes(const CHypothesis* h, std::vector<CMatchedBox>& out)
    {
        // A repeatable group shows as its instances, each with a box of its own.
        const bool instances = h->Element && h->Element->GetElementType() == ET_Repeatable && h->Inner && h->Inner->Element.Ptr() == h->Element.Ptr();
        if (!h->Null && !instances)
            for (const CPageBox& pb : h->Boxes.Boxes()) {
                auto* box = dynamic_cast<CMatchBox*>(pb.Box.Ptr());
                const CPageContent& pc = *page(pb.PageNumber);
                CMatchedBox m;
                m.Object = box->GetTemplateObject();
                m.Page = pb.PageNumber;
                m.Box = pc.ToDots(box->GetRegion()->GetBoundingRect());
                if (const auto* props = box->GetExtraProperties())
                    m.Properties.assign(props->begin(), props->end());
                if (box->TablePart() == CMatchBox::TP_Table)
                    m.Table = box->TableLayout();
                if (Image::IRegion* area = box->GetSearchArea()) {
                    TObj::CArray<TObj::CRect> rects;
                    area->GetRects(rects);
                    for (const TObj::CRect& r : rects)
                        m.SearchArea.push_back(pc.ToDots(r));
                }
                out.push_back(std::move(m));
            }
        for (const CHypothesis* inner : h->InnerPath)
            collectBoxes(inner, out);
    }

    void collectBlocks(ITemplateObject* container, std::vector<CMatchedBox>& boxes)
    {
        ITemplateObjects* items = container ? container->GetItems() : nullptr;
        for (int i = 0; items && i < items->GetCount(); i++) {
            ITemplateObject* item = items->GetItem(i);
            auto* block = dynamic_cast<IBlock*>(item);
            if (!block || !active(item))
                continue;
            if (const IBlockAlternativeSource* source = block->GetAlternativeSource(AlternativeIndex)) {
                if (source->IsSourceElementUsed()) {
                    const CElementReference ref = source->GetSourceElement();
                    std::vector<CMatchedBox> fromSource;
                    for (const CMatchedBox& b : boxes)
                        if (!b.Block && ref.Element && b.Object.Ptr() == ref.Element.Ptr())
                            fromSource.push_back(b);
                    for (CMatchedBox b : fromSource) {
                        b.Object = item;
                        b.Block = true;
                        // A table's block holds its rows: the body, without heading and footer.
                        if (b.Table && !b.Table->Body.IsRectEmpty())
                            b.Box = page(b.Page)->ToDots(b.Table->Body);
                        b.SearchArea.clear();
                        boxes.push_back(std::move(b));
                    }
                } else if (!source->GetSourceElement().Element && isDefaultRegion(block, userCode(source->GetRegionExpression()))) {
                    // The expression the block starts with names its source element, which this
                    // variant lacks: that, not the code, is what the author has to mend.
                    report(text("MSG_MTC_BLOCK_NO_SOURCE", nameOf(item)));
                } else {
                    const TObj::CUnicodeString code = userCode(source->GetRegionExpression());
                    CCodeEvaluationInput in;
                    in.Page = Pages.front()->Page;
                    in.PageCount = int(Pages.size());
                    // What the best path found, for the expression to refer to.
                    for (const CMatchedBox& b : boxes)
                        if (!b.Block && b.Page == firstPage()) {
                            CCodeHypothesis h;
                            h.Element = b.Object;
                            h.Region.Add(b.Box);
                            h.Quality = 1;
                            for (const CBoxProperty& p : b.Properties)
                                if (p.Name == u"Value")
                                    h.Value = p.Value;
                            in.Hypotheses.Add(h);
                        }
                    CCodeEvaluationResult out;
                    if (!code.IsEmpty() && runCode(source->GetRegionExpression(), item, "MSG_MTC_REGION_EXPRESSION", in, out)) {
                        TObj::CRect u;
                        for (const TObj::CRect& r : out.Region)
                            u = u.IsRectEmpty() ? r : (u | r);
                        if (!u.IsRectEmpty()) {
                            CMatchedBox b;
                            b.Object = item;
                            b.Page = firstPage();
                            b.Box = u;
                            b.Block = true;
                            boxes.push_back(std::move(b));
                        }
                    }
                }
            }
            collectBlocks(item, boxes);
        }
    }

    // The hypotheses of an alternative's root element: one per complete chain kept.
    CMatchResult matchRoot(IElement* root, int index)
    {
        Cache.clear();
        AlternativeIndex = index;
        CMatchResult result;
        result.Alternative = asObject(root);
        std::vector<IElement*> parts = partsOf(root);
        // Header and footer are found first, so that the other parts can refer to them.
        PPath base;
        for (IElement* part : parts)
            if (part->IsHeaderElement() || part->IsFooterElement()) {
                std::vector<TFound> found = search(part, base, false, false);
                if (!found.empty() && !found[0].Hyp->Null)
                    base = extend(base, found[0].Path->Entry);
            }
        TObj::CPtr<CHypothesisSet> inner;
        auto* compound = dynamic_cast<ICompoundElement*>(root);
        const int minCount = compound ? compound->GetMinSubElementsCount() : 0;
        std::vector<TLive> complete = chain(parts, base, CM_All, minCount, inner);
        TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
        set->Element = root;
        set->Inner = inner;
        for (const TLive& l : complete) {
            if (int(set->Items.size()) >= Limits.GroupHypotheses)
                break;
            set->Items.push_back(chainHypothesis(root, l, inner));
        }
        if (set->Items.empty()) {
            TObj::CPtr<CHypothesis> h = nullHypothesis(root, false);
            h->Inner = inner;
            set->Items.push_back(h);
        }
        set->Items[0]->MarkBestPath();
        result.Result = set;
        result.Quality = set->Items[0]->ChainQuality;
        collectBoxes(set->Items[0], result.Boxes);
        collectBlocks(Layout->GetBlocks(), result.Boxes);
        return result;
    }
};

//////////////////////////////////////////////////////////////////////////////////////////////

CLayoutMatcher::CLayoutMatcher(ITemplate* layout, std::vector<const CPageContent*> pages, IMatchReport* report)
    : m(new TImpl)
{
    TOBJ_PRESUME(layout && !pages.empty());
    m->Layout = layout;
    m->Pages = std::move(pages);
    m->Report = report;
}

CLayoutMatcher::~CLayoutMatcher() = default;

void CLayoutMatcher::SetCompiler(ILayoutCompiler* compiler)
{
    m->Compiler = compiler;
}

void CLayoutMatcher::SetBaseFolder(const TObj::CUnicodeString& folder)
{
    m->BaseFolder = folder;
}

CMatchResult CLayoutMatcher::MatchAlternative(int index)
{
    m->Limits = m_limits;
    CMatchResult best;
    bool any = false;
    for (int i = 0; i < m->Layout->GetAlternativeCount(); i++) {
        if (index >= 0 && i != index)
            continue;
        ITemplateObject* root = m->Layout->GetAlternative(i);
        if (!root || (index < 0 && !TImpl::active(root)))
            continue;
        CMatchResult r = m->matchRoot(dynamic_cast<IElement*>(root), i);
        // Ties keep the earlier alternative.
        if (!any || r.Quality > best.Quality) {
            best = std::move(r);
            any = true;
        }
    }
    if (!any)
        TObj::GenerateCheck(TObj::CError("ERR_MTC_NO_ALTERNATIVE"));
    return best;
}

CMatchResult CLayoutMatcher::MatchElement(IElement* element)
{
    TOBJ_PRESUME(element);
    m->Limits = m_limits;
    m->Cache.clear();
    CMatchResult result;
    TObj::CPtr<CHypothesisSet> set(new CHypothesisSet);
    set->Element = element;
    for (TFound& f : m->search(element, nullptr, false, false)) {
        if (!set->Inner)
            set->Inner = f.Hyp->Inner;
        f.Hyp->ChainQuality = f.Quality;
        set->Items.push_back(f.Hyp);
    }
    set->Items[0]->MarkBestPath();
    result.Result = set;
    result.Quality = set->Items[0]->ChainQuality;
    m->collectBoxes(set->Items[0], result.Boxes);
    return result;
}

} // namespace MorvathStudio::Matching
