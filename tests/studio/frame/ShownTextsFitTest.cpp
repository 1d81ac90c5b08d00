// Texts that the studio fills in or draws itself show whole, under a window manager as a user
// has one: the names of the properties pane, the values of an element's pages, the fuzzy
// editor's axes, and counts of one thing.
#include <algorithm>
#include <fstream>

#include "DialogTestSupport.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Dialogs/Elements/CBarcodeGeneralPP.h"
#include "Dialogs/Elements/CCurrencyGeneralPP.h"
#include "Dialogs/Elements/CLetterChainGeneralPP.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {

const char* const LayoutText = R"(PraxelLayout 1
Template "Template" {
  Blocks "Blocks" {
  }
  Alternative "Layout" {
    Element LetterChain "Number" {
    }
    Element Barcode "Code" {
    }
    Element Currency "Total" {
      CurrencyNames "EUR"
    }
  }
}
)";

class ShownTextsFitTest : public ProjectFrameFixture {
public:
    // A project of one page whose layout holds an element of each kind above.
    void OpenProject()
    {
        frame->OpenProject(StudioProjects::MakeProject(folder, "Texts.zqm", 1), false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        const CUnicodeString description = folder.File("texts.txt");
        std::ofstream(description.ToUtf8()) << LayoutText;
        frame->LoadTemplateFromFile(description, 1);
        OstraTest::TakeMessages();
        OstraTest::ProcessEvents();
    }
    CTemplateObjectPres* Presentation(const char16_t* element)
    {
        ITemplateObject* object = frame->GetProject()->GetEngineProject()->GetTemplate()->FindElement(element);
        EXPECT_NE(object, nullptr);
        return object ? frame->GetProject()->GetObjectTree()->FindPresentation(object) : nullptr;
    }
    // The sheet of an element with its page of type T shown, as a user opens it.
    template <class T>
    T* OpenPage(const char16_t* element)
    {
        CTemplateObjectPres* presentation = Presentation(element);
        CPropertySheet* sheet = presentation ? frame->ShowPropertiesDialog(presentation) : nullptr;
        if (sheet == nullptr) return nullptr;
        EXPECT_TRUE(OstraTest::WaitForWindowSize(sheet));
        return ShowSheetPage<T>(sheet);
    }

    StudioProjects::CScratchFolder folder;
};

// The name column of a properties view is as wide as its widest name needs.
void ExpectNamesWhole(CPropertiesView& view, const std::string& what)
{
    EXPECT_GT(view.GetItemCount(), 0) << what;
    constexpr int NameColumn = 1;
    EXPECT_LE(view.GetFittingColumnWidth(NameColumn, false), view.GetColumnWidth(NameColumn)) << what;
}

} // namespace

TEST_F(ShownTextsFitTest, ThePropertiesPaneShowsItsNamesWhole)
{
    // Room for the pane to show the rows with the long names in the picture.
    frame->MoveWindow(CRect(0, 0, 1600, 1000));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    OpenProject();
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    tree->ActivateTab();
    OstraTest::ProcessEvents();
    CPropertiesView* pane = frame->GetPropertiesView();
    ASSERT_NE(pane, nullptr);
    const struct {
        const char16_t* element; // null: the layout's root
        const char* what;
    } shown[] = {{nullptr, "template"}, {u"Number", "character string"}, {u"Code", "barcode"}, {u"Total", "currency"}};
    for (const auto& s : shown) {
        CTemplateObjectPres* node = s.element ? Presentation(s.element) : tree->GetTreePresentation()->GetRootPresentation();
        ASSERT_NE(node, nullptr) << s.what;
        tree->SetFocus();
        tree->SelectItem(node);
        OstraTest::ProcessEvents();
        ASSERT_EQ(frame->GetProject()->GetCurrentPresentation(), node) << s.what;
        ExpectNamesWhole(*pane, s.what);
    }
    // The picture shows the longest name of the last object, selected.
    const auto& rows = pane->GetShownRows().GetRows();
    int longest = 0;
    for (int i = 0; i < rows.Size(); i++)
        if (rows[i].Name.Length() > rows[longest].Name.Length()) longest = i;
    pane->SetItemState(longest, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    pane->EnsureVisible(longest, false);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("properties-pane-long-names").empty());
}

