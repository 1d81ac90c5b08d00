// Training an element from marked pages through the objects tree, in real windows: a layout
// project over generated invoices, marked with drafts and generated through the engine, its pages
// matched and their results kept as reference layouts; then the tree trains the date field's
// element and a relation, the review dialogs come up and their OK writes into the engine. The
// template choice of a generation asks before it overwrites and checks new names through the
// template.
#include <chrono>
#include <functional>

#include "DialogTestSupport.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"
#include "CommandIds.h"
#include "Dialogs/Training/CChooseElementParametersDialog.h"
#include "Dialogs/Training/CChooseRelationOffsetsDialog.h"
#include "Dialogs/Training/CTemplateChoiceDialog.h"
#include "Dialogs/Training/CTrainingNavigationDialog.h"
#include "Frame/CTrainingSplitFrame.h"
#include "Frame/CTreeTabView.h"
#include "Shared/CShellSettings.h"
#include "Views/CTrainingView.h"
#include "Dialogs/Training/RelationTrainingDialogs.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/Types.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"
#include "ostra/CCmdUI.h"
#include "ostra/CMenu.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "Project/ElementParametersHandling.h"
#include "Project/RelationFormats.h"
#include "TemplateGeneration/IDraft.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "Views/CImageView.h"
#include "Views/CObjectsTreeView.h"
#include "engine/training/TrainingTestSupport.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

constexpr int ID_TRAIN_PARAMETERS = 41264, ID_TRAIN_RELATIONS = 41270, ID_CORRECT_RELATIONS = 41273;

// The dialog of type T that has the focus, or null.
template <class T>
T* shownDialog()
{
    T* dialog = FocusedDialog<T>();
    return dialog != nullptr && dialog->IsWindowVisible() ? dialog : nullptr;
}

// Runs `action` on the dialog of type T once it is up; the engine may work a while before it is.
template <class T>
void whenUp(std::function<void(T&)> action, std::chrono::steady_clock::time_point deadline)
{
    OstraTest::RunSoon([action, deadline] {
        if (T* dialog = shownDialog<T>()) return action(*dialog);
        if (std::chrono::steady_clock::now() > deadline) return ADD_FAILURE() << "the dialog never came up";
        // Again after a pause in which the event loop goes idle (a dialog that was told to end
        // ends only then).
        OstraTest::RunOnTimer(50, [action, deadline] { whenUp<T>(action, deadline); });
    });
}

template <class T>
void whenUp(std::function<void(T&)> action)
{
    whenUp<T>(std::move(action), std::chrono::steady_clock::now() + std::chrono::minutes(3));
}

// The element named `name` below the node (not a block of that name).
CTemplateObjectPres* findElement(CTemplateObjectPres* node, const CUnicodeString& name)
{
    if (node == nullptr) return nullptr;
    if (node->GetObjectType() == TOT_Element && node->GetObject()->GetName() == name) return node;
    for (int i = 0; i < node->GetChildCount(); i++)
        if (CTemplateObjectPres* found = findElement(node->GetChildPres(i), name)) return found;
    return nullptr;
}

int relationsTo(IElement* element, const ITemplateObject* reference)
{
    int count = 0;
    IRelations* relations = element->GetRelations();
    for (int i = 0; i < relations->GetCount(); i++) count += relations->GetAt(i)->Reference.Element.Ptr() == reference;
    return count;
}

class TrainingDialogsTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        frame->MoveWindow(CRect(0, 0, 1400, 900));
    }

    // Five invoices; three marked with a label and two fields, the layout generated from them,
    // every page matched and its result kept as its reference layout, the marked pages checked
    // for training. The date field is found as a date; a date has nothing to train, so the
    // element that finds it becomes a character string, as an author does before training it.
    // `wrongOffset`: the date field gets a relation below the invoice number whose offset is
    // that far from anything the pages show.
    void MakeTrainedProject(int wrongOffset = 0)
    {
        using namespace TemplateGeneration;
        using TrainingTest::FieldBox;
        using TrainingTest::Grown;
        using TrainingTest::RegionOf;
        using TrainingTest::WordsBox;
        invoices = std::make_unique<TrainingTest::CInvoiceProject>(std::vector<TrainingTest::CInvoiceScan>{
            {0, 0, 200, 0.5, 0.2}, {1, 0, 200, -0.6, 0.2}, {2, 0, 200, 0.3, 0.2}, {5, 0, 200, 0.8, 0.2}, {6, 0, 200, -0.3, 0.2}});
        TrainingTest::CInvoiceProject& p = *invoices;
        IDraftSet* drafts = p.Project->GetDraftSet();
        IDraftElement* label = drafts->CreateReferenceDraft(DK_StaticTextReference);
        label->SetInitialName(u"NumberLabel");
        IDraftElement* number = drafts->CreateFieldDraft();
        number->SetInitialName(u"InvoiceNumber");
        IDraftElement* date = drafts->CreateFieldDraft();
        date->SetInitialName(u"InvoiceDate");
        CPageItems marked, all;
        for (int k = 0; k < 5; k++) {
            all.Add(p.Items[k]);
            if (k >= 3) continue;
            marked.Add(p.Items[k]);
            p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(WordsBox(p.Pages[k], {"Invoice", "No:"}), 12)), label);
            p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(FieldBox(p.Pages[k], "InvoiceNumber"), 12)), number);
            p.Page(k)->GetDraftLayout()->AddBox(RegionOf(Grown(FieldBox(p.Pages[k], "InvoiceDate"), 12)), date);
        }
        ITemplate* layout = p.Project->GetTemplate();
        p.Project->GetTemplateAdjuster()->GenerateTemplate(marked, -1);
        ASSERT_EQ(layout->GetAlternativeCount(), 2);
        ITemplateObject* generated = layout->GetAlternative(1);
        for (int i = 0; i < generated->GetItems()->GetCount(); i++) {
            auto* element = dynamic_cast<IElement*>(generated->GetItems()->GetItem(i));
            if (generated->GetItems()->GetItem(i)->GetName() == u"InvoiceDate" && element->GetElementType() != ET_LetterChain)
                element->ConvertTo(ET_LetterChain);
        }
        p.Project->GetBatch()->Match(all, layout, 1, nullptr);
        p.Project->GetBatch()->SaveMatchedLayoutToReferenceLayout(all);
        p.Project->GetBatch()->SetUsedForTraining(marked, true);
        // Added after the pages were matched: it would keep the date from being found.
        if (wrongOffset != 0) {
            IElement* dateElement = nullptr;
            ITemplateObject* numberElement = nullptr;
            for (int i = 0; i < generated->GetItems()->GetCount(); i++) {
                ITemplateObject* item = generated->GetItems()->GetItem(i);
                if (item->GetName() == u"InvoiceDate") dateElement = dynamic_cast<IElement*>(item);
                if (item->GetName() == u"InvoiceNumber") numberElement = item;
            }
            ASSERT_TRUE(dateElement != nullptr && numberElement != nullptr);
            CRelation below;
            below.Type = RT_Below;
            below.Reference = CElementReference(numberElement);
            below.Part = RP_Bottom;
            below.Offset = wrongOffset;
            dateElement->GetRelations()->InsertAt(dateElement->GetRelations()->GetCount(), below);
        }
        p.Project->Save();
        path = p.Project->GetFilePath();
        p.Project->Close(0);
    }

    CTemplateObjectPres* Select(const CUnicodeString& name)
    {
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        CTemplateObjectPres* node = findElement(tree->GetTreePresentation()->GetRootPresentation(), name);
        if (node != nullptr) tree->SelectItem(node);
        return node;
    }

    // The trained project opened in the frame, its date field's node selected; null on failure.
    IElement* OpenTrainedProjectAtTheDate(int wrongOffset = 0)
    {
        MakeTrainedProject(wrongOffset);
        if (HasFatalFailure()) return nullptr;
        frame->OpenProject(path, false, true);
        if (frame->GetProject() == nullptr) {
            ADD_FAILURE() << "the project did not open";
            return nullptr;
        }
        OstraTest::ProcessEvents();
        CTemplateObjectPres* dateNode = Select(u"InvoiceDate");
        if (dateNode == nullptr) ADD_FAILURE() << "no InvoiceDate in the tree";
        return dateNode != nullptr ? dateNode->GetElement() : nullptr;
    }

    // A layout project of small blank pages with a field draft marked on every third page from
    // the first, opened in training mode with the fields' navigation.
    void OpenInTrainingMode(const StudioProjects::CScratchFolder& folder, int pages)
    {
        path = StudioProjects::MakeProject(folder, "training.zqm", pages);
        {
            auto project = CreateEngineObject<IProject>(ON_Project);
            CArray<CPtr<IError>> errors;
            project->Open(path, errors);
            ASSERT_TRUE(project->IsOpen());
            TemplateGeneration::IDraftElement* field = project->GetDraftSet()->CreateFieldDraft();
            const IPageItems* items = project->GetBatch()->GetPageItems();
            ASSERT_EQ(items->GetCount(), pages);
            for (int k = 0; k < pages; k += 3)
                items->GetItem(k)->GetPage()->GetDraftLayout()->AddBox(TrainingTest::RegionOf(CRect(5, 5, 20, 15)), field);
            project->Save();
            project->Close(0);
        }
        GetShellSettings().TrainingNavigationMode = TNM_Fields;
        GetShellSettings().ShouldShowTrainingNavigation = true;
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        frame->SetTrainingMode(true);
        OstraTest::ProcessEvents();
    }

    // The navigation dialog over a project of `pages` pages opened as above; null on failure.
    CTrainingNavigationDialog* OpenNavigation(const StudioProjects::CScratchFolder& folder, int pages)
    {
        OpenInTrainingMode(folder, pages);
        if (HasFatalFailure()) return nullptr;
        CTrainingNavigationDialog* navigation = frame->GetTreeTabView()->GetTrainingPane().GetNavigationDialog();
        EXPECT_NE(navigation, nullptr);
        return navigation;
    }

    std::unique_ptr<TrainingTest::CInvoiceProject> invoices;
    CUnicodeString path;
};

} // namespace

