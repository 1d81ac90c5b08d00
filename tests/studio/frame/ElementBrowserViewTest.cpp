// The element reference browser and the find and replace in code sections, in real windows over a
// copy of the sample project: an element found by part of its name with its references in both
// trees, a find result's code section opened from the dialog, a name replaced across the layout,
// and the layout matched again with the same result; a classifier searched through all its
// classes with the case toggle clicked.
#include "DialogTestSupport.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"

#include <filesystem>
#include <string>
#include <vector>

#include "CommandIds.h"
#include "Dialogs/Code/CGlobalFindReplaceDialog.h"
#include "Dialogs/Elements/IPropertyPageWithCodeSection.h"
#include "Dialogs/Code/CSourceEditor.h"
#include "Frame/CElementBrowserFrame.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/Types.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/TemplateObjectIcons.h"
#include "Views/CElementBrowserView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CCmdUI.h"
#include "ostra/CPropertySheet.h"
#include "ostra/ComboBoxEdit.h"
#include "ostra/DataTransfer.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

namespace {


CTemplateObjectPres* findNode(CTemplateObjectPres* node, const CUnicodeString& name)
{
    if (node->GetObject()->GetName() == name) return node;
    for (int i = 0; i < node->GetChildCount(); i++)
        if (CTemplateObjectPres* found = findNode(node->GetChildPres(i), name)) return found;
    return nullptr;
}

class ElementBrowserViewTest : public ProjectFrameFixture {
protected:
    void OpenSample()
    {
        // Room for the browser below the image and hypothesis panes.
        settings.SetImageFrameElementBrowserSplitRatio(TObj::rational(2, 5));
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        frame->OpenProject(CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
        tree = frame->GetProject()->GetObjectTree();
        CTemplateObjectPres* root = tree->GetRootPresentation();
        label = findNode(root, u"TotalLabel");
        total = findNode(root, u"Total");
        date = findNode(root, u"InvoiceDate");
        number = findNode(root, u"InvoiceNumber");
        ASSERT_TRUE(label && total && date && number);
    }
    static void SetCode(CTemplateObjectPres* node, bool pre, const char16_t* text)
    {
        auto* element = dynamic_cast<IElement*>(node->GetObject());
        (pre ? element->GetPreSearchCode() : element->GetPostSearchCode())->SetText(text);
    }
    // The values the first page's matched layout read, box by box.
    std::vector<std::string> MatchFirstPage()
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
        OstraTest::ProcessEvents();
        CBatch* batch = frame->GetProject()->GetBatch();
        IPageLayout* matched = batch->GetPageObject(batch->GetPageItem(0)->GetEnginePageItem())->GetEnginePage()->GetMatchedLayout();
        std::vector<std::string> values;
        if (matched == nullptr) return values;
        IBoxes* boxes = matched->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (const auto* properties = boxes->GetAt(i)->GetExtraProperties())
                for (const CBoxProperty& property : *properties)
                    if (property.Name == u"Value") values.push_back(property.Value.ToUtf8());
        return values;
    }
    static std::vector<std::string> TreeTexts(CElementBrowserReferencesTree& view)
    {
        std::vector<std::string> texts;
        for (HTREEITEM node = view.GetRootItem(); node != nullptr; node = view.GetNextSiblingItem(node)) {
            texts.push_back(view.GetItemText(node).ToUtf8());
            for (HTREEITEM child = view.GetChildItem(node); child != nullptr; child = view.GetNextSiblingItem(child))
                texts.push_back("  " + view.GetItemText(child).ToUtf8());
        }
        return texts;
    }

    StudioProjects::CScratchFolder folder;
    CObjectTreePres* tree = nullptr;
    CTemplateObjectPres *label = nullptr, *total = nullptr, *date = nullptr, *number = nullptr;
};

bool contains(const std::vector<std::string>& texts, const std::string& part)
{
    for (const std::string& text : texts)
        if (text.find(part) != std::string::npos) return true;
    return false;
}

} // namespace

