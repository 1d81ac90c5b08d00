// The type pages of every element kind, the key-value pages and the template page in real
// sheets over a layout that holds one element of each kind: one value changed on each page,
// applied, read back from the engine, from the layout text and after reopening the project.
#include <fstream>
#include <functional>

#include "DialogTestSupport.h"
#include "../StudioProjectSupport.h"
#include "Dialogs/Elements/CBarcodeGeneralPP.h"
#include "Dialogs/Elements/CCurrencyGeneralPP.h"
#include "Dialogs/Elements/CDateGeneralPP.h"
#include "Dialogs/Editors/CPrerecognitionAreaDialog.h"
#include "Dialogs/Editors/CSelectLanguagesDialog.h"
#include "Dialogs/Elements/CRepeatableGroupPP.h"
#include "Dialogs/Elements/CTelephoneGeneralPP.h"
#include "Dialogs/Elements/CTemplatePP.h"
#include "Dialogs/Editors/ListEntryDialogs.h"
#include "Dialogs/Relations/RelationControlIds.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Elements/GraphicElementPages.h"
#include "Dialogs/Elements/KeyValueProperties.h"
#include "ProjectFrameFixture.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/IValueElements.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/PropertyTexts.h"
#include "VozeVuzeduva/IRestrictionRect.h"
#include "ostra/CComboBox.h"
#include "ostra/CEdit.h"
#include "ostra/CHeaderCtrl.h"
#include "ostra/CPropertySheet.h"
#include "ostra/testing/BarTestSupport.h"
#include "ostra/testing/ServerWindowSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

// The tests lean on particular values here: the unknown language "Klingon" gives the template page
// something to drop, Extract2DBarcodes false disables some barcode types, HasMinRepetitionsPerPage
// true makes per-page limits the chosen mode, and ContentType 2 makes a number the value type of
// "Invoice". Elements are found by their quoted names, so renaming one means changing the tests
// that look it up.
const char* const LayoutText = R"(PraxelLayout 1
Template "Template" {
  PreRecognition {
    Mode 2
    TextType 1
    Languages "English" "Klingon" "German"
    Area PageLeft 0 PageTop 0 PageRight 0 PageBottom 1/2
    Extract2DBarcodes false
  }
  Blocks "Blocks" {
  }
  Alternative "Layout" {
    Element Barcode "Code" {
    }
    Element Date "When" {
    }
    Element Currency "Total" {
      CurrencyNames "EUR" "USD"
    }
    Element Telephone "Phone" {
    }
    Element Separator "Line" {
    }
    Element WhiteGap "Gap" {
    }
    Element ImageObject "Picture" {
    }
    Element Logo "Brand" {
      LogoNames "Acme" "Spare"
    }
    Element Repeatable "Rows" {
      HasMinRepetitionsPerPage true
      Element StaticText "Cell" {
        Text "Item"
      }
    }
    Element And "Invoice" {
      KeyValue {
        ContentType 2
      }
    }
  }
}
)";

// Each test starts from a fresh project whose template is replaced by LayoutText. The usual path
// is Element to find an engine object, OpenSheet or OpenPage to show it, edits by control id,
// Apply, then reading the same engine object. Sheets work on the live project, so Reopen and
// TearDown close them before the project goes.
class ElementTypePagesTest : public ProjectFrameFixture {
public:
    // Names MainFrameFixture::SetUp on purpose of opening its own project here, while TearDown
    // still goes through ProjectFrameFixture. The asserts are fatal, and a fatal failure in SetUp
    // keeps the test body from running, so the bodies can use the project without checking it
    // again.
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        path = StudioProjects::MakeProject(folder, "Kinds.zqm", 1);
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        const CUnicodeString description = folder.File("kinds.txt");
        // The stream is a temporary that is destroyed at the end of this statement, which flushes
        // and closes the file. With a named stream the text could still sit in its buffer when
        // LoadTemplateFromFile reads the file.
        std::ofstream(description.ToUtf8()) << LayoutText;
        frame->LoadTemplateFromFile(description, 1);
        // Drops whatever loading reported. Later checks count messages exactly, so one left over
        // from here would be taken for a refusal by a page.
        OstraTest::TakeMessages();
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
    }
    // A test that stops at a fatal assertion leaves its sheet open, so sheets are closed here
    // before the base class takes the frame down. The frame is asked for first because it may
    // already be gone.
    void TearDown() override
    {
        if (GetMainFrame()) GetMainFrame()->CloseAllPropertySheets();
        ProjectFrameFixture::TearDown();
    }
    // Looks the template up again on each call, so it also gives the right one after Reopen has
    // replaced the project.
    ITemplate* Layout() { return frame->GetProject()->GetEngineProject()->GetTemplate(); }
    // A missing name is recorded as a non-fatal failure and null is returned, so the caller has to
    // test the pointer before using it. The pointer belongs to the project now open and must be
    // looked up again after Reopen.
    ITemplateObject* Element(const char16_t* name)
    {
        ITemplateObject* object = Layout()->FindElement(name);
        EXPECT_NE(object, nullptr) << CUnicodeString(name).ToUtf8();
        return object;
    }
    // The key-value manager of an element (null, with a failure, when it has none).
    static IKeyValueManager* ManagerOf(ITemplateObject* object)
    {
        // Both casts tolerate null: an object that is no IElement skips the second step, and an
        // element without a preset manager casts null to null. All these cases end in the one
        // failure below.
        auto* element = dynamic_cast<IElement*>(object);
        IKeyValueManager* manager = element ? dynamic_cast<IKeyValueManager*>(element->GetPresetManager()) : nullptr;
        EXPECT_NE(manager, nullptr);
        return manager;
    }
    // Goes from the engine object to its presentation in the object tree, since the frame opens
    // sheets for presentations. Without a presentation the failure is recorded and null returned;
    // events are processed so that the sheet is up before a page is asked for.
    CPropertySheet* OpenSheet(ITemplateObject* object)
    {
        CTemplateObjectPres* presentation = frame->GetProject()->GetObjectTree()->FindPresentation(object);
        EXPECT_NE(presentation, nullptr);
        CPropertySheet* sheet = presentation ? frame->ShowPropertiesDialog(presentation) : nullptr;
        OstraTest::ProcessEvents();
        return sheet;
    }
    // The page of type T in the sheet, shown.
    template <class T>
    T* ShowPage(CPropertySheet* sheet)
    {
        return sheet ? ShowSheetPage<T>(sheet) : nullptr;
    }
    // The sheet of the named element, opened with its page of type T shown.
    template <class T>
    T* OpenPage(const char16_t* name, CPropertySheet*& sheet)
    {
        // The sheet is handed back through the reference as well as the page, because Apply needs
        // it. It is set to null when the element is missing, so an earlier sheet's pointer does
        // not linger in the caller's variable.
        ITemplateObject* object = Element(name);
        sheet = object ? OpenSheet(object) : nullptr;
        return sheet ? ShowPage<T>(sheet) : nullptr;
    }
    // Selects by item data, so the tests depend neither on the order of the entries nor on their
    // wording. The selection goes through ChooseComboItem and the events are processed, so the
    // page has reacted, for instance by swapping its nested dialog, when this returns.
    static void Choose(CWindow* parent, UINT id, int data)
    {
        auto* combo = dynamic_cast<CComboBox*>(parent->GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); i++)
            if (static_cast<int>(combo->GetItemData(i)) == data) EXPECT_TRUE(OstraTest::ChooseComboItem(combo, i));
        OstraTest::ProcessEvents();
    }
    // Presses the sheet's own Apply button, so checks and writing run as they do for a user.
    // Refused input shows up in TakeMessages and the sheet stays open, which lets a test correct
    // the field and apply again.
    void Apply(CPropertySheet* sheet)
    {
        sheet->PressButton(ID_APPLY_NOW);
        OstraTest::ProcessEvents();
    }
    // The order matters: sheets close while their project still exists, and Save comes before
    // CloseProject so that the applied values are on disk to be read back. Engine pointers taken
    // earlier are stale afterwards. The assert returns from this function alone, which is why
    // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
    void Reopen()
    {
        frame->CloseAllPropertySheets();
        frame->GetProject()->Save();
        frame->CloseProject(false);
        OstraTest::ProcessEvents();
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
    }

    // A member and not a local of SetUp, so it outlives TearDown: the project's files are still in
    // their folder while the frame closes the project.
    StudioProjects::CScratchFolder folder;
    // Kept from SetUp so that Reopen opens the very project that was saved.
    CUnicodeString path;
};