TEST_F(TrainingDialogsTest, TheDateFieldsParametersAndARelationAreTrainedFromTheMarkedPages)
{
    IElement* date = OpenTrainedProjectAtTheDate();
    if (date == nullptr) return;
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_EQ(date->GetElementType(), ET_LetterChain);
    ASSERT_TRUE(tree->GetCommands().GetState(ID_TRAIN_PARAMETERS).Enabled);
    OstraTest::TakeMessages();

    // Parameters: the review lists the changed ones checked; OK writes them.
    std::vector<std::pair<int, CUnicodeString>> written;
    std::string screenshot;
    bool okEnabled = false;
    whenUp<CChooseElementParametersDialog>([&](CChooseElementParametersDialog& dialog) {
        OstraTest::ProcessEvents();
        CChooseParameterValueList& list = dialog.GetList();
        EXPECT_GT(list.GetItemCount(), 0);
        for (CChooseParameterValueListItem* item : dialog.GetParameters().GetCheckedItems()) {
            auto* row = dynamic_cast<CTrainedElementParameterPres*>(item);
            if (row->GetParameterIndex() != AlphabetPartsParameter) written.emplace_back(row->GetParameterIndex(), row->GetNewText());
        }
        okEnabled = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        screenshot = OstraTest::SaveScreenshot("train-parameters");
        OstraTest::ClickButton(&dialog, IDOK);
    });
    tree->GetCommands().Run(ID_TRAIN_PARAMETERS);
    EXPECT_FALSE(screenshot.empty());
    EXPECT_TRUE(okEnabled);
    ASSERT_FALSE(written.empty()) << "training changed no parameter of the date field";
    for (const auto& [parameter, text] : written)
        EXPECT_EQ(MakeTrainedParameterRow(parameter, date, date)->GetOldText(), text) << parameter;
    EXPECT_TRUE(frame->GetProject()->GetObjectTree()->IsModified());

    // A relation to the invoice number: chosen, created by the engine, reviewed and written.
    ITemplateObject* numberObject = Select(u"InvoiceNumber")->GetObject();
    Select(u"InvoiceDate");
    ASSERT_EQ(relationsTo(date, numberObject), 0);
    ASSERT_TRUE(tree->GetCommands().GetState(ID_TRAIN_RELATIONS).Enabled);
    int proposed = 0;
    whenUp<CChooseElementsToCreateRelations>([&](CChooseElementsToCreateRelations& choose) {
        EXPECT_FALSE(choose.CanChooseElement(dynamic_cast<ITemplateObject*>(date)));
        choose.AddElement(numberObject);
        choose.AddElement(numberObject); // once
        EXPECT_EQ(choose.GetChosenList().GetItemCount(), 1);
        OstraTest::ProcessEvents();
        // The chosen element's node is drawn bold, and no longer once it leaves the list.
        CTreeElementChoice& elements = choose.GetTree();
        HTREEITEM numberNode = elements.FindItem(numberObject, elements.GetRootItem());
        ASSERT_NE(numberNode, nullptr);
        EXPECT_EQ(elements.GetItemState(numberNode, TVIS_BOLD), TVIS_BOLD);
        choose.OnRemoveAll();
        EXPECT_EQ(elements.GetItemState(numberNode, TVIS_BOLD), 0u);
        choose.AddElement(numberObject);
        whenUp<CChooseCreatedElementRelations>([&](CChooseCreatedElementRelations& review) {
            OstraTest::ProcessEvents();
            proposed = review.GetCreatedList().GetItemCount();
            EXPECT_EQ(review.GetReferenceList().GetItemCount(), 1);
            OstraTest::SaveScreenshot("train-relations");
            OstraTest::ClickButton(&review, IDOK);
        });
        // The idle turn enables OK now that a row is chosen.
        choose.OnIdleUpdate();
        EXPECT_TRUE(choose.GetDlgItem(IDOK)->IsWindowEnabled());
        OstraTest::ClickButton(&choose, IDOK);
    });
    tree->GetCommands().Run(ID_TRAIN_RELATIONS);
    EXPECT_GT(proposed, 0);
    EXPECT_EQ(relationsTo(date, numberObject), proposed);
}

// In the review of created relations, a click on a relation row reaches the dialog: the page
// highlights that relation alone, and the two lists share one selection.
TEST_F(TrainingDialogsTest, AClickedRelationOfTheReviewIsHighlightedAndTheListsShareOneSelection)
{
    // An existing relation to the invoice number, so that both lists have rows.
    IElement* date = OpenTrainedProjectAtTheDate(900);
    if (date == nullptr) return;
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ITemplateObject* numberObject = Select(u"InvoiceNumber")->GetObject();
    Select(u"InvoiceDate");
    OstraTest::TakeMessages();
    auto highlighted = [&]() { return *frame->GetImageView()->GetHighlightedRelations(); };
    auto showsOnly = [&](const CRelation& relation) {
        const CArray<CRelation> shown = highlighted();
        return shown.Size() == 1 && IsSameRelation(shown[0], relation);
    };
    auto selectedRows = [](CListCtrl& list) {
        std::vector<int> rows;
        for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED)) rows.push_back(row);
        return rows;
    };
    auto clickRow = [](CListCtrl& list, int row) {
        CRect rect;
        list.GetItemRect(row, &rect, LVIR_BOUNDS);
        const CPoint point(rect.right - 4, rect.CenterPoint().y);
        OstraTest::SendMouse(&list, WM_LBUTTONDOWN, point, MK_LBUTTON);
        OstraTest::SendMouse(&list, WM_LBUTTONUP, point);
        OstraTest::ProcessEvents();
    };
    bool reviewed = false;
    whenUp<CChooseElementsToCreateRelations>([&](CChooseElementsToCreateRelations& choose) {
        choose.AddElement(numberObject);
        whenUp<CChooseCreatedElementRelations>([&](CChooseCreatedElementRelations& review) {
            reviewed = true;
            OstraTest::ProcessEvents();
            CRelationsList& created = review.GetCreatedList();
            CRelationsList& existing = review.GetExistingList();
            EXPECT_GT(created.GetItemCount(), 0);
            EXPECT_EQ(existing.GetItemCount(), 1);
            if (created.GetItemCount() == 0 || existing.GetItemCount() == 0) return OstraTest::ClickButton(&review, IDCANCEL);
            // The first proposal starts selected and shown.
            EXPECT_EQ(selectedRows(created), std::vector<int>{0});
            EXPECT_TRUE(showsOnly(*created.GetRelation(0)));
            // A click in the existing list takes the selection from the created list.
            clickRow(existing, 0);
            EXPECT_EQ(selectedRows(existing), std::vector<int>{0});
            EXPECT_TRUE(selectedRows(created).empty());
            EXPECT_TRUE(showsOnly(*existing.GetRelation(0)));
            EXPECT_EQ(existing.GetRelation(0)->Offset, 900);
            // And back.
            const int last = created.GetItemCount() - 1;
            clickRow(created, last);
            EXPECT_EQ(selectedRows(created), std::vector<int>{last});
            EXPECT_TRUE(selectedRows(existing).empty());
            EXPECT_TRUE(showsOnly(*created.GetRelation(last)));
            OstraTest::ClickButton(&review, IDCANCEL);
        });
        choose.OnIdleUpdate();
        OstraTest::ClickButton(&choose, IDOK);
    });
    tree->GetCommands().Run(ID_TRAIN_RELATIONS);
    EXPECT_TRUE(reviewed);
    // Cancel writes nothing and the page shows no relation any more.
    EXPECT_EQ(relationsTo(date, numberObject), 1);
    EXPECT_EQ(highlighted().Size(), 0);
}

