// Not a timing: the words of a page as the analysis reads them against the recogniser alone reading
// the page as given (grey or colour where the page is, the same languages and mode), and both
// against what was printed.
//
//   compare_readings [--kind invoice|letter|form|styled|boxed|receipt|office] [--first N] [--pages N]
//                    [--rules-off NAME,...] [--dpi N] [--measure-rules] [--verbose] [--why] [page files ...]
//
// Generated pages (--kind, variants first .. first + pages - 1, scanned by turns at 200 and 300 dpi,
// grey, colour and black and white, with skew and noise) are judged against their printed words,
// and their fields' printed values (a receipt's date and total) against the lines read.
// A page file beside which a ".tsv" truth lies (as MakeTestPage writes it) is judged against its
// words; one beside which a ".json" lies (a receipt's printed "date" and "total") against those
// two values; any other only against the recogniser alone (its words stand for the printed ones). Files are read at the resolution they
// state (300 when they state none), as the studio reads them; --dpi overrules it, and a
// generated receipt's.
//
// For every page: the printed words (or values) the recogniser alone read right that the analysis
// lost ("lost"), and the reverse ("gained"), compared as texts, each counted as often as printed.
// The summary gives the share of pages with a loss. --rules-off turns rules of the analysis off
// by name (see AnalysisRules.h), so that a rule's gains and losses show against a run without it.
// --measure-rules reads every page again with each rule that is on turned off, one at a time, and
// gives for each rule the printed words and values read right only with it (gained) and only
// without it (lost), and on how many pages.
// --why gives, under each page, every word lost where the recogniser alone read it, with how the
// floor (rule RecognizersFloor) came to lose it: never weighed, weighed where its second reading
// read the word wrong too, or weighed with the word read right and our reading kept by a test or
// a tie; then each weighing of that place (the line, both readings, the test, the third reading's
// vote, the reading kept). The summary counts the lost words by how, and, for each pass of the
// floor (crops, whole page), how often its second reading of a place reads the words the
// recogniser alone reads there (with --verbose, each place where neither reading does, and each
// place where a weighing gave up a printed word of ours that the other reading does not hold).
#include <leptonica/allheaders.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "AnalysisRules.h"
#include "CTextRecognizer.h"
#include "FieldPages.h"
#include "FormLayout/PageAnalysis.h"
#include "FormPages.h"
#include "PixHandle.h"
#include "ReadingFloor.h"
#include "ReceiptPages.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

namespace {

using FormLayout::CPix;

struct CPage {
    std::string Name;
    CPix Pix;                          // as given: 1, 8 or 32 bits
    int Resolution = 300;
    std::vector<std::string> Words;    // printed words, each compared with the words read
    std::vector<std::string> Values;   // printed values (a receipt's date and total), looked for in the lines read
};

CPix pixOf(const Image::CBitmap& bitmap)
{
    return bitmap.BitsPerPixel() == 1 ? FormLayout::BinaryPixOf(bitmap)
        : bitmap.BitsPerPixel() == 8  ? FormLayout::GreyPixOf(bitmap)
                                      : FormLayout::ColourPixOf(bitmap);
}

std::vector<std::string> printedWords(const std::vector<PageGen::CTruthItem>& truth)
{
    std::vector<std::string> words;
    for (const PageGen::CTruthItem& item : truth)
        if (item.Kind == PageGen::TItemKind::Word && !item.Text.empty())
            words.push_back(item.Text);
    return words;
}

// The printed value of each field of a generated page, its words joined by spaces, in the order
// printed: looked for in the lines read, so that words read onto the wrong line show.
std::vector<std::string> printedFieldValues(const std::vector<PageGen::CTruthItem>& truth)
{
    std::vector<std::string> fields, values;
    for (const PageGen::CTruthItem& item : truth) {
        if (item.Kind != PageGen::TItemKind::Word || item.Field.empty() || item.Text.empty())
            continue;
        const auto at = std::find(fields.begin(), fields.end(), item.Field);
        if (at == fields.end()) {
            fields.push_back(item.Field);
            values.push_back(item.Text);
        } else {
            values[static_cast<size_t>(at - fields.begin())] += " " + item.Text;
        }
    }
    return values;
}

// The truth file MakeTestPage writes: the word lines' last column.
std::vector<std::string> wordsOfTruthFile(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> words;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("word\t", 0) != 0)
            continue;
        const size_t tab = line.rfind('\t');
        if (tab != std::string::npos && tab + 1 < line.size())
            words.push_back(line.substr(tab + 1));
    }
    return words;
}