// One change on one page: what to do on the page, and how to see it in the engine.
struct CPageChange {
    const char16_t* Element;
    // Makes the edit and returns the page without applying; the loop in the test does the
    // applying. A null return means the page was not in the sheet.
    std::function<CTemplateObjectPP*(ElementTypePagesTest&, CPropertySheet*)> Change;
    // Called twice, first on the object just edited and again on the object found after reopening,
    // so it must work from its argument and hold no pointer of its own.
    std::function<void(ITemplateObject*)> Check;
    const char* TextLine; // a line the saved layout text holds afterwards
};

} // namespace

// The table drives three passes: edit, apply and check each element in turn; look for each
// expected line in the layout text; then reopen and run the same checks on newly found objects. A
// new page kind needs one more row and an element in LayoutText.
TEST_F(ElementTypePagesTest, OneChangeOnEachPageIsAppliedSavedAndReadBack)
{
    // The word a field shows for "no limit" is taken from the message texts, so the test types
    // whatever the current texts use. Pages store it as 2147483647.
    const CUnicodeString unlimited = CMessage("MSG_SH_INT_MAX").UnicodeStr();
    const CPageChange changes[] = {
        {u"Code",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CBarcodeGeneralPP>(s);
                // A click toggles the box, so it has to start checked. Taking it away leaves
                // orientation 7, which is 1 + 2 + 4.
                EXPECT_EQ(page->IsDlgButtonChecked(1171), 1);
                OstraTest::ClickButton(page, 1171); // no longer top to bottom
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<IBarcodeElement*>(o)->GetBarcodeOrientation(), 7); },
            "BarcodeOrientation 7"},
        {u"When",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CDateGeneralPP>(s);
                // Setting the text must count as an edit, because the loop expects the page to be
                // modified before it applies.
                page->SetDlgItemText(1188, u"/");
                return page;
            },
            [](ITemplateObject* o) {
                CUnicodeString separators;
                dynamic_cast<IDateElement*>(o)->GetDateSeparators(separators);
                EXPECT_EQ(separators, CUnicodeString(u"/"));
            },
            "DateSeparators \"/\""},
        {u"Total",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CCurrencyGeneralPP>(s);
                page->SetDlgItemText(1244, u"5000");
                return page;
            },
            [](ITemplateObject* o) {
                auto* currency = dynamic_cast<ICurrencyElement*>(o);
                EXPECT_EQ(currency->GetMaximalCurrencyValue(), 5000);
                // The names were not touched on the page. Comparing them shows that writing a new
                // maximum does not lose or reorder the names loaded from the layout.
                CArray<CUnicodeString> names;
                CopyStringList(names, TObj::CPtr<IStringList>(currency->GetCurrencyNames()));
                EXPECT_EQ(names, (CArray<CUnicodeString>{u"EUR", u"USD"}));
            },
            "MaximalCurrencyValue 5000"},
        {u"Phone",
            [&](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CTelephoneGeneralPP>(s);
                // This lambda captures by reference to reach the text above, which lives as long
                // as the table does. A word is typed, yet the engine and the layout text hold the
                // number 2147483647.
                page->SetDlgItemText(1259, unlimited);
                return page;
            },
            [](ITemplateObject* o) {
                EXPECT_EQ(dynamic_cast<ITelephoneElement*>(o)->GetPhoneCodeMaximumDigits(), 2147483647);
            },
            "PhoneCodeMaximumDigits 2147483647"},
        {u"Line",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CSeparatorGeneralPP>(s);
                // The field takes a percentage and the engine a share: 25 / 100 = 0.25. That value
                // is exact in binary, so comparing doubles for equality is sound here.
                page->SetDlgItemText(1080, u"25");
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<ISeparatorElement*>(o)->GetMinRelativeLength(), 0.25); },
            "MinRelativeLength 0.25"},
        {u"Gap",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CWhiteGapGeneralPP>(s);
                EXPECT_EQ(page->IsDlgButtonChecked(1017), 1);
                // The label of the breadth field depends on the direction. It is read before and
                // after the click because it has to change at once, not when the sheet is applied.
                EXPECT_EQ(page->GetDlgItemText(1155), CMessage("MSG_SH_MIN_GAP_BREADTH_VERTICAL").UnicodeStr());
                OstraTest::ClickButton(page, 1018);
                EXPECT_EQ(page->GetDlgItemText(1155), CMessage("MSG_SH_MIN_GAP_BREADTH_HORIZONTAL").UnicodeStr());
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<IWhiteGapElement*>(o)->GetDirection(), D_Horizontal); },
            "Direction 1"},
        {u"Picture",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CImageObjectGeneralPP>(s);
                page->SetDlgItemText(1160, u"600");
                return page;
            },
            [](ITemplateObject* o) {
                // 600 in the user's units, dots by default.
                EXPECT_EQ(dynamic_cast<IImageObjectElement*>(o)->GetMaxObjWidth(), 600);
            },
            "MaxObjWidth 600"},
        {u"Brand",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CLogoGeneralPP>(s);
                // Two names are stored, but the field shows just the first, so editing it must
                // leave "Spare" alone.
                EXPECT_EQ(page->GetDlgItemText(1552), CUnicodeString(u"Acme"));
                page->SetDlgItemText(1552, u"Zenith");
                return page;
            },
            [](ITemplateObject* o) {
                CArray<CUnicodeString> names;
                CopyStringList(names, TObj::CPtr<IStringList>(dynamic_cast<ILogoElement*>(o)->GetLogoNames()));
                // The edited name replaces the first; the other chosen names stay.
                EXPECT_EQ(names, (CArray<CUnicodeString>{u"Zenith", u"Spare"}));
            },
            "LogoNames \"Zenith\" \"Spare\""},
        {u"Rows",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CRepeatableGroupPP>(s);
                // This is the maximum for the whole document, while the layout has chosen limits
                // per page. The field is disabled in that mode, but its text is still stored, so 7
                // must arrive in the engine.
                page->SetDlgItemText(1442, u"7");
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<IRepeatableElement*>(o)->GetMaxRepetitions(), 7); },
            "MaxRepetitions 7"},
    };

    for (const CPageChange& change : changes) {
        SCOPED_TRACE(CUnicodeString(change.Element).ToUtf8());
        ITemplateObject* object = Element(change.Element);
        ASSERT_NE(object, nullptr);
        CPropertySheet* sheet = OpenSheet(object);
        ASSERT_NE(sheet, nullptr);
        CTemplateObjectPP* page = change.Change(*this, sheet);
        ASSERT_NE(page, nullptr);
        OstraTest::ProcessEvents();
        // Asked before Apply, so that it tells whether the edit itself reached the page.
        EXPECT_TRUE(page->IsModified());
        Apply(sheet);
        // An empty list means that nothing was refused. Taking the messages also clears them, so
        // the next element starts from none.
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
        // Reads the object while the sheet is still open: Apply alone must have written the value,
        // without any help from closing the sheet.
        change.Check(object);
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
    // Taken after the last element, so a line found here has also survived the edits made to the
    // elements that followed it.
    const std::string text = Layout()->GetTextForm().ToUtf8();
    for (const CPageChange& change : changes) EXPECT_NE(text.find(change.TextLine), std::string::npos) << change.TextLine;

    ASSERT_NO_FATAL_FAILURE(Reopen());
    for (const CPageChange& change : changes) {
        SCOPED_TRACE(CUnicodeString(change.Element).ToUtf8());
        // The objects of the first pass went with the closed project, so each one is found again
        // by name.
        ITemplateObject* object = Element(change.Element);
        ASSERT_NE(object, nullptr);
        change.Check(object);
    }
    // Comparing the whole text also catches values that no row of the table looks at, should
    // saving or loading lose or alter one.
    EXPECT_EQ(Layout()->GetTextForm().ToUtf8(), text);
}

