// The base page of template-object sheets and the sheet around it, in real windows over an
// element of the engine's layout model: exchanges, the modified state, read-only objects,
// code-section errors on the errors tab, and a sheet whose construction fails.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "../StudioProjectSupport.h"
#include "RealInputSupport.h"
#include "MorvathStudio/IPage.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Frame/CPropertySheetHost.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "StudioResources.h"
#include "ostra/CFrameWindow.h"
#include "ostra/CComboBox.h"
#include "ostra/CListCtrl.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

constexpr UINT IDC_NAME = 1050, IDC_COUNT = 1116, IDC_OPTION = 1300, IDC_KIND = 1301, IDC_LINES = 1400, IDC_CODE = 1461, IDC_CHECKS = 1302;

// A compilation error made up by the test.
class CFakeError : public ICompilationError {
public:
    CFakeError(CUnicodeString text, int severity, int position) : m_text(std::move(text)), m_severity(severity), m_position(position) {}
    CUnicodeString GetText() const override { return m_text; }
    int GetSeverity() const override { return m_severity; }
    int GetPosition() const override { return m_position; }
    ICodeSectionSupport* GetCodeSection() const override { return nullptr; }

private:
    CUnicodeString m_text;
    int m_severity, m_position;
};

// A code section whose compilation gives the errors the test sets.
class CFakeSection : public ICodeSectionSupport {
public:
    struct CErr {
        const char16_t* Text;
        int Severity, Position;
    };
    std::vector<CErr> Errors;
    int Compiled = 0;
    CUnicodeString GetText() const override { return {}; }
    void SetText(const CUnicodeString&) override {}
    bool Compile(const CUnicodeString&, TObj::CArray<CPtr<ICompilationError>>& errors) const override
    {
        const_cast<CFakeSection*>(this)->Compiled++;
        errors.DeleteAll();
        for (const CErr& e : Errors) errors.Add(CPtr<ICompilationError>(new CFakeError(e.Text, e.Severity, e.Position)));
        return true;
    }
    ICodeParseResult* Parse(const CUnicodeString&) const override { return nullptr; }
    ITemplateObject* GetOwner() const override { return nullptr; }
    CUnicodeString GetCaption() const override { return {}; }
};

