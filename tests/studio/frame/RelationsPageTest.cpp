// The relations and search constraints pages of an element's sheet over the sample project, as a
// user works with them: a relation added by picture is drawn over the page, its edge dragged in
// the relation editor changes the offset, and Apply writes it to the engine; a range of pages
// entered as a search area keeps its form.
#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "Layout/CTemplateObjectBox.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ProjectFrameFixture.h"
#include "RelationTestSupport.h"
#include "RealInputSupport.h"
#include "Project/CBatch.h"
#include "Project/CPage.h"
#include "Project/CPageItem.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/CObjectTreePres.h"
#include "Project/RelationFormats.h"
#include "Project/RelationPictures.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "ostra/CDC.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CPropertySheet.h"
#include "ostra/DataTransfer.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

class RelationsPageTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        settings.UserUnitsType = UUT_Dot;
        // Every box of the layout shows, so the rule's box and its relation band can be hit.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYOUT_MODE_ALL_BOXES, 0));
        frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
        OstraTest::ProcessEvents();
        ASSERT_NE(frame->GetProject(), nullptr);
        tree = frame->GetObjectsTreeView();
        view = frame->GetImageView();
        ASSERT_TRUE(tree && view);
        // The rule is marked by hand: its box is the reference layout's.
        OstraTest::ChooseMenuCommand(frame, ID_VIEW_MODE_ETALON);
        OstraTest::ProcessEvents();
        tree->ActivateTab();
        OstraTest::ProcessEvents();
        layout = tree->GetTreePresentation()->GetRootPresentation()->GetChildPres(1);
        ASSERT_NE(layout, nullptr);
        rule = layout->CreateChildElement(ET_Separator, u"Rule", nullptr);
        recipient = layout->CreateChildElement(ET_Area, u"Recipient", nullptr);
        ASSERT_TRUE(rule && recipient);
    }
    IPage* Page(int index)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        return batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
    }
    // The rule marked by hand at the same place on every page of the reference layout.
    void MarkRule(const TObj::CRect& rect)
    {
        for (int i = 0; i < view->GetPageCount(); i++) {
            auto* boxes = TObj::CheckedCast<ITemplateObjectBoxes>(Page(i)->GetReferenceLayout()->GetElementBoxes());
            CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
            region->SetRect(rect);
            boxes->AddBox(rule->GetObject(), region, {}, 0);
        }
        view->RefreshAllPages(LF_All);
        Settle();
    }
    void Settle()
    {
        OstraTest::ProcessEvents();
        for (int i = 0; i < 20 && view->DoIdleStep(); i++) {}
        view->Invalidate();
        view->UpdateWindow();
        OstraTest::ProcessEvents();
    }
    CTemplateObjectBox* RuleBox()
    {
        CLayoutPresentation* layer = view->GetCurrentPage()->GetLayer(CPageLayers::LS_Elements);
        for (int i = 0; layer && i < layer->GetCount(); i++) {
            auto* box = dynamic_cast<CTemplateObjectBox*>(layer->GetAt(i));
            if (box && box->GetEngineBox()->GetTemplateObject() == rule->GetObject()) return box;
        }
        return nullptr;
    }
    template <class TPage>
    TPage* OpenPage(CPropertySheet*& sheet)
    {
        sheet = frame->ShowPropertiesDialog(recipient);
        OstraTest::ProcessEvents();
        for (int i = 0; sheet && i < sheet->GetPageCount(); i++)
            if (auto* page = dynamic_cast<TPage*>(sheet->GetPage(i))) {
                sheet->SetActivePage(page);
                OstraTest::ProcessEvents();
                return page;
            }
        return nullptr;
    }
    IElement* Recipient() { return dynamic_cast<IElement*>(recipient->GetObject()); }
    // The search constraints page with the rule and two new separators, Second and Third, in the
    // excludes list in that order.
    CSearchConstraintsPP* OpenExcludes(CPropertySheet*& sheet)
    {
        CTemplateObjectPres* second = layout->CreateChildElement(ET_Separator, u"Second", nullptr);
        CTemplateObjectPres* third = layout->CreateChildElement(ET_Separator, u"Third", nullptr);
        CSearchConstraintsPP* page = second && third ? OpenPage<CSearchConstraintsPP>(sheet) : nullptr;
        if (page != nullptr)
            for (CTemplateObjectPres* excluded : {rule, second, third}) page->GetExcludes().AddExclude(CElementReference(excluded->GetObject()));
        return page;
    }

    CObjectsTreeView* tree = nullptr;
    CImageView* view = nullptr;
    CTemplateObjectPres* layout = nullptr;
    CTemplateObjectPres* rule = nullptr;
    CTemplateObjectPres* recipient = nullptr;
};