// Edits the key, position and value pages of one sheet before applying. The first Apply is refused
// because of the number's bounds; the second passes, and the manager must then hold the edits of
// the three pages, also after reopening.
TEST_F(ElementTypePagesTest, KeyValuePagesEditTheManagerAndNewValuesPassTheirChecks)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = ManagerOf(object);
    ASSERT_NE(manager, nullptr);
    CPropertySheet* sheet = OpenSheet(object);
    ASSERT_NE(sheet, nullptr);

    // Without significant spaces the key is stored, and shown, without its blanks.
    auto* key = ShowPage<CKeyValueKeyPage>(sheet);
    ASSERT_NE(key, nullptr);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(OstraTest::FindCutTexts(key).empty());
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-key-value-key").empty());
    // Clicking toggles, so the box for significant spaces is clicked just when it is on. With it
    // off, " A B\tC " loses its spaces and its tab and becomes "ABC".
    if (key->IsDlgButtonChecked(1022) == 1) OstraTest::ClickButton(key, 1022);
    key->SetDlgItemText(1052, u" A B\tC ");
    // The position turns from below to the right of the key: Left becomes Top, same value.
    auto* position = ShowPage<CKeyValuePositionPage>(sheet);
    ASSERT_NE(position, nullptr);
    // Below is chosen first so that the later switch to the right is a real change, wherever the
    // element's value stood before.
    Choose(position, 1503, VP_Below);
    Choose(position, 1527, VA_LeftOrTop);
    Choose(position, 1503, VP_Right);
    auto* alignment = dynamic_cast<CComboBox*>(position->GetDlgItem(1527));
    ASSERT_NE(alignment, nullptr);
    ASSERT_GE(alignment->GetCurSel(), 0);
    EXPECT_EQ(alignment->GetItemData(alignment->GetCurSel()), DWORD_PTR(VA_LeftOrTop));
    // Three entries, so those of the former position were replaced and not added to.
    EXPECT_EQ(alignment->GetCount(), 3);

    // A number value straight from a new element passes (its lower limit is 0); wrong way round
    // bounds fail on the upper one.
    auto* value = ShowPage<CKeyValueValuePage>(sheet);
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->IsModified()) << "filling the nested dialogs is no edit";
    // The layout's value type is a number, so its nested dialog is the one shown. The page keeps
    // one dialog for each type with parameters, and this pointer stays usable after another type
    // is chosen.
    CValueParamsNestedDialog* number = value->GetCurrentParamsDialog();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number, value->GetParamsDialog(VCT_Number));
    // A lower limit of 5 over an upper limit of 3: either number reads well by itself, and it is
    // the pair that is refused.
    number->SetDlgItemText(1524, u"5");
    number->SetDlgItemText(1525, u"3");
    EXPECT_TRUE(value->IsModified()) << "typing in a nested dialog is a change of the page";
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    // Fatal, because the next check reads the first message and would run past the end of an empty
    // list.
    ASSERT_EQ(refused.size(), 1u);
    // The message names the field it refuses, by its label.
    EXPECT_EQ(refused[0], CMessage("MSG_OSTRA_FIELD_FAILURE").SubstParam(u"Upper limit", Ostra::MSG_OSTRA_INVALID_VALUE.UnicodeStr()));
    number->SetDlgItemText(1524, u"0");
    number->SetDlgItemText(1525, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    // The phone value of a new element asks for at least 0 digits: it passes too.
    Choose(value, 1505, VCT_Phone);
    EXPECT_EQ(value->GetCurrentParamsDialog(), value->GetParamsDialog(VCT_Phone));
    EXPECT_FALSE(number->IsWindowVisible());
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-key-value-value").size() > 0);
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // One Apply covers the edited pages of the sheet, not just the one in front: the key and the
    // position were changed on pages that are no longer shown.
    EXPECT_EQ(manager->GetKeyText()->Text, CUnicodeString(u"ABC"));
    // The field is brought in line with what was stored, so the user sees "ABC" and not the text
    // as typed.
    EXPECT_EQ(key->GetDlgItemText(1052), CUnicodeString(u"ABC"));
    EXPECT_EQ(manager->GetValuePosition(), VP_Right);
    EXPECT_EQ(manager->GetValueAlignment(), VA_LeftOrTop);
    EXPECT_EQ(manager->GetValueContentType(), VCT_Phone);
    EXPECT_EQ(manager->GetPhoneParams()->MinimumDigits, 0);

    ASSERT_NO_FATAL_FAILURE(Reopen());
    // Both the object and its manager belonged to the closed project and have to be fetched again
    // before the stored values are read.
    object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    manager = ManagerOf(object);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetKeyText()->Text, CUnicodeString(u"ABC"));
    EXPECT_EQ(manager->GetValuePosition(), VP_Right);
    EXPECT_EQ(manager->GetValueContentType(), VCT_Phone);
}

// Each value type keeps its own nested dialog with the text typed in it. Switching types loses
// none of it, and Apply checks and writes the chosen type alone. The test walks from number to
// date, back to number, on to an expression and finally to Any, watching what the manager holds
// after each step.
TEST_F(ElementTypePagesTest, ValueTypesKeepTheirParametersAndOnlyTheShownOneIsWritten)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = ManagerOf(object);
    ASSERT_NE(manager, nullptr);
    // Copied by value. A pointer would show the manager's current parameters, and the comparison
    // further down would then compare them with themselves.
    const CDateValueParams dateBefore = *manager->GetDateParams();
    CPropertySheet* sheet = OpenSheet(object);
    auto* value = ShowPage<CKeyValueValuePage>(sheet);
    ASSERT_NE(value, nullptr);
    CValueParamsNestedDialog* number = value->GetParamsDialog(VCT_Number);
    ASSERT_EQ(value->GetCurrentParamsDialog(), number);
    // Typed but not applied before the type changes, so that the text can be looked for once the
    // number is chosen again.
    number->SetDlgItemText(1524, u"4");
    number->SetDlgItemText(1525, u"9");

    // A date without any format is refused on its first box, and nothing is written.
    Choose(value, 1505, VCT_Date);
    CValueParamsNestedDialog* date = value->GetCurrentParamsDialog();
    ASSERT_EQ(date, value->GetParamsDialog(VCT_Date));
    // These four boxes are the date formats on offer. Clearing those that are on leaves the date
    // with no format at all, which the page must refuse.
    for (UINT box : {1172u, 1174u, 1176u, 1177u})
        if (date->IsDlgButtonChecked(box) == 1) OstraTest::ClickButton(date, box);
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages(), std::vector<CUnicodeString>{CMessage("MSG_SH_NO_DATE_FORMAT").UnicodeStr()});
    // The refusal comes before any writing: even the type stays the one that was there before
    // Apply.
    EXPECT_EQ(manager->GetValueContentType(), VCT_Number);

    // Back to the number: what was typed is still there, and only the number is written.
    Choose(value, 1505, VCT_Number);
    EXPECT_EQ(value->GetCurrentParamsDialog(), number);
    EXPECT_FALSE(date->IsWindowVisible());
    EXPECT_EQ(number->GetDlgItemText(1524), CUnicodeString(u"4"));
    // The date dialog still has no format, but it is hidden and not the chosen type, so it does
    // not stop this Apply.
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(manager->GetNumberParams()->LowerLimit, 4);
    EXPECT_EQ(manager->GetNumberParams()->UpperLimit, 9);
    // The date boxes were cleared on screen, yet the stored date parameters equal the copy taken
    // at the start.
    EXPECT_EQ(*manager->GetDateParams(), dateBefore);

    // An expression is checked and kept without the blanks around it.
    Choose(value, 1505, VCT_RegularExpression);
    CValueParamsNestedDialog* expression = value->GetCurrentParamsDialog();
    ASSERT_EQ(expression, value->GetParamsDialog(VCT_RegularExpression));
    // The bracket is left open, so the expression does not compile. The blanks in front are not
    // the reason, as the next try has them too and passes.
    expression->SetDlgItemText(1138, u"  [0-9");
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages(),
        std::vector<CUnicodeString>{CMessage("MSG_SH_REGULAR_EXPRESSION_NOT_VALID").UnicodeStr()});
    EXPECT_EQ(manager->GetValueContentType(), VCT_Number);
    expression->SetDlgItemText(1138, u" \t[0-9]+  ");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(manager->GetRegularExpressionParams()->Expression, CUnicodeString(u"[0-9]+"));

    // Any hides every parameter dialog and writes the type alone.
    Choose(value, 1505, VCT_Any);
    // Any has no parameters and so no dialog: null is the expected answer here, not a failure.
    EXPECT_EQ(value->GetCurrentParamsDialog(), nullptr);
    // Counts through the type values, which needs those from VCT_Static to VCT_RegularExpression
    // to be consecutive and each to have a dialog.
    for (int type = VCT_Static; type <= VCT_RegularExpression; type++)
        EXPECT_FALSE(value->GetParamsDialog(type)->IsWindowVisible()) << type;
    Apply(sheet);
    EXPECT_EQ(manager->GetValueContentType(), VCT_Any);
    // Parameters applied earlier for other types stay in the manager, so going back to such a type
    // finds them again.
    EXPECT_EQ(manager->GetRegularExpressionParams()->Expression, CUnicodeString(u"[0-9]+"));
    EXPECT_EQ(manager->GetNumberParams()->LowerLimit, 4);
}

