// The type pages of every element kind, the key-value pages and the template page in real
// sheets over a layout that holds one element of each kind: one value changed on each page,
// applied, read back from the engine, from the layout text and after reopening the project.
#include <fstream>
#include <functional>

#include "../StudioProjectSupport.h"
#include "Dialogs/CBarcodeGeneralPP.h"
#include "Dialogs/CCurrencyGeneralPP.h"
#include "Dialogs/CDateGeneralPP.h"
#include "Dialogs/CPrerecognitionAreaDialog.h"
#include "Dialogs/CSelectLanguagesDialog.h"
#include "Dialogs/CRepeatableGroupPP.h"
#include "Dialogs/CTelephoneGeneralPP.h"
#include "Dialogs/CTemplatePP.h"
#include "Dialogs/ListEntryDialogs.h"
#include "Dialogs/GraphicElementPages.h"
#include "Dialogs/KeyValueProperties.h"
#include "MainFrameFixture.h"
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
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CArray;
using TObj::CMessage;
using TObj::CUnicodeString;

namespace {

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

class ElementTypePagesTest : public MainFrameFixture {
public:
    static void SetUpTestSuite()
    {
        MainFrameFixture::SetUpTestSuite();
        StudioProjects::RegisterEngineModules();
    }
    void SetUp() override
    {
        MainFrameFixture::SetUp();
        path = StudioProjects::MakeProject(folder, "Kinds.zqm", 1);
        frame->OpenProject(path, false, true);
        ASSERT_NE(frame->GetProject(), nullptr);
        const CUnicodeString description = folder.File("kinds.txt");
        std::ofstream(description.ToUtf8()) << LayoutText;
        frame->LoadTemplateFromFile(description, 1);
        OstraTest::TakeMessages();
        ASSERT_NE(frame->GetProject(), nullptr);
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        if (GetMainFrame()) {
            GetMainFrame()->CloseAllPropertySheets();
            GetMainFrame()->CloseProject(false);
        }
        MainFrameFixture::TearDown();
    }
    ITemplate* Layout() { return frame->GetProject()->GetEngineProject()->GetTemplate(); }
    ITemplateObject* Element(const char16_t* name)
    {
        ITemplateObject* object = Layout()->FindElement(name);
        EXPECT_NE(object, nullptr) << CUnicodeString(name).ToUtf8();
        return object;
    }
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
        if (sheet == nullptr) return nullptr;
        for (int i = 0; i < sheet->GetPageCount(); i++)
            if (auto* page = dynamic_cast<T*>(sheet->GetPage(i))) {
                sheet->SetActivePage(i);
                OstraTest::ProcessEvents();
                return page;
            }
        ADD_FAILURE() << "no such page";
        return nullptr;
    }
    static void Choose(CWindow* parent, UINT id, int data)
    {
        auto* combo = dynamic_cast<CComboBox*>(parent->GetDlgItem(id));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->GetCount(); i++)
            if (static_cast<int>(combo->GetItemData(i)) == data) EXPECT_TRUE(OstraTest::ChooseComboItem(combo, i));
        OstraTest::ProcessEvents();
    }
    void Apply(CPropertySheet* sheet)
    {
        sheet->PressButton(ID_APPLY_NOW);
        OstraTest::ProcessEvents();
    }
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

    StudioProjects::CScratchFolder folder;
    CUnicodeString path;
};

// One change on one page: what to do on the page, and how to see it in the engine.
struct CPageChange {
    const char16_t* Element;
    std::function<CTemplateObjectPP*(ElementTypePagesTest&, CPropertySheet*)> Change;
    std::function<void(ITemplateObject*)> Check;
    const char* TextLine; // a line the saved layout text holds afterwards
};

} // namespace

