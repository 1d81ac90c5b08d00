#pragma once
// Sample pages for the analysis tests, made once per process, and the comparison of what an
// analysis found with what was printed.
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "FormLayout/PageAnalysis.h"
#include "SamplePages.h"

namespace AnalysisTest {

struct CPageKey {
    PageGen::TSampleKind Kind;
    int Resolution;
    double Skew;
    double Noise;
    bool BlackWhite;
    int Variant;
    auto operator<=>(const CPageKey&) const = default;
};

inline const PageGen::CSamplePage& SamplePage(const CPageKey& key)
{
    static std::mutex mutex;
    static std::map<CPageKey, PageGen::CSamplePage> pages;
    std::lock_guard lock(mutex);
    auto found = pages.find(key);
    if (found == pages.end()) {
        PageGen::CScanSettings scan;
        scan.Resolution = key.Resolution;
        scan.Skew = key.Skew;
        scan.Noise = key.Noise;
        scan.BlackWhite = key.BlackWhite;
        scan.Seed = static_cast<uint64_t>(key.Variant) * 7919 + static_cast<uint64_t>(key.Resolution);
        found = pages.emplace(key, PageGen::MakeSamplePage(key.Kind, scan, key.Variant)).first;
    }
    return found->second;
}

// A 1-bit page turned a quarter clockwise.
inline TObj::CPtr<Image::CBitmap> TurnClockwise(const Image::CBitmap& page)
{
    TObj::CPtr<Image::CBitmap> turned(new Image::CBitmap(page.Height(), page.Width(), 1));
    for (int y = 0; y < page.Height(); y++) {
        const uint8_t* row = page.Row(y);
        for (int x = 0; x < page.Width(); x++)
            if (row[x >> 3] & (0x80 >> (x & 7))) {
                const int tx = page.Height() - 1 - y, ty = x;
                turned->Row(ty)[tx >> 3] |= static_cast<uint8_t>(0x80 >> (tx & 7));
            }
    }
    return turned;
}

// The letters and digits of a text, in lower case: words compared as read, marks aside.
inline std::string Letters(const std::string& text)
{
    std::string kept;
    for (unsigned char c : text)
        if (std::isalnum(c))
            kept.push_back(static_cast<char>(std::tolower(c)));
    return kept;
}

// Overlap of two boxes as a share of the smaller one.
inline double Coverage(const TObj::CRect& a, const TObj::CRect& b)
{
    TObj::CRect overlap;
    if (!overlap.IntersectRect(a, b))
        return 0.0;
    const double smaller = std::min(static_cast<double>(a.Width()) * a.Height(), static_cast<double>(b.Width()) * b.Height());
    return static_cast<double>(overlap.Width()) * overlap.Height() / smaller;
}

// Share of the printed words read exactly: each is matched to the found words over its place.
// `missed` lists the words not read ("printed/read").
inline double WordAccuracy(const std::vector<PageGen::CTruthItem>& truth, const FormLayout::CPageAnalysis& analysis,
    std::string* missed = nullptr)
{
    int words = 0, read = 0;
    for (const PageGen::CTruthItem& item : truth) {
        if (item.Kind != PageGen::TItemKind::Word)
            continue;
        words++;
        std::string seen;
        bool found = false;
        for (const FormLayout::CAnalysisWord& word : analysis.Words) {
            if (Coverage(word.Box, item.Box) < 0.5)
                continue;
            const std::string text = word.Text.ToUtf8();
            found = found || text == item.Text;
            seen += (seen.empty() ? "" : "|") + text;
        }
        if (found)
            read++;
        else if (missed)
            *missed += item.Text + "/" + seen + " ";
    }
    return words == 0 ? 0.0 : static_cast<double>(read) / words;
}

} // namespace AnalysisTest