TEST_F(TrainingDialogsTest, TheTemplateChoiceAsksBeforeOverwritingAndChecksNewNamesThroughTheTemplate)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    ITemplate* layout = frame->GetProject()->GetEngineProject()->GetCurrentTemplate();
    const CUnicodeString existing = layout->GetAlternative(0)->GetName();

    CTemplateChoiceDialog dialog;
    dialog.Create(frame);
    std::vector<CUnicodeString> asked;
    CUnicodeString lower = existing;
    lower.MakeLower();
    whenUp<CTemplateChoiceDialog>([&](CTemplateChoiceDialog& shown) {
        CTemplateChoiceDialog* d = &shown;
        EXPECT_EQ(d->GetList().GetItemCount(), layout->GetAlternativeCount());
        // The exact name of an alternative: asked, and No keeps the dialog open.
        d->SetDlgItemText(1189, existing);
        class CNo : public TObj::CMessageHandler {
        public:
            std::vector<CUnicodeString>& Asked;
            explicit CNo(std::vector<CUnicodeString>& asked) : Asked(asked) {}
            int ShowMessage(const CUnicodeString& text, unsigned) override
            {
                Asked.push_back(text);
                return IDNO;
            }
        } no(asked);
        {
            TObj::CMessageHandlerSwitcher on(&no);
            d->OnOK();
            // Differing only in case: a new name, refused by the check without a question.
            d->SetDlgItemText(1189, lower);
            d->OnOK();
            // Not a name at all.
            d->SetDlgItemText(1189, u"2 bad");
            d->OnOK();
        }
        EXPECT_TRUE(d->GetSafeHwnd() && d->IsWindowVisible());
        d->SetDlgItemText(1189, u"Generated");
        d->OnOK();
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], TObj::CMessage("MSG_SH_REWRITE_EXISTING_ALTERNATIVE_WARNING").SubstParam(existing));
    EXPECT_EQ(asked[1], TObj::CError("ERR_KVT_DUPLICATE_NAME").SubstParam(lower));
    EXPECT_EQ(dialog.GetChosenIndex(), -1);
    EXPECT_EQ(dialog.GetChosenName(), CUnicodeString(u"Generated"));
}