// The value page is made when its tab is first chosen, which may be while the manager still moves
// the sheet just opened: the value type's parameters stand where they do in a sheet left in place.
TEST_F(ElementTypePagesTest, TheValueParametersStandInPlaceOnASheetBeingMoved)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    // Opens a new sheet, optionally asks for it to be moved, shows the value page and returns
    // where the nested dialog stands. The places are compared between sheets at different
    // positions, so they have to be relative to the parent window and not to the screen.
    auto placeOfParameters = [&](bool moved, int time) {
        CPropertySheet* sheet = OpenSheet(object);
        if (sheet == nullptr) return CRect();
        // The page is asked for right after the move request with no events processed in between,
        // so the move may still be under way while the page is made. Odd and even rounds use
        // different targets.
        if (moved) EXPECT_TRUE(OstraTest::AskWindowManagerToMove(sheet, time % 2 ? CPoint(40, 30) : CPoint(360, 240)));
        auto* value = ShowPage<CKeyValueValuePage>(sheet);
        // Starts out as zeros, so a failed query gives an empty rectangle, which the check on the
        // reference place would notice.
        WINDOWPLACEMENT placement{};
        EXPECT_TRUE(value && value->GetCurrentParamsDialog() && value->GetCurrentParamsDialog()->GetWindowPlacement(&placement));
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
        return CRect(placement.rcNormalPosition);
    };
    const CRect still = placeOfParameters(false, 0);
    ASSERT_FALSE(still.IsRectEmpty());
    // The outcome depends on how the move and the making of the page fall together in time, so one
    // good round proves little. The first round that is off ends the test and names its number.
    for (int time = 0; time < 30; time++) {
        const CRect place = placeOfParameters(true, time);
        ASSERT_EQ(place.TopLeft(), still.TopLeft()) << "opened " << time + 1 << " times: at " << place.left << "," << place.top
                                                    << ", not " << still.left << "," << still.top;
    }
}

// The error count in 1053 belongs to the box 1087. While the box is off the field may hold
// anything and is neither checked nor stored; once it is on, the same text is refused. The
// percentage in 1054 is checked separately from it.
TEST_F(ElementTypePagesTest, KeyErrorCountIsCheckedOnlyWhileItsBoxIs)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = ManagerOf(object);
    ASSERT_NE(manager, nullptr);
    // An int copy, kept to show that the unreadable text below leaves the stored count as it was.
    const int countBefore = manager->GetKeyText()->MaxErrorCount;
    CPropertySheet* sheet = OpenSheet(object);
    auto* key = ShowPage<CKeyValueKeyPage>(sheet);
    ASSERT_NE(key, nullptr);
    if (key->IsDlgButtonChecked(1087) == 1) OstraTest::ClickButton(key, 1087);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(key->GetDlgItem(1053)->IsWindowEnabled());
    // Not a number, put there on purpose while the field is disabled. It stays in the field and
    // makes the Apply after the box is turned on fail.
    key->SetDlgItemText(1053, u"many");
    key->SetDlgItemText(1054, u"25");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(manager->GetKeyText()->MaxErrorCount, countBefore);
    // Typed as 25 percent and stored as the share 0.25.
    EXPECT_DOUBLE_EQ(manager->GetKeyText()->MaxErrorPart, 0.25);

    // Turning the box on is itself an edit, and it brings the text "many" under the check.
    OstraTest::ClickButton(key, 1087);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(key->GetDlgItem(1053)->IsWindowEnabled());
    EXPECT_TRUE(key->IsModified());
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    // The refused Apply must not have written the box either, although the box was in order.
    EXPECT_FALSE(manager->GetKeyText()->HasMaxErrorCount);
    key->SetDlgItemText(1053, u"2");
    // One over the limit of 100 percent. The count next to it is valid now, so the single message
    // comes from the percentage.
    key->SetDlgItemText(1054, u"101");
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    key->SetDlgItemText(1054, u"25");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_TRUE(manager->GetKeyText()->HasMaxErrorCount);
    EXPECT_EQ(manager->GetKeyText()->MaxErrorCount, 2);
}

// The button 1717 opens a menu of expression elements, and the test drives it by keyboard. Two
// choices in turn must build "N()" in the edit field, leave the caret inside the group, and count
// as an edit of the page.
TEST_F(ElementTypePagesTest, RegularExpressionValueTakesElementsFromTheMenu)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = ManagerOf(object);
    ASSERT_NE(manager, nullptr);
    CPropertySheet* sheet = OpenSheet(object);
    auto* value = ShowPage<CKeyValueValuePage>(sheet);
    ASSERT_NE(value, nullptr);
    Choose(value, 1505, VCT_RegularExpression);
    CValueParamsNestedDialog* expression = value->GetCurrentParamsDialog();
    ASSERT_NE(expression, value->GetParamsDialog(VCT_Number));
    ASSERT_EQ(expression, value->GetParamsDialog(VCT_RegularExpression));
    auto* edit = dynamic_cast<CEdit*>(expression->GetDlgItem(1138));
    ASSERT_NE(edit, nullptr);

    // A digit, then a group after it with the caret inside; each choice goes where the caret is.
    expression->SetDlgItemText(1138, u"");
    // The number of times Down is pressed before Return: six reaches the digit, which inserts "N",
    // and ten reaches the group, which inserts "()". Adding or moving menu entries changes these
    // numbers.
    for (int position : {6, 10}) {
        edit->SetFocus();
        // Puts the caret behind the existing text with nothing selected, so the second element is
        // added after "N" and does not replace it.
        edit->SetSel(edit->GetWindowTextLength(), -1);
        std::vector<UINT> keys(static_cast<size_t>(position), VK_DOWN);
        keys.push_back(VK_RETURN);
        // Registered before the click, because the keys are needed while the menu is open. The
        // lambda holds its own copy of the keys and so does not depend on the variable of this
        // loop round.
        OstraTest::WhenPopupMenuShown([keys] { OstraTest::TypeKeys(keys); });
        OstraTest::ClickButton(expression, 1717);
        OstraTest::ProcessEvents();
    }
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"N()"));
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-key-value-expression").empty());
    int start = -1, end = -1;
    edit->GetSel(start, end);
    // In "N()" position 2 lies between the two brackets, where the content of the group is typed
    // next.
    EXPECT_EQ(start, 2);
    EXPECT_TRUE(value->IsModified());
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(manager->GetValueContentType(), VCT_RegularExpression);
    EXPECT_EQ(manager->GetRegularExpressionParams()->Expression, CUnicodeString(u"N()"));
}

