// The relation editor in a real window, opened by a stand-in for the relations page.
#include <vector>

#include "../ReferenceLayoutFixture.h"
#include "Dialogs/Relations/ChooseRelationByPictureDialog.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/RelationEditor.h"
#include "ProjectFrameFixture.h"
#include "XdotoolSupport.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationFormats.h"
#include "Project/RepeatableElementSupport.h"
#include "ostra/CComboBox.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/BarTestSupport.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// Records what the editors tell the page.
class CHost : public IRelationEditorHost {
public:
    // SetUp points this at the frame before any editor is created, as each editor gets its host in
    // Create.
    CWindow* parent = nullptr;
    // Borrowed pointers to the editors registered and not yet unregistered. The tests read an
    // empty list as "the editor has closed", since an editor that may be gone can't be asked
    // itself.
    std::vector<CRelationEditor*> open;
    // Copies, so a relation can still be checked after the editor that sent it has closed.
    std::vector<CRelation> added;
    // Counts calls without noting which relation they concern; zero shows that no refused OK got
    // through.
    int edited = 0;
    CWindow* GetEditorParent() override { return parent; }
    void RegisterEditor(CRelation*, CRelationEditor* editor) override { open.push_back(editor); }
    void UnregisterEditor(CRelationEditor* editor) override { std::erase(open, editor); }
    void AddRelation(const CRelation& relation) override { added.push_back(relation); }
    void OnRelationEdited(CRelation*) override { edited++; }
};

class RelationEditorTest : public EngineFrameFixture, public CReferenceLayout {
protected:
    CHost host;
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        // With dots as the unit, a typed "25" is stored as the offset 25, so the tests can compare
        // plain numbers.
        settings.UserUnitsType = UUT_Dot;
        BuildReferenceLayout();
        host.parent = frame;
    }
    // With a null `relation` the editor adds one, reported through AddRelation; otherwise OK
    // writes into the caller's object, which must therefore outlive the editor. The tests never
    // delete the editor: they close it by OK, Cancel or Escape.
    CRelationEditor* Open(CRelation* relation)
    {
        auto* editor = new CRelationEditor(EngineObjectAs<IElement>(total), relation);
        editor->Create(&host);
        // A late answer to the window's first size must not undo a size a test sets next.
        EXPECT_TRUE(OstraTest::WaitForWindowSize(editor));
        return editor;
    }
    // Finds the entry by its item data, not its index, because the parts on offer change with the
    // relation type. If no entry carries `data`, the selection stays as it was.
    static void Choose(CRelationEditor* editor, UINT id, int data)
    {
        auto* combo = static_cast<CComboBox*>(editor->GetDlgItem(id));
        for (int i = 0; i < combo->GetCount(); i++)
            if (static_cast<int>(combo->GetItemData(i)) == data) ASSERT_TRUE(OstraTest::ChooseComboItem(combo, i));
        OstraTest::ProcessEvents();
    }
    // Needs a selected entry: the answer is that entry's item data, comparable with the RT_ and
    // RP_ values whatever its position.
    static int Selected(CRelationEditor* editor, UINT id)
    {
        auto* combo = static_cast<CComboBox*>(editor->GetDlgItem(id));
        return static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    }
};

TEST_F(RelationEditorTest, AddsARelationChosenByPicture)
{
    CRelationEditor* editor = Open(nullptr);
    ASSERT_EQ(host.open.size(), 1u);
    EXPECT_FALSE(editor->GetDlgItem(IDOK)->IsWindowEnabled());
    editor->SetDlgItemText(IDC_RELATION_REFERENCE, u"Header.Date");
    editor->SetDlgItemText(IDC_RELATION_OFFSET, u"25");
    OstraTest::ProcessEvents();
    // In the chooser, the Below page's opposite-side picture (Top) is double-clicked.
    OstraTest::RunSoon([&] {
        CChooseRelationByPictureDialog* sheet = CChooseRelationByPictureDialog::GetOpenChooser();
        ASSERT_NE(sheet, nullptr);
        CChooseRelationByPicturePP* below = sheet->FindPage(RT_Below);
        sheet->SetActivePage(below);
        OstraTest::ProcessEvents();
        CRect rect;
        below->GetPictures().GetItemRect(1, &rect, 0);
        // The double click both picks the picture and closes the chooser; no OK is pressed there.
        // Index 1 is the second picture, which for Below means the part Top.
        OstraTest::SendMouse(&below->GetPictures(), WM_LBUTTONDBLCLK, rect.CenterPoint());
    });
    // The lambda above has to be queued before this call, which puts the chooser up and continues
    // only once it is answered.
    editor->OnChooseByPicture();
    OstraTest::ProcessEvents();
    EXPECT_EQ(Selected(editor, IDC_RELATION_TYPE), RT_Below);
    EXPECT_EQ(Selected(editor, IDC_RELATION_PART), RP_Top);
    EXPECT_EQ(editor->GetPictureId(), 362);
    EXPECT_FALSE(OstraTest::SaveScreenshot("relation-editor").empty());
    OstraTest::ClickButton(editor, IDOK);
    OstraTest::ProcessEvents();
    ASSERT_EQ(host.added.size(), 1u);
    // The text form joins the type, the reference with its part, and the offset: Below,
    // Header.Date with Top, then 25.
    EXPECT_EQ(FormatRelation(host.added[0]), u"Below: Header.Date.Top, 25");
    EXPECT_TRUE(host.added[0].Enabled);
    EXPECT_TRUE(host.open.empty());
}

