// The context menus of the panes and the main menu, in a layout project (a matched copy of the
// sample) and in a classifier project: each menu is opened as the user opens it, and every entry
// shows what the update handler of the command's receiver says (greyed, renamed, checked), the
// entries of the other project kind are gone, and the batch list's entries of the main menu
// answer as in the list's own menu.
#include <algorithm>
#include <filesystem>
#include <iostream>

#include "CommandIds.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "Dialogs/Controls/CPropertiesView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace Ostra;
using namespace MorvathStudio;

namespace {

struct CShownItem {
    UINT Id = 0;
    bool Enabled = false;
    bool Checked = false;
    std::string Text;
};

std::string withoutMnemonics(const CUnicodeString& text)
{
    std::string plain;
    for (char c : text.ToUtf8())
        if (c != '&') plain += c;
    const size_t tab = plain.find('\t');
    return tab == std::string::npos ? plain : plain.substr(0, tab);
}

// Every command item of a menu and its submenus as the menu shows it.
void collect(CMenu& menu, std::vector<CShownItem>& items)
{
    for (int i = 0; i < menu.GetMenuItemCount(); i++) {
        const int id = menu.GetMenuItemID(i);
        if (id == -1) {
            if (CMenu* sub = menu.GetSubMenu(i)) collect(*sub, items);
        } else if (id > 0) {
            const UINT command = static_cast<UINT>(id);
            items.push_back({command, menu.IsItemEnabled(command), menu.IsItemChecked(command), withoutMnemonics(menu.GetItemText(command))});
        }
    }
}

bool takes(CCmdTarget* target, UINT id)
{
    CCmdHandlerInfo info;
    return target && target->OnCmdMsg(id, CN_COMMAND, nullptr, &info);
}

// What the receiver of a command says of it: its update handler, else whether it takes it.
CShownItem expectedOf(CCmdTarget* receiver, UINT id, bool* answered = nullptr)
{
    CCmdUI ui(id);
    const bool handled = ui.DoUpdate(receiver, true);
    if (answered) *answered = handled;
    CShownItem item{id, ui.IsEnabled(), ui.GetCheck() != 0, {}};
    if (ui.HasText()) item.Text = withoutMnemonics(ui.GetText());
    return item;
}

// Each shown entry against the receiver of its command: the pane when it takes the command,
// else the frame; an entry no one takes is never on.
void expectAsTheirHandlersSay(const std::vector<CShownItem>& shown, CWindow* pane, CWindow* frame)
{
    for (const CShownItem& item : shown) {
        SCOPED_TRACE("command " + std::to_string(item.Id) + " \"" + item.Text + "\"");
        CWindow* receiver = takes(pane, item.Id) ? pane : frame;
        bool answered = false;
        const CShownItem expected = expectedOf(receiver, item.Id, &answered);
        EXPECT_EQ(item.Enabled, expected.Enabled);
        EXPECT_EQ(item.Checked, expected.Checked);
        if (!expected.Text.empty()) EXPECT_EQ(item.Text, expected.Text);
        if (item.Enabled) EXPECT_TRUE(answered || takes(pane, item.Id) || takes(frame, item.Id)) << "an entry that does nothing";
    }
}

enum TEntry { E_Absent, E_Off, E_On, E_Checked };

class PaneMenusTest : public ProjectFrameFixture {
protected:
    // The pane's context menu opened at a point of it (its middle by default) as a right click
    // opens it, and what it showed.
    std::vector<CShownItem> openContextMenu(CWindow* pane, CPoint client = CPoint(-1, -1))
    {
        if (client.x < 0) client = pane->GetClientRect().CenterPoint();
        CPoint screen = client;
        pane->ClientToScreen(&screen);
        pane->SetFocus();
        OstraTest::ProcessEvents();
        std::vector<CShownItem> shown;
        bool came = false;
        OstraTest::WhenPopupMenuShown([&] {
            came = true;
            if (CMenu* menu = CMenu::GetShownMenu()) collect(*menu, shown);
            CMenu::EndMenu();
        });
        pane->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(pane->GetSafeHwnd()), MAKELPARAM(screen.x, screen.y));
        OstraTest::ProcessEvents();
        EXPECT_TRUE(came) << "no menu came";
        EXPECT_FALSE(shown.empty());
        return shown;
    }
    static const CShownItem* find(const std::vector<CShownItem>& items, UINT id)
    {
        for (const CShownItem& item : items)
            if (item.Id == id) return &item;
        return nullptr;
    }
    static void expectEntries(const std::vector<CShownItem>& shown, const std::vector<std::pair<UINT, TEntry>>& entries)
    {
        for (const auto& [id, entry] : entries) {
            SCOPED_TRACE("command " + std::to_string(id));
            const CShownItem* item = find(shown, id);
            if (entry == E_Absent) {
                EXPECT_EQ(item, nullptr);
                continue;
            }
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->Enabled, entry != E_Off);
            EXPECT_EQ(item->Checked, entry == E_Checked);
        }
    }
    // The main menu's popup that holds `id` at its own level, opened as the user opens it.
    CMenu* openMainMenu(UINT id)
    {
        OstraTest::ProcessEvents();
        CMenu* bar = frame->GetMenu();
        for (int i = 0; bar && i < bar->GetMenuItemCount(); i++) {
            CMenu* popup = bar->GetSubMenu(i);
            bool holds = false;
            for (int j = 0; popup && j < popup->GetMenuItemCount(); j++) holds = holds || popup->GetMenuItemID(j) == static_cast<int>(id);
            if (!holds) continue;
            frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
            frame->UpdateMenuUI(popup);
            return popup;
        }
        ADD_FAILURE() << "no main menu holds " << id;
        return nullptr;
    }
    // The entries of a main menu that `pane` takes show what the pane's handlers say.
    void expectMainMenuAsThePane(UINT marker, CWindow* pane, size_t atLeast)
    {
        CMenu* popup = openMainMenu(marker);
        ASSERT_NE(popup, nullptr);
        std::vector<CShownItem> shown;
        collect(*popup, shown);
        size_t compared = 0;
        for (const CShownItem& item : shown) {
            if (!takes(pane, item.Id)) continue;
            SCOPED_TRACE("main menu command " + std::to_string(item.Id) + " \"" + item.Text + "\"");
            const CShownItem expected = expectedOf(pane, item.Id);
            EXPECT_EQ(item.Enabled, expected.Enabled);
            EXPECT_EQ(item.Checked, expected.Checked);
            if (!expected.Text.empty()) EXPECT_EQ(item.Text, expected.Text);
            compared++;
        }
        EXPECT_GE(compared, atLeast);
    }
    void selectOnlyRow(int index)
    {
        CBatchView* list = frame->GetBatchView();
        list->SelectAll(false);
        list->SelectItem(list->GetItemAt(index));
    }
    void reportMenu(const std::string& name) { checked.push_back(name); }
    // The batch list with no row selected, the image view, the objects tree on its root and the
    // properties pane: their menus as their handlers say.
    void expectTheOtherPanesMenus(const std::string& kind)
    {
        CBatchView* list = frame->GetBatchView();
        list->SelectAll(false);
        expectAsTheirHandlersSay(openContextMenu(list, CPoint(60, list->GetClientRect().bottom - 3)), list, frame);
        reportMenu("batch list, no row selected (" + kind + ")");
        CImageView* image = frame->GetImageView();
        ASSERT_NE(image, nullptr);
        expectAsTheirHandlersSay(openContextMenu(image), image, frame);
        reportMenu("image view, on its page (" + kind + ")");
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        ASSERT_NE(tree, nullptr);
        tree->SelectItem(tree->GetTreePresentation()->GetRootPresentation());
        expectAsTheirHandlersSay(openContextMenu(tree), tree, frame);
        reportMenu("objects tree, on its root (" + kind + ")");
        CPropertiesView* properties = frame->GetPropertiesView();
        ASSERT_NE(properties, nullptr);
        expectAsTheirHandlersSay(openContextMenu(properties), properties, frame);
        reportMenu("properties pane (" + kind + ")");
    }
    void TearDown() override
    {
        for (const std::string& menu : checked) std::cout << "[ menu     ] " << menu << "\n";
        ProjectFrameFixture::TearDown();
    }

    StudioProjects::CScratchFolder folder;
    std::vector<std::string> checked;
};