// A page with one control of each kind the base page treats.
class CTestPage : public CTemplateObjectPP {
public:
    explicit CTestPage(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TEST_BASE")
    {
        SetNameMenuEdit(IDC_NAME);
        Name = GetTemplateObject()->GetName();
    }
    bool OnInitDialog() override
    {
        m_count.SubclassDlgItem(IDC_COUNT, this);
        m_name.SubclassDlgItem(IDC_NAME, this);
        m_lines.SubclassDlgItem(IDC_LINES, this);
        m_kind.SubclassDlgItem(IDC_KIND, this);
        m_checks.SubclassDlgItem(IDC_CHECKS, this);
        m_checks.SetExtendedStyle(LVS_EX_CHECKBOXES);
        m_checks.InsertColumn(0, CUnicodeString(), LVCFMT_LEFT, 90);
        m_checks.InsertItem(0, u"checked");
        for (int kind : {3, 7}) m_kind.SetItemData(m_kind.AddString(CUnicodeString::FromInt(kind)), static_cast<DWORD_PTR>(kind));
        return CTemplateObjectPP::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DdxObjectName(dx, IDC_NAME);
        DDX_Text(dx, IDC_NAME, Name, 1, -1, TM_Both);
        DdxIntOrUnlimited(dx, IDC_COUNT, Count, 1, INT_MAX);
        DdxStringList(dx, IDC_LINES, Lines);
        DDX_CBItemData(dx, IDC_KIND, Kind);
    }
    bool OnApply() override
    {
        if (!CTemplateObjectPP::OnApply()) return false;
        Applied++;
        GetTemplateObject()->SetName(Name);
        return true;
    }
    // Pages enable what they like; a read-only object keeps everything disabled anyway.
    void DoUpdateUI() override { GetDlgItem(IDC_OPTION)->EnableWindow(true); }
    void CheckCodeSections(CPropertiesDialogWithErrors* sheet) override
    {
        if (ThrowOnCheck) TObj::ThrowUserException();
        if (Section == nullptr) return;
        CCodeSectionCheck check;
        check.Kind = CSK_PresearchParams;
        check.ControlId = IDC_CODE;
        check.Text = &Code;
        check.Support = Section;
        check.ShowErrors = ShowErrors;
        check.Sheet = sheet;
        CheckCodeSection(check);
    }

    static inline bool ThrowOnCheck = false;
    static inline ICodeSectionSupport* Section = nullptr;
    bool ShowErrors = false;
    CUnicodeString Code = u"code";
    CUnicodeString Name;
    int Count = 5;
    int Kind = 5; // no item of the combo has it
    TObj::CArray<CUnicodeString> Lines{u"first", u"second"};
    int Applied = 0;

private:
    CIntEdit m_count;
    CTextEdit m_name;
    CListBox m_lines;
    CComboBox m_kind;
    CListCtrl m_checks;
};

// An element's presentation whose sheet has the test page and a second page.
class CTestPres : public CTemplateObjectPres {
public:
    using CTemplateObjectPres::CTemplateObjectPres;
    int GetIconBase() const override { return 0; }
    void Update() override
    {
        Updates++;
        CTemplateObjectPres::Update();
    }
    int Updates = 0;
    void CreatePropertyPages(TObj::CPointerArray<CPropertyPage>& pages) override
    {
        pages.Add(new CTestPage(new CPresentationHolder(this, true)));
        pages.Add(new CTestPage(new CPresentationHolder(this, true)));
    }
};

// Answers message boxes and keeps their texts.
class CAnswer : public TObj::CMessageHandler {
public:
    CAnswer() : m_switch(this) {}
    int ShowMessage(const CUnicodeString& text, unsigned) override
    {
        Texts.push_back(text.ToUtf8());
        return IDOK;
    }
    std::vector<std::string> Texts;

private:
    TObj::CMessageHandlerSwitcher m_switch;
};

class TemplateObjectPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        LoadStudioResources();
        ASSERT_TRUE(LoadResourceModule(CUnicodeString(STUDIO_SHEETS_TEST_MODULE)));
        StudioProjects::RegisterEngineModules();
    }
    void SetUp() override
    {
        TObj::SetResourceText("MSG_SH_INT_MAX", u"Unlimited");
        CTestPage::ThrowOnCheck = false;
        CTestPage::Section = nullptr;
        ASSERT_TRUE(m_frame.CreateFrame(u"Frame", WS_OVERLAPPEDWINDOW, CRect(0, 0, 1200, 900)));
        m_frame.ShowWindow(SW_SHOW);
        EXPECT_TRUE(OstraTest::WaitForWindowSize(&m_frame));
        m_layout = CreateEngineObject<ITemplate>(ON_Template);
        if (m_layout->GetAlternativeCount() == 0)
            dynamic_cast<ICompoundElement*>(m_layout.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        auto* root = dynamic_cast<ICompoundElement*>(m_layout->GetAlternative(0));
        m_element = dynamic_cast<ITemplateObject*>(root->CreateSubElement(ET_StaticText, false, u"Total", 0));
        ASSERT_NE(m_element, nullptr);
        m_pres = new CTestPres(m_element);
        OstraTest::ProcessEvents();
    }
    void TearDown() override
    {
        m_host.CloseAllPropertySheets();
        OstraTest::ProcessEvents();
        m_frame.DestroyWindow();
    }
    CPropertiesDialogWithErrors* Open()
    {
        auto* sheet = dynamic_cast<CPropertiesDialogWithErrors*>(m_host.ShowPropertiesDialog(m_pres));
        OstraTest::ProcessEvents();
        return sheet;
    }
    static CTestPage* PageOf(CPropertySheet* sheet, int index) { return dynamic_cast<CTestPage*>(sheet->GetPage(index)); }

    CFrameWindow m_frame;
    CPropertySheetHost m_host{&m_frame};
    CPtr<ITemplate> m_layout;
    ITemplateObject* m_element = nullptr;
    CPtr<CTestPres> m_pres;
};

} // namespace