// Applies one edit after another on a single sheet, checking that each writes its own values and
// leaves the rest alone. The layout supplies the values that must survive: recognition mode 2,
// text type 1 and a bottom offset of one half.
TEST_F(ElementTypePagesTest, TheTemplatePageWritesOnlyWhatWasEdited)
{
    CTemplateObjectPres* root = frame->GetProject()->GetObjectTree()->GetRootPresentation();
    ASSERT_NE(root, nullptr);
    CPropertySheet* sheet = frame->ShowPropertiesDialog(root);
    OstraTest::ProcessEvents();
    auto* page = ShowPage<CTemplatePP>(sheet);
    ASSERT_NE(page, nullptr);
    // The unknown language is dropped on opening, which is a change to apply.
    EXPECT_TRUE(page->IsModified());
    EXPECT_EQ(page->GetPreRecognition().Languages, (CArray<CUnicodeString>{u"English", u"German"}));
    EXPECT_EQ(page->GetDlgItemText(1118), CUnicodeString(u"English;German"));
    // The bottom offset is shown with a minus sign after the edge's name. Find gives -1 when the
    // text is missing.
    EXPECT_NE(page->GetDlgItemText(1119).Find(u"PageBottom - "), -1) << page->GetDlgItemText(1119).ToUtf8();
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-template").size() > 0);
    // No field has been edited yet. This Apply writes the shortened language list, and the mode
    // and area must come through it unchanged.
    Apply(sheet);
    IPreRecognitionParams* params = Layout()->GetPreRecognitionParams();
    CArray<CUnicodeString> languages;
    CopyStringList(languages, TObj::CPtr<IStringList>(params->GetTextLanguage()));
    EXPECT_EQ(languages, (CArray<CUnicodeString>{u"English", u"German"}));
    EXPECT_EQ(params->GetRecognitionMode(), 2);
    EXPECT_EQ(params->GetPrerecognitionArea()->GetBottomOffset(), TObj::rational(1, 2));

    // Only the version: the pre-recognition parameters are not written at all.
    page->SetDlgItemText(1190, u"4");
    Apply(sheet);
    EXPECT_EQ(Layout()->GetVersion(), 4);
    // Compared by address: the layout must still hold the same parameters object as before this
    // Apply.
    EXPECT_EQ(Layout()->GetPreRecognitionParams(), params);

    // Only the 2D flag: the other fields keep their values.
    OstraTest::ClickButton(page, 1726);
    Apply(sheet);
    // Fetched again because this Apply does write the parameters, and the old pointer need not be
    // the one the layout holds now.
    params = Layout()->GetPreRecognitionParams();
    EXPECT_TRUE(params->GetExtract2DBarcodes());
    EXPECT_EQ(params->GetRecognitionMode(), 2);
    EXPECT_EQ(params->GetTextType(), 1);
    EXPECT_EQ(params->GetPrerecognitionArea()->GetBottomOffset(), TObj::rational(1, 2));

    // Page counts the wrong way round keep the sheet open.
    page->SetDlgItemText(1346, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    page->SetDlgItemText(1347, u"3");
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_MIN_MAX_PAGE_COUNT_WARNING").UnicodeStr());
    // Still the minimum from before the edit, so nothing of the refused pair was written.
    EXPECT_EQ(Layout()->GetMinPages(), 1);
}

// Starts in the per-page mode set by the layout and switches to limits for the whole document. The
// switch alone must mark the page as modified, and from then on the pair 1441 and 1442 is the one
// that is checked.
TEST_F(ElementTypePagesTest, RepeatableGroupSwitchedToWholeDocumentLimitsIsAChange)
{
    ITemplateObject* object = Element(u"Rows");
    ASSERT_NE(object, nullptr);
    CPropertySheet* sheet = OpenSheet(object);
    auto* page = ShowPage<CRepeatableGroupPP>(sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsDlgButtonChecked(1443), 1);
    EXPECT_FALSE(page->IsModified());
    OstraTest::ClickButton(page, 1506);
    EXPECT_TRUE(page->IsModified());
    // The whole-document limits are the ones checked now.
    page->SetDlgItemText(1441, u"5");
    page->SetDlgItemText(1442, u"3");
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_REPEATABLE_GROUP_MIN_MAX_WARNING").UnicodeStr());
    // Correcting the maximum is enough: 5 up to unlimited is in order, and the minimum typed
    // earlier is still in its field.
    page->SetDlgItemText(1442, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    auto* group = dynamic_cast<IRepeatableElement*>(object);
    EXPECT_FALSE(group->HasMinRepetitionsPerPage());
    EXPECT_EQ(group->GetMinRepetitions(), 5);
    EXPECT_EQ(group->GetMaxRepetitions(), 2147483647);
}

// Covers three matters on one page: entries that need 2D extraction, a refused Apply that leaves
// the engine alone, and a type bit that has no entry in the list. Extraction is off in the layout
// and is switched on halfway through, with the sheet open.
TEST_F(ElementTypePagesTest, BarcodeTypesNeeding2DExtractionAreDisabledWithoutIt)
{
    ITemplateObject* object = Element(u"Code");
    ASSERT_NE(object, nullptr);
    // Set before the sheet opens, since the page fills its list on opening. The sum is 0x601: the
    // bits of 0x401 have entries, 0x200 has none.
    dynamic_cast<IBarcodeElement*>(object)->SetBarcodeType(0x401 | 0x200);
    CPropertySheet* sheet = OpenSheet(object);
    auto* page = ShowPage<CBarcodeGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    OstraTest::ProcessEvents();
    auto* list = dynamic_cast<CCheckListBox*>(page->GetDlgItem(1166));
    ASSERT_NE(list, nullptr);
    // Rebuilds the type mask from the checked entries. It comes to 0x401, because 0x200 cannot be
    // shown.
    unsigned checked = 0;
    for (int i = 0; i < list->GetCount(); i++) {
        const auto flag = static_cast<unsigned>(list->GetItemData(i));
        if (list->GetCheck(i)) checked |= flag;
        EXPECT_EQ(list->IsItemEnabled(i), flag != 0x100000 && flag != 0x200000 && flag != 0x400000) << flag;
    }
    EXPECT_EQ(checked, 0x401u);
    // A disabled entry says why it is off, as the list cannot grey it.
    const int last = list->GetCount() - 1;
    EXPECT_EQ(list->GetText(last),
        CMessage("MSG_SH_BARCODE_TYPE_NEEDS_2D").SubstParam(CMessage("MSG_KVT_BARCODE_TYPE_QRCODE").UnicodeStr()));
    // The pointer of the test display rests over the list: no tip in the picture.
    page->GetToolTips().Activate(false);
    list->SetCurSel(last);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-barcode").size() > 0);
    // 2D extraction switched on elsewhere frees the entries, their checks kept.
    list->SetCheck(last, 1);
    // The flag is changed in the engine and not on the template page, so the open barcode page has
    // to learn of it through the events processed next.
    Layout()->GetPreRecognitionParams()->SetExtract2DBarcodes(true);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(list->IsItemEnabled(last));
    EXPECT_EQ(list->GetText(last), CMessage("MSG_KVT_BARCODE_TYPE_QRCODE").UnicodeStr());
    EXPECT_EQ(list->GetCheck(last), 1);
    EXPECT_EQ(list->GetItemData(last), DWORD_PTR(0x400000));
    // Taken back so that the type to be saved further down does not gain the QR code bit.
    list->SetCheck(last, 0);
    // No orientation: nothing is written.
    for (UINT id = 1168; id <= 1171; id++)
        if (page->IsDlgButtonChecked(id) == 1) OstraTest::ClickButton(page, id);
    OstraTest::ClickButton(page, 1248);
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_NO_BARCODE_TYPE").UnicodeStr());
    // The refused Apply has left the whole mask alone, the bit without an entry included.
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeType(), 0x601u);
    // Saving drops the bit without an entry.
    OstraTest::ClickButton(page, 1167);
    OstraTest::ClickButton(page, 1168);
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeType() & 0x200, 0u);
    // Of the four orientation boxes just 1168 is on now, and its bit is 1.
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeOrientation(), 1);
}