TEST_F(RelationsPageTest, ARelationAddedByPictureIsDrawnAndItsDraggedEdgeReachesTheEngine)
{
    MarkRule(TObj::CRect(300, 3100, 2100, 3120));
    CPropertySheet* sheet = nullptr;
    CRelationsPP* page = OpenPage<CRelationsPP>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->IsRelationHolder());

    // Add: the reference typed, the relation chosen by picture (Below, the rule's bottom).
    AddRelationByPicture(*page, u"Rule", RT_Below, RPR_SameSide,
        [](CRelationEditor& adding) { adding.SetDlgItemText(IDC_RELATION_OFFSET, u"40"); });
    ASSERT_EQ(page->GetList().GetItemCount(), 1);
    CRelation* relation = page->GetList().GetRelation(0);
    EXPECT_EQ(FormatRelation(*relation), u"Below: Rule.Bottom, 40");
    // The list names a type as the editor does, not as the text form does.
    CRelation right = *relation;
    right.Type = RT_RightOf;
    EXPECT_EQ(page->GetList().GetCellText(right, RC_Type), GetRelationTypeText(RT_RightOf));
    EXPECT_EQ(GetRelationTypeText(RT_RightOf), u"Right of");
    EXPECT_TRUE(page->GetList().GetItemState(0, LVIS_SELECTED));

    // The page shows its selected relation over the current page, next to the rule's box.
    Settle();
    ASSERT_NE(view->GetHighlightedRelations(), nullptr);
    ASSERT_EQ(view->GetHighlightedRelations()->Size(), 1);
    // A selection change in the list reaches the page, which draws the relation again.
    view->SetHighlightedRelations({}, page);
    page->GetList().SetItemState(0, 0, LVIS_SELECTED);
    page->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    ASSERT_EQ(view->GetHighlightedRelations()->Size(), 1);
    CTemplateObjectBox* ruleBox = RuleBox();
    ASSERT_NE(ruleBox, nullptr);
    CArray<const CRelation*> shown;
    ruleBox->GetShownRelations(shown);
    ASSERT_EQ(shown.Size(), 1);
    // The sheet is put beside the page so that both show.
    const CRect sheetRect = sheet->GetWindowRect();
    sheet->MoveWindow(1000, 120, sheetRect.Width(), sheetRect.Height());
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("relations-page").empty());

    // The editor of the relation holds the view; its band's top edge is dragged 30 dots lower.
    CRelationEditor* editor = page->OpenEditor(relation);
    editor->BecomeRelationHolder();
    Settle();
    EXPECT_TRUE(editor->IsRelationHolder());
    const TObj::CRect band = ruleBox->GetRelationBand((*view->GetHighlightedRelations())[0]);
    CPagePresentation* current = view->GetCurrentPage();
    const TObj::CRect viewBand = current->Coordinates().LayoutRectToView(band);
    const TObj::CRect lower = current->Coordinates().LayoutRectToView(TObj::CRect(band.left, band.top + 30, band.right, band.bottom));
    auto client = [&](int x, int y) { return CPoint(x - view->GetScrollPosition().x, y - view->GetScrollPosition().y); };
    const int x = (viewBand.left + viewBand.right) / 2;
    // The edge lies on the rule's box alone, so the press starts a drag of that edge.
    EXPECT_EQ(current->FindBoxAt(current->Coordinates().ViewToLayout(TObj::CPoint(x, viewBand.top)), TObj::CSize(4, 4), LF_All), ruleBox);
    OstraTest::SendMouse(view, WM_MOUSEMOVE, client(x, viewBand.top));
    OstraTest::SendMouse(view, WM_LBUTTONDOWN, client(x, viewBand.top), MK_LBUTTON);
    OstraTest::SendMouse(view, WM_MOUSEMOVE, client(x, (viewBand.top + lower.top) / 2), MK_LBUTTON);
    OstraTest::SendMouse(view, WM_MOUSEMOVE, client(x, lower.top), MK_LBUTTON);
    OstraTest::SendMouse(view, WM_LBUTTONUP, client(x, lower.top));
    Settle();
    int dragged = 0;
    ASSERT_TRUE(settings.ParseUserUnits(editor->GetDlgItemText(IDC_RELATION_OFFSET), dragged));
    EXPECT_NEAR(dragged, 70, 6);
    const CRect editorRect = editor->GetWindowRect();
    editor->MoveWindow(1592 - editorRect.Width(), 520, editorRect.Width(), editorRect.Height());
    editor->ShowWindow(SW_SHOW);
    editor->SetFocus();
    Settle();
    EXPECT_FALSE(OstraTest::SaveScreenshot("relation-editor-dragged").empty());
    OstraTest::ClickButton(editor, IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(relation->Offset, dragged);

    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    IRelations* relations = Recipient()->GetRelations();
    ASSERT_EQ(relations->GetCount(), 1);
    EXPECT_EQ(relations->GetAt(0)->Type, RT_Below);
    EXPECT_EQ(relations->GetAt(0)->Part, RP_Bottom);
    EXPECT_EQ(relations->GetAt(0)->Offset, dragged);
    EXPECT_EQ(relations->GetAt(0)->Reference.Element.Ptr(), rule->GetObject());
    // A double click on the element column's divider fits the column to its widest target.
    CRelationsListWithDragDrop& list = page->GetList();
    list.SetColumnWidth(RC_Target, 30);
    CRect targetHeader;
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(RC_Target, &targetHeader));
    OstraTest::SendMouse(list.GetHeaderCtrl(), WM_LBUTTONDBLCLK, CPoint(targetHeader.right - 1, targetHeader.CenterPoint().y));
    CClientDC dc(&list);
    const int fitted = dc.GetTextExtent(u"Rule.Bottom").cx + 13;
    EXPECT_EQ(list.GetColumnWidth(RC_Target), fitted);
    // The same with the real mouse on the divider.
    list.SetColumnWidth(RC_Target, 30);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(list.GetHeaderCtrl()->GetItemRect(RC_Target, &targetHeader));
    CPoint divider(targetHeader.right - 1, targetHeader.CenterPoint().y);
    list.GetHeaderCtrl()->ClientToScreen(&divider);
    DoubleClickAt("Relations: a double click on the element column's divider", divider);
    EXPECT_EQ(list.GetColumnWidth(RC_Target), fitted);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