TEST_F(TemplateObjectPageTest, NumbersAndNamesAreExchangedAndChangesMarkThePage)
{
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestPage* page = PageOf(sheet, 0);
    ASSERT_NE(page, nullptr);
    // Filling the controls is no change; typing is.
    EXPECT_EQ(page->GetDlgItemText(IDC_COUNT).ToUtf8(), "5");
    EXPECT_FALSE(page->IsModified());
    page->LoadData();
    EXPECT_FALSE(page->IsModified());
    EXPECT_FALSE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    page->SetDlgItemText(IDC_COUNT, u"Unlimited");
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(page->Count, INT_MAX);
    EXPECT_EQ(page->Applied, 1);
    EXPECT_EQ(page->Lines, (TObj::CArray<CUnicodeString>{u"first", u"second"}));
    EXPECT_FALSE(page->IsApplying());

    // Refused numbers and names show why and write nothing.
    CAnswer answer;
    const struct {
        const char16_t* count;
        const char16_t* name;
    } refused[] = {{u"0", u"Total"}, {u"99999999999", u"Total"}, {u"-Unlimited", u"Total"}, {u"7", u""}};
    for (const auto& r : refused) {
        page->SetDlgItemText(IDC_COUNT, r.count);
        page->SetDlgItemText(IDC_NAME, r.name);
        sheet->PressButton(ID_APPLY_NOW);
        EXPECT_EQ(page->Count, INT_MAX);
        EXPECT_EQ(page->Applied, 1);
    }
    ASSERT_EQ(answer.Texts.size(), 4u);
    // Each names the field by its label.
    EXPECT_EQ(answer.Texts[0], "Count: " + TObj::CMessage("MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN").SubstParam(u"1").ToUtf8());
    // Digits too many for an int: the whole range, never another number.
    EXPECT_EQ(answer.Texts[1], "Count: " + TObj::CMessage("MSG_OSTRA_VALUE_OUT_OF_RANGE").SubstParam(u"1", u"2147483647").ToUtf8());
    EXPECT_EQ(answer.Texts[2], "Count: " + TObj::CMessage("MSG_OSTRA_INVALID_VALUE").UnicodeStr().ToUtf8());
    EXPECT_FALSE(answer.Texts[3].empty()); // the engine's reason for an empty name

    // The name menu's commands, on the name edit.
    page->SetDlgItemText(IDC_NAME, u"a b c");
    page->OnRemoveSpaces();
    EXPECT_EQ(page->GetDlgItemText(IDC_NAME).ToUtf8(), "abc");
    page->SetDlgItemText(IDC_NAME, u"a b c");
    page->OnReplaceSpaces();
    EXPECT_EQ(page->GetDlgItemText(IDC_NAME).ToUtf8(), "a_b_c");
    page->SetDlgItemText(IDC_COUNT, u"12");
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(m_element->GetName().ToUtf8(), "a_b_c");
    EXPECT_EQ(page->Count, 12);
}