TEST_F(RelationEditorTest, PartsFollowTheTypeAndBadInputKeepsTheEditorOpen)
{
    CRelation relation;
    relation.Type = RT_LeftOf;
    relation.Part = RP_Right;
    relation.Offset = -3;
    SetReferenceToElement(date, relation.Reference);
    CRelationEditor* editor = Open(&relation);
    EXPECT_EQ(editor->GetPictureId(), 370);
    // Right is not offered for Above: the whole element is chosen; back to LeftOf keeps it.
    Choose(editor, IDC_RELATION_TYPE, RT_Above);
    EXPECT_EQ(Selected(editor, IDC_RELATION_PART), RP_Whole);
    Choose(editor, IDC_RELATION_TYPE, RT_LeftOf);
    EXPECT_EQ(Selected(editor, IDC_RELATION_PART), RP_Whole);
    // Offsets -1, 1 and 0 show the first, second and third picture; text that does not parse
    // shows the third.
    const struct {
        const char16_t* Offset;
        int Picture;
    } offsets[] = {{u"-1", 373}, {u"1", 374}, {u"0", 375}, {u"abc", 375}};
    // The order matters: "abc" comes last and is still in the field when OK is clicked below,
    // which is what gets that click refused.
    for (const auto& c : offsets) {
        editor->SetDlgItemText(IDC_RELATION_OFFSET, c.Offset);
        OstraTest::ProcessEvents();
        EXPECT_EQ(editor->GetPictureId(), c.Picture) << CUnicodeString(c.Offset).ToUtf8();
    }
    CArray<CRelation> shown;
    // While the offset does not parse, the editor has no relation to show, so the array comes back
    // empty.
    editor->GetRelations(shown);
    EXPECT_TRUE(shown.IsEmpty());
    CUnicodeString message;
    // The answer is arranged before the click, because the message box comes up while the click is
    // being handled.
    OstraTest::AnswerNextMessageBox(u"OK", &message);
    OstraTest::ClickButton(editor, IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(message, MSG_OSTRA_INVALID_VALUE.UnicodeStr());
    // A reference the owner may not hold: the engine's reason, and still open.
    editor->SetDlgItemText(IDC_RELATION_OFFSET, u"7");
    // The offset 7 parses, so only the reference is left to be refused.
    editor->SetDlgItemText(IDC_RELATION_REFERENCE, u"Total");
    OstraTest::AnswerNextMessageBox(u"OK", &message);
    OstraTest::ClickButton(editor, IDOK);
    OstraTest::ProcessEvents();
    // `message` still holds the first box's text, so this also fails if no second box appeared.
    EXPECT_NE(message, MSG_OSTRA_INVALID_VALUE.UnicodeStr());
    EXPECT_FALSE(message.IsEmpty());
    ASSERT_EQ(host.open.size(), 1u);
    EXPECT_EQ(host.edited, 0);
    // A valid change edits the list's relation in place, keeping its enabled flag.
    relation.Enabled = false;
    editor->SetDlgItemText(IDC_RELATION_REFERENCE, u"Items.LastFound.Row.AllInstances.Amount");
    OstraTest::ClickButton(editor, IDOK);
    OstraTest::ProcessEvents();
    EXPECT_EQ(host.edited, 1);
    // The part is still Whole, which adds no suffix to the reference, and 7 is the offset left
    // from the refused attempt.
    EXPECT_EQ(FormatRelation(relation), u"LeftOf: Items.LastFound.Row.AllInstances.Amount, 7");
    // The flag was cleared while the editor was open, so OK must not write back the value it had
    // at opening.
    EXPECT_FALSE(relation.Enabled);
}

TEST_F(RelationEditorTest, HidingThePictureNarrowsTheEditorAndUnitsChangeKeepTheDots)
{
    CRelation relation;
    relation.Type = RT_Below;
    relation.Offset = 300;
    SetReferenceToElement(date, relation.Reference);
    CRelationEditor* editor = Open(&relation);
    const CRect wide = editor->GetWindowRect();
    OstraTest::ClickButton(editor, IDC_RELATION_SHOW_PICTURE);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(settings.ShouldShowRelationPicture);
    // The new size arrives from the window manager later, so the width is compared only after this
    // wait.
    EXPECT_TRUE(OstraTest::WaitForWindowSize(editor));
    EXPECT_LT(editor->GetWindowRect().Width(), wide.Width());
    EXPECT_FALSE(editor->GetDlgItem(IDC_RELATION_PICTURE)->IsWindowVisible());
    settings.UserUnitsType = UUT_Inch;
    // Changing the setting does not reach an open editor by itself; this call makes it rewrite the
    // offset. The expected text is formatted from the 300 dots, not from the text shown before.
    editor->OnUserUnitsChanged();
    EXPECT_EQ(editor->GetDlgItemText(IDC_RELATION_OFFSET), settings.FormatUserUnits(300, true));
    OstraTest::ClickButton(editor, IDCANCEL);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(host.open.empty());
    EXPECT_EQ(relation.Offset, 300);
}

// The user drags the editor about while hiding and showing the picture: its buttons and the check
// box come back to where they were, whenever in the layout the manager moves the editor.
TEST_F(RelationEditorTest, ThePictureShownAgainPutsTheButtonsBackWhileTheEditorIsDragged)
{
    CRelation relation;
    relation.Type = RT_Below;
    SetReferenceToElement(date, relation.Reference);
    CRelationEditor* editor = Open(&relation);
    auto places = [editor] {
        std::vector<CRect> found;
        for (UINT id : {static_cast<UINT>(IDOK), static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDC_RELATION_SHOW_PICTURE)}) {
            // A child's normal position is relative to its parent's client area, so moving the
            // editor leaves it unchanged, while a screen rectangle would shift with every move.
            WINDOWPLACEMENT placement{};
            EXPECT_TRUE(editor->GetDlgItem(id)->GetWindowPlacement(&placement));
            found.emplace_back(placement.rcNormalPosition);
        }
        return found;
    };
    const std::vector<CRect> before = places();
    // Forty clicks are an even number: the first hides the picture, the second shows it, and the
    // last leaves it shown as at the start.
    for (int time = 0; time < 40; time++) {
        // The two positions alternate, so each request is a real move: (420, 330) on even passes,
        // (60, 40) on odd ones.
        ASSERT_TRUE(OstraTest::AskWindowManagerToMove(editor, time % 2 ? CPoint(60, 40) : CPoint(420, 330)));
        OstraTest::ClickButton(editor, IDC_RELATION_SHOW_PICTURE);
        OstraTest::ProcessEvents();
    }
    EXPECT_TRUE(settings.ShouldShowRelationPicture);
    EXPECT_EQ(places(), before);
    OstraTest::ClickButton(editor, IDCANCEL);
    OstraTest::ProcessEvents();
}