// The "date" and "total" strings of a receipt's json.
std::vector<std::string> valuesOfJson(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    std::vector<std::string> values;
    for (const char* key : {"\"date\"", "\"total\""}) {
        size_t at = text.find(key);
        if (at == std::string::npos)
            continue;
        at = text.find('"', text.find(':', at));
        const size_t end = at == std::string::npos ? at : text.find('"', at + 1);
        if (end != std::string::npos)
            values.push_back(text.substr(at + 1, end - at - 1));
    }
    return values;
}

struct CReading {
    std::vector<std::string> Words;
    std::vector<std::string> Lines;
};

// The printed words a reading holds, each printed one matched to one read.
std::map<std::string, int> wordsRight(const std::vector<std::string>& printed, const CReading& reading)
{
    std::map<std::string, int> read, right;
    for (const std::string& w : reading.Words)
        read[w]++;
    for (const std::string& w : printed)
        if (read[w] > 0) {
            read[w]--;
            right[w]++;
        }
    return right;
}

// The printed values a reading holds: a value is read when a line holds it, spaces and case
// aside (a line read "TOTAL: 9.00" holds "9.00"; "9 . 00" holds it too, as a matcher joining a
// line's words would take it). A receipt's json gives its values in capitals whatever the print:
// a date printed "27 Mar 2018" is read right as "27 Mar 2018", not only as "27 MAR 2018".
std::map<std::string, int> valuesRight(const std::vector<std::string>& printed, const CReading& reading)
{
    auto squeezed = [](std::string s) {
        std::erase(s, ' ');
        for (char& c : s)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        return s;
    };
    std::map<std::string, int> right;
    for (const std::string& value : printed)
        for (const std::string& line : reading.Lines)
            if (squeezed(line).find(squeezed(value)) != std::string::npos) {
                right[value]++;
                break;
            }
    return right;
}

CReading readingOf(const std::vector<FormLayout::CAnalysisWord>& words, const std::vector<FormLayout::CAnalysisLine>& lines)
{
    CReading reading;
    for (const FormLayout::CAnalysisWord& w : words)
        reading.Words.push_back(w.Text.ToUtf8());
    for (const FormLayout::CAnalysisLine& l : lines)
        reading.Lines.push_back(l.Text.ToUtf8());
    return reading;
}

struct CTally {
    int Printed = 0, Alone = 0, Ours = 0, Lost = 0, Gained = 0, PagesLosing = 0;
};

struct CTotals {
    int Pages = 0;
    CTally Words, Values;
};

// Tallies one kind of printed thing of a page; gives the losses and gains as text.
void tally(const std::vector<std::string>& printed, const std::map<std::string, int>& ours,
    const std::map<std::string, int>& alone, CTally& t, std::string& lost, std::string& gained)
{
    std::map<std::string, int> counts;
    for (const std::string& w : printed)
        counts[w]++;
    auto count = [](const std::map<std::string, int>& m, const std::string& w) {
        auto found = m.find(w);
        return found == m.end() ? 0 : found->second;
    };
    int lostHere = 0;
    for (const auto& [word, n] : counts) {
        const int o = count(ours, word), a = count(alone, word);
        t.Ours += o;
        t.Alone += a;
        if (a > o) {
            lostHere += a - o;
            lost += " \"" + word + "\"" + (a - o > 1 ? "x" + std::to_string(a - o) : "");
        } else if (o > a) {
            t.Gained += o - a;
            gained += " \"" + word + "\"" + (o - a > 1 ? "x" + std::to_string(o - a) : "");
        }
    }
    t.Printed += static_cast<int>(printed.size());
    t.Lost += lostHere;
    t.PagesLosing += lostHere > 0;
}