TEST_F(TemplateObjectPageTest, AReadOnlyObjectsPageChangesNothing)
{
    m_element->SetDisabled(true);
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestPage* page = PageOf(sheet, 0);
    EXPECT_TRUE(page->IsReadOnly());
    for (int i = 0; i < 3; i++) OstraTest::ProcessEvents(); // idle turns run DoUpdateUI
    for (UINT id : {IDC_NAME, IDC_COUNT}) {
        auto* edit = dynamic_cast<CEdit*>(page->GetDlgItem(id));
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->IsReadOnly()) << id;
        EXPECT_TRUE(edit->IsWindowEnabled()) << id; // still readable and selectable
    }
    CEdit code; // a plain edit of the template
    ASSERT_TRUE(code.SubclassDlgItem(IDC_CODE, page));
    EXPECT_TRUE(code.IsReadOnly());
    code.UnsubclassWindow();
    for (UINT id : {IDC_OPTION, IDC_KIND, IDC_LINES, 1242u}) EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << id;
    // Labels stay as they are.
    for (int i = 0; i < page->GetChildCount(); i++)
        if (std::string(page->GetChildAt(i)->GetClassName()) == "Static") {
            EXPECT_TRUE(page->GetChildAt(i)->IsWindowEnabled());
        }
    // A typed change does not mark the page either.
    page->SetDlgItemText(IDC_COUNT, u"9");
    EXPECT_FALSE(page->IsModified());
}

TEST_F(TemplateObjectPageTest, ASheetWhoseConstructionFailsLeavesNothingRegistered)
{
    CTestPage::ThrowOnCheck = true;
    EXPECT_THROW(m_host.ShowPropertiesDialog(m_pres), TObj::CUserException);
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 0);
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), nullptr);
    EXPECT_EQ(m_pres->RefCount(), 1); // neither the sheet nor its pages hold it any more
    // The next open builds a new sheet rather than meeting the one that was never built.
    CTestPage::ThrowOnCheck = false;
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), sheet);
}

TEST_F(TemplateObjectPageTest, CodeSectionErrorsComeAndGoOnTheErrorsTab)
{
    CFakeSection section;
    section.AddRef(); // lives on the stack
    CTestPage::Section = &section;
    section.Errors = {{u"late", 2, 9}, {u"no place", 1, -1}};
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    // Both pages compiled before any window existed; the errors tab came last, with the error picture.
    EXPECT_EQ(section.Compiled, 2);
    ASSERT_EQ(sheet->GetPageCount(), 3);
    CElementErrorsPP* errors = sheet->GetErrorsPage();
    EXPECT_EQ(sheet->GetPage(2), errors);
    EXPECT_EQ(sheet->GetPageImage(2), 0);
    ASSERT_EQ(errors->GetRecordCount(), 4);
    // An error without a place keeps its text plain and points at the start.
    EXPECT_EQ(errors->GetRecords()[0].Position, 9);
    EXPECT_EQ(errors->GetRecords()[1].Position, 0);
    EXPECT_EQ(errors->GetRecords()[1].Message.ToUtf8(), "no place");
    EXPECT_EQ(errors->GetRecords()[0].Message.ToUtf8(),
        TObj::CMessage("MSG_SH_ERROR_IN_POSITION").SubstParam(u"9", u"late").ToUtf8());

    // The list groups them under the section's title; a double click on an error shows its page
    // with the caret at the error.
    ASSERT_TRUE(sheet->SetActivePage(errors));
    OstraTest::ProcessEvents();
    CListCtrl& list = errors->GetList();
    ASSERT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.GetItemText(0, 0).ToUtf8(), TObj::CMessage("MSG_SH_PRESEARCH_PARAMS_ERRORS_SECTION").UnicodeStr().ToUtf8());
    errors->ShowErrorOfRow(0); // a title row does nothing
    EXPECT_EQ(sheet->GetActivePage(), errors);
    CTestPage* second = PageOf(sheet, 1);
    int row = -1;
    for (int r = 0; r < list.GetItemCount(); r++)
        if (list.GetItemData(r) != 0) {
            const CElementError& record = errors->GetRecords()[static_cast<int>(list.GetItemData(r)) - 1];
            if (record.Page == second && record.Position == 9) row = r;
        }
    ASSERT_GE(row, 0);
    CRect rect;
    ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_BOUNDS));
    OstraTest::SendMouse(&list, WM_LBUTTONDOWN, rect.CenterPoint(), MK_LBUTTON);
    OstraTest::SendMouse(&list, WM_LBUTTONUP, rect.CenterPoint());
    OstraTest::SendMouse(&list, WM_LBUTTONDBLCLK, rect.CenterPoint(), MK_LBUTTON);
    OstraTest::ProcessEvents();
    EXPECT_EQ(sheet->GetActivePage(), second);
    CEdit code;
    ASSERT_TRUE(code.SubclassDlgItem(IDC_CODE, second));
    int start = -1, end = -1;
    code.GetSel(start, end);
    EXPECT_EQ(start, 9);
    EXPECT_EQ(end, 9);
    // The same with the real mouse, the caret elsewhere first.
    code.SetSel(0, 0);
    ASSERT_TRUE(sheet->SetActivePage(errors));
    ASSERT_TRUE(WaitUntilPlaced(sheet));
    ASSERT_TRUE(list.GetItemRect(row, &rect, LVIR_BOUNDS));
    CPoint at = rect.CenterPoint();
    list.ClientToScreen(&at);
    DoubleClickAt("Errors: a double click on an error", at);
    EXPECT_EQ(sheet->GetActivePage(), second);
    code.GetSel(start, end);
    EXPECT_EQ(start, 9);
    code.UnsubclassWindow();

    // Records removed while the tab shows are gone from the list at once.
    ASSERT_TRUE(sheet->SetActivePage(errors));
    sheet->ClearPageErrors(second);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_FALSE(errors->IsStale());

    // The column takes the width of its longest row: a long message makes the list scroll
    // sideways instead of cutting it.
    const int fitted = list.GetColumnWidth(0);
    EXPECT_LT(fitted, list.GetClientRect().Width());
    const std::u16string longText(400, u'x');
    section.Errors = {{longText.c_str(), 2, 1}};
    PageOf(sheet, 0)->RecheckErrors();
    EXPECT_GT(list.GetColumnWidth(0), list.GetClientRect().Width());

    // A recheck that finds only warnings turns the tab's picture; one that finds nothing
    // removes the tab after the status message.
    section.Errors = {{u"careful", 1, 2}};
    PageOf(sheet, 0)->RecheckErrors();
    OstraTest::ProcessEvents();
    EXPECT_EQ(sheet->GetPageImage(sheet->GetPageIndex(errors)), 1);
    section.Errors.clear();
    PageOf(sheet, 0)->RecheckErrors();
    OstraTest::ProcessEvents();
    EXPECT_EQ(sheet->GetPageCount(), 2);
    EXPECT_EQ(sheet->GetPageIndex(errors), -1);
    CTestPage::Section = nullptr;
}