#ifdef SAMPLE_PROJECT
TEST_F(ElementBrowserViewTest, FindByNameSeeBothTreesThenFindReplaceAndMatchTheSame)
{
    OpenSample();
    // Code that names the total's label, and the label's own code naming the invoice number.
    SetCode(total, false, u"Require(TotalLabel.Found);");
    SetCode(date, false, u"Print(TotalLabel.Count);");
    SetCode(label, true, u"Exclude(InvoiceNumber);");
    const std::vector<std::string> before = MatchFirstPage();
    ASSERT_GE(before.size(), 4u);

    // Show element references from the objects tree with the label selected.
    CObjectsTreeView* treeView = frame->GetObjectsTreeView();
    ASSERT_NE(treeView, nullptr);
    treeView->ActivateTab();
    treeView->SelectItem(label);
    treeView->SetFocus();
    OstraTest::ProcessEvents();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_ELEMENT_REFERENCES, 0));
    OstraTest::ProcessEvents();
    ASSERT_TRUE(frame->IsElementBrowserShown());
    CElementBrowserView& browser = frame->GetElementBrowserFrame()->GetView();
    CElementBrowserSearch& search = browser.GetSearch();
    EXPECT_EQ(search.GetSelectedObject(), label->GetObject());

    // Part of a name finds nothing; the name, in any case, finds the label.
    search.Search(u"label");
    OstraTest::ProcessEvents();
    EXPECT_EQ(search.GetResultCount(), 0);
    // Enter in the name box searches for what was typed.
    search.GetNameBox().SetFocus();
    OstraTest::ProcessEvents();
    search.SetDlgItemText(1723, u"totallabel");
    EXPECT_TRUE(OstraTest::PressKey(&search.GetNameBox(), VK_RETURN));
    OstraTest::ProcessEvents();
    std::vector<std::string> rows;
    for (int i = 0; i < search.GetResultList().GetItemCount(); i++) rows.push_back(search.GetResultList().GetItemText(i, 0).ToUtf8());
    EXPECT_TRUE(contains(rows, "TotalLabel")) << testing::PrintToString(rows);
    EXPECT_EQ(search.GetResultCount(), 1);
    // Each result shows the icon of its kind, as the objects tree does.
    const CImageList* icons = search.GetResultList().GetImageList(LVSIL_SMALL);
    const int icon = GetTemplateObjectIconIndex(label->GetObject());
    ASSERT_NE(icons, nullptr);
    EXPECT_GT(icons->GetImageCount(), icon);
    EXPECT_EQ(search.GetResultList().GetItemImage(0), icon);
    for (int i = 0; i < search.GetResultList().GetItemCount(); i++)
        if (rows[static_cast<size_t>(i)].find("TotalLabel") != std::string::npos) {
            search.GetResultList().SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            search.GetResultList().EnsureVisible(i, false);
        }
    OstraTest::ProcessEvents();
    EXPECT_EQ(search.GetSelectedObject(), label->GetObject());

    // The toggle and the refresh button say what they do.
    EXPECT_EQ(OstraTest::GetToolTipText(search.GetDlgItem(1724)), CUnicodeString(u"Match case"));
    EXPECT_EQ(OstraTest::GetToolTipText(search.GetDlgItem(41294)), CUnicodeString(u"Refresh"));

    // A column too narrow for a name shows its end behind dots; a wide one shows it whole.
    CListCtrl& results = search.GetResultList();
    CUnicodeString labelName;
    label->GetObject()->GetFullName(labelName);
    const int labelRow = search.GetSelectedObject() == label->GetObject() ? results.GetNextItem(-1, LVNI_SELECTED) : -1;
    ASSERT_GE(labelRow, 0);
    const int fullWidth = results.GetColumnWidth(0);
    results.SetColumnWidth(0, 90);
    const CUnicodeString shortened = results.GetItemText(labelRow, 0);
    EXPECT_TRUE(shortened.Length() > 3 && shortened.Left(3) == CUnicodeString(u"...") && shortened.Length() < labelName.Length() + 3 &&
                labelName.Right(shortened.Length() - 3) == shortened.Mid(3))
        << shortened.ToUtf8();
    results.SetColumnWidth(0, 2000);
    EXPECT_EQ(results.GetItemText(labelRow, 0), labelName);
    results.SetColumnWidth(0, fullWidth);

    // Copy takes the selected row's name, or, in the name box, the selection of its edit field.
    auto copied = [&search] {
        search.SendMessage(WM_COMMAND, ID_EDIT_COPY, 0);
        COleDataObject clipboard;
        CUnicodeString text;
        EXPECT_TRUE(clipboard.AttachClipboard() && clipboard.GetText(text));
        return text;
    };
    auto copyEnabled = [&search] {
        CCmdUI ui(ID_EDIT_COPY);
        ui.DoUpdate(&search, true);
        return ui.IsEnabled();
    };
    results.SetFocus();
    OstraTest::ProcessEvents();
    EXPECT_TRUE(copyEnabled());
    EXPECT_EQ(copied(), labelName);
    search.GetNameBox().SetFocus();
    OstraTest::ProcessEvents();
    SetComboEditSel(search.GetNameBox(), 0, 0);
    EXPECT_FALSE(copyEnabled());
    SetComboEditSel(search.GetNameBox(), 1, 4);
    EXPECT_TRUE(copyEnabled());
    EXPECT_EQ(copied(), CUnicodeString(u"ota"));
    results.SetFocus();
    OstraTest::ProcessEvents();

    // What the label refers to: the number named in its code. What refers to it: the total by
    // its relation and its code, and the date by its code.
    const auto from = TreeTexts(browser.GetReferences().GetFromTree());
    const auto to = TreeTexts(browser.GetReferences().GetToTree());
    EXPECT_TRUE(contains(from, "InvoiceNumber")) << testing::PrintToString(from);
    EXPECT_TRUE(contains(to, "Total")) << testing::PrintToString(to);
    EXPECT_TRUE(contains(to, "InvoiceDate")) << testing::PrintToString(to);
    EXPECT_GE(to.size(), 5u) << testing::PrintToString(to);
    frame->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("element-browser").empty());

    // A refresh asked for while the browser is hidden waits until it is shown again.
    frame->ShowElementBrowser(false);
    OstraTest::ProcessEvents();
    browser.RefreshIfShown();
    EXPECT_TRUE(browser.IsRefreshPending());
    frame->ShowElementBrowser(true);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(browser.IsRefreshPending());
    EXPECT_EQ(search.GetSelectedObject(), label->GetObject());

    // Find the label's name in the code of the whole layout.
    treeView->SelectItem(tree->GetRootPresentation());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FIND_REPLACE, 0));
    OstraTest::ProcessEvents();
    CGlobalFindReplaceDialog* dialog = frame->GetGlobalFindReplaceDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetSearchRoot(), tree->GetRoot());
    // Opened for the first time, it stands over the middle of the frame once the window manager
    // has placed it.
    ExpectCentredOnFrame(dialog);
    dialog->SetDlgItemText(1391, u"totallabel");
    dialog->SetDlgItemText(1392, u"DueLabel");
    OstraTest::ClickButton(dialog, 1401);
    OstraTest::ProcessEvents();
    ASSERT_EQ(dialog->GetResultCount(), 2);
    const CUnicodeString firstRow = dialog->GetResultList().GetItemText(0, 0);
    EXPECT_EQ(firstRow.ToUtf8().rfind("1: ", 0), 0u) << firstRow.ToUtf8();

    // A result opens its element's sheet on the code page with the name selected.
    const int totalRow = dialog->GetResult(0).Owner.Ptr() == total->GetObject() ? 0 : 1;
    dialog->ActivateResult(totalRow);
    OstraTest::ProcessEvents();
    CPropertySheet* sheet = frame->FindPropertySheet(total);
    ASSERT_NE(sheet, nullptr);
    auto* page = dynamic_cast<IPropertyPageWithCodeSection*>(sheet->GetActivePage());
    ASSERT_NE(page, nullptr);
    CSourceEditor* editor = page->GetCodeEditor(SSK_PostSearch);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->GetSelectedText(), CUnicodeString(u"TotalLabel"));
    dialog->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("find-replace").empty());

    // Replace the name across the layout: refused while a sheet is open, done once it is closed.
    OstraTest::TakeMessages();
    OstraTest::ClickButton(dialog, 1402);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();
    CUnicodeString error;
    ASSERT_TRUE(label->Rename(u"DueLabel", error)) << error.ToUtf8();
    OstraTest::ClickButton(dialog, 1402);
    OstraTest::ProcessEvents();
    EXPECT_EQ(dialog->GetResultCount(), 2);
    EXPECT_TRUE(tree->IsModified());
    auto* element = dynamic_cast<IElement*>(total->GetObject());
    EXPECT_EQ(element->GetPostSearchCode()->GetText(), CUnicodeString(u"Require(DueLabel.Found);"));

    // The renamed layout matches as before.
    EXPECT_EQ(MatchFirstPage(), before);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // A result whose element was deleted since says so and leaves the list.
    const int rowOfTotal = dialog->GetResult(0).Owner.Ptr() == total->GetObject() ? 0 : 1;
    total->Delete();
    OstraTest::ProcessEvents();
    dialog->ActivateResult(rowOfTotal);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_EQ(dialog->GetResultCount(), 1);
    EXPECT_EQ(dialog->GetResultList().GetItemCount(), 1);
    EXPECT_EQ(frame->GetOpenPropertySheetCount(), 0);
}
#endif