TEST_F(PaneMenusTest, EveryMenuOfALayoutProjectShowsWhatItsHandlersSay)
{
    const std::filesystem::path sample(SAMPLE_PROJECT);
    std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
    frame->OpenProject(CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetProject(), nullptr);
    CBatchView* list = frame->GetBatchView();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->GetItemCount(), 3);
    // Every page matched; the first page's reference is the first alternative.
    list->SelectAll(true);
    list->SendMessage(WM_COMMAND, ID_PROCESS_PAGES, 0);
    for (const CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << message.ToUtf8();
    ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    CPageItem* first = dynamic_cast<CPageItem*>(list->GetItemAt(0));
    frame->GetProject()->GetBatch()->GetEngineBatch()->SetReferenceObject({CPtr<IPageItem>(first->GetEnginePageItem())}, layout->GetAlternative(0));

    // The batch list with one row selected, then with none.
    selectOnlyRow(0);
    std::vector<CShownItem> rows = openContextMenu(list, CPoint(60, 5));
    expectAsTheirHandlersSay(rows, list, frame);
    expectEntries(rows, {{ID_PROCESS_PAGES, E_On}, {ID_MATCH_DOCUMENTS, E_On}, {ID_SAVE_AS_REFERENCE, E_On}, {ID_ASSEMBLE, E_On},
                            {ID_PREDICT_TEMPLATE, E_Absent}, {ID_TRAIN_CLASSIFIER, E_Absent}, {ID_CREATE_LAYOUT_NAMES, E_Absent},
                            {ID_CHECK_FIRST_DRAFT_PAGES, E_Absent}, {ID_CHECK_ALL_DRAFT_PAGES, E_Absent}, {ID_DISASSEMBLE, E_Off},
                            {ID_HEADER_FOOTER, E_Off}, {ID_REFERENCE_NONE, E_On}, {ID_REFERENCE_FIRST_OBJECT, E_Checked}});
    ASSERT_NE(find(rows, ID_PROCESS_PAGES), nullptr);
    EXPECT_EQ(find(rows, ID_PROCESS_PAGES)->Text, withoutMnemonics(CMessage("MSG_SH_MATCH").UnicodeStr()));
    reportMenu("batch list, a row selected (layout)");
    // The main menu's Pages entries answer as the list's own, the reference popup included.
    list->SetFocus();
    expectMainMenuAsThePane(ID_PROCESS_PAGES, list, 8);
    reportMenu("main menu Pages (layout)");
    expectTheOtherPanesMenus("layout");
    // The hypotheses of the page, and the objects tree on an element.
    CHypothesisView* hypotheses = frame->GetHypothesisView();
    ASSERT_TRUE(hypotheses && hypotheses->HasMatchingResult());
    expectAsTheirHandlersSay(openContextMenu(&hypotheses->GetHypothesesWnd()), &hypotheses->GetHypothesesWnd(), frame);
    reportMenu("hypotheses graph (layout)");
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    CTemplateObjectPres* element = tree->GetTreePresentation()->GetRootPresentation()->GetChildPres(0);
    ASSERT_NE(element, nullptr);
    tree->SelectItem(element);
    expectAsTheirHandlersSay(openContextMenu(tree), tree, frame);
    reportMenu("objects tree, on the layout's first child (layout)");

    // The Tools menu shows one radio mark, the current tool's, as the image view says.
    CImageView* image = frame->GetImageView();
    image->SetFocus();
    expectMainMenuAsThePane(ID_TOOL_SELECT, image, 8);
    CMenu* tools = openMainMenu(ID_TOOL_SELECT);
    ASSERT_NE(tools, nullptr);
    std::vector<CShownItem> toolItems;
    collect(*tools, toolItems);
    EXPECT_EQ(std::count_if(toolItems.begin(), toolItems.end(), [](const CShownItem& i) { return i.Checked; }), 1);
    reportMenu("main menu Tools (layout)");
}