TEST_F(TemplateObjectPageTest, ShownErrorsGoToAMessageBoxAndTheCaretToTheFirstError)
{
    CFakeSection section;
    section.AddRef();
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestPage* page = PageOf(sheet, 0);
    CTestPage::Section = &section;
    page->ShowErrors = true;
    CAnswer answer;
    // Nothing found: no box, no record.
    page->RecheckErrors();
    EXPECT_TRUE(answer.Texts.empty());
    // Warnings first, then an error: one box with a line each, the caret at the error.
    section.Errors = {{u"w", 1, 3}, {u"e", 2, 7}};
    page->RecheckErrors();
    ASSERT_EQ(answer.Texts.size(), 1u);
    const std::string warning = TObj::CMessage("MSG_SH_SEVERITY_PREFIX_WARNING").UnicodeStr().ToUtf8();
    const std::string error = TObj::CMessage("MSG_SH_SEVERITY_PREFIX_ERROR").UnicodeStr().ToUtf8();
    const auto at = [](const char16_t* p, const char16_t* t) { return TObj::CMessage("MSG_SH_ERROR_IN_POSITION").SubstParam(p, t).ToUtf8(); };
    EXPECT_EQ(answer.Texts[0], warning + at(u"3", u"w") + "\n" + error + at(u"7", u"e") + "\n");
    CEdit code;
    ASSERT_TRUE(code.SubclassDlgItem(IDC_CODE, page));
    int start = -1, end = -1;
    code.GetSel(start, end);
    EXPECT_EQ(start, 7);
    EXPECT_EQ(end, 7);
    // Only warnings: the first warning; an error without a place leaves the caret alone.
    section.Errors = {{u"w1", 1, 2}, {u"w2", 1, 5}};
    page->RecheckErrors();
    code.GetSel(start, end);
    EXPECT_EQ(start, 2);
    section.Errors = {{u"e", 2, -1}};
    page->RecheckErrors();
    code.GetSel(start, end);
    EXPECT_EQ(start, 2);
    code.UnsubclassWindow();
    CTestPage::Section = nullptr;
}