// Generate Layout Alternative, which the user may resize, keeps the room its controls need when
// the window manager is asked to make it smaller (300x100 hid its list and its OK and Cancel).
TEST_F(TrainingDialogsTest, TheTemplateChoiceKeepsTheRoomItsControlsNeed)
{
    frame->OpenProject(CUnicodeString(SAMPLE_PROJECT), false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    CTemplateChoiceDialog dialog;
    dialog.Create(frame);
    CSize before, after;
    whenUp<CTemplateChoiceDialog>([&](CTemplateChoiceDialog& shown) {
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&shown));
        before = shown.GetClientRect().Size();
        EXPECT_TRUE(runXdotool({"windowsize", std::to_string(OstraTest::GetServerWindowId(&shown)), "300", "100"}));
        // The manager answers in its own time: the size is read once it has changed, or after a while.
        OstraTest::WaitUntil([&] { return shown.GetClientRect().Size() != before; }, 2000);
        after = shown.GetClientRect().Size();
        shown.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    ASSERT_GT(before.cx, 300);
    EXPECT_GE(after.cx, before.cx);
    EXPECT_GE(after.cy, before.cy);
}

TEST_F(TrainingDialogsTest, TheOffsetsReviewShowsTheMeasuredOffsetOnTheReferenceLayoutAndWritesItWhenChecked)
{
    constexpr int WrongOffset = 900;
    IElement* date = OpenTrainedProjectAtTheDate(WrongOffset);
    if (date == nullptr) return;
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    // The generated relations, and the wrong one added last.
    IRelations* relations = date->GetRelations();
    ASSERT_GE(relations->GetCount(), 1);
    const int wrong = relations->GetCount() - 1;
    ASSERT_EQ(relations->GetAt(wrong)->Offset, WrongOffset);
    std::vector<int> offsetsBefore;
    for (int i = 0; i < relations->GetCount(); i++) offsetsBefore.push_back(relations->GetAt(i)->Offset);
    ASSERT_TRUE(tree->GetCommands().GetState(ID_CORRECT_RELATIONS).Enabled);
    EXPECT_FALSE(frame->GetProject()->GetObjectTree()->IsModified());
    OstraTest::TakeMessages();

    int measured = WrongOffset, viewModeWhileUp = -1, pageAfterNext = -1;
    bool comboFollowsView = false, highlightFollowsCheck = false, okWithoutCheck = true, okWithCheck = false;
    std::string screenshot;
    whenUp<CChooseRelationOffsetsDialog>([&](CChooseRelationOffsetsDialog& dialog) {
        OstraTest::ProcessEvents();
        CImageView* image = frame->GetImageView();
        ASSERT_NE(image, nullptr);
        viewModeWhileUp = image->GetViewMode();
        // The tool bar's layout-mode box shows the show mode the review switched the view to.
        CLayoutModeComboBox& combo = frame->GetBars().GetLayoutModeComboBox();
        CScaleComboBox& scale = frame->GetBars().GetScaleComboBox();
        // The scale box names the preset, or the zoom the view's best fit gave once the view
        // reported it.
        const bool scaleShown = scale.GetCurSel() == scale.FindCommand(ID_SCALE_BEST_FIT) ||
                                scale.GetWindowText() == image->GetReportedZoomText();
        comboFollowsView = image->GetShowMode() == 2 && combo.GetCurSel() == combo.FindCommand(ID_LAYOUT_MODE_ELEMENTS) &&
                           image->GetFitType() == LST_Whole && scaleShown;

        // Every enabled relation has its row; only the wrong one is left checked.
        CChooseParameterValueList& list = dialog.GetList();
        ASSERT_EQ(list.GetItemCount(), relations->GetCount());
        int mine = -1;
        for (int r = 0; r < list.GetItemCount(); r++) {
            const auto* row = dynamic_cast<CTrainedElementRelation*>(list.GetRowItem(r));
            ASSERT_NE(row, nullptr);
            if (row->GetIndex() == wrong) {
                mine = r;
                measured = row->GetNewOffset();
            }
            if (row->IsChanged()) list.SetRowChecked(r, false);
        }
        ASSERT_GE(mine, 0);
        for (int r = 0; r < list.GetItemCount(); r++) list.SetItemState(r, 0, LVIS_SELECTED);
        list.SelectRow(mine);
        OstraTest::ProcessEvents();
        dialog.OnIdleUpdate();
        okWithoutCheck = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        // The selected row is drawn with the offset that would be written: the old one while
        // unchecked, the new one once checked.
        const int shownUnchecked = image->GetHighlightedRelations()->IsEmpty() ? 0 : (*image->GetHighlightedRelations())[0].Offset;
        list.SetRowChecked(mine, true);
        OstraTest::ProcessEvents();
        dialog.OnIdleUpdate();
        okWithCheck = dialog.GetDlgItem(IDOK)->IsWindowEnabled();
        const int shownChecked = image->GetHighlightedRelations()->IsEmpty() ? 0 : (*image->GetHighlightedRelations())[0].Offset;
        highlightFollowsCheck = shownUnchecked == WrongOffset && shownChecked == measured;

        // Every page marks the invoice number: the next page button goes to page 2.
        ASSERT_TRUE(dialog.GetDlgItem(CTrainingPageButtons::IDC_NEXT_PAGE)->IsWindowEnabled());
        OstraTest::ClickButton(&dialog, CTrainingPageButtons::IDC_NEXT_PAGE);
        OstraTest::ProcessEvents();
        if (CPagePresentation* page = image->GetCurrentPage()) pageAfterNext = page->GetPage()->GetPageItem()->GetPageNumber();
        screenshot = OstraTest::SaveScreenshot("train-offsets");
        OstraTest::ClickButton(&dialog, IDOK);
    });
    // The review shows the elements on a whole page, whatever the tool bar chose before.
    frame->SendMessage(WM_COMMAND, ID_LAYOUT_MODE_BLOCKS);
    frame->SendMessage(WM_COMMAND, ID_SCALE_200);
    const int modeBefore = frame->GetImageView() != nullptr ? frame->GetImageView()->GetViewMode() : -1;
    tree->GetCommands().Run(ID_CORRECT_RELATIONS);
    EXPECT_FALSE(screenshot.empty());
    EXPECT_EQ(viewModeWhileUp, 1) << "the reference layout";
    EXPECT_TRUE(comboFollowsView);
    EXPECT_NE(measured, WrongOffset) << "the engine measured nothing new";
    EXPECT_FALSE(okWithoutCheck);
    EXPECT_TRUE(okWithCheck);
    EXPECT_TRUE(highlightFollowsCheck);
    EXPECT_EQ(pageAfterNext, 2);
    // Written after the question (answered Yes), the tree marked modified, the view as it was.
    const std::vector<CUnicodeString> asked = OstraTest::TakeMessages();
    EXPECT_EQ(asked.size(), 1u);
    ASSERT_EQ(relations->GetCount(), static_cast<int>(offsetsBefore.size()));
    for (int i = 0; i < relations->GetCount(); i++) EXPECT_EQ(relations->GetAt(i)->Offset, i == wrong ? measured : offsetsBefore[i]) << i;
    EXPECT_TRUE(frame->GetProject()->GetObjectTree()->IsModified());
    if (modeBefore >= 0) EXPECT_EQ(frame->GetImageView()->GetViewMode(), modeBefore);
}

TEST_F(TrainingDialogsTest, TheNavigationGrowsWithItsPageListAndShowsTheWholeListInATip)
{
    // A field draft marked on every third of 45 pages: the other 30 numbers make a list longer
    // than the field shows.
    StudioProjects::CScratchFolder folder;
    CTrainingNavigationDialog* navigation = OpenNavigation(folder, 45);
    if (navigation == nullptr) return;
    navigation->OnIdleUpdate();
    OstraTest::ProcessEvents();

    CWindow* pages = navigation->GetDlgItem(1623);
    const CUnicodeString shown = pages->GetWindowText();
    EXPECT_NE(shown.Find(u", ..."), -1) << shown.ToUtf8();
    const CUnicodeString tip = navigation->GetToolTipText(1623);
    EXPECT_NE(tip.Find(u"44, 45"), -1) << tip.ToUtf8();
    EXPECT_EQ(tip.Find(u"..."), -1);

    // The list takes more lines than the one the dialog was laid out for: the field and the
    // dialog grew alike, the buttons below moved with it, and the pane shows the whole dialog.
    const int oneLine = navigation->MapDialogRect(CRect(0, 0, 0, 12)).Height();
    auto height = [](CWindow* w) { return w->GetWindowRect().Height(); };
    const int grownList = height(pages), grownDialog = height(navigation);
    EXPECT_GT(grownList, oneLine);
    auto below = [&](UINT id) { return navigation->GetDlgItem(id)->GetWindowRect().top - pages->GetWindowRect().bottom; };
    EXPECT_GT(below(1629), 0);
    EXPECT_GT(below(1625), 0);
    for (UINT id : {1008u, 1629u, 1702u})
        EXPECT_LE(navigation->GetDlgItem(id)->GetWindowRect().bottom, navigation->GetWindowRect().bottom) << id;

    // The tips of the buttons, without their labels' marks.
    EXPECT_EQ(navigation->GetToolTipText(1629), TObj::CMessage("MSG_SH_TRAINING_NEXT_UNMARKED").UnicodeStr());
    EXPECT_EQ(navigation->GetToolTipText(1702).Find(u"&"), -1);
    EXPECT_FALSE(navigation->GetToolTipText(1702).IsEmpty());

    // Settings changed elsewhere (the training options) show at the next idle turn.
    GetShellSettings().ShouldAddToTrainingSet = !GetShellSettings().ShouldAddToTrainingSet;
    navigation->OnIdleUpdate();
    EXPECT_EQ(navigation->IsDlgButtonChecked(1657) != 0, GetShellSettings().ShouldAddToTrainingSet);

    // Nothing left to mark in mode Selected without a selected draft: one line again.
    GetShellSettings().TrainingNavigationMode = TNM_Selected;
    frame->GetTrainingView()->GetFieldsList().SelectAll(false);
    frame->GetTrainingView()->GetReferencesList().SelectAll(false);
    navigation->OnIdleUpdate();
    OstraTest::ProcessEvents();
    EXPECT_EQ(pages->GetWindowText(), TObj::CMessage("MSG_SH_TRAINING_NO_PAGES").UnicodeStr());
    EXPECT_EQ(navigation->GetToolTipText(1623), CUnicodeString());
    EXPECT_EQ(grownList - height(pages), grownDialog - height(navigation));
    EXPECT_LE(std::abs(height(pages) - oneLine), 2);
    frame->SetTrainingMode(false);
}

namespace {

// `inner` lies wholly inside `outer` (screen coordinates).
::testing::AssertionResult WhollyInside(const CRect& inner, const CRect& outer)
{
    if (inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << inner.left << "," << inner.top << ")-(" << inner.right << "," << inner.bottom
                                         << ") is not inside (" << outer.left << "," << outer.top << ")-(" << outer.right << ","
                                         << outer.bottom << ")";
}

CRect ScreenClient(CWindow* window)
{
    CRect r = window->GetClientRect();
    window->ClientToScreen(&r);
    return r;
}

// Every control of the navigation dialog that shows is whole inside the dialog, the dialog is
// whole inside the pane (and over the draft lists, clear of the generate button, when
// `overTheLists`), and no two controls overlap.
void ExpectNothingCut(CTrainingSplitFrame& pane, CTrainingNavigationDialog* navigation, bool overTheLists = true)
{
    EXPECT_TRUE(WhollyInside(navigation->GetWindowRect(), ScreenClient(&pane)));
    if (overTheLists) EXPECT_LE(navigation->GetWindowRect().bottom, pane.GetGenerateView().GetWindowRect().top);
    const CRect dialog = ScreenClient(navigation);
    std::vector<std::pair<UINT, CRect>> shown;
    for (UINT id : {1623u, 1625u, 1626u, 1627u, 1628u, 1629u, 1008u, 1657u, 1702u, 1703u}) {
        CWindow* control = navigation->GetDlgItem(id);
        ASSERT_NE(control, nullptr) << id;
        if (!control->IsWindowVisible()) continue;
        EXPECT_TRUE(WhollyInside(control->GetWindowRect(), dialog)) << id;
        EXPECT_GE(control->GetWindowRect().top, dialog.top + navigation->GetCaptionHeight()) << id;
        for (const auto& [other, rect] : shown) {
            CRect both;
            EXPECT_FALSE(both.IntersectRect(rect, control->GetWindowRect())) << id << " overlaps " << other;
        }
        shown.emplace_back(id, control->GetWindowRect());
    }
}

// Both draft lists show at least three rows, and the navigation dialog covers neither: the sizes
// come from the display server, so they are waited for.
void ExpectListsClearOf(CMainFrame* frame, CTrainingNavigationDialog* navigation)
{
    CTrainingView* training = frame->GetTrainingView();
    auto lists = {&training->GetReferencesList(), &training->GetFieldsList()};
    EXPECT_TRUE(OstraTest::WaitUntil([&] {
        for (CDraftElementsView* list : lists)
            if (list->GetCountPerPage() < 3) return false;
        return true;
    })) << training->GetReferencesList().GetCountPerPage() << " and " << training->GetFieldsList().GetCountPerPage() << " rows";
    for (CDraftElementsView* list : lists) {
        CRect both;
        EXPECT_FALSE(both.IntersectRect(list->GetWindowRect(), navigation->GetWindowRect()));
        EXPECT_TRUE(list->IsWindowVisible());
        // Every column shows its whole caption, the number's too.
        for (const std::string& cut : OstraTest::FindCutHeaderCaptions(list->GetHeaderCtrl())) ADD_FAILURE() << cut;
    }
}

CPoint CornerInPane(CTrainingSplitFrame& pane, CTrainingNavigationDialog* navigation)
{
    EXPECT_EQ(navigation->GetParent(), &pane);
    return navigation->GetRectInParent().TopLeft();
}

} // namespace

TEST_F(TrainingDialogsTest, TheNavigationFloatsWholeInsideThePaneWhereTheUserLeftIt)
{
    GetShellSettings().ShouldShowNavigationDetails = false;
    GetShellSettings().TrainingNavigationPosition = CPoint(0, 10);
    StudioProjects::CScratchFolder folder;
    CTrainingNavigationDialog* navigation = OpenNavigation(folder, 45);
    if (navigation == nullptr) return;
    CTrainingSplitFrame& pane = frame->GetTreeTabView()->GetTrainingPane();
    // The sizes the display server gives the frame, then the pane's layout that follows them.
    auto settle = [&] {
        EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
        navigation->OnIdleUpdate();
        OstraTest::ProcessEvents();
    };
    settle();

    // At the default size the dialog is where it was left and shows every control whole; the
    // draft lists lie below it, down to the generate button, and each shows three rows the
    // dialog does not cover.
    EXPECT_EQ(CornerInPane(pane, navigation), CPoint(0, 10));
    ExpectNothingCut(pane, navigation);
    CTrainingView* training = frame->GetTrainingView();
    EXPECT_EQ(training->GetWindowRect().bottom + CSplitterWindow::GetSashSize(), pane.GetGenerateView().GetWindowRect().top);
    EXPECT_GE(training->GetWindowRect().top, navigation->GetWindowRect().bottom);
    ExpectListsClearOf(frame, navigation);

    // The caption strip moves it, not beyond the pane's edges.
    auto drag = [&](CPoint by) {
        const CPoint grip(20, navigation->GetCaptionHeight() / 2);
        OstraTest::SendMouse(navigation, WM_LBUTTONDOWN, grip, MK_LBUTTON);
        OstraTest::SendMouse(navigation, WM_MOUSEMOVE, CPoint(grip.x + by.x, grip.y + by.y), MK_LBUTTON);
        OstraTest::SendMouse(navigation, WM_LBUTTONUP, CPoint(grip.x + by.x, grip.y + by.y));
        OstraTest::ProcessEvents();
    };
    drag(CPoint(0, 15));
    EXPECT_EQ(CornerInPane(pane, navigation), CPoint(0, 25));
    // The same strip dragged with the real mouse, wherever on it the user takes it.
    for (const int x : {20, navigation->GetClientRect().Width() / 2}) {
        const CPoint before = CornerInPane(pane, navigation);
        CPoint grip(x, navigation->GetCaptionHeight() / 2);
        navigation->ClientToScreen(&grip);
        ASSERT_TRUE(runXdotool(DragPressAndMove(grip, CPoint(grip.x, grip.y + 20))));
        ASSERT_TRUE(runXdotool(DragRelease));
        EXPECT_EQ(CornerInPane(pane, navigation), CPoint(before.x, before.y + 20)) << "taken at " << x;
    }
    drag(CPoint(-500, 2000));
    const CPoint bottomLeft = CornerInPane(pane, navigation);
    EXPECT_EQ(bottomLeft.x, 0);
    // Down at the generate button, the lists move above it and still show whole.
    EXPECT_EQ(navigation->GetWindowRect().bottom + CSplitterWindow::GetSashSize(), pane.GetGenerateView().GetWindowRect().top);
    EXPECT_LE(training->GetWindowRect().bottom, navigation->GetWindowRect().top);
    ExpectListsClearOf(frame, navigation);
    // A click below the strip moves nothing.
    OstraTest::SendMouse(navigation, WM_LBUTTONDOWN, CPoint(3, navigation->GetCaptionHeight() + 2), MK_LBUTTON);
    OstraTest::SendMouse(navigation, WM_MOUSEMOVE, CPoint(40, 0), MK_LBUTTON);
    OstraTest::SendMouse(navigation, WM_LBUTTONUP, CPoint(40, 0));
    EXPECT_EQ(CornerInPane(pane, navigation), bottomLeft);
    drag(CPoint(0, -40));
    const CPoint left = CornerInPane(pane, navigation);

    // A narrower and lower frame: the dialog narrows and moves in to stay whole; "Not on This
    // Page" keeps its width at the right edge.
    const int templateWidth = navigation->GetClientRect().Width();
    const int buttonWidth = navigation->GetDlgItem(1627)->GetWindowRect().Width();
    frame->MoveWindow(CRect(0, 0, 1000, 900));
    settle();
    EXPECT_LT(navigation->GetClientRect().Width(), templateWidth);
    EXPECT_GE(navigation->GetClientRect().Width(), navigation->GetMinimumWidth());
    EXPECT_EQ(navigation->GetDlgItem(1627)->GetWindowRect().Width(), buttonWidth);
    ExpectNothingCut(pane, navigation);
    EXPECT_FALSE(OstraTest::SaveScreenshot("training-navigation-narrow").empty());

    // Back to the default size: where it was left, at its width there.
    frame->MoveWindow(CRect(0, 0, 1400, 900));
    settle();
    EXPECT_EQ(CornerInPane(pane, navigation), left);
    EXPECT_EQ(navigation->GetClientRect().Width(), templateWidth);
    ExpectNothingCut(pane, navigation);
    EXPECT_FALSE(OstraTest::SaveScreenshot("training-navigation-moved").empty());

    // The details need a taller pane than the lists leave: there the dialog may reach over the
    // generate button, and still shows whole.
    frame->MoveWindow(CRect(0, 0, 1400, 1000));
    navigation->OnToggleDetails();
    settle();
    ExpectNothingCut(pane, navigation, false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("training-navigation-details").empty());
    navigation->OnToggleDetails();
    frame->MoveWindow(CRect(0, 0, 1400, 900));
    settle();

    // Closed, the place is kept; opened again, it comes back there.
    pane.ToggleTrainingNavigation();
    EXPECT_EQ(GetShellSettings().TrainingNavigationPosition, left);
    pane.ToggleTrainingNavigation();
    navigation = pane.GetNavigationDialog();
    ASSERT_NE(navigation, nullptr);
    settle();
    EXPECT_EQ(CornerInPane(pane, navigation), left);

    // Training mode gives the pane a larger share of the column than the objects tree has, and
    // gives it back when it ends.
    frame->SetTrainingMode(false);
    CObjectsTreeView& tree = frame->GetTreeTabView()->GetObjectsTreeView();
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    const int treeHeight = tree.GetWindowRect().Height();
    frame->SetTrainingMode(true);
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return pane.GetWindowRect().Height() > treeHeight; }));
    frame->SetTrainingMode(false);
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return tree.GetWindowRect().Height() == treeHeight; }))
        << tree.GetWindowRect().Height() << " after, " << treeHeight << " before";
}