// `words`, where given, receives the analysis' words with their boxes.
CReading analysed(const CPage& page, const FormLayout::IPageAnalyzer& analyzer, std::vector<FormLayout::CAnalysisWord>* words = nullptr)
{
    FormLayout::CPageAnalysisRequest request;
    request.Extract2DBarcodes = true;
    const TObj::CPtr<Image::CBitmap> bitmap = FormLayout::BitmapOf(page.Pix.get());
    const FormLayout::CPageAnalysis analysis = analyzer.Analyze(*bitmap, page.Resolution, page.Resolution, request, nullptr);
    if (words != nullptr)
        *words = analysis.Words;
    return readingOf(analysis.Words, analysis.Lines);
}

// How the floor came to lose words, and how often each of its tests kept the reading as printed,
// over all pages, for --why.
struct CWhyCounts {
    std::map<std::string, int> Lost;
    std::map<std::string, std::pair<int, int>> Tests;   // right, wrong
    int ReadAgain = 0;   // doubtful places read again: what the floor's doubt costs
    // Per pass of the floor (crop, whole): the places weighed, those whose second reading reads
    // as the recogniser alone reads the page there, and of the places where ours does not, how
    // many the second reading does read so, and how many it reads nothing at.
    struct CAgreement {
        int Places = 0, TheirsAgree = 0, OursDiffer = 0, TheirsMend = 0, TheirsEmpty = 0;
    };
    std::map<std::string, CAgreement> Agreement;
};

std::string textOf(const std::vector<FormLayout::CAnalysisWord>& words)
{
    std::string text;
    for (const FormLayout::CAnalysisWord& w : words)
        text += (text.empty() ? "" : " ") + w.Text.ToUtf8();
    return "\"" + text + "\"";
}

const char* nameOf(FormLayout::TWeighed weighed)
{
    switch (weighed) {
    case FormLayout::TWeighed::Ours: return "ours";
    case FormLayout::TWeighed::Theirs: return "theirs";
    case FormLayout::TWeighed::TieOurs: return "tie, ours";
    case FormLayout::TWeighed::TieTheirs: return "tie, theirs";
    }
    return "";
}

// For every weighing whose one reading reads as printed (each of its words printed on the page)
// and the other not, whether it kept that one, by the test that decided it and the vote. With
// `verbose`, every place where it gave up a printed word of ours that the other reads nowhere there.
void tallyTests(const std::vector<std::string>& printed, const FormLayout::CFloorTrace& trace, bool verbose, CWhyCounts& counts)
{
    auto asPrinted = [&](const std::vector<FormLayout::CAnalysisWord>& words) {
        return !words.empty() && std::all_of(words.begin(), words.end(), [&](const FormLayout::CAnalysisWord& w) {
            return std::find(printed.begin(), printed.end(), w.Text.ToUtf8()) != printed.end();
        });
    };
    // A word of ours printed on the page that the other reading reads nowhere there.
    auto givesUpAPrintedWord = [&](const FormLayout::CFloorWeighing& w) {
        return std::any_of(w.Ours.begin(), w.Ours.end(), [&](const FormLayout::CAnalysisWord& o) {
            return std::find(printed.begin(), printed.end(), o.Text.ToUtf8()) != printed.end()
                && std::none_of(w.Theirs.begin(), w.Theirs.end(), [&](const FormLayout::CAnalysisWord& t) { return t.Text == o.Text; });
        });
    };
    counts.ReadAgain += static_cast<int>(trace.ReadAgain.size());
    for (const FormLayout::CFloorWeighing& w : trace.Weighings) {
        std::string test = w.Test;
        if (w.Voted)
            test += w.Side == FormLayout::TWeighed::TieOurs ? ", no vote" : std::string(", vote for ") + nameOf(w.Side);
        if (verbose && w.TheirsKept && givesUpAPrintedWord(w))
            std::printf("    gave up at %d,%d: %s line \"%s\": ours %s theirs %s by %s%s\n", w.Box.left, w.Box.top, w.Whole ? "whole" : "crop",
                w.Line.ToUtf8().c_str(), textOf(w.Ours).c_str(), textOf(w.Theirs).c_str(), test.c_str(),
                w.LetterShapes >= 0 ? (" (" + std::to_string(w.LetterShapes) + " letter shapes)").c_str() : "");
        const bool ours = asPrinted(w.Ours), theirs = asPrinted(w.Theirs);
        if (ours == theirs)
            continue;
        std::pair<int, int>& tally = counts.Tests[test];
        (w.TheirsKept == theirs ? tally.first : tally.second)++;
    }
}