TEST_F(RelationsPageTest, DeletingARowClosesItsEditorAndEqualRowsApplyAsOne)
{
    CRelation below;
    below.Type = RT_Below;
    below.Reference = CElementReference(rule->GetObject());
    below.Offset = 5;
    below.Enabled = false;
    Recipient()->GetRelations()->InsertAt(0, below);
    CPropertySheet* sheet = nullptr;
    CRelationsPP* page = OpenPage<CRelationsPP>(sheet);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetList().GetItemCount(), 1);
    // A duplicate that is switched on: applied, the two rows make one relation, switched on.
    page->GetList().SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    OstraTest::ProcessEvents();
    OstraTest::ClickButton(page, IDC_RELATIONS_DUPLICATE);
    ASSERT_EQ(page->GetList().GetItemCount(), 2);
    page->GetList().SetCheck(1, true);
    // An editor on the first row goes when its row is deleted, without applying.
    CRelation* first = page->GetList().GetRelation(0);
    page->OpenEditor(first);
    EXPECT_EQ(page->OpenEditor(first), page->FindEditor(first)); // the same editor comes forward
    EXPECT_EQ(page->GetOpenEditorCount(), 1);
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    ASSERT_EQ(Recipient()->GetRelations()->GetCount(), 1);
    EXPECT_TRUE(Recipient()->GetRelations()->GetAt(0)->Enabled);
    for (int row = 0; row < 2; row++) page->GetList().SetItemState(row, row == 0 ? LVIS_SELECTED : 0u, LVIS_SELECTED);
    page->GetList().DeleteSelectedRows();
    EXPECT_EQ(page->GetOpenEditorCount(), 0);
    EXPECT_EQ(page->GetList().GetItemCount(), 1);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