#ifdef SAMPLE_PROJECT
// At the default shares of the image pane, each reference tree below its strip has room for an
// object and its first reference, whole; the search list beside them shows its rows whole too.
TEST_F(ElementBrowserViewTest, TheReferenceTreesShowWholeRowsAtTheDefaultSize)
{
    const std::filesystem::path sample(SAMPLE_PROJECT);
    std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
    frame->OpenProject(CUnicodeString((folder.Path() / "Invoices" / sample.filename()).string()), false, true);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetProject(), nullptr);
    CTemplateObjectPres* labelNode = findNode(frame->GetProject()->GetObjectTree()->GetRootPresentation(), u"TotalLabel");
    ASSERT_NE(labelNode, nullptr);
    frame->ShowElementBrowser(true);
    OstraTest::ProcessEvents();
    CElementBrowserView& browser = frame->GetElementBrowserFrame()->GetView();
    browser.ShowElement(labelNode->GetObject());
    OstraTest::ProcessEvents();
    ASSERT_TRUE(OstraTest::WaitForWindowSize(frame));
    OstraTest::ProcessEvents();

    for (CElementBrowserReferencesTree* tree : {&browser.GetReferences().GetFromTree(), &browser.GetReferences().GetToTree()}) {
        ASSERT_GT(tree->GetItemHeight(), 0);
        EXPECT_GE(tree->GetClientRect().Height(), 2 * tree->GetItemHeight()) << tree->GetWindowText().ToUtf8();
        // Nothing of the tree lies outside the frame that shows it.
        CRect shown = tree->GetParent()->GetClientRect();
        tree->GetParent()->ClientToScreen(&shown);
        CRect inside;
        inside.IntersectRect(tree->GetWindowRect(), shown);
        EXPECT_EQ(inside, tree->GetWindowRect()) << tree->GetWindowText().ToUtf8();
    }
    // The total's reference to the label, below the total, shows whole.
    CElementBrowserReferencesTree& to = browser.GetReferences().GetToTree();
    const HTREEITEM root = to.GetRootItem();
    ASSERT_NE(root, nullptr);
    const HTREEITEM first = to.GetChildItem(root);
    ASSERT_NE(first, nullptr);
    CRect row;
    ASSERT_TRUE(to.GetItemRect(first, &row, true));
    EXPECT_LE(row.bottom, to.GetClientRect().bottom) << to.GetItemText(first).ToUtf8();
    CListCtrl& results = browser.GetSearch().GetResultList();
    EXPECT_GE(results.GetCountPerPage(), 2);
    frame->UpdateWindow();
    OstraTest::ProcessEvents();
    EXPECT_FALSE(OstraTest::SaveScreenshot("element-browser-default").empty());
}
#endif