// The user drags the frame about while the pane lays itself out: the draft lists keep their place
// beside the navigation dialog, whenever in the layout the manager moves the frame.
TEST_F(TrainingDialogsTest, TheListsKeepTheirPlaceBesideTheNavigationWhileTheFrameIsDragged)
{
    StudioProjects::CScratchFolder folder;
    CTrainingNavigationDialog* navigation = OpenNavigation(folder, 45);
    if (navigation == nullptr) return;
    CTrainingSplitFrame& pane = frame->GetTreeTabView()->GetTrainingPane();
    EXPECT_TRUE(OstraTest::WaitForWindowSize(frame));
    navigation->OnIdleUpdate();
    OstraTest::ProcessEvents();
    CTrainingView* training = frame->GetTrainingView();
    auto place = [training] {
        WINDOWPLACEMENT placement{};
        EXPECT_TRUE(training->GetWindowPlacement(&placement));
        return CRect(placement.rcNormalPosition);
    };
    const CRect before = place();
    std::vector<CRect> misplaced;
    for (int time = 0; time < 40; time++) {
        ASSERT_TRUE(OstraTest::AskWindowManagerToMove(frame, time % 2 ? CPoint(20, 10) : CPoint(180, 90)));
        pane.RecalcLayout();
        if (place() != before) misplaced.push_back(place());
        OstraTest::ProcessEvents();
    }
    EXPECT_TRUE(misplaced.empty()) << misplaced.size() << " of 40 layouts put the lists elsewhere, the first at "
                                   << misplaced.front().top << ".." << misplaced.front().bottom << ", not " << before.top << ".."
                                   << before.bottom;
}