// How often the floor's second reading of a place reads the words the recogniser alone reads over
// it on the whole page as given: the floor holds only where it does. With `verbose`, every place
// where neither ours nor the second reading reads as the recogniser alone.
void tallyAgreement(const std::vector<FormLayout::CAnalysisWord>& alone, int resolution, const FormLayout::CFloorTrace& trace,
    bool verbose, CWhyCounts& counts)
{
    std::vector<FormLayout::CAnalysisWord> aloneInDots = alone;
    for (FormLayout::CAnalysisWord& a : aloneInDots)
        a.Box = TObj::CRect(FormLayout::PixelsToDots(a.Box.left, resolution), FormLayout::PixelsToDots(a.Box.top, resolution),
            FormLayout::PixelsToDots(a.Box.right, resolution), FormLayout::PixelsToDots(a.Box.bottom, resolution));
    std::sort(aloneInDots.begin(), aloneInDots.end(), [](const auto& x, const auto& y) { return x.Box.left < y.Box.left; });
    auto sorted = [](std::vector<FormLayout::CAnalysisWord> words) {
        std::sort(words.begin(), words.end(), [](const auto& x, const auto& y) { return x.Box.left < y.Box.left; });
        return textOf(words);
    };
    for (const FormLayout::CFloorWeighing& w : trace.Weighings) {
        // The alone reading's words mostly within the place (both readings' words), whose middle
        // lies in it: the line's box may hold a neighbour row's words where the line runs slanted.
        std::vector<FormLayout::CAnalysisWord> there;
        for (const FormLayout::CAnalysisWord& a : aloneInDots) {
            const int middle = (a.Box.top + a.Box.bottom) / 2;
            const int across = std::min(a.Box.right, w.Box.right) - std::max(a.Box.left, w.Box.left);
            if (middle >= w.Box.top && middle < w.Box.bottom && across * 2 > std::min(a.Box.Width(), w.Box.Width())
                && !a.Text.Trimmed().IsEmpty())
                there.push_back(a);
        }
        const std::string aloneText = textOf(there), theirs = sorted(w.Theirs), ours = sorted(w.Ours);
        CWhyCounts::CAgreement& tally = counts.Agreement[w.Whole ? "whole" : "crop"];
        tally.Places++;
        tally.TheirsAgree += theirs == aloneText;
        if (ours == aloneText)
            continue;
        tally.OursDiffer++;
        tally.TheirsMend += theirs == aloneText;
        tally.TheirsEmpty += w.Theirs.empty() && !there.empty();
        if (verbose && theirs != aloneText)
            std::printf("    %s place at %d,%d: ours %s theirs %s alone %s\n", w.Whole ? "whole" : "crop", w.Box.left, w.Box.top,
                ours.c_str(), theirs.c_str(), aloneText.c_str());
    }
}

