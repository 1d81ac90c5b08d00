// The properties pane over the objects tree in real windows: the rows of the selected layout
// object, read by a user, and the pages its sheet lists.
#include "../StudioProjectSupport.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Elements/TemplateObjectPropertyPages.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "Project/CProject.h"
#include "Frame/CTreeTabView.h"
#include "PageMouseSupport.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"
#include "Views/CObjectsTreeView.h"

using namespace MorvathStudio;
using Ostra::CPoint;
using Ostra::CRect;
using Ostra::CWindow;
using TObj::CUnicodeString;

namespace {

class PropertyRowsPaneTest : public ProjectFrameFixture {
protected:
    // Selects `node` in the tree with the focus there, as a click would.
    void Select(CObjectsTreeView* view, CTemplateObjectPres* node)
    {
        view->SetFocus();
        OstraTest::ProcessEvents();
        view->SelectItem(node);
        OstraTest::ProcessEvents();
        ASSERT_EQ(frame->GetProject()->GetCurrentPresentation(), node);
    }
    // The value the pane shows in the row labelled `label`.
    std::string Shown(const std::string& label)
    {
        for (const CPropertyRow& row : frame->GetPropertiesView()->GetShownRows().GetRows())
            if (row.Name.ToUtf8() == label) return row.Value.ToUtf8();
        ADD_FAILURE() << "no row " << label;
        return {};
    }
    StudioProjects::CScratchFolder folder;
};

} // namespace

#ifdef SAMPLE_PROJECT
TEST_F(PropertyRowsPaneTest, TheSelectedObjectsRowsShowInThePane)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    CObjectsTreeView* view = frame->GetObjectsTreeView();
    ASSERT_NE(view, nullptr);
    view->ActivateTab();
    OstraTest::ProcessEvents();
    CTemplateObjectPres* root = view->GetTreePresentation()->GetRootPresentation();
    CTemplateObjectPres* layout = root->GetChildPres(1);
    CTemplateObjectPres* blocks = root->GetChildPres(0);
    // The objects shown are made here when the sample has none of the kind (not saved).
    auto findOrMake = [&](CTemplateObjectPres* parent, int type, const char16_t* name) -> CTemplateObjectPres* {
        for (int i = 0; i < parent->GetChildCount(); i++)
            if (parent->GetChildPres(i)->GetObjectType() == TOT_Element && parent->GetChildPres(i)->GetElementType() == type)
                return parent->GetChildPres(i);
        return parent->CreateChildElement(type, name, nullptr);
    };
    CTemplateObjectPres* text = findOrMake(layout, ET_StaticText, u"InvoiceTitle");
    CTemplateObjectPres* table = findOrMake(layout, ET_Table, u"Items");
    CTemplateObjectPres* block = blocks->GetChildCount() > 0 ? blocks->GetChildPres(0) : static_cast<CTemplateObjectPres*>(blocks->CreateBlock(BT_Text, false, nullptr));
    view->ExpandItem(layout);
    view->ExpandItem(blocks);

    Select(view, text);
    EXPECT_EQ(Shown("Type"), "Static text");
    EXPECT_FALSE(OstraTest::SaveScreenshot("properties-rows").empty());
    EXPECT_FALSE(OstraTest::SaveScreenshot("rows-static-text").empty());
    Select(view, table);
    EXPECT_EQ(Shown("Type"), "Table");
    EXPECT_FALSE(OstraTest::SaveScreenshot("rows-table").empty());
    Select(view, block);
    EXPECT_NE(Shown("Block type"), "");
    EXPECT_FALSE(OstraTest::SaveScreenshot("rows-block").empty());

    // An element edited while current shows its new value at the next refill.
    auto* search = dynamic_cast<IStaticTextElement*>(text->GetObject());
    ASSERT_NE(search, nullptr);
    search->SetSearchTextType(TST_Manual);
    search->SetText(u"Invoice No.");
    Select(view, text);
    text->Update();
    OstraTest::ProcessEvents();
    EXPECT_EQ(Shown("Text"), "Invoice No.");

    // The sheet of the static text lists its pages in order, each its own class.
    TObj::CPointerArray<Ostra::CPropertyPage> pages;
    text->CreatePropertyPages(pages);
    ASSERT_EQ(pages.Size(), 5);
    const TTemplateObjectPageKind kinds[] = {PK_ElementGeneral, PK_StaticTextGeneral, PK_SearchConstraints, PK_Relations, PK_Advanced};
    for (int i = 0; i < 5; i++) EXPECT_EQ(GetTemplateObjectPageKind(pages[i]), kinds[i]) << i;
    EXPECT_TRUE(text->IsPageForCodeSection(pages[4], SSK_PreSearch));
    EXPECT_FALSE(text->IsPageForCodeSection(pages[4], SSK_PreSearchForAllInstances));
}
#endif

// The sash between the properties list and the hint moves under the real mouse, whichever window
// manager frames the studio: dragged up the hint grows to hold long texts (a table's rows), and
// however far it is dragged the list keeps room for its rows; dragged back down the list grows.
#ifdef SAMPLE_PROJECT
TEST_F(PropertyRowsPaneTest, TheSashBetweenTheListAndTheHintFollowsTheMouse)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    OstraTest::ProcessEvents();
    CTreeTabView* tabs = frame->GetTreeTabView();
    ASSERT_NE(tabs, nullptr);
    CPropertiesSplitFrame& pane = tabs->GetPropertiesPane();
    CWindow* list = pane.GetFirstPane();
    CWindow* hint = pane.GetSecondPane();
    ASSERT_TRUE(list && hint);
    OstraTest::ProcessEvents();
    auto sashOnScreen = [&] {
        const CRect listRect = list->GetWindowRect(), hintRect = hint->GetWindowRect();
        return CPoint((listRect.left + listRect.right) / 2, (listRect.bottom + hintRect.top) / 2);
    };
    const int listBefore = list->GetWindowRect().Height(), hintBefore = hint->GetWindowRect().Height();
    ASSERT_GT(listBefore, 90);
    // Up by half the list: the hint takes what the list gives.
    CPoint from = sashOnScreen();
    ASSERT_TRUE(runXdotool(DragPressAndMove(from, CPoint(from.x, from.y - listBefore / 2))));
    ASSERT_TRUE(runXdotool(DragRelease));
    OstraTest::ProcessEvents();
    EXPECT_GT(hint->GetWindowRect().Height(), hintBefore + listBefore / 4);
    EXPECT_LT(list->GetWindowRect().Height(), listBefore - listBefore / 4);
    // Far above the pane: the list keeps the least room it asks for.
    from = sashOnScreen();
    ASSERT_TRUE(runXdotool(DragPressAndMove(from, CPoint(from.x, pane.GetWindowRect().top - 200))));
    ASSERT_TRUE(runXdotool(DragRelease));
    OstraTest::ProcessEvents();
    EXPECT_GE(list->GetWindowRect().Height(), 50);
    EXPECT_GT(hint->GetWindowRect().Height(), hintBefore + listBefore / 4);
    OstraTest::SaveScreenshot("properties-hint-tall");
    // And back down below where it started.
    from = sashOnScreen();
    ASSERT_TRUE(runXdotool(DragPressAndMove(from, CPoint(from.x, from.y + listBefore))));
    ASSERT_TRUE(runXdotool(DragRelease));
    OstraTest::ProcessEvents();
    EXPECT_GT(list->GetWindowRect().Height(), listBefore);
    EXPECT_GE(hint->GetWindowRect().Height(), 20);
}
#endif