TEST_F(TemplateObjectPageTest, ACombosMissingValueIsKeptListChecksMarkThePageAndEnterAndEscapeWorkOnlyInAnEnabledSheet)
{
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestPage* page = PageOf(sheet, 0);
    auto* kind = dynamic_cast<CComboBox*>(page->GetDlgItem(IDC_KIND));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->GetCurSel(), -1); // no item has the value: nothing is selected
    page->SetDlgItemText(IDC_COUNT, u"6");
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(page->Count, 6);
    EXPECT_EQ(page->Kind, 5); // kept, never -1
    kind->SetCurSel(1);
    page->OnControlChanged();
    sheet->PressButton(ID_APPLY_NOW);
    EXPECT_EQ(page->Kind, 7);

    // A check box the user ticks in a list is a change too.
    EXPECT_FALSE(page->IsModified());
    auto* checks = dynamic_cast<CListCtrl*>(page->GetDlgItem(IDC_CHECKS));
    ASSERT_NE(checks, nullptr);
    CRect row;
    ASSERT_TRUE(checks->GetItemRect(0, &row, LVIR_BOUNDS));
    OstraTest::SendMouse(checks, WM_LBUTTONDOWN, CPoint(row.left + 8, (row.top + row.bottom) / 2));
    OstraTest::SendMouse(checks, WM_LBUTTONUP, CPoint(row.left + 8, (row.top + row.bottom) / 2));
    EXPECT_TRUE(checks->GetCheck(0));
    EXPECT_TRUE(page->IsModified());
    EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));

    // While the sheet is disabled (a question over it) its keys go nowhere: Esc does not close.
    sheet->EnableWindow(false);
    OstraTest::PressKey(page->GetDlgItem(IDC_CODE), VK_ESCAPE);
    OstraTest::PressKey(page->GetDlgItem(IDC_COUNT), VK_RETURN);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), sheet);
    EXPECT_TRUE(page->IsModified()); // nor applied
    sheet->EnableWindow(true);

    // Enter belongs to the multi-line code edit; Esc there closes the sheet as Cancel does.
    page->GetDlgItem(IDC_CODE)->SetFocus();
    OstraTest::PressKey(page->GetDlgItem(IDC_CODE), VK_RETURN);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), sheet);
    OstraTest::PressKey(page->GetDlgItem(IDC_CODE), VK_ESCAPE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), nullptr);

    // Enter in a field presses OK: the page applies and the sheet closes.
    sheet = Open();
    ASSERT_NE(sheet, nullptr);
    page = PageOf(sheet, 0);
    page->SetDlgItemText(IDC_NAME, u"Entered");
    page->GetDlgItem(IDC_NAME)->SetFocus();
    OstraTest::PressKey(page->GetDlgItem(IDC_NAME), VK_RETURN);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), nullptr);
    EXPECT_EQ(m_element->GetName().ToUtf8(), "Entered");
}