#ifdef SAMPLE_PROJECT
// The user drags the frame about while searching: the line saying nothing was found comes and
// goes, the pane lays itself out each time, and its controls stay where they were, whenever in
// the layout the manager moves the frame.
TEST_F(ElementBrowserViewTest, TheSearchPaneKeepsItsControlsInPlaceWhileTheFrameIsDragged)
{
    OpenSample();
    frame->ShowElementBrowser(true);
    OstraTest::ProcessEvents();
    OstraTest::WaitForWindowSize(frame, 3000);
    OstraTest::ProcessEvents();
    CElementBrowserSearch& search = frame->GetElementBrowserFrame()->GetView().GetSearch();
    auto tops = [&search] {
        std::vector<long> found;
        for (UINT id : {41294u, 1724u, 1723u}) {
            WINDOWPLACEMENT placement{};
            EXPECT_TRUE(search.GetDlgItem(id)->GetWindowPlacement(&placement));
            found.push_back(placement.rcNormalPosition.top);
        }
        return found;
    };
    const std::vector<long> before = tops();
    for (int time = 0; time < 40; time++) {
        ASSERT_TRUE(OstraTest::AskWindowManagerToMove(frame, time % 2 ? CPoint(60, 40) : CPoint(420, 330)));
        search.Search(time % 2 ? u"Total" : u"NoElementIsNamedSo");
        OstraTest::ProcessEvents();
    }
    EXPECT_GT(search.GetResultCount(), 0);
    EXPECT_FALSE(search.GetDlgItem(1726)->IsWindowVisible());
    EXPECT_EQ(tops(), before);
    EXPECT_EQ(MisplacedControls(&search), std::vector<std::string>{});
}
#endif