TEST_F(RelationsPageTest, ARangeOfPagesEnteredAsASearchAreaKeepsItsForm)
{
    CPropertySheet* sheet = nullptr;
    CSearchConstraintsPP* page = OpenPage<CSearchConstraintsPP>(sheet);
    ASSERT_NE(page, nullptr);
    OstraTest::ClickButton(page, IDC_USE_ABSOLUTE_AREAS);
    OstraTest::ProcessEvents();
    auto* pageSet = static_cast<CComboBox*>(page->GetDlgItem(IDC_AREA_PAGE_SET));
    pageSet->SetCurSel(PS_Range);
    page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_AREA_PAGE_SET, CBN_SELCHANGE), 0);
    OstraTest::ProcessEvents();
    // A huge range is refused with its message, and nothing is added.
    page->SetDlgItemText(IDC_AREA_PAGES, u"1-2000000000");
    CUnicodeString message;
    OstraTest::AnswerNextMessageBox(u"OK", &message);
    OstraTest::ClickButton(page, IDC_AREA_ADD);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(message.IsEmpty());
    EXPECT_TRUE(page->GetAreas().IsEmpty());
    page->SetDlgItemText(IDC_AREA_PAGES, u"3-5, 1");
    page->SetDlgItemText(IDC_AREA_REGION, u"");
    OstraTest::ClickButton(page, IDC_AREA_ADD);
    OstraTest::ProcessEvents();
    ASSERT_EQ(page->GetAreas().Size(), 1);
    auto* list = static_cast<CListCtrl*>(page->GetDlgItem(IDC_AREAS_LIST));
    EXPECT_EQ(list->GetItemText(0, 0), u"1, 3-5");
    // The region column fills the list beside the pages, and grows for a long list of rectangles.
    const int filled = list->GetColumnWidth(1);
    EXPECT_GE(list->GetColumnWidth(0) + filled, list->GetClientRect().Width() - 20);
    page->SetDlgItemText(IDC_AREA_REGION, settings.FormatUserUnitsRectList({TObj::CRect(100, 100, 2000, 300), TObj::CRect(100, 400, 2000, 600),
        TObj::CRect(100, 700, 2000, 900), TObj::CRect(100, 1000, 2000, 1200)}, true));
    OstraTest::ClickButton(page, IDC_AREA_ADD);
    OstraTest::ProcessEvents();
    ASSERT_EQ(list->GetItemCount(), 2);
    CClientDC dc(list);
    EXPECT_GT(list->GetColumnWidth(1), filled);
    EXPECT_GE(list->GetColumnWidth(1), dc.GetTextExtent(list->GetItemText(1, 1)).cx);
    EXPECT_FALSE(OstraTest::SaveScreenshot("search-constraints-page").empty());
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    ASSERT_EQ(Recipient()->GetAbsoluteSearchAreas()->GetCount(), 2);
    const CAbsoluteSearchArea& area = *Recipient()->GetAbsoluteSearchAreas()->GetAt(0);
    EXPECT_EQ(area.PageSet, PS_Range);
    EXPECT_EQ(area.Pages, (CArray<int>{3, 4, 5, 1}));
    EXPECT_TRUE(Recipient()->GetUseAbsoluteSearchArea());
    // Selecting the row puts it into the editor; reloading forgets the edited area.
    list->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    OstraTest::ProcessEvents();
    EXPECT_EQ(page->GetEditedArea(), 0);
    EXPECT_EQ(page->GetDlgItemText(IDC_AREA_PAGES), u"1, 3-5");
    page->LoadData();
    EXPECT_EQ(page->GetEditedArea(), -1);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