// For every printed word the recogniser alone read right (`alone`, in its pixels) where the
// analysis read it nowhere there (`ours`, in dots), the floor's decisions at its place.
void explainLosses(const std::map<std::string, int>& oursRight,
    const std::map<std::string, int>& aloneRight, const std::vector<FormLayout::CAnalysisWord>& alone, int resolution,
    const std::vector<FormLayout::CAnalysisWord>& ours, const FormLayout::CFloorTrace& trace, CWhyCounts& counts)
{
    std::map<std::string, int> lostWords;
    for (const auto& [word, n] : aloneRight) {
        const auto found = oursRight.find(word);
        if (n > (found == oursRight.end() ? 0 : found->second))
            lostWords[word] = n;
    }
    TObj::CRect overlap;
    for (const FormLayout::CAnalysisWord& a : alone) {
        const std::string text = a.Text.ToUtf8();
        if (!lostWords.contains(text))
            continue;
        const TObj::CRect box(FormLayout::PixelsToDots(a.Box.left, resolution), FormLayout::PixelsToDots(a.Box.top, resolution),
            FormLayout::PixelsToDots(a.Box.right, resolution), FormLayout::PixelsToDots(a.Box.bottom, resolution));
        auto readThere = [&](const FormLayout::CAnalysisWord& o) { return o.Text == a.Text && overlap.IntersectRect(o.Box, box); };
        if (std::any_of(ours.begin(), ours.end(), readThere))
            continue;
        std::vector<const FormLayout::CFloorWeighing*> there;
        for (const FormLayout::CFloorWeighing& w : trace.Weighings)
            if (overlap.IntersectRect(w.Box, box))
                there.push_back(&w);
        // A weighing that kept the reading without the word where the other held it lost the word,
        // unless a later one kept it: it kept ours over the second reading's word, or took the
        // second reading over ours. Otherwise the word was lost after a weighing that kept it, or
        // neither reading held it.
        auto holds = [&](const std::vector<FormLayout::CAnalysisWord>& words) {
            return std::any_of(words.begin(), words.end(), [&](const FormLayout::CAnalysisWord& w) { return w.Text == a.Text; });
        };
        const FormLayout::CFloorWeighing *lostAt = nullptr, *keptAt = nullptr;
        for (const FormLayout::CFloorWeighing* w : there) {
            const bool kept = holds(w->TheirsKept ? w->Theirs : w->Ours), other = holds(w->TheirsKept ? w->Ours : w->Theirs);
            if (other && !kept)
                lostAt = w;
            if (kept)
                keptAt = w;
        }
        std::string how;
        if (lostAt != nullptr && (keptAt == nullptr || keptAt < lostAt)) {
            const bool tie = lostAt->Weighed == FormLayout::TWeighed::TieOurs || lostAt->Weighed == FormLayout::TWeighed::TieTheirs;
            const bool voted = tie && lostAt->Voted && lostAt->Side != FormLayout::TWeighed::TieOurs;
            how = std::string(lostAt->TheirsKept ? "took theirs over ours" : "kept ours over theirs") + (voted ? " by the vote"
                    : tie ? std::string(" by the tie-break ") + lostAt->Test : std::string(" by the test ") + lostAt->Test);
        } else if (keptAt != nullptr) {
            how = "kept, lost after";
        } else if (!there.empty()) {
            how = "weighed, neither reading held it";
        } else {
            const TObj::CPoint centre = box.CenterPoint();
            const bool again =
                std::any_of(trace.ReadAgain.begin(), trace.ReadAgain.end(), [&](const TObj::CRect& r) { return r.PtInRect(centre); });
            how = again ? "read again, never weighed" : "never weighed";
        }
        counts.Lost[how]++;
        std::printf("    why \"%s\" at %d,%d: %s\n", text.c_str(), box.left, box.top, how.c_str());
        for (const FormLayout::CFloorWeighing* w : there) {
            std::printf("      %s line \"%s\": ours %s theirs %s -> %s by %s", w->Whole ? "whole" : "crop", w->Line.ToUtf8().c_str(),
                textOf(w->Ours).c_str(), textOf(w->Theirs).c_str(), nameOf(w->Weighed), w->Test);
            if (w->LetterShapes >= 0)
                std::printf(" (%d letter shapes)", w->LetterShapes);
            if (w->Voted)
                std::printf("; third %s sides %s", textOf(w->Third).c_str(),
                    w->Side == FormLayout::TWeighed::TieOurs ? "with neither" : nameOf(w->Side));
            std::printf("; kept %s\n", w->TheirsKept ? "theirs" : "ours");
        }
    }
}

// What one rule gains and loses: the printed words (and values) read right with it and not
// without it, and the reverse, and on how many pages.
struct CRuleTally {
    int Gained = 0, Lost = 0, PagesGaining = 0, PagesLosing = 0;
    std::string Seen;   // the words, by page, for --verbose
};

void tallyRule(const std::map<std::string, int>& with, const std::map<std::string, int>& without, int& gained, int& lost,
    std::string& seen)
{
    auto count = [](const std::map<std::string, int>& m, const std::string& w) {
        auto found = m.find(w);
        return found == m.end() ? 0 : found->second;
    };
    std::map<std::string, int> all = with;
    all.insert(without.begin(), without.end());
    for (const auto& [word, n] : all) {
        const int a = count(with, word), b = count(without, word);
        if (a > b)
            seen += " +\"" + word + "\"";
        else if (b > a)
            seen += " -\"" + word + "\"";
        gained += std::max(0, a - b);
        lost += std::max(0, b - a);
    }
}