namespace {

// The rows of the result list, as shown.
std::vector<std::string> ResultRows(CElementBrowserSearch& search)
{
    std::vector<std::string> rows;
    for (int i = 0; i < search.GetResultList().GetItemCount(); i++) rows.push_back(search.GetResultList().GetItemText(i, 0).ToUtf8());
    return rows;
}

// Types the text into the name box and presses Enter, as a user searches.
void SearchTyped(CElementBrowserSearch& search, const char16_t* text)
{
    search.GetNameBox().SetFocus();
    OstraTest::ProcessEvents();
    search.SetDlgItemText(1723, text);
    EXPECT_TRUE(OstraTest::PressKey(&search.GetNameBox(), VK_RETURN));
    OstraTest::ProcessEvents();
}

// Clicks a control of the pane with the real mouse, in its middle.
void ClickWithMouse(CWindow* control)
{
    ASSERT_NE(control, nullptr);
    const CPoint at = control->GetWindowRect().CenterPoint();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
    OstraTest::ProcessEvents();
}

} // namespace

// A classifier's classes each hold a layout before their sub-classes: the search walks every
// class's layout, the case toggle clicked with the mouse narrows it and is kept, a search that
// finds nothing says so, and the refresh button shows its picture.
TEST_F(ElementBrowserViewTest, AClassifierIsSearchedThroughEveryClassWithTheCaseToggleClicked)
{
    settings.SetImageFrameElementBrowserSplitRatio(TObj::rational(2, 5));
    settings.ShouldSearchElementBrowserCaseSensative = false;
    frame->OpenProject(CUnicodeString((folder.Path() / "Sorter.wvk").string()), true, false);
    OstraTest::ProcessEvents();
    ASSERT_NE(frame->GetProject(), nullptr);
    ASSERT_TRUE(frame->GetProject()->IsClassifier());
    auto* root = dynamic_cast<CClassificationNodePres*>(frame->GetProject()->GetObjectTree()->GetRootPresentation());
    ASSERT_NE(root, nullptr);
    // A class with a sub-class, each layout holding an element named Amount.
    CClassificationNodePres* outer = root->CreateClassificationNode(nullptr);
    ASSERT_NE(outer, nullptr);
    CClassificationNodePres* inner = outer->CreateClassificationNode(nullptr);
    ASSERT_NE(inner, nullptr);
    std::vector<ITemplateObject*> amounts;
    for (CClassificationNodePres* node : {outer, inner}) {
        // The class's node shows its layout's first alternative first.
        CTemplateObjectPres* alternative = node->GetChildPres(0);
        ASSERT_EQ(alternative->GetObject()->GetType(), TOT_Element);
        CTemplateObjectPres* amount = alternative->CreateChildElement(ET_StaticText, u"Amount", nullptr);
        ASSERT_NE(amount, nullptr);
        amounts.push_back(amount->GetObject());
    }
    frame->ShowElementBrowser(true);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(frame->IsElementBrowserShown());
    // Under a window manager the frame may keep the size it was given: the pane is laid out either way.
    OstraTest::WaitForWindowSize(frame, 3000);
    OstraTest::ProcessEvents();
    CElementBrowserSearch& search = frame->GetElementBrowserFrame()->GetView().GetSearch();
    CWindow* nothingFound = search.GetDlgItem(1726);
    ASSERT_NE(nothingFound, nullptr);

    // Ignoring case, both classes' elements are found, the outer class's first.
    SearchTyped(search, u"amount");
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    ASSERT_EQ(search.GetResultCount(), 2) << testing::PrintToString(ResultRows(search));
    search.GetResultList().SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OstraTest::ProcessEvents();
    EXPECT_EQ(search.GetSelectedObject(), amounts[0]);
    EXPECT_FALSE(nothingFound->IsWindowVisible());

    // The toggle, clicked, matches case: the same text now finds nothing, and the pane says so.
    ClickWithMouse(search.GetDlgItem(1724));
    EXPECT_TRUE(search.IsCaseSensitive());
    EXPECT_EQ(search.IsDlgButtonChecked(1724), 1);
    EXPECT_EQ(search.GetResultCount(), 0);
    EXPECT_TRUE(nothingFound->IsWindowVisible());
    EXPECT_NE(nothingFound->GetWindowText().ToUtf8().find("amount"), std::string::npos) << nothingFound->GetWindowText().ToUtf8();
    // The list moves down below the line and comes back when something is found. In a narrow
    // pane the line wraps: every line of it shows.
    EXPECT_GE(search.GetResultList().GetWindowRect().top, nothingFound->GetWindowRect().bottom);
    EXPECT_GE(nothingFound->GetRectInParent().Height(), OstraTest::GetLabelHeightForWidth(nothingFound))
        << "in a pane " << nothingFound->GetRectInParent().Width() << " wide";
    EXPECT_FALSE(OstraTest::SaveScreenshot("element-browser-nothing-found").empty());
    SearchTyped(search, u"Amount");
    EXPECT_EQ(search.GetResultCount(), 2);
    EXPECT_FALSE(nothingFound->IsWindowVisible());
    EXPECT_LT(search.GetResultList().GetWindowRect().top, nothingFound->GetWindowRect().bottom);

    // The refresh button shows a picture (its blue arrow), not a word.
    CWindow* refresh = search.GetDlgItem(41294);
    ASSERT_NE(refresh, nullptr);
    EXPECT_TRUE(refresh->GetWindowText().IsEmpty()) << refresh->GetWindowText().ToUtf8();
    frame->UpdateWindow();
    OstraTest::ProcessEvents();
    int blue = 0;
    for (COLORREF pixel : OstraTest::GrabScreenNow(refresh->GetWindowRect()))
        if (GetBValue(pixel) > GetRValue(pixel) + 60 && GetBValue(pixel) > GetGValue(pixel) + 30) blue++;
    EXPECT_GE(blue, 12);
    EXPECT_FALSE(OstraTest::SaveScreenshot("element-browser-classifier").empty());

    // Clicked again it ignores case; the state the pane closes with is kept for the next time.
    ClickWithMouse(search.GetDlgItem(1724));
    EXPECT_FALSE(search.IsCaseSensitive());
    ClickWithMouse(search.GetDlgItem(1724));
    EXPECT_TRUE(search.IsCaseSensitive());
    frame->CloseProject(false);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(settings.ShouldSearchElementBrowserCaseSensative);
}