// Both dialogs are opened from the template page and hand their result back to the page, not to
// the engine. The engine is read before and after Apply to show that the page holds the area until
// then.
TEST_F(ElementTypePagesTest, TheTemplatePageChoosesLanguagesAndTheAreaInItsDialogs)
{
    CPropertySheet* sheet = frame->ShowPropertiesDialog(frame->GetProject()->GetObjectTree()->GetRootPresentation());
    OstraTest::ProcessEvents();
    auto* page = ShowPage<CTemplatePP>(sheet);
    ASSERT_NE(page, nullptr);

    // Checked languages first, then by name; the header reverses the order; OK returns the
    // checked identifiers in the order shown.
    std::vector<CUnicodeString> before, after;
    // Queued before the click that opens the dialog, because control does not come back from that
    // click until the dialog has closed. The lambda plays the user and must press OK itself; it
    // can write to the two lists by reference since they outlive the dialog.
    OstraTest::RunSoon([&] {
        auto* dialog = FocusedDialog<CSelectLanguagesDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no languages dialog";
            return;
        }
        CPrerecognitionLanguagesList& list = dialog->GetList();
        for (int row = 0; row < list.GetItemCount(); row++) before.push_back(list.GetItemText(row, 0));
        EXPECT_TRUE(OstraTest::ClickHeaderColumn(list.GetHeaderCtrl(), 0));
        // Reads the rows in their reversed order and changes two checks on the way. Walking by row
        // number works because a changed check does not move its row.
        for (int row = 0; row < list.GetItemCount(); row++) {
            after.push_back(list.GetItemText(row, 0));
            if (after.back() == u"German") list.SetCheck(row, false);
            if (after.back() == u"Polish") list.SetCheck(row, true);
        }
        OstraTest::SaveScreenshot("template-languages");
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1237);
    OstraTest::ProcessEvents();
    // Fatal, because the first entries are read by index below.
    ASSERT_GE(before.size(), 4u);
    EXPECT_EQ(before[0], CUnicodeString(u"English"));
    EXPECT_EQ(before[1], CUnicodeString(u"German"));
    // The first unchecked language. English and German come before it only because they are
    // checked.
    EXPECT_EQ(before[2], CUnicodeString(u"Cyrillic alphabet"));
    for (const CUnicodeString& name : before) {
        // These two names must not be offered in the list.
        EXPECT_NE(name, CUnicodeString(u"Digits"));
        EXPECT_NE(name, CUnicodeString(u"English (old dictionary)"));
    }
    ASSERT_EQ(after.size(), before.size());
    // Reversing the order also turns round the groups: unchecked names come first from the end of
    // the alphabet, and the checked ones close the list, English last.
    EXPECT_EQ(after.front(), CUnicodeString(u"Ukrainian"));
    EXPECT_EQ(after.back(), CUnicodeString(u"English"));
    // The order is that of the rows when OK was pressed: Polish stands above English in the
    // reversed list. The engine sorts the names when they are applied, so the check at the end
    // expects the opposite order.
    EXPECT_EQ(page->GetPreRecognition().Languages, (CArray<CUnicodeString>{u"Polish", u"English"}));
    EXPECT_EQ(page->GetDlgItemText(1118), CUnicodeString(u"Polish;English"));

    // The area dialog edits offsets in the user's units; the page keeps them until Apply.
    OstraTest::RunSoon([&] {
        auto* dialog = FocusedDialog<CPrerecognitionAreaDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no area dialog";
            return;
        }
        // Offsets are typed in dots and kept in inches at 300 dots to the inch, so 30 becomes 30 /
        // 300 = 1/10.
        dialog->SetDlgItemText(1605, u"30");
        OstraTest::SaveScreenshot("template-prerecognition-area");
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1238);
    OstraTest::ProcessEvents();
    EXPECT_EQ(page->GetPreRecognition().Area->GetLeftOffset(), TObj::rational(1, 10));
    // The page already holds one tenth, but the layout keeps its 0 until Apply.
    EXPECT_EQ(Layout()->GetPreRecognitionParams()->GetPrerecognitionArea()->GetLeftOffset(), TObj::rational(0));
    EXPECT_NE(page->GetDlgItemText(1119).Find(u"PageLeft + 30 "), -1) << page->GetDlgItemText(1119).ToUtf8();
    Apply(sheet);
    const IPreRecognitionParams* params = Layout()->GetPreRecognitionParams();
    EXPECT_EQ(params->GetPrerecognitionArea()->GetLeftOffset(), TObj::rational(1, 10));
    CArray<CUnicodeString> languages;
    CopyStringList(languages, TObj::CPtr<IStringList>(params->GetTextLanguage()));
    EXPECT_EQ(languages, (CArray<CUnicodeString>{u"English", u"Polish"})) << "stored sorted";
}

// Works on the list of the two names from the layout. Edits and deletions stay in the list box
// until Apply, and the buttons follow the selection once events have been processed, hence the
// ProcessEvents between a selection and its check.
TEST_F(ElementTypePagesTest, CurrencyNamesAreEditedInPlaceAndDeletedWithTheKey)
{
    ITemplateObject* object = Element(u"Total");
    ASSERT_NE(object, nullptr);
    CPropertySheet* sheet = OpenSheet(object);
    auto* page = ShowPage<CCurrencyGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    auto* list = dynamic_cast<CListBox*>(page->GetDlgItem(1241));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetCount(), 2);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(page->GetDlgItem(1242)->IsWindowEnabled()) << "nothing selected";

    // Edit keeps the place of the name.
    list->SetCurSel(0);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(page->GetDlgItem(1242)->IsWindowEnabled());
    OstraTest::RunSoon([] {
        auto* dialog = FocusedDialog<CAddCurrencyNameDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no name dialog";
            return;
        }
        // One dialog class serves for adding and editing; the caption tells which of the two was
        // opened.
        EXPECT_EQ(dialog->GetWindowText(), CMessage("MSG_SH_ADD_CURRENCY_NAME_DIALOG_EDIT_CAPTION").UnicodeStr());
        dialog->SetDlgItemText(1257, u"CHF");
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1242);
    OstraTest::ProcessEvents();
    // The new name takes the place of "EUR" at index 0, and "USD" keeps its own place.
    EXPECT_EQ(list->GetText(0), CUnicodeString(u"CHF"));
    EXPECT_EQ(list->GetText(1), CUnicodeString(u"USD"));
    EXPECT_TRUE(page->IsModified());

    // Deleting the last name selects the one before it.
    list->SetCurSel(1);
    // The key goes to the list, which has to have the focus to act on it.
    list->SetFocus();
    OstraTest::PressKey(list, VK_DELETE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(list->GetCount(), 1);
    // Row 1 was deleted and row 0 is what remains, so the selection moves up and does not vanish.
    EXPECT_EQ(list->GetCurSel(), 0);
    Apply(sheet);
    CArray<CUnicodeString> names;
    CopyStringList(names, TObj::CPtr<IStringList>(dynamic_cast<ICurrencyElement*>(object)->GetCurrencyNames()));
    EXPECT_EQ(names, (CArray<CUnicodeString>{u"CHF"}));
}

// Opens each type page once, without editing, and checks that its controls are in place and that
// filling the fields did not mark it as modified.
TEST_F(ElementTypePagesTest, EveryTypePageIsShownWhole)
{
    struct CShownPage {
        const char16_t* Element;
        const char* Picture;
        std::function<CTemplateObjectPP*(ElementTypePagesTest&, CPropertySheet*)> Show;
    };
    const CShownPage pages[] = {
        {u"When", "page-date", [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CDateGeneralPP>(s); }},
        {u"Total", "page-currency",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CCurrencyGeneralPP>(s); }},
        {u"Phone", "page-telephone",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CTelephoneGeneralPP>(s); }},
        {u"Line", "page-separator",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CSeparatorGeneralPP>(s); }},
        {u"Gap", "page-white-gap",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CWhiteGapGeneralPP>(s); }},
        {u"Picture", "page-image-object",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CImageObjectGeneralPP>(s); }},
        {u"Brand", "page-logo", [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CLogoGeneralPP>(s); }},
        {u"Rows", "page-repeatable-group",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CRepeatableGroupPP>(s); }},
        {u"Code", "page-barcode-layout",
            [](auto& t, auto* s) -> CTemplateObjectPP* { return t.template ShowPage<CBarcodeGeneralPP>(s); }},
    };
    for (const CShownPage& shown : pages) {
        SCOPED_TRACE(shown.Picture);
        ITemplateObject* object = Element(shown.Element);
        ASSERT_NE(object, nullptr);
        CPropertySheet* sheet = OpenSheet(object);
        ASSERT_NE(sheet, nullptr);
        CTemplateObjectPP* page = shown.Show(*this, sheet);
        ASSERT_NE(page, nullptr);
        EXPECT_GT(page->GetChildCount(), 1);
        EXPECT_EQ(MisplacedControls(page), std::vector<std::string>{});
        // The barcode page is photographed as "page-barcode" by the test of the 2D types, so here
        // just its controls are checked.
        if (std::string(shown.Picture) != "page-barcode-layout") {
            // A tip shown under the resting pointer would cover part of the picture.
            page->GetToolTips().Activate(false);
            EXPECT_FALSE(OstraTest::SaveScreenshot(shown.Picture).empty());
        }
        EXPECT_FALSE(page->IsModified()) << "opening a page is no edit";
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
}