TEST_F(RelationsPageTest, ExcludedElementsAreDeletedAtOnceAndCopiedAsTextAndPastedAgain)
{
    CPropertySheet* sheet = nullptr;
    CSearchConstraintsPP* page = OpenExcludes(sheet);
    ASSERT_NE(page, nullptr);
    CExcludesListWithDragDrop& excludes = page->GetExcludes();
    auto selectOnly = [&](int row) {
        for (int i = 0; i < excludes.GetItemCount(); i++) excludes.SetItemState(i, i == row ? LVIS_SELECTED : 0u, LVIS_SELECTED);
    };
    auto selectedRow = [&] { return excludes.GetNextItem(-1, LVNI_SELECTED); };
    // The Delete key removes the third row without a question; the second is selected then.
    selectOnly(2);
    excludes.SetFocus();
    EXPECT_TRUE(OstraTest::PressKey(&excludes, VK_DELETE));
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    ASSERT_EQ(excludes.GetItemCount(), 2);
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_TRUE(page->IsModified());
    // Deleting the first row selects the new first one.
    selectOnly(0);
    excludes.DeleteSelected();
    ASSERT_EQ(excludes.GetItemCount(), 1);
    EXPECT_EQ(excludes.GetItemText(0, 0), u"Second");
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(excludes.GetExcludes().Size(), 1);

    // Copied, the excludes are text lines ending in ";"; pasted, they come back selected.
    excludes.AddExclude(CElementReference(rule->GetObject()));
    for (int i = 0; i < 2; i++) excludes.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(OstraTest::PressKey(&excludes, 'C', true));
    COleDataObject clipboard;
    ASSERT_TRUE(clipboard.AttachClipboard());
    CUnicodeString text;
    ASSERT_TRUE(clipboard.GetText(text));
    EXPECT_EQ(text, u"Second;\r\nRule;");
    EXPECT_TRUE(OstraTest::PressKey(&excludes, 'V', true));
    ASSERT_EQ(excludes.GetItemCount(), 4);
    EXPECT_EQ(excludes.GetSelectedCount(), 2u);
    EXPECT_EQ(excludes.GetItemText(3, 0), u"Rule");
    EXPECT_TRUE(excludes.GetItemState(3, LVIS_SELECTED));

    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    IElementReferences* written = Recipient()->GetExcludedElements();
    ASSERT_EQ(written->GetCount(), 4);
    EXPECT_EQ(written->GetAt(3)->Element.Ptr(), rule->GetObject());
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

// The excludes list's keys pressed on the real keyboard: Delete removes the clicked row, Ctrl+C
// copies the selected rows and Ctrl+V pastes them back.
TEST_F(RelationsPageTest, TheExcludesListKeysWorkFromTheKeyboard)
{
    CPropertySheet* sheet = nullptr;
    CSearchConstraintsPP* page = OpenExcludes(sheet);
    ASSERT_NE(page, nullptr);
    CExcludesListWithDragDrop& excludes = page->GetExcludes();
    ASSERT_TRUE(WaitUntilPlaced(sheet));
    CRect row;
    ASSERT_TRUE(excludes.GetItemRect(2, &row, LVIR_BOUNDS));
    CPoint at = row.CenterPoint();
    excludes.ClientToScreen(&at);
    ClickAt("Excludes: the third row", at);
    ASSERT_EQ(excludes.GetNextItem(-1, LVNI_SELECTED), 2);
    GiveInput("Excludes: Delete", {"key", "Delete"});
    ASSERT_EQ(excludes.GetItemCount(), 2);
    for (int i = 0; i < 2; i++) excludes.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    GiveInput("Excludes: Ctrl+C", {"key", "ctrl+c"});
    COleDataObject clipboard;
    CUnicodeString text;
    ASSERT_TRUE(clipboard.AttachClipboard() && clipboard.GetText(text));
    EXPECT_EQ(text.ToUtf8(), "Rule;\r\nSecond;");
    GiveInput("Excludes: Ctrl+V", {"key", "ctrl+v"});
    ASSERT_EQ(excludes.GetItemCount(), 4);
    EXPECT_EQ(excludes.GetItemText(3, 0).ToUtf8(), "Second");
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

// The relation editor opened with the mouse from the sheet's page and left with Escape gives the
// keyboard back to the sheet.
TEST_F(RelationsPageTest, EscapeFromTheAddedEditorLeavesTheKeyboardInTheSheet)
{
    CPropertySheet* sheet = nullptr;
    CRelationsPP* page = OpenPage<CRelationsPP>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(OstraTest::WaitForWindowSize(sheet));
    const CRect button = page->GetDlgItem(IDC_RELATIONS_ADD)->GetWindowRect();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(button.CenterPoint().x), std::to_string(button.CenterPoint().y), "click", "1"}));
    CRelationEditor* editor = nullptr;
    ASSERT_TRUE(OstraTest::WaitUntil([&] {
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (auto* shown = dynamic_cast<CRelationEditor*>(window)) editor = shown;
        return editor != nullptr;
    }));
    EXPECT_EQ(KeyboardWindowName(), editor->GetWindowText().ToUtf8());
    EXPECT_TRUE(runXdotool({"key", "Escape"}));
    EXPECT_EQ(KeyboardWindowName(), sheet->GetWindowText().ToUtf8());
    frame->CloseAllPropertySheets();
}

} // namespace
