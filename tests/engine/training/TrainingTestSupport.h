#pragma once
// Layout projects over generated invoices for the trainer's tests and its evaluation: the pages
// are written as one image file, added to the batch and analysed by the real page analysis; the
// generator's truth says where each field and word is printed.
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "Image/IImage.h"
#include "Image/IRegion.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "SamplePages.h"
#include "teppaobj/ObjectFactory.h"

#include "engine/project/ProjectTestSupport.h"

namespace TrainingTest {

class CQuietProgress : public MorvathStudio::IProgressCallback {
public:
    int StopAfter = -1;          // Continue answers false after this many calls; -1 never
    int Calls = 0;
    bool Continue() override { return StopAfter < 0 || ++Calls <= StopAfter; }
    bool SetPercent(int) override { return Continue(); }
    bool SetProgress(int, int) override { return Continue(); }
    void OnPageProcessed(MorvathStudio::IPageItem*) override {}
    void ReportPagesError(const MorvathStudio::CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const MorvathStudio::CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(MorvathStudio::IPageItem*) override {}
    void OnPageDeleted(MorvathStudio::IPageItem*) override {}
};

// One scanned invoice to generate.
struct CInvoiceScan {
    int Variant = 0;
    int Arrangement = 0;
    int Resolution = 300;
    double Skew = 0;
    double Noise = 0.2;
};

// The box of the words the truth gives to `field` (empty when none), and their text.
inline TObj::CRect FieldBox(const PageGen::CSamplePage& page, const std::string& field, std::string* text = nullptr)
{
    TObj::CRect box;
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Kind == PageGen::TItemKind::Word && item.Field == field) {
            box |= item.Box;
            if (text)
                *text += (text->empty() ? "" : " ") + item.Text;
        }
    return box;
}

// The box of the first printed run of `words` (no field), empty when not printed.
inline TObj::CRect WordsBox(const PageGen::CSamplePage& page, const std::vector<std::string>& words)
{
    const std::vector<PageGen::CTruthItem>& t = page.Truth;
    for (size_t start = 0; start + words.size() <= t.size(); start++) {
        TObj::CRect box;
        size_t k = 0;
        while (k < words.size() && t[start + k].Kind == PageGen::TItemKind::Word && t[start + k].Text == words[k])
            box |= t[start + k++].Box;
        if (k == words.size())
            return box;
    }
    return {};
}

inline TObj::CRect FirstOf(const PageGen::CSamplePage& page, PageGen::TItemKind kind)
{
    for (const PageGen::CTruthItem& item : page.Truth)
        if (item.Kind == kind)
            return item.Box;
    return {};
}

// Intersection over union of two rectangles, 0 when they do not meet.
inline double IoU(const TObj::CRect& a, const TObj::CRect& b)
{
    const TObj::CRect both = a & b;
    const double shared = both.IsRectEmpty() ? 0.0 : double(both.Width()) * both.Height();
    const double all = double(a.Width()) * a.Height() + double(b.Width()) * b.Height() - shared;
    return all > 0 ? shared / all : 0.0;
}

inline TObj::CPtr<Image::IRegion> RegionOf(const TObj::CRect& r)
{
    TObj::CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->SetRect(r);
    return region;
}

// Dots of the truth as pixels of the page's image.
inline TObj::CRect Pixels(const PageGen::CSamplePage& page, const TObj::CRect& dots)
{
    auto px = [&](int d) { return int((int64_t(d) * page.Resolution * 2 + 300) / 600); };
    return TObj::CRect(px(dots.left), px(dots.top), px(dots.right), px(dots.bottom));
}

// A box reaching the ends of the range of int, whole or on one side, and the same box cut at
// far edges beyond the page, which every reading must answer alike.
struct CFarBox {
    const char* What;
    TObj::CRect Drawn;
    TObj::CRect Near;
};

// Such boxes around `r`, a box on the page.
inline std::vector<CFarBox> FarBoxesAround(const TObj::CRect& r)
{
    const int lo = INT_MIN, hi = INT_MAX, far = 1000000;
    return {
        {"everything", TObj::CRect(lo, lo, hi, hi), TObj::CRect(-far, -far, far, far)},
        {"right of the box", TObj::CRect(r.left - 10, r.top - 10, hi, r.bottom + 10), TObj::CRect(r.left - 10, r.top - 10, far, r.bottom + 10)},
        {"above and left of the box", TObj::CRect(lo, lo, r.right + 10, r.bottom + 10), TObj::CRect(-far, -far, r.right + 10, r.bottom + 10)},
        {"a line across", TObj::CRect(lo, r.top - 10, hi, r.bottom + 10), TObj::CRect(-far, r.top - 10, far, r.bottom + 10)},
        {"beyond the far corner", TObj::CRect(hi - 10, hi - 10, hi, hi), TObj::CRect(far - 10, far - 10, far, far)},
        {"beyond the near corner", TObj::CRect(lo, lo, lo + 10, lo + 10), TObj::CRect(-far, -far, -far + 10, -far + 10)},
        {"drawn backwards", TObj::CRect(hi, hi, lo, lo), TObj::CRect(far, far, -far, -far)},
    };
}

inline TObj::CRect Grown(TObj::CRect r, int by)
{
    r.InflateRect(by, by);
    return r;
}

// A layout project in a scratch folder with the invoices as its pages (analysed when first read).
class CInvoiceProject {
public:
    explicit CInvoiceProject(const std::vector<CInvoiceScan>& scans) : CInvoiceProject(invoicePages(scans)) {}

    // A project over pages printed by the test itself.
    explicit CInvoiceProject(std::vector<PageGen::CSamplePage> pages) : Pages(std::move(pages))
    {
        auto services = TObj::CreateObject<Image::IImageServices>(MorvathStudio::ON_ImageServices);
        {
            TObj::CPtr<Image::IImageWriter> writer =
                services->GetImageFormats()->FindByCode(Image::IFF_Tiff)->CreateWriter(m_folder.File("scans.tif"));
            for (const PageGen::CSamplePage& p : Pages)
                writer->WriteImage(services->CreateImage(*p.Image, p.Resolution, p.Resolution));
        }
        Project = TObj::CreateObject<MorvathStudio::IProject>(MorvathStudio::ON_Project);
        Project->Create(m_folder.File("training.zqm"), MorvathStudio::PT_Layout);
        Project->SetProgressCallback(&Progress);
        Project->GetBatch()->AddFiles({m_folder.File("scans.tif")}, Items, nullptr, nullptr);
    }

    MorvathStudio::IPage* Page(int index) { return Items[index]->GetPage(); }
    TObj::CUnicodeString File(const std::string& name) const { return m_folder.File(name); }

    std::vector<PageGen::CSamplePage> Pages;
    TObj::CPtr<MorvathStudio::IProject> Project;
    MorvathStudio::CPageItems Items;
    CQuietProgress Progress;

private:
    ProjectTest::CScratchFolder m_folder;

    static std::vector<PageGen::CSamplePage> invoicePages(const std::vector<CInvoiceScan>& scans)
    {
        std::vector<PageGen::CSamplePage> pages;
        for (const CInvoiceScan& s : scans) {
            PageGen::CScanSettings scan;
            scan.Resolution = s.Resolution;
            scan.Skew = s.Skew;
            scan.Noise = s.Noise;
            scan.Seed = 11 + s.Variant;
            PageGen::CInvoiceOptions options;
            options.Arrangement = s.Arrangement;
            pages.push_back(PageGen::MakeInvoicePages(scan, s.Variant, options).front());
        }
        return pages;
    }
};

} // namespace TrainingTest