// Follows the list of bracket pairs through adding, refusing and deleting rows, then turns the box
// above it off and applies. Each row has the opening bracket in column 0 and the closing one in
// column 1.
TEST_F(ElementTypePagesTest, TelephoneBracketPairsAreRowsOfOneCharacterEach)
{
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CTelephoneGeneralPP>(u"Phone", sheet);
    ASSERT_NE(page, nullptr);
    auto* list = dynamic_cast<CListCtrl*>(page->GetDlgItem(1265));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), CUnicodeString(u"("));
    EXPECT_EQ(list->GetItemText(0, 1), CUnicodeString(u")"));
    EXPECT_TRUE(list->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(1268)->IsWindowEnabled()) << "nothing selected";
    EXPECT_FALSE(page->GetDlgItem(1267)->IsWindowEnabled());
    // Deleting with no row selected deletes nothing but is still a change.
    page->OnDeleteBrackets();
    EXPECT_EQ(list->GetItemCount(), 1);
    EXPECT_TRUE(page->IsModified());

    // A bracket of two characters is refused; one character each is a new row.
    std::vector<CUnicodeString> refused;
    OstraTest::RunSoon([&] {
        auto* dialog = FocusedDialog<CAddPhoneCodeBracketsDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no brackets dialog";
            return;
        }
        EXPECT_NE(dialog->GetWindowText(), CMessage("MSG_SH_ADD_PHONE_CODE_BRACKETS_DIALOG_EDIT_CAPTION").UnicodeStr());
        // Two characters on one side are refused while the dialog stays open, so the same lambda
        // can correct the field and press OK again.
        dialog->SetDlgItemText(1273, u"[[");
        dialog->SetDlgItemText(1272, u"]");
        OstraTest::ClickButton(dialog, IDOK);
        // Taken inside the lambda, between the two presses of OK, so that the message counted is
        // the one for the two characters.
        refused = OstraTest::TakeMessages();
        dialog->SetDlgItemText(1273, u"[");
        EXPECT_FALSE(OstraTest::SaveScreenshot("dialog-phone-brackets").empty());
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1266);
    OstraTest::ProcessEvents();
    EXPECT_EQ(refused.size(), 1u);
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(1, 0), CUnicodeString(u"["));
    // The Delete key takes the selected row away.
    list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    list->SetFocus();
    OstraTest::PressKey(list, VK_DELETE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 0), CUnicodeString(u"["));

    // Without brackets allowed the list and its buttons rest, and the pairs are still stored.
    OstraTest::ClickButton(page, 1264);
    OstraTest::ProcessEvents();
    for (UINT id : {1265u, 1266u, 1267u, 1268u}) EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    auto* phone = dynamic_cast<ITelephoneElement*>(Element(u"Phone"));
    EXPECT_FALSE(phone->GetPhoneCodeCanOmitBrackets());
    TObj::CPtr<IBracketPairs> pairs = phone->GetPhoneCodeBracketsList();
    ASSERT_EQ(pairs->GetCount(), 1);
    // A pair is packed into one number, the opening bracket in the low 16 bits and the closing one
    // in the high 16 bits: 0x005B is "[" and 0x005D is "]".
    EXPECT_EQ(*pairs->GetAt(0), 0x005D005Bu);
}

// Formats are sets of bits, and some bits have no box on the page. The test changes the bits that
// are shown and checks that the others pass through Apply, then turns to the order of the two
// dates.
TEST_F(ElementTypePagesTest, DateFormatBoxesKeepTheBitsTheyDoNotShow)
{
    auto* date = dynamic_cast<IDateElement*>(Element(u"When"));
    ASSERT_NE(date, nullptr);
    // Set in the engine before the page opens. Bit 0x1 is shown by box 1172, while 0x2 has no box
    // and so cannot be seen on the page.
    date->SetDateFormat(0x3);
    date->SetMonthFormat(0x3);
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CDateGeneralPP>(u"When", sheet);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->IsDlgButtonChecked(1172), 1);
    for (UINT id : {1174u, 1176u, 1177u, 1182u}) EXPECT_EQ(page->IsDlgButtonChecked(id), 0) << id;
    // Month names are chosen only while months may be words.
    EXPECT_FALSE(page->GetDlgItem(1185)->IsWindowEnabled());
    // Switched on and off again, so the box ends as it began and adds nothing to the format
    // applied below.
    OstraTest::ClickButton(page, 1182);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(page->GetDlgItem(1185)->IsWindowEnabled());
    OstraTest::ClickButton(page, 1182);
    OstraTest::ProcessEvents();
    EXPECT_FALSE(page->GetDlgItem(1185)->IsWindowEnabled());

    OstraTest::ClickButton(page, 1174);
    // The two boxes stand for month formats 0x1 and 0x2. Both were on, so clicking both leaves no
    // month format, which is refused.
    OstraTest::ClickButton(page, 1180);
    OstraTest::ClickButton(page, 1181);
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_NO_MONTH_FORMAT").UnicodeStr());
    // The newly checked date format was in order, but it must not be written while the month
    // format is refused.
    EXPECT_EQ(date->GetDateFormat(), 0x3);
    OstraTest::ClickButton(page, 1181);
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    // The bits 0x3 that were there plus 0x4 from box 1174 make 0x7.
    EXPECT_EQ(date->GetDateFormat(), 0x7) << "bit 0x2 has no box and stays";
    EXPECT_EQ(date->GetMonthFormat(), 0x2);

    // The latest date may equal the earliest, never come before it.
    auto* earliest = dynamic_cast<CDateTimeCtrl*>(page->GetDlgItem(1186));
    auto* latest = dynamic_cast<CDateTimeCtrl*>(page->GetDlgItem(1187));
    ASSERT_TRUE(earliest && latest);
    earliest->SetDate({2020, 5, 1});
    latest->SetDate({2020, 4, 30});
    // Another format box is clicked along with the dates, so the page has an edit to apply even if
    // setting a date from code does not count as one.
    OstraTest::ClickButton(page, 1176);
    Apply(sheet);
    const auto backwards = OstraTest::TakeMessages();
    ASSERT_EQ(backwards.size(), 1u);
    EXPECT_EQ(backwards[0], CMessage("MSG_SH_MAX_TIME_LESS_THAN_MIN").UnicodeStr());
    // The same day at both ends is accepted: the range then covers that one day.
    latest->SetDate({2020, 5, 1});
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(date->GetMinDate(), TObj::CTime(2020, 5, 1));
    EXPECT_EQ(date->GetMaxDate(), TObj::CTime(2020, 5, 1));
}

