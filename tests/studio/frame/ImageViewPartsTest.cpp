// The image view's collaborators made alone, each over a stand-in of its host that records what
// it was asked to do: no window, no view.
#include <gtest/gtest.h>

#include "Layout/CPageLayers.h"
#include "Layout/CPageStrip.h"
#include "Views/CActiveBoxes.h"
#include "studio/layout/FakeEngineBoxes.h"

using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {

// The strip stays empty: its pages would report to the host as to their view, and never do.
class CRecordingBoxesHost : public IActiveBoxesHost, public IPageView {
public:
    CPageStrip Strip{*this};
    int Deactivations = 0;
    int Invalidations = 0;
    CArray<CRect> ScrolledTo;

    CPageStrip& GetStrip() override { return Strip; }
    void SelectPage(int, int) override { ADD_FAILURE() << "no page of the strip holds the boxes"; }
    void OnAllBoxesDeactivated() override { Deactivations++; }
    void OnHypothesisBoxCurrent(MorvathStudio::IHypothesis*) override { ADD_FAILURE(); }
    void ScrollDocumentRectIntoView(const CRect& rect) override { ScrolledTo.Add(rect); }
    void InvalidateView() override { Invalidations++; }
    void UpdateCaption() override {}
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation*) override {}
};

// The page passes its boxes' reports on, as the view does.
class CForwardingView : public IPageView {
public:
    explicit CForwardingView(CActiveBoxes& boxes) : m_boxes(boxes) {}
    void InvalidateDocumentRect(const CRect&) override {}
    void OnBoxActiveChanged(CBoxPresentation* box) override { m_boxes.OnBoxActiveChanged(box); }

private:
    CActiveBoxes& m_boxes;
};

// Three shown boxes of a template object on a 150-dpi page at one view pixel per layout dot.
class ActiveBoxesTest : public ::testing::Test {
protected:
    CRecordingBoxesHost host;
    CActiveBoxes active{host};
    CForwardingView forwarding{active};
    CPageLayers page{150};
    CPtr<CFakeObject> object{new CFakeObject(0, nullptr)};
    CBoxPresentation *a = nullptr, *b = nullptr, *c = nullptr;

    void SetUp() override
    {
        page.SetRect({0, 0, 1000, 1400});
        page.AttachView(&forwarding);
        auto* layer = new CLayoutPresentation(&page, 0xff);
        for (const CRect& rect : {CRect(10, 10, 60, 20), CRect(10, 100, 60, 120), CRect(300, 500, 400, 520)}) {
            CPtr<CFakeBox> engine(new CFakeBox({rect}, object));
            layer->AddBox(new CBoxPresentation(engine, layer));
        }
        page.SetLayer(CPageLayers::LS_Elements, layer);
        a = layer->GetAt(0), b = layer->GetAt(1), c = layer->GetAt(2);
        for (CBoxPresentation* box : {a, b, c}) box->SetVisible(true);
    }
    CArray<CBoxPresentation*> Listed() const
    {
        CArray<CBoxPresentation*> boxes;
        for (const CPtr<CBoxPresentation>& box : active.List()) boxes.Add(box.Ptr());
        return boxes;
    }
};

TEST_F(ActiveBoxesTest, BoxesAreListedInActivationOrderAndLetGoTogether)
{
    active.Activate(b);
    c->SetActive(true);  // added to the selection as a tool does it
    a->SetActive(true);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{b, c, a}));
    EXPECT_EQ(active.GetObjectName(), TObj::CUnicodeString());  // several: no name
    c->SetActive(false);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{b, a}));

    // Scrolled to as one: the union of what the active boxes cover.
    active.ScrollIntoView();
    ASSERT_EQ(host.ScrolledTo.Size(), 1);
    CRect both;
    both.UnionRect(a->GetBoundingRect(), b->GetBoundingRect());
    EXPECT_EQ(host.ScrolledTo[0], both);

    // Activating one alone lets the others go first.
    active.Activate(c);
    EXPECT_EQ(Listed(), (CArray<CBoxPresentation*>{c}));
    EXPECT_FALSE(a->IsActive() || b->IsActive());
    EXPECT_EQ(active.GetObjectName(), TObj::CUnicodeString(u"object"));
    EXPECT_EQ(page.GetActiveBoxCount(), 1);

    const int before = host.Deactivations;
    a->SetActive(true);
    active.DeactivateAll();
    EXPECT_TRUE(active.List().IsEmpty());
    EXPECT_FALSE(a->IsActive() || b->IsActive() || c->IsActive());
    EXPECT_EQ(page.GetActiveBoxCount(), 0);
    EXPECT_EQ(host.Deactivations, before + 1);  // the selected object goes with them
    active.ScrollIntoView();
    EXPECT_EQ(host.ScrolledTo.Size(), 1);  // nothing active: nowhere to scroll
}

TEST_F(ActiveBoxesTest, HidingTheActiveBoxesLeavesTheOthersShown)
{
    a->SetActive(true);
    c->SetActive(true);
    active.HideAll();
    EXPECT_TRUE(active.List().IsEmpty());
    EXPECT_FALSE(a->IsVisible() || c->IsVisible() || a->IsActive() || c->IsActive());
    EXPECT_TRUE(b->IsVisible());
    EXPECT_EQ(host.Invalidations, 1);
}

} // namespace