// Reads the page again with each rule that is on turned off, one at a time, and tallies what
// each rule makes of it against `ours`, the reading with all of them.
void measureRules(const CPage& page, const FormLayout::IPageAnalyzer& analyzer, const CReading& ours,
    const std::vector<std::string>& printed, std::vector<CRuleTally>& rules)
{
    const std::vector<std::string>& names = FormLayout::AnalysisRuleNames();
    for (size_t i = 0; i < names.size(); i++) {
        if (!FormLayout::RuleOn(static_cast<FormLayout::TAnalysisRule>(i)))
            continue;
        FormLayout::TurnRuleOff(names[i]);
        const CReading without = analysed(page, analyzer);
        FormLayout::TurnRuleOn(names[i]);
        int gained = 0, lost = 0;
        std::string seen;
        tallyRule(wordsRight(printed, ours), wordsRight(printed, without), gained, lost, seen);
        tallyRule(valuesRight(page.Values, ours), valuesRight(page.Values, without), gained, lost, seen);
        CRuleTally& t = rules[i];
        t.Gained += gained;
        t.Lost += lost;
        t.PagesGaining += gained > 0;
        t.PagesLosing += lost > 0;
        if (!seen.empty())
            t.Seen += "      " + page.Name + ":" + seen + "\n";
    }
}

// The analysis' reading of a page and the words it was judged on.
struct CCompared {
    CReading Ours;
    std::vector<std::string> Printed;
};

CCompared compare(const CPage& page, const FormLayout::IPageAnalyzer& analyzer, bool verbose, CWhyCounts* why, CTotals& totals)
{
    FormLayout::CPageAnalysisRequest request;
    std::vector<FormLayout::CAnalysisWord> oursWords;
    std::optional<FormLayout::CFloorTrace> trace;
    if (why != nullptr)
        trace.emplace();
    const CReading ours = analysed(page, analyzer, &oursWords);

    std::vector<TObj::CUnicodeString> warnings;
    const FormLayout::CRecognizedText alone = FormLayout::RecognizeText(page.Pix.get(), page.Resolution,
        TObj::CRect(0, 0, pixGetWidth(page.Pix.get()), pixGetHeight(page.Pix.get())),
        FormLayout::RecognizerLanguages({TObj::CUnicodeString(u"English")}, warnings), request.RecognitionMode, nullptr);
    const CReading theirs = readingOf(alone.Words, alone.Lines);

    totals.Pages++;
    std::string lost, gained, valuesLost, valuesGained;
    const CTally wordsBefore = totals.Words, valuesBefore = totals.Values;
    // Without a truth, the recogniser's own words stand for what was printed: what the analysis
    // reads otherwise shows as lost.
    const std::vector<std::string> printed = page.Words.empty() && page.Values.empty() ? theirs.Words : page.Words;
    tally(printed, wordsRight(printed, ours), wordsRight(printed, theirs), totals.Words, lost, gained);
    tally(page.Values, valuesRight(page.Values, ours), valuesRight(page.Values, theirs), totals.Values, valuesLost, valuesGained);
    std::printf("%-22s %4d dpi %-6s", page.Name.c_str(), page.Resolution,
        pixGetDepth(page.Pix.get()) == 32 ? "colour" : pixGetDepth(page.Pix.get()) == 8 ? "grey" : "b/w");
    if (!printed.empty())
        std::printf("  words %4zu alone %4d ours %4d lost %3d gained %3d", printed.size(), totals.Words.Alone - wordsBefore.Alone,
            totals.Words.Ours - wordsBefore.Ours, totals.Words.Lost - wordsBefore.Lost, totals.Words.Gained - wordsBefore.Gained);
    if (!page.Values.empty())
        std::printf("  values %zu alone %d ours %d", page.Values.size(), totals.Values.Alone - valuesBefore.Alone,
            totals.Values.Ours - valuesBefore.Ours);
    std::printf("\n");
    if (verbose) {
        if (!lost.empty() || !valuesLost.empty())
            std::printf("    lost:%s%s\n", lost.c_str(), valuesLost.c_str());
        if (!gained.empty() || !valuesGained.empty())
            std::printf("    gained:%s%s\n", gained.c_str(), valuesGained.c_str());
        if (!page.Values.empty() || page.Words.empty()) {
            std::string read;
            for (const std::string& l : ours.Lines)
                read += " | " + l;
            std::printf("    ours:%s\n", read.c_str());
            read.clear();
            for (const std::string& l : theirs.Lines)
                read += " | " + l;
            std::printf("    alone:%s\n", read.c_str());
        }
    }
    if (why != nullptr) {
        explainLosses(wordsRight(printed, ours), wordsRight(printed, theirs), alone.Words, page.Resolution, oursWords, *trace, *why);
        tallyTests(printed, *trace, verbose, *why);
        tallyAgreement(alone.Words, page.Resolution, *trace, verbose, *why);
    }
    return {ours, printed};
}