// Choose Element, opened with the mouse from the editor and left with Escape, gives the keyboard
// back to the editor, where the next Escape closes the editor and not another window.
TEST_F(RelationEditorTest, EscapeFromChooseElementLeavesTheKeyboardInTheEditor)
{
    CRelationEditor* editor = Open(nullptr);
    const std::string caption = editor->GetWindowText().ToUtf8();
    // Windows are told apart by caption here, and the test means something only if the editor has
    // the keyboard to begin with.
    ASSERT_EQ(KeyboardWindowName(), caption);
    std::string chooser, afterChooser;
    OstraTest::WhenModalUp([&](CWindow* dialog) {
        chooser = dialog->GetWindowText().ToUtf8();
        EXPECT_EQ(KeyboardWindowName(), chooser);
        EXPECT_TRUE(runXdotool({"key", "Escape"}));
        return true;
    });
    // GetWindowRect gives screen coordinates, which is what the real mouse pointer is moved by.
    CRect button = editor->GetDlgItem(IDC_RELATION_CHOOSE_ELEMENT)->GetWindowRect();
    ASSERT_TRUE(runXdotool({"mousemove", std::to_string(button.CenterPoint().x), std::to_string(button.CenterPoint().y), "click", "1"}));
    // Only the handler above fills `chooser`, so an empty string means that no dialog came up.
    ASSERT_FALSE(chooser.empty()) << "Choose Element did not open";
    afterChooser = KeyboardWindowName();
    EXPECT_EQ(afterChooser, caption);
    EXPECT_TRUE(runXdotool({"key", "Escape"}));
    // The key travels through the window system, so the closing is awaited for up to five seconds.
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return host.open.empty(); }, 5000)) << "the keyboard was in " << afterChooser;
    // If Escape went to another window, the editor is still registered and is destroyed here,
    // while `host` still exists to be told.
    if (!host.open.empty()) editor->DestroyWindow();
}

} // namespace