TEST_F(TemplateObjectPageTest, ATableElementsSheetWaitsForTheChangesOfItsBlocksSheet)
{
    auto* blocks = dynamic_cast<IBlocks*>(m_layout->GetBlocks());
    ASSERT_NE(blocks, nullptr);
    IBlock* block = blocks->CreateBlock(BT_Table, false, -1);
    auto* root = dynamic_cast<ICompoundElement*>(m_layout->GetAlternative(0));
    auto* table = dynamic_cast<ITableElement*>(root->CreateSubElement(ET_Table, false, u"Items", 0));
    ASSERT_TRUE(block != nullptr && table != nullptr);
    table->SetTableBlock(block);
    CPtr<CTestPres> blockPres = new CTestPres(dynamic_cast<ITemplateObject*>(block));
    CPtr<CTestPres> tablePres = new CTestPres(dynamic_cast<ITemplateObject*>(table));
    CPropertySheet* blockSheet = m_host.ShowPropertiesDialog(blockPres);
    ASSERT_NE(blockSheet, nullptr);
    OstraTest::ProcessEvents();

    // Without pending changes the table element's sheet opens.
    CPropertySheet* tableSheet = m_host.ShowPropertiesDialog(tablePres);
    ASSERT_NE(tableSheet, nullptr);
    tableSheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
    // With them it shows why not and opens nothing.
    blockSheet->GetPage(0)->SetModified(true);
    CAnswer answer;
    EXPECT_THROW(m_host.ShowPropertiesDialog(tablePres), TObj::CUserException);
    ASSERT_EQ(answer.Texts.size(), 1u);
    EXPECT_EQ(answer.Texts[0], TObj::CMessage("MSG_SH_WARN_APPLY_THIS_TABLE_BLOCK_ON_THAT_REFERS_TABLE_ELEMENT").UnicodeStr().ToUtf8());
    EXPECT_EQ(m_host.GetOpenPropertySheetCount(), 1);
    EXPECT_EQ(tablePres->RefCount(), 1);
}

TEST_F(TemplateObjectPageTest, TheEnginesCompileErrorsOfACodeSectionBecomeRecords)
{
    auto* element = dynamic_cast<IElement*>(m_element);
    CTestPage::Section = element->GetPreSearchCode();
    CPropertiesDialogWithErrors* sheet = Open();
    CTestPage::Section = nullptr;
    ASSERT_NE(sheet, nullptr);
    // "code" is no statement of the layout language.
    CElementErrorsPP* errors = sheet->GetErrorsPage();
    ASSERT_GT(errors->GetRecordCount(), 0);
    EXPECT_EQ(errors->GetRecords()[0].Kind, CSK_PresearchParams);
    EXPECT_GE(errors->GetRecords()[0].Position, 0);
    EXPECT_FALSE(errors->GetRecords()[0].Message.IsEmpty());
    EXPECT_EQ(sheet->GetPageIndex(errors), sheet->GetPageCount() - 1);
    ASSERT_TRUE(sheet->SetActivePage(errors));
    EXPECT_FALSE(OstraTest::SaveScreenshot("sheet-errors").empty());
}

TEST_F(TemplateObjectPageTest, ClosingByTheTitleBarRefreshesAsAnApplyWouldAndCtrlASelectsAll)
{
    CPropertiesDialogWithErrors* sheet = Open();
    ASSERT_NE(sheet, nullptr);
    CTestPage* page = PageOf(sheet, 0);
    // Ctrl+A in a text edit of a page selects the whole text.
    page->SetDlgItemText(IDC_NAME, u"InvoiceTotal");
    auto* name = dynamic_cast<CEdit*>(page->GetDlgItem(IDC_NAME));
    ASSERT_NE(name, nullptr);
    name->SetSel(2, 2);
    OstraTest::PressKey(name, 'A', true);
    int start = -1, end = -1;
    name->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 12);

    // Nothing applied, closed by the title bar: the object is marked modified and refreshed.
    const int updates = m_pres->Updates;
    sheet->SendMessage(WM_CLOSE);
    OstraTest::ProcessEvents();
    EXPECT_EQ(m_host.FindPropertySheet(m_pres), nullptr);
    EXPECT_GT(m_pres->Updates, updates);
    EXPECT_TRUE(m_layout->IsModified());
}