TEST_F(ElementTypePagesTest, OneChangeOnEachPageIsAppliedSavedAndReadBack)
{
    const CUnicodeString unlimited = CMessage("MSG_SH_INT_MAX").UnicodeStr();
    const CPageChange changes[] = {
        {u"Code",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CBarcodeGeneralPP>(s);
                EXPECT_EQ(page->IsDlgButtonChecked(1171), 1);
                OstraTest::ClickButton(page, 1171); // no longer top to bottom
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<IBarcodeElement*>(o)->GetBarcodeOrientation(), 7); },
            "BarcodeOrientation 7"},
        {u"When",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CDateGeneralPP>(s);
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
                CArray<CUnicodeString> names;
                CopyStringList(names, TObj::CPtr<IStringList>(currency->GetCurrencyNames()));
                EXPECT_EQ(names, (CArray<CUnicodeString>{u"EUR", u"USD"}));
            },
            "MaximalCurrencyValue 5000"},
        {u"Phone",
            [&](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CTelephoneGeneralPP>(s);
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
                page->SetDlgItemText(1080, u"25");
                return page;
            },
            [](ITemplateObject* o) { EXPECT_EQ(dynamic_cast<ISeparatorElement*>(o)->GetMinRelativeLength(), 0.25); },
            "MinRelativeLength 0.25"},
        {u"Gap",
            [](ElementTypePagesTest& t, CPropertySheet* s) -> CTemplateObjectPP* {
                auto* page = t.ShowPage<CWhiteGapGeneralPP>(s);
                EXPECT_EQ(page->IsDlgButtonChecked(1017), 1);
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
        EXPECT_TRUE(page->IsModified());
        Apply(sheet);
        EXPECT_TRUE(OstraTest::TakeMessages().empty());
        change.Check(object);
        frame->CloseAllPropertySheets();
        OstraTest::ProcessEvents();
    }
    const std::string text = Layout()->GetTextForm().ToUtf8();
    for (const CPageChange& change : changes) EXPECT_NE(text.find(change.TextLine), std::string::npos) << change.TextLine;

    ASSERT_NO_FATAL_FAILURE(Reopen());
    for (const CPageChange& change : changes) {
        SCOPED_TRACE(CUnicodeString(change.Element).ToUtf8());
        ITemplateObject* object = Element(change.Element);
        ASSERT_NE(object, nullptr);
        change.Check(object);
    }
    EXPECT_EQ(Layout()->GetTextForm().ToUtf8(), text);
}

TEST_F(ElementTypePagesTest, KeyValuePagesEditTheManagerAndNewValuesPassTheirChecks)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = dynamic_cast<IKeyValueManager*>(dynamic_cast<IElement*>(object)->GetPresetManager());
    ASSERT_NE(manager, nullptr);
    CPropertySheet* sheet = OpenSheet(object);
    ASSERT_NE(sheet, nullptr);

    // Without significant spaces the key is stored, and shown, without its blanks.
    auto* key = ShowPage<CKeyValueKeyPage>(sheet);
    ASSERT_NE(key, nullptr);
    if (key->IsDlgButtonChecked(1022) == 1) OstraTest::ClickButton(key, 1022);
    key->SetDlgItemText(1052, u" A B\tC ");
    // The position turns from below to the right of the key: Left becomes Top, same value.
    auto* position = ShowPage<CKeyValuePositionPage>(sheet);
    ASSERT_NE(position, nullptr);
    Choose(position, 1503, VP_Below);
    Choose(position, 1527, VA_LeftOrTop);
    Choose(position, 1503, VP_Right);
    auto* alignment = dynamic_cast<CComboBox*>(position->GetDlgItem(1527));
    ASSERT_NE(alignment, nullptr);
    ASSERT_GE(alignment->GetCurSel(), 0);
    EXPECT_EQ(alignment->GetItemData(alignment->GetCurSel()), DWORD_PTR(VA_LeftOrTop));
    EXPECT_EQ(alignment->GetCount(), 3);

    // A number value straight from a new element passes (its lower limit is 0); wrong way round
    // bounds fail on the upper one.
    auto* value = ShowPage<CKeyValueValuePage>(sheet);
    ASSERT_NE(value, nullptr);
    EXPECT_FALSE(value->IsModified()) << "filling the nested dialogs is no edit";
    CValueParamsNestedDialog* number = value->GetCurrentParamsDialog();
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number, value->GetParamsDialog(VCT_Number));
    number->SetDlgItemText(1524, u"5");
    number->SetDlgItemText(1525, u"3");
    EXPECT_TRUE(value->IsModified()) << "typing in a nested dialog is a change of the page";
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], Ostra::MSG_OSTRA_INVALID_VALUE.UnicodeStr());
    number->SetDlgItemText(1524, u"0");
    number->SetDlgItemText(1525, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    // The phone value of a new element asks for at least 0 digits: it passes too.
    Choose(value, 1505, VCT_Phone);
    EXPECT_EQ(value->GetCurrentParamsDialog(), value->GetParamsDialog(VCT_Phone));
    EXPECT_FALSE(number->IsWindowVisible());
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-key-value-value").size() > 0);
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    EXPECT_EQ(manager->GetKeyText()->Text, CUnicodeString(u"ABC"));
    EXPECT_EQ(key->GetDlgItemText(1052), CUnicodeString(u"ABC"));
    EXPECT_EQ(manager->GetValuePosition(), VP_Right);
    EXPECT_EQ(manager->GetValueAlignment(), VA_LeftOrTop);
    EXPECT_EQ(manager->GetValueContentType(), VCT_Phone);
    EXPECT_EQ(manager->GetPhoneParams()->MinimumDigits, 0);

    ASSERT_NO_FATAL_FAILURE(Reopen());
    object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    manager = dynamic_cast<IKeyValueManager*>(dynamic_cast<IElement*>(object)->GetPresetManager());
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetKeyText()->Text, CUnicodeString(u"ABC"));
    EXPECT_EQ(manager->GetValuePosition(), VP_Right);
    EXPECT_EQ(manager->GetValueContentType(), VCT_Phone);
}