#ifdef SAMPLE_PROJECT
// A new search, typed as a user types it, and a refresh after the shown element was deleted each
// leave the reference trees empty until a row is chosen again: no tree keeps the references of an
// object whose row is gone.
TEST_F(ElementBrowserViewTest, ANewSearchOrARefreshAfterADeletionEmptiesTheReferenceTrees)
{
    OpenSample();
    SetCode(total, false, u"Require(TotalLabel.Found);");
    SetCode(label, true, u"Exclude(InvoiceNumber);");
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_ELEMENT_REFERENCES, 0));
    OstraTest::ProcessEvents();
    ASSERT_TRUE(frame->IsElementBrowserShown());
    CElementBrowserView& browser = frame->GetElementBrowserFrame()->GetView();
    CElementBrowserSearch& search = browser.GetSearch();
    auto treesEmpty = [&] {
        return TreeTexts(browser.GetReferences().GetFromTree()).empty() && TreeTexts(browser.GetReferences().GetToTree()).empty();
    };
    auto typeSearch = [&](const char* text) {
        ClickWithMouse(&search.GetNameBox());
        // Whatever follows xdotool's "type" is typed: the keys go in runs of their own.
        ASSERT_TRUE(runXdotool({"key", "ctrl+a"}));
        ASSERT_TRUE(runXdotool({"type", "--delay", "30", text}));
        ASSERT_TRUE(runXdotool({"key", "Return", "sleep", "0.3"}));
        OstraTest::ProcessEvents();
    };
    auto clickFirstRow = [&] {
        CRect row;
        search.GetResultList().GetItemRect(0, &row, LVIR_BOUNDS);
        CPoint at = row.CenterPoint();
        search.GetResultList().ClientToScreen(&at);
        ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
        OstraTest::ProcessEvents();
    };

    typeSearch("TotalLabel");
    ASSERT_EQ(search.GetResultCount(), 1);
    clickFirstRow();
    ASSERT_EQ(search.GetSelectedObject(), label->GetObject());
    EXPECT_FALSE(treesEmpty());
    typeSearch("InvoiceNumber");
    EXPECT_EQ(search.GetResultCount(), 1);
    EXPECT_EQ(search.GetSelectedObject(), nullptr);
    EXPECT_TRUE(treesEmpty()) << testing::PrintToString(TreeTexts(browser.GetReferences().GetToTree()));

    // The shown element deleted from the objects tree, then the browser's refresh button.
    typeSearch("TotalLabel");
    clickFirstRow();
    ASSERT_FALSE(treesEmpty());
    CRecordedAnswers yes(IDYES);
    const TObj::CPtr<ITemplateObject> labelObject(label->GetObject());
    {
        TObj::CMessageHandlerSwitcher answering(&yes);
        CObjectsTreeView* treeView = frame->GetObjectsTreeView();
        treeView->ActivateTab();
        treeView->SelectItem(label);
        treeView->SetFocus();
        OstraTest::ProcessEvents();
        ASSERT_TRUE(runXdotool({"key", "Delete", "sleep", "0.3"}));
        ASSERT_TRUE(labelObject->IsDeleted());
        ClickWithMouse(search.GetDlgItem(41294));
    }
    EXPECT_EQ(search.GetResultCount(), 0);
    EXPECT_TRUE(treesEmpty()) << testing::PrintToString(TreeTexts(browser.GetReferences().GetFromTree()));
}
#endif