// The element pages a user fills most, each in the sheet the studio opens for it, with the
// values the engine gives a new element.
TEST_F(ShownTextsFitTest, ElementPagesShowTheirControlsAndValuesWhole)
{
    OpenProject();
    const struct {
        const char* picture;
        std::function<CTemplateObjectPP*(ShownTextsFitTest&)> open;
    } pages[] = {
        {"page-character-string", [](ShownTextsFitTest& t) -> CTemplateObjectPP* { return t.OpenPage<CLetterChainGeneralPP>(u"Number"); }},
        {"page-barcode", [](ShownTextsFitTest& t) -> CTemplateObjectPP* { return t.OpenPage<CBarcodeGeneralPP>(u"Code"); }},
        {"page-currency-amounts", [](ShownTextsFitTest& t) -> CTemplateObjectPP* { return t.OpenPage<CCurrencyGeneralPP>(u"Total"); }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.picture);
        CTemplateObjectPP* page = p.open(*this);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(OstraTest::FindControlsOutsideVisibleArea(page), std::vector<std::string>{});
        EXPECT_EQ(OstraTest::FindCutTexts(page), std::vector<std::string>{});
        EXPECT_EQ(OstraTest::FindCutEditTexts(page), std::vector<std::string>{});
        // No tip over the picture's controls.
        page->GetToolTips().Activate(false);
        EXPECT_FALSE(OstraTest::SaveScreenshot(p.picture).empty());
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
}

// The values where the slopes leave the graph stand clear of the axes, their ticks and labels.
TEST_F(ShownTextsFitTest, FuzzyEditorAxisTextsCoverNeitherTheAxesNorEachOther)
{
    CFuzzyEditor* tool = ShowFuzzyEditorTool(frame);
    ASSERT_NE(tool, nullptr);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(tool));
    for (bool integerMode : {false, true}) {
        SCOPED_TRACE(integerMode ? "integer" : "distance");
        if (integerMode) OstraTest::ClickButton(tool, 1486);
        CFuzzyView& view = tool->GetView();
        // The view may get its size from the display server after the tool, and draws its texts
        // once it has it: they are read from a drawing in this mode, with the axis's title.
        const CUnicodeString title =
            TObj::CMessage(integerMode ? "MSG_SH_FUZZY_EDITOR_INTEGER" : "MSG_SH_FUZZY_EDITOR_DISTANCE").UnicodeStr();
        EXPECT_TRUE(OstraTest::WaitUntil([&] {
            view.Invalidate();
            view.UpdateWindow();
            const auto& drawn = view.GetDrawnTexts();
            return drawn.size() > 8u && std::any_of(drawn.begin(), drawn.end(), [&](const auto& t) { return t.Text == title; });
        }));
        ASSERT_EQ(tool->IsIntegerMode(), integerMode);
        const CRect plot = view.GetGraph().GetPlotRect();
        // The axis lines and their ticks, which run 10 pixels out of the plot.
        const CRect axes[] = {CRect(plot.left, plot.bottom, plot.right + 1, plot.bottom + 11),
            CRect(plot.left - 10, plot.top, plot.left + 1, plot.bottom + 1)};
        const auto& texts = view.GetDrawnTexts();
        EXPECT_GT(texts.size(), 8u);
        CRect cut;
        for (size_t i = 0; i < texts.size(); i++) {
            for (const CRect& axis : axes)
                EXPECT_FALSE(cut.IntersectRect(texts[i].Rect, axis)) << texts[i].Text.ToUtf8() << " on an axis";
            for (size_t j = i + 1; j < texts.size(); j++)
                EXPECT_FALSE(cut.IntersectRect(texts[i].Rect, texts[j].Rect))
                    << texts[i].Text.ToUtf8() << " over " << texts[j].Text.ToUtf8();
        }
        EXPECT_FALSE(OstraTest::SaveScreenshot(integerMode ? "fuzzy-axes-integer" : "fuzzy-axes-distance").empty());
    }
    OstraTest::ClickButton(tool, IDCANCEL);
    OstraTest::ProcessEvents();
}

TEST_F(ShownTextsFitTest, CountsOfOneThingAreSingular)
{
    OpenProject();
    EXPECT_EQ(frame->GetProject()->GetEngineProject()->GetDetails().ToUtf8(), "Layout project, 1 page");
    CBatchView* batch = frame->GetBatchView();
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->GetStatusText().ToUtf8(), std::to_string(batch->GetSelectedCount()) + " of 1 page selected");
}