TEST_F(ElementTypePagesTest, RegularExpressionValueTakesElementsFromTheMenu)
{
    ITemplateObject* object = Element(u"Invoice");
    ASSERT_NE(object, nullptr);
    IKeyValueManager* manager = dynamic_cast<IKeyValueManager*>(dynamic_cast<IElement*>(object)->GetPresetManager());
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
    for (int position : {6, 10}) {
        edit->SetFocus();
        edit->SetSel(edit->GetWindowTextLength(), -1);
        std::vector<UINT> keys(static_cast<size_t>(position), VK_DOWN);
        keys.push_back(VK_RETURN);
        OstraTest::TypeKeysSoon(keys);
        OstraTest::ClickButton(expression, 1717);
        OstraTest::ProcessEvents();
    }
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"N()"));
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_TRUE(value->IsModified());
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(manager->GetValueContentType(), VCT_RegularExpression);
    EXPECT_EQ(manager->GetRegularExpressionParams()->Expression, CUnicodeString(u"N()"));
}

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
    EXPECT_NE(page->GetDlgItemText(1119).Find(u"PageBottom - "), -1) << page->GetDlgItemText(1119).ToUtf8();
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-template").size() > 0);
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
    EXPECT_EQ(Layout()->GetPreRecognitionParams(), params);

    // Only the 2D flag: the other fields keep their values.
    OstraTest::ClickButton(page, 1726);
    Apply(sheet);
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
    EXPECT_EQ(Layout()->GetMinPages(), 1);
}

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
    page->SetDlgItemText(1442, CMessage("MSG_SH_INT_MAX").UnicodeStr());
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    auto* group = dynamic_cast<IRepeatableElement*>(object);
    EXPECT_FALSE(group->HasMinRepetitionsPerPage());
    EXPECT_EQ(group->GetMinRepetitions(), 5);
    EXPECT_EQ(group->GetMaxRepetitions(), 2147483647);
}

TEST_F(ElementTypePagesTest, BarcodeTypesNeeding2DExtractionAreDisabledWithoutIt)
{
    ITemplateObject* object = Element(u"Code");
    ASSERT_NE(object, nullptr);
    dynamic_cast<IBarcodeElement*>(object)->SetBarcodeType(0x401 | 0x200);
    CPropertySheet* sheet = OpenSheet(object);
    auto* page = ShowPage<CBarcodeGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    OstraTest::ProcessEvents();
    auto* list = dynamic_cast<CCheckListBox*>(page->GetDlgItem(1166));
    ASSERT_NE(list, nullptr);
    unsigned checked = 0;
    for (int i = 0; i < list->GetCount(); i++) {
        const auto flag = static_cast<unsigned>(list->GetItemData(i));
        if (list->GetCheck(i)) checked |= flag;
        EXPECT_EQ(list->IsItemEnabled(i), flag != 0x100000 && flag != 0x200000 && flag != 0x400000) << flag;
    }
    EXPECT_EQ(checked, 0x401u);
    // The pointer of the test display rests over the list: no tip in the picture.
    page->GetToolTips().Activate(false);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(OstraTest::SaveScreenshot("page-barcode").size() > 0);
    // No orientation: nothing is written.
    for (UINT id = 1168; id <= 1171; id++)
        if (page->IsDlgButtonChecked(id) == 1) OstraTest::ClickButton(page, id);
    OstraTest::ClickButton(page, 1248);
    Apply(sheet);
    const auto refused = OstraTest::TakeMessages();
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0], CMessage("MSG_SH_NO_BARCODE_TYPE").UnicodeStr());
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeType(), 0x601u);
    // Saving drops the bit without an entry.
    OstraTest::ClickButton(page, 1167);
    OstraTest::ClickButton(page, 1168);
    Apply(sheet);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeType() & 0x200, 0u);
    EXPECT_EQ(dynamic_cast<IBarcodeElement*>(object)->GetBarcodeOrientation(), 1);
}