TEST_F(PaneMenusTest, EveryMenuOfAClassifierProjectShowsWhatItsHandlersSay)
{
    frame->OpenProject(StudioProjects::MakeProject(folder, "Sorter.wvk", 3, PT_Classifier), false, false);
    OstraTest::ProcessEvents();
    CProject* project = frame->GetProject();
    ASSERT_TRUE(project && project->IsClassifier());
    // Two classes; the first page's reference is the second.
    auto* classifier = EngineObjectAs<IClassificationTree>(project->GetObjectTree()->GetRoot());
    auto* names = dynamic_cast<IClassificationPraxelNames*>(classifier->GetPraxelNames());
    ASSERT_NE(names, nullptr);
    ITemplateObject* letter = nullptr;
    for (const char16_t* name : {u"Invoice", u"Letter"}) {
        letter = dynamic_cast<ITemplateObject*>(names->CreateName(-1));
        letter->SetName(name);
    }
    project->GetObjectTree()->GetRootPresentation()->CreateChildren();
    CBatchView* list = frame->GetBatchView();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 3);
    CPageItem* first = dynamic_cast<CPageItem*>(list->GetItemAt(0));
    project->GetBatch()->GetEngineBatch()->SetReferenceObject({CPtr<IPageItem>(first->GetEnginePageItem())}, letter);

    selectOnlyRow(0);
    std::vector<CShownItem> rows = openContextMenu(list, CPoint(60, 5));
    expectAsTheirHandlersSay(rows, list, frame);
    expectEntries(rows, {{ID_PROCESS_PAGES, E_On}, {ID_CREATE_LAYOUT_NAMES, E_On}, {ID_TRAIN_CLASSIFIER, E_Off},
                            {ID_MATCH_DOCUMENTS, E_Absent}, {ID_SAVE_AS_REFERENCE, E_Absent}, {ID_ASSEMBLE, E_Absent},
                            {ID_DISASSEMBLE, E_Absent}, {ID_HEADER_FOOTER, E_Absent}, {ID_PREDICT_TEMPLATE, E_Absent},
                            {ID_CHECK_FIRST_DRAFT_PAGES, E_Absent}, {ID_REFERENCE_NONE, E_On},
                            {ID_REFERENCE_FIRST_OBJECT, E_On}, {ID_REFERENCE_FIRST_OBJECT + 1, E_Checked}});
    ASSERT_NE(find(rows, ID_PROCESS_PAGES), nullptr);
    EXPECT_EQ(find(rows, ID_PROCESS_PAGES)->Text, withoutMnemonics(CMessage("MSG_SH_CLASSIFY").UnicodeStr()));
    reportMenu("batch list, a row selected (classifier)");
    // A page checked for training turns training on.
    list->SendMessage(WM_COMMAND, 40948 /* check the selected pages */, 0);
    expectEntries(openContextMenu(list, CPoint(60, 5)), {{ID_TRAIN_CLASSIFIER, E_On}});
    list->SetFocus();
    expectMainMenuAsThePane(ID_PROCESS_PAGES, list, 4);
    reportMenu("main menu Pages (classifier)");
    expectTheOtherPanesMenus("classifier");
}

} // namespace