// In training mode the create tool's drop-down names what the tool draws as the status bar does
// (static text or field), and the choice is kept: leaving training mode gives the other modes
// back their own, and the project opened again in training mode finds it.
TEST_F(TrainingDialogsTest, TheCreateToolsDraftKindIsNamedForWhatItDrawsAndKept)
{
    StudioProjects::CScratchFolder folder;
    OpenInTrainingMode(folder, 2);
    if (HasFatalFailure()) return;
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetViewMode(), 4);
    Ostra::CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(389));
    auto itemText = [&](UINT id) {
        CUnicodeString text = menu.GetSubMenu(0)->GetItemText(id);
        text.Replace(CUnicodeString(u"&"), CUnicodeString());
        return text;
    };
    auto namedAsTheTool = [&](UINT id) { return itemText(id).CompareNoCase(view->GetCurrentToolName()) == 0; };
    view->SelectTool(ID_TOOL_CREATE_ELEMENT);
    ASSERT_TRUE(view->IsCreateElementMode());
    EXPECT_TRUE(namedAsTheTool(ID_CREATE_ELEMENTS_OR_REFERENCES)) << itemText(ID_CREATE_ELEMENTS_OR_REFERENCES).ToUtf8();
    view->OnCmdMsg(ID_CREATE_BLOCKS_OR_FIELDS, CN_COMMAND, nullptr, nullptr);
    EXPECT_FALSE(view->IsCreateElementMode());
    EXPECT_TRUE(namedAsTheTool(ID_CREATE_BLOCKS_OR_FIELDS)) << view->GetCurrentToolName().ToUtf8();

    // Outside training mode the tool creates elements as before.
    frame->SetTrainingMode(false);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(view->IsCreateElementMode());
    frame->CloseProject(false);
    frame->OpenProject(path, false, true);
    ASSERT_NE(frame->GetProject(), nullptr);
    frame->SetTrainingMode(true);
    OstraTest::ProcessEvents();
    view = frame->GetImageView();
    ASSERT_EQ(view->GetViewMode(), 4);
    EXPECT_FALSE(view->IsCreateElementMode());
    frame->SetTrainingMode(false);
}