#ifdef SAMPLE_PROJECT
// The search pane's keys pressed on the keyboard in its result list: Ctrl+C copies the row's name,
// F5 is the browser's refresh and not the main window's Match Pages (a long run that changes the
// project), and Shift+Tab takes the keyboard to the references view.
TEST_F(ElementBrowserViewTest, TheSearchPaneKeysWorkFromTheKeyboard)
{
    OpenSample();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_VIEW_ELEMENT_REFERENCES, 0));
    OstraTest::ProcessEvents();
    ASSERT_TRUE(frame->IsElementBrowserShown());
    CElementBrowserView& browser = frame->GetElementBrowserFrame()->GetView();
    CElementBrowserSearch& search = browser.GetSearch();
    CListCtrl& results = search.GetResultList();
    SearchTyped(search, u"TotalLabel");
    ASSERT_EQ(search.GetResultCount(), 1);
    CRect row;
    results.GetItemRect(0, &row, LVIR_BOUNDS);
    CPoint at = row.CenterPoint();
    results.ClientToScreen(&at);
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.2", "click", "1", "sleep", "0.3"}));
    ASSERT_EQ(search.GetSelectedObject(), label->GetObject());
    ASSERT_TRUE(OstraTest::WaitUntil([&] { return CWindow::GetFocus() == &results; }, 5000));

    COleDataSource placeholder;
    placeholder.CacheText(u"before the copy");
    ASSERT_TRUE(placeholder.SetClipboard());
    ASSERT_TRUE(runXdotool({"key", "ctrl+c", "sleep", "0.2"}));
    CUnicodeString labelName, copied;
    label->GetObject()->GetFullName(labelName);
    COleDataObject clipboard;
    EXPECT_TRUE(clipboard.AttachClipboard() && clipboard.GetText(copied));
    EXPECT_EQ(copied.ToUtf8(), labelName.ToUtf8());

    // A refresh searches the name box's text again: changed without Enter, F5 finds its element.
    search.SetDlgItemText(1723, u"InvoiceNumber");
    ASSERT_TRUE(runXdotool({"key", "F5", "sleep", "0.3"}));
    OstraTest::ProcessEvents();
    ASSERT_EQ(search.GetResultCount(), 1);
    EXPECT_EQ(reinterpret_cast<ITemplateObject*>(results.GetItemData(0)), number->GetObject());
    EXPECT_FALSE(frame->GetProject()->IsModified()) << "F5 in the browser matched the pages";

    ASSERT_EQ(CWindow::GetFocus(), &results);
    ASSERT_TRUE(runXdotool({"key", "shift+Tab", "sleep", "0.2"}));
    CElementBrowserReferencesView& references = browser.GetReferences();
    EXPECT_TRUE(OstraTest::WaitUntil(
        [&] { return CWindow::GetFocus() == &references.GetFromTree() || CWindow::GetFocus() == &references.GetToTree(); }, 3000));
}
#endif