// Takes the four graphic pages one after another, closing the sheets in between. Engine values and
// units are set before a page opens, because that is when it reads them.
TEST_F(ElementTypePagesTest, GraphicPagesShowTheirValuesAndRefuseWrongOnes)
{
    // Separator: shares are percentages; the current direction is no change.
    dynamic_cast<ISeparatorElement*>(Element(u"Line"))->SetMinRelativeLength(0.5);
    CPropertySheet* sheet = nullptr;
    auto* separator = OpenPage<CSeparatorGeneralPP>(u"Line", sheet);
    ASSERT_NE(separator, nullptr);
    EXPECT_EQ(separator->GetDlgItemText(1080), CUnicodeString(u"50"));
    // Finds whichever of the two directions is on, so that the click repeats the present choice.
    const UINT current = separator->IsDlgButtonChecked(1017) == 1 ? 1017 : 1018;
    OstraTest::ClickButton(separator, current);
    EXPECT_FALSE(separator->IsModified());
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();

    // White gap, in millimetres: a maximum level below the minimum as typed fails on the
    // maximum; a type bit without a box survives saving.
    settings.UserUnitsType = UUT_Millimeter;
    auto* gapElement = dynamic_cast<IWhiteGapElement*>(Element(u"Gap"));
    gapElement->SetImageObjectType(0x81);
    const int maxLevel = gapElement->GetMaxGapLevel();
    auto* whiteGap = OpenPage<CWhiteGapGeneralPP>(u"Gap", sheet);
    ASSERT_NE(whiteGap, nullptr);
    // At 300 dots to the inch, 30 dots are a tenth of an inch, which is 2.54 mm.
    EXPECT_EQ(whiteGap->GetDlgItemText(1106), CUnicodeString(u"2.54")) << "30 dots";
    // A minimum of 3 mm over a maximum of 2 mm. The focus must end up in 1105, the field of the
    // maximum, where the correction is made.
    whiteGap->SetDlgItemText(1108, u"3");
    whiteGap->SetDlgItemText(1105, u"2");
    OstraTest::ClickButton(whiteGap, 1162);
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_EQ(CWindow::GetFocus(), whiteGap->GetDlgItem(1105));
    EXPECT_EQ(gapElement->GetMaxGapLevel(), maxLevel);
    whiteGap->SetDlgItemText(1105, u"3");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    // 3 mm are 3 / 25.4 * 300 = 35.4 dots, stored as 35. Minimum and maximum may be equal.
    EXPECT_EQ(gapElement->GetMaxGapLevel(), 35);
    EXPECT_EQ(gapElement->GetMinGapLevel(), 35);
    EXPECT_EQ(gapElement->GetMinGapBreadth(), 30) << "shown but not edited";
    // The type was 0x81 and the clicked box adds 0x02, which gives 0x83.
    EXPECT_EQ(gapElement->GetImageObjectType(), 0x83);
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();
    settings.UserUnitsType = UUT_Dot;

    // Image object: only the picture bit shows only its box.
    dynamic_cast<IImageObjectElement*>(Element(u"Picture"))->SetImageObjectType(4);
    auto* imageObject = OpenPage<CImageObjectGeneralPP>(u"Picture", sheet);
    ASSERT_NE(imageObject, nullptr);
    for (const CImageObjectTypeBox& box : ImageObjectTypeBoxes)
        EXPECT_EQ(imageObject->IsDlgButtonChecked(box.Id), box.Bit == 4 ? 1 : 0) << box.Id;
    // Takes away the one type that was on, so the element would be left with none.
    OstraTest::ClickButton(imageObject, 1163);
    Apply(sheet);
    const auto noType = OstraTest::TakeMessages();
    ASSERT_EQ(noType.size(), 1u);
    EXPECT_EQ(noType[0], CMessage("MSG_SH_NO_EL_TYPE").UnicodeStr());
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();

    // Logo without a name: nothing is applied until a name is typed.
    auto* logo = dynamic_cast<ILogoElement*>(Element(u"Brand"));
    logo->SetLogoNames({});
    auto* logoPage = OpenPage<CLogoGeneralPP>(u"Brand", sheet);
    ASSERT_NE(logoPage, nullptr);
    EXPECT_TRUE(logoPage->GetDlgItemText(1552).IsEmpty());
    // Typing and clearing leaves the field as empty as it was, but the page now counts as edited
    // and its check runs on Apply.
    logoPage->SetDlgItemText(1552, u"x");
    logoPage->SetDlgItemText(1552, u"");
    Apply(sheet);
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    logoPage->SetDlgItemText(1552, u"Acme");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    CArray<CUnicodeString> names;
    CopyStringList(names, TObj::CPtr<IStringList>(logo->GetLogoNames()));
    EXPECT_EQ(names, (CArray<CUnicodeString>{u"Acme"}));
}

// Two pairs of limits share the page, one for a single page and one for the whole document. The
// check covers the pair of the chosen mode, while storing covers both, so a pair that is out of
// order can be saved as long as its mode is not chosen.
TEST_F(ElementTypePagesTest, RepeatableGroupChecksThePairOfTheChosenModeAndStoresBoth)
{
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CRepeatableGroupPP>(u"Rows", sheet);
    ASSERT_NE(page, nullptr);
    // Per page is chosen: its pair is enabled, the whole-document pair rests.
    for (UINT id : {1444u, 1445u, 1446u, 1447u}) EXPECT_TRUE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
    for (UINT id : {1441u, 1442u, 1507u, 1508u}) EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
    page->SetDlgItemText(1441, u"9");
    page->SetDlgItemText(1442, u"1"); // wrong way round, but not the mode chosen
    page->SetDlgItemText(1444, u"5");
    page->SetDlgItemText(1445, u"3");
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_REPEATABLE_GROUP_MIN_MAX_WARNING").UnicodeStr());
    // For this pair the focus goes to the minimum, unlike on the white gap page, where it goes to
    // the maximum.
    EXPECT_EQ(CWindow::GetFocus(), page->GetDlgItem(1444));
    page->SetDlgItemText(1444, u"2");
    page->SetDlgItemText(1445, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    auto* group = dynamic_cast<IRepeatableElement*>(Element(u"Rows"));
    EXPECT_TRUE(group->HasMinRepetitionsPerPage());
    EXPECT_EQ(group->GetMinRepetitionsPerPage(), 2);
    EXPECT_EQ(group->GetMaxRepetitionsPerPage(), 2147483647);
    // Stored just as typed, 9 and 1, although they are the wrong way round.
    EXPECT_EQ(group->GetMinRepetitions(), 9);
    EXPECT_EQ(group->GetMaxRepetitions(), 1);
}

// Whether the nearest condition can be set depends on the kind of element. For a key-value pair
// the relations page writes it to the manager, and the element must then show the same condition.
TEST_F(ElementTypePagesTest, NearestConditionByKindAndAKeyValuePairsThroughItsManager)
{
    // In dots the typed 120 is stored as 120, with no conversion in between.
    settings.UserUnitsType = UUT_Dot;
    // A repeatable group has no nearest condition: its box stays off.
    CPropertySheet* groupSheet = nullptr;
    auto* groupPage = OpenPage<CRelationsPP>(u"Rows", groupSheet);
    ASSERT_NE(groupPage, nullptr);
    EXPECT_FALSE(groupPage->IsNearestApplicable());
    EXPECT_FALSE(groupPage->GetDlgItem(IDC_NEAREST_ENABLED)->IsWindowEnabled());
    frame->CloseAllPropertySheets();
    OstraTest::ProcessEvents();

    auto* element = dynamic_cast<IElement*>(Element(u"Invoice"));
    ASSERT_NE(element, nullptr);
    IKeyValueManager* manager = dynamic_cast<IKeyValueManager*>(element->GetPresetManager());
    ASSERT_NE(manager, nullptr);
    CPropertySheet* sheet = nullptr;
    auto* page = OpenPage<CRelationsPP>(u"Invoice", sheet);
    ASSERT_NE(page, nullptr);
    // A collapsed key-value pair has a nearest condition although it is an And element.
    EXPECT_TRUE(page->IsNearestApplicable());
    EXPECT_TRUE(page->GetDlgItem(IDC_NEAREST_ENABLED)->IsWindowEnabled());
    OstraTest::ClickButton(page, IDC_NEAREST_ENABLED);
    Choose(page, IDC_NEAREST_KIND, NK_X);
    page->SetDlgItemText(IDC_NEAREST_X, u"120");
    // Y is not used by the kind: text that does not read is saved as 0.
    page->SetDlgItemText(IDC_NEAREST_Y, u"junk");
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    // The field itself also shows the 0 after Apply, so the page and the engine agree.
    EXPECT_EQ(page->GetDlgItemText(IDC_NEAREST_Y), u"0");
    const CNearestCondition* kept = manager->GetNearestCondition();
    EXPECT_TRUE(kept->Enabled);
    EXPECT_EQ(kept->Kind, NK_X);
    EXPECT_EQ(kept->X, 120);
    EXPECT_EQ(kept->Y, 0);
    // Applying the manager's changes gives the element the condition.
    EXPECT_EQ(element->GetNearestCondition()->X, 120);
    EXPECT_EQ(element->GetNearestCondition()->Kind, NK_X);
}