TEST_F(TrainingDialogsTest, TheImageViewGeneratesFromTheCheckedPagesAndPredictsOnItsOwnInTrainingMode)
{
    StudioProjects::CScratchFolder folder;
    OpenInTrainingMode(folder, 4);
    if (HasFatalFailure()) return;
    CImageView* view = frame->GetImageView();
    ASSERT_NE(view, nullptr);
    auto enabled = [view](UINT id) {
        CCmdUI ui(id);
        ui.DoUpdate(view, true);
        return ui.IsEnabled();
    };
    // Nothing checked for training: neither runs.
    EXPECT_FALSE(enabled(ID_MATCH_PAGE));
    EXPECT_FALSE(enabled(ID_PREDICT_TEMPLATE));

    CBatch* batch = frame->GetProject()->GetBatch();
    batch->SetUsedForTraining(CPageItems{CPtr<IPageItem>(batch->GetPageItem(0)->GetEnginePageItem())}, true);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(enabled(ID_MATCH_PAGE));
    EXPECT_TRUE(enabled(ID_PREDICT_TEMPLATE));

    // Generating asks for the alternative first (cancelled here: nothing is generated).
    ITemplate* layout = frame->GetProject()->GetEngineProject()->GetCurrentTemplate();
    const int alternatives = layout->GetAlternativeCount();
    bool asked = false;
    OstraTest::WhenDialogUp<CTemplateChoiceDialog>([&](CTemplateChoiceDialog* choice) {
        asked = true;
        OstraTest::ProcessEvents();
        EXPECT_TRUE(OstraTest::FindCutTexts(choice).empty());
        choice->EndDialog(IDCANCEL);
    });
    view->OnCmdMsg(ID_MATCH_PAGE, CN_COMMAND, nullptr, nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(layout->GetAlternativeCount(), alternatives);
    EXPECT_TRUE(frame->IsTrainingMode());

    // Predicting on the page shown reaches the engine: no refusal is shown.
    OstraTest::TakeMessages();
    view->OnCmdMsg(ID_PREDICT_TEMPLATE, CN_COMMAND, nullptr, nullptr);
    EXPECT_EQ(OstraTest::TakeMessages(), std::vector<CUnicodeString>());

    frame->SetTrainingMode(false);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(enabled(ID_PREDICT_TEMPLATE));

    // Outside training mode the view matches its selected pages against the whole layout; the
    // menu reaches it through the frame, with the text of matching.
    CCmdUI ui(ID_MATCH_PAGE);
    ui.DoUpdate(frame, true);
    EXPECT_TRUE(ui.IsEnabled());
    EXPECT_EQ(ui.GetText(), TObj::CMessage("MSG_SH_MATCH").UnicodeStr());
    MorvathStudio::CPageItems selected;
    view->GetSelectedPages(selected);
    ASSERT_FALSE(selected.IsEmpty());
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_PAGE, 0));
    OstraTest::ProcessEvents();
    for (const auto& page : selected) EXPECT_TRUE(page->HasPageData(4)) << page->GetPageNumber();
    EXPECT_FALSE(batch->GetPageItem(3)->GetEnginePageItem()->HasPageData(4));
}