void report(const char* what, const CTally& t, int pages)
{
    if (t.Printed == 0)
        return;
    std::printf("%s: printed %d  alone read right %d (%.1f%%)  ours %d (%.1f%%)  lost %d  gained %d  pages losing %d of %d (%.1f%%)\n",
        what, t.Printed, t.Alone, 100.0 * t.Alone / t.Printed, t.Ours, 100.0 * t.Ours / t.Printed, t.Lost, t.Gained, t.PagesLosing,
        pages, 100.0 * t.PagesLosing / std::max(1, pages));
}

PageGen::CScanSettings scanOf(int variant)
{
    PageGen::CScanSettings scan = PageGen::FieldPageScan(variant, true);
    return scan;
}

PageGen::CSamplePage generated(const std::string& kind, int variant)
{
    const PageGen::CScanSettings scan = scanOf(variant);
    if (kind == "office")
        return PageGen::MakeCoarseOfficePage(variant);
    if (kind == "invoice")
        return PageGen::MakeSamplePage(PageGen::TSampleKind::Invoice, scan, variant);
    if (kind == "letter")
        return PageGen::MakeSamplePage(PageGen::TSampleKind::Letter, scan, variant);
    if (kind == "form")
        return PageGen::MakeFormPage(scan, variant);
    if (kind == "styled")
        return PageGen::MakeStyledInvoicePage(scan, variant).Page;
    if (kind == "boxed")
        return PageGen::MakeBoxedFormPage(scan, variant).Page;
    std::fprintf(stderr, "compare_readings: unknown kind %s\n", kind.c_str());
    std::exit(2);
}

} // namespace