namespace {
// The modal dialog of type T that has the focus now.
template <class T>
T* FocusedDialog()
{
    for (CWindow* window = CWindow::GetFocus(); window != nullptr; window = window->GetParent())
        if (auto* dialog = dynamic_cast<T*>(window)) return dialog;
    return nullptr;
}
} // namespace

TEST_F(ElementTypePagesTest, TheTemplatePageChoosesLanguagesAndTheAreaInItsDialogs)
{
    CPropertySheet* sheet = frame->ShowPropertiesDialog(frame->GetProject()->GetObjectTree()->GetRootPresentation());
    OstraTest::ProcessEvents();
    auto* page = ShowPage<CTemplatePP>(sheet);
    ASSERT_NE(page, nullptr);

    // Checked languages first, then by name; the header reverses the order; OK returns the
    // checked identifiers in the order shown.
    std::vector<CUnicodeString> before, after;
    OstraTest::RunSoon([&] {
        auto* dialog = FocusedDialog<CSelectLanguagesDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no languages dialog";
            return;
        }
        CPrerecognitionLanguagesList& list = dialog->GetList();
        for (int row = 0; row < list.GetItemCount(); row++) before.push_back(list.GetItemText(row, 0));
        EXPECT_TRUE(OstraTest::ClickHeaderColumn(list.GetHeaderCtrl(), 0));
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
    ASSERT_GE(before.size(), 4u);
    EXPECT_EQ(before[0], CUnicodeString(u"English"));
    EXPECT_EQ(before[1], CUnicodeString(u"German"));
    EXPECT_EQ(before[2], CUnicodeString(u"Cyrillic alphabet"));
    for (const CUnicodeString& name : before) {
        EXPECT_NE(name, CUnicodeString(u"Digits"));
        EXPECT_NE(name, CUnicodeString(u"English (old dictionary)"));
    }
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.front(), CUnicodeString(u"Ukrainian"));
    EXPECT_EQ(after.back(), CUnicodeString(u"English"));
    EXPECT_EQ(page->GetPreRecognition().Languages, (CArray<CUnicodeString>{u"Polish", u"English"}));
    EXPECT_EQ(page->GetDlgItemText(1118), CUnicodeString(u"Polish;English"));

    // The area dialog edits offsets in the user's units; the page keeps them until Apply.
    OstraTest::RunSoon([&] {
        auto* dialog = FocusedDialog<CPrerecognitionAreaDialog>();
        if (dialog == nullptr) {
            ADD_FAILURE() << "no area dialog";
            return;
        }
        dialog->SetDlgItemText(1605, u"30");
        OstraTest::SaveScreenshot("template-prerecognition-area");
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1238);
    OstraTest::ProcessEvents();
    EXPECT_EQ(page->GetPreRecognition().Area->GetLeftOffset(), TObj::rational(1, 10));
    EXPECT_EQ(Layout()->GetPreRecognitionParams()->GetPrerecognitionArea()->GetLeftOffset(), TObj::rational(0));
    EXPECT_NE(page->GetDlgItemText(1119).Find(u"PageLeft + 30 "), -1) << page->GetDlgItemText(1119).ToUtf8();
    Apply(sheet);
    const IPreRecognitionParams* params = Layout()->GetPreRecognitionParams();
    EXPECT_EQ(params->GetPrerecognitionArea()->GetLeftOffset(), TObj::rational(1, 10));
    CArray<CUnicodeString> languages;
    CopyStringList(languages, TObj::CPtr<IStringList>(params->GetTextLanguage()));
    EXPECT_EQ(languages, (CArray<CUnicodeString>{u"English", u"Polish"})) << "stored sorted";
}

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
        EXPECT_EQ(dialog->GetWindowText(), CMessage("MSG_SH_ADD_CURRENCY_NAME_DIALOG_EDIT_CAPTION").UnicodeStr());
        dialog->SetDlgItemText(1257, u"CHF");
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, 1242);
    OstraTest::ProcessEvents();
    EXPECT_EQ(list->GetText(0), CUnicodeString(u"CHF"));
    EXPECT_EQ(list->GetText(1), CUnicodeString(u"USD"));
    EXPECT_TRUE(page->IsModified());

    // Deleting the last name selects the one before it.
    list->SetCurSel(1);
    list->SetFocus();
    OstraTest::PressKey(list, VK_DELETE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetCurSel(), 0);
    Apply(sheet);
    CArray<CUnicodeString> names;
    CopyStringList(names, TObj::CPtr<IStringList>(dynamic_cast<ICurrencyElement*>(object)->GetCurrencyNames()));
    EXPECT_EQ(names, (CArray<CUnicodeString>{u"CHF"}));
}
