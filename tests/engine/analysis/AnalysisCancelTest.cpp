// A cancel is heard inside the long steps of a page's analysis, not only between them: each step
// stops with the silent user exception when the analysis running on its thread was asked to
// stop, and the analysis asks its progress from inside the separator search.
#include <gtest/gtest.h>

#include <functional>

#include "AnalysisCancel.h"
#include "AnalysisTestSupport.h"
#include "BarcodeReader.h"
#include "LayoutObjects.h"
#include "PixHandle.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace FormLayout;
using PageGen::TSampleKind;

TEST(AnalysisCancel, EveryLongStepStopsInsideWhenAsked)
{
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 0.0, 0.0, true, 1});
    CPix binary = BinaryPixOf(*page.Image);
    PIX* pix = binary.get();
    const int resolution = page.Resolution;
    CPix mask;
    const std::vector<CAnalysisComponent> components = FindComponents(pix, nullptr, resolution);
    const std::vector<TObj::CRect> places{TObj::CRect(0, 0, 400, 400), TObj::CRect(400, 0, 800, 400)};
    const struct {
        const char* Step;
        std::function<void()> Run;
    } steps[] = {
        {"separators, narrowed", [&] { FindSeparators(pix, resolution, mask, TSeparatorSearch::Narrowed); }},
        {"separators, whole page", [&] { FindSeparators(pix, resolution, mask, TSeparatorSearch::WholePage); }},
        {"picture mask", [&] { FindPictureMask(pix, resolution); }},
        {"components", [&] { FindComponents(pix, nullptr, resolution); }},
        {"barcodes", [&] { ReadBarcodes(pix, places, true); }},
        {"white gaps", [&] {
             std::vector<TObj::CRect> ink;
             for (const CAnalysisComponent& c : components)
                 ink.push_back(c.Box);
             FindWhiteGaps(ink, TObj::CSize(pixGetWidth(pix), pixGetHeight(pix)), resolution);
         }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Step);
        int asked = 0;
        {
            // Asked at every check; the first answer is already "stop".
            CAnalysisCancel cancel([&] { return ++asked, false; }, std::chrono::milliseconds(0));
            EXPECT_THROW(step.Run(), TObj::CUserException);
        }
        EXPECT_EQ(asked, 1);
        // Without an analysis on the thread the step runs to its end.
        EXPECT_NO_THROW(step.Run());
    }
}

TEST(AnalysisCancel, OtherThreadsOfAStepStopOnAStopTheAnalysisHeard)
{
    bool stop = false;
    CAnalysisCancel cancel([&] { return !stop; }, std::chrono::milliseconds(0));
    auto fromOtherThread = [&] {
        bool stopped = false;
        std::thread other([&, shared = CAnalysisCancel::Current()] {
            const CAnalysisCancel::CJoin join(shared);
            try {
                CheckAnalysisCancel();
            } catch (const TObj::CUserException&) {
                stopped = true;
            }
        });
        other.join();
        return stopped;
    };
    EXPECT_FALSE(fromOtherThread());
    stop = true;
    // Only the analysis's thread asks; once it heard the stop, the others stop too.
    EXPECT_FALSE(fromOtherThread());
    EXPECT_THROW(CheckAnalysisCancel(), TObj::CUserException);
    EXPECT_TRUE(fromOtherThread());
}

namespace {

// Goes on until asked at `percent` a second time: the first ask is the step's start, a second
// one can only come from inside the step.
class CStopInside : public IPageAnalysisProgress {
public:
    explicit CStopInside(int percent) : m_percent(percent) {}
    bool Continue(int percent) override
    {
        Last = percent;
        return percent != m_percent || ++m_seen < 2;
    }
    int Last = -1;

private:
    int m_percent;
    int m_seen = 0;
};

} // namespace

TEST(AnalysisCancel, AnalysisAsksFromInsideTheSeparatorSearch)
{
    // Every check asks: the search's first check is then its first question, however fast the
    // steps before it ran.
    const CAnalysisCancel::CEveryCheckAsks everyCheck;
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 0.0, 0.0, false, 2});
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    CStopInside progress(15);
    EXPECT_THROW(analyzer->Analyze(*page.Image, 300, 300, {}, &progress), TObj::CUserException);
    EXPECT_EQ(progress.Last, 15);
}

TEST(AnalysisCancel, StraighteningStopsWhenItsProgressSaysSo)
{
    // A skewed 300-dpi page, and every check asks: straightening asks from inside however fast
    // it runs.
    const CAnalysisCancel::CEveryCheckAsks everyCheck;
    const PageGen::CSamplePage& page = AnalysisTest::SamplePage({TSampleKind::Invoice, 300, 1.5, 0.0, false, 3});
    auto analyzer = TObj::CreateObject<IPageAnalyzer>(ON_PageAnalyzer);
    class CStop : public IPageAnalysisProgress {
    public:
        int Asked = 0;
        bool Continue(int) override { return ++Asked, false; }
    } stop;
    int turns = 0;
    double skew = 0;
    EXPECT_THROW(analyzer->Straighten(*page.Image, 300, 300, true, true, true, &turns, &skew, &stop), TObj::CUserException);
    EXPECT_EQ(stop.Asked, 1);
    TObj::CPtr<Image::CBitmap> straight = analyzer->Straighten(*page.Image, 300, 300, true, true, true, &turns, &skew);
    EXPECT_NE(straight.Ptr(), page.Image.Ptr());
    EXPECT_NE(skew, 0.0);
}