int main(int argc, char** argv)
{
    std::string kind;
    int first = 30000, pages = 10, dpi = 0;
    bool verbose = false, measure = false, why = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--kind") && i + 1 < argc)
            kind = argv[++i];
        else if (!std::strcmp(argv[i], "--first") && i + 1 < argc)
            first = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--pages") && i + 1 < argc)
            pages = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--dpi") && i + 1 < argc)
            dpi = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--rules-off") && i + 1 < argc) {
            if (const std::string unknown = FormLayout::TurnRulesOff(argv[++i]); !unknown.empty()) {
                std::fprintf(stderr, "compare_readings: no rule %s\n", unknown.c_str());
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--verbose"))
            verbose = true;
        else if (!std::strcmp(argv[i], "--why"))
            why = true;
        else if (!std::strcmp(argv[i], "--measure-rules"))
            measure = true;
        else if (argv[i][0] != '-')
            files.push_back(argv[i]);
        else {
            std::fprintf(stderr, "usage: compare_readings [--kind KIND --first N --pages N] [--rules-off NAME,...] [--dpi N] "
                                 "[--measure-rules] [--verbose] [--why] [page files ...]\n");
            return 2;
        }
    }
    if (kind.empty() && files.empty())
        kind = "invoice";
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    CTotals totals;
    std::vector<CRuleTally> rules(FormLayout::AnalysisRuleNames().size());
    CWhyCounts whyCounts;
    auto judge = [&](const CPage& page) {
        const CCompared compared = compare(page, *analyzer, verbose, why ? &whyCounts : nullptr, totals);
        if (measure)
            measureRules(page, *analyzer, compared.Ours, compared.Printed, rules);
    };
    if (!kind.empty())
        for (int v = first; v < first + pages; v++) {
            CPage page;
            page.Name = kind + "-" + std::to_string(v);
            PageGen::CSamplePage made;
            if (kind == "receipt") {
                PageGen::CReceiptPage receipt = PageGen::MakeReceiptPage(v);
                made = receipt.Page;
                // As its file would state it.
                made.Resolution = dpi > 0 ? dpi : receipt.FileResolution;
                page.Values = {receipt.Date, receipt.Total};
            } else {
                made = generated(kind, v);
            }
            page.Pix = pixOf(*made.Image);
            page.Resolution = made.Resolution;
            page.Words = printedWords(made.Truth);
            if (page.Values.empty())
                page.Values = printedFieldValues(made.Truth);
            judge(page);
        }
    for (const std::string& file : files) {
        CPage page;
        page.Name = std::filesystem::path(file).filename().string();
        page.Pix = CPix(pixRead(file.c_str()));
        if (!page.Pix) {
            std::fprintf(stderr, "compare_readings: cannot read %s\n", file.c_str());
            return 1;
        }
        if (pixGetDepth(page.Pix.get()) != 1 && pixGetDepth(page.Pix.get()) != 8 && pixGetDepth(page.Pix.get()) != 32)
            page.Pix = CPix(pixConvertTo32(page.Pix.get()));
        else if (pixGetColormap(page.Pix.get()))
            page.Pix = CPix(pixRemoveColormap(page.Pix.get(), REMOVE_CMAP_BASED_ON_SRC));
        page.Resolution = dpi > 0 ? dpi : pixGetXRes(page.Pix.get()) > 0 ? pixGetXRes(page.Pix.get()) : 300;
        const std::filesystem::path stem = std::filesystem::path(file).replace_extension();
        if (std::filesystem::exists(file + ".tsv"))
            page.Words = wordsOfTruthFile(file + ".tsv");
        else if (std::filesystem::exists(stem.string() + ".json"))
            page.Values = valuesOfJson(stem.string() + ".json");
        judge(page);
    }
    std::printf("pages %d\n", totals.Pages);
    report("words", totals.Words, totals.Pages);
    report("values", totals.Values, totals.Pages);
    if (why) {
        std::printf("words lost, by how the floor lost them:\n");
        for (const auto& [how, n] : whyCounts.Lost)
            std::printf("  %5d  %s\n", n, how.c_str());
        std::printf("weighings where one reading reads as printed: kept it, kept the other, by test\n");
        for (const auto& [test, n] : whyCounts.Tests)
            std::printf("  %5d %5d  %s\n", n.first, n.second, test.c_str());
        std::printf("doubtful places read again: %d (%.2f a page)\n", whyCounts.ReadAgain,
            totals.Pages > 0 ? static_cast<double>(whyCounts.ReadAgain) / totals.Pages : 0.0);
        std::printf("places weighed: second reading as alone reads there; where ours is not: second as alone, second empty\n");
        for (const auto& [pass, a] : whyCounts.Agreement)
            std::printf("  %-5s %5d places  %5d as alone (%.1f%%)  ours otherwise %5d: second as alone %5d (%.1f%%), empty %d\n",
                pass.c_str(), a.Places, a.TheirsAgree, 100.0 * a.TheirsAgree / std::max(1, a.Places), a.OursDiffer, a.TheirsMend,
                100.0 * a.TheirsMend / std::max(1, a.OursDiffer), a.TheirsEmpty);
    }
    if (measure) {
        std::printf("rule (words and values)  gained  lost  pages gaining  pages losing\n");
        for (size_t i = 0; i < rules.size(); i++) {
            if (!FormLayout::RuleOn(static_cast<FormLayout::TAnalysisRule>(i)))
                continue;
            const CRuleTally& t = rules[i];
            std::printf("%-23s %7d %5d %14d %13d\n", FormLayout::AnalysisRuleNames()[i].c_str(), t.Gained, t.Lost, t.PagesGaining,
                t.PagesLosing);
            if (verbose)
                std::printf("%s", t.Seen.c_str());
        }
    }
    return 0;
}
