// The type pages of text elements in the sheets of a copy of the sample project: one value
// changed on each page, applied, read back from the engine and, after saving and reopening the
// project, from the layout read again.
#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>

#include "DialogTestSupport.h"
#include "RealInputSupport.h"
#include "../StudioProjectSupport.h"
#include "CommandIds.h"
#include "Dialogs/Editors/CConnectionDialog.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Elements/CLetterChainGeneralPP.h"
#include "Dialogs/Editors/CRepeatsDialog.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Dialogs/Elements/CStaticTextGeneralPP.h"
#include "Dialogs/Elements/CTextChainGeneralPP.h"
#include "Dialogs/Program/CProcessDialog.h"
#include "Dialogs/Controls/CTextEditorDialog.h"
#include "support/LockingProcess.h"
#include "support/TestDatabases.h"
#include <sqlite3.h>
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ITextElements.h"
#include "Project/FuzzyInterval.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "ostra/CListCtrl.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CMessage.h"
#include "ProjectFrameFixture.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "Views/CObjectsTreeView.h"

using namespace MorvathStudio;
using namespace Ostra;
using TObj::CUnicodeString;

#ifdef SAMPLE_PROJECT
namespace {

enum : UINT { IDC_MAX_LINE_HEIGHT = 1592, IDC_MAX_LINE_COUNT = 1596, IDC_ALIGNMENT = 1578, IDC_ALLOW_INDENT = 1597,
    IDC_WHOLE_WORDS = 1469, IDC_MIN_LINE_HEIGHT = 1591, IDC_ALLOW_HANGING_LINE = 1598, IDC_MAX_ALIGNMENT_ERROR = 1599,
    IDC_MAX_INTERLINE_SPACE = 1532 };

// The driver manager fixes the folder of its configuration at its first use in the process: one
// configuration, with the SQLite driver, data sources and databases of its own, serves every test.
const PraxelTest::COdbcConfiguration& OdbcConfiguration()
{
    static const CScratchFolder folder;
    static const PraxelTest::COdbcConfiguration odbc(folder.Path());
    return odbc;
}

// A SQLite database of words in `path`.
void MakeWords(const std::string& path)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "create table words(word text); insert into words values('TOTAL');", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// A message box wraps its text at spaces: texts are compared with line ends as spaces.
std::string FlatText(const CUnicodeString& text)
{
    std::string plain = text.ToUtf8();
    std::replace(plain.begin(), plain.end(), '\n', ' ');
    return plain;
}

class TextElementPagesTest : public ProjectFrameFixture {
protected:
    void SetUp() override
    {
        ProjectFrameFixture::SetUp();
        namespace fs = std::filesystem;
        const fs::path sample(SAMPLE_PROJECT);
        fs::copy(sample.parent_path(), fs::path(m_folder.Path()) / "Invoices", fs::copy_options::recursive);
        m_project = CUnicodeString::FromUtf8(m_folder / ("Invoices/" + sample.filename().string()));
        frame->OpenProject(m_project, false, true);
        view = frame->GetObjectsTreeView();
        ASSERT_NE(view, nullptr);
        view->ActivateTab();
        OstraTest::ProcessEvents();
    }
    CTemplateObjectPres* layout() const { return view->GetTreePresentation()->GetRootPresentation()->GetChildPres(1); }
    CTemplateObjectPres* findChild(const char* name) const
    {
        CTemplateObjectPres* parent = layout();
        for (int i = 0; i < parent->GetChildCount(); i++)
            if (parent->GetChildPres(i)->GetObject()->GetName().ToUtf8() == name) return parent->GetChildPres(i);
        return nullptr;
    }
    CPropertiesDialogWithErrors* open(CTemplateObjectPres* node)
    {
        view->SetFocus();
        view->SelectItem(node);
        OstraTest::ProcessEvents();
        frame->SendMessage(WM_COMMAND, ID_OBJECT_PROPERTIES, 0);
        OstraTest::ProcessEvents();
        return dynamic_cast<CPropertiesDialogWithErrors*>(frame->GetPropertySheets().FindPropertySheet(node));
    }
    template <class TPage>
    TPage* showPage(CPropertiesDialogWithErrors* sheet)
    {
        for (int i = 0; i < sheet->GetPageCount(); i++) {
            if (auto* page = dynamic_cast<TPage*>(sheet->GetPage(i))) {
                sheet->SetActivePage(i);
                OstraTest::ProcessEvents();
                return page;
            }
        }
        return nullptr;
    }
    // A new letter chain named `name`, its sheet open on the letter chain page.
    CLetterChainGeneralPP* openNewLetterChain(const char16_t* name, CPropertiesDialogWithErrors*& sheet, ILetterChainElement*& chain)
    {
        view->ExpandItem(layout());
        CTemplateObjectPres* element = layout()->CreateChildElement(ET_LetterChain, name, nullptr);
        EXPECT_NE(element, nullptr);
        chain = element ? dynamic_cast<ILetterChainElement*>(element->GetObject()) : nullptr;
        EXPECT_NE(chain, nullptr);
        sheet = chain ? open(element) : nullptr;
        EXPECT_NE(sheet, nullptr);
        return sheet ? showPage<CLetterChainGeneralPP>(sheet) : nullptr;
    }
    // A new static text named `name`, its sheet open on the static text page.
    CStaticTextGeneralPP* openNewStaticText(const char16_t* name, CPropertiesDialogWithErrors*& sheet, IStaticTextElement*& text,
        CTemplateObjectPres** node = nullptr)
    {
        view->ExpandItem(layout());
        CTemplateObjectPres* element = layout()->CreateChildElement(ET_StaticText, name, nullptr);
        EXPECT_NE(element, nullptr);
        if (node) *node = element;
        text = element ? dynamic_cast<IStaticTextElement*>(element->GetObject()) : nullptr;
        EXPECT_NE(text, nullptr);
        sheet = text ? open(element) : nullptr;
        EXPECT_NE(sheet, nullptr);
        return sheet ? showPage<CStaticTextGeneralPP>(sheet) : nullptr;
    }
    void saveAndReopen()
    {
        frame->GetProject()->Save();
        frame->CloseProject(false);
        frame->OpenProject(m_project, false, true);
        view = frame->GetObjectsTreeView();
        OstraTest::ProcessEvents();
    }

    CScratchFolder m_folder;
    CUnicodeString m_project;
    CObjectsTreeView* view = nullptr;
};

TEST_F(TextElementPagesTest, TextChainPageAppliesWhatChangedAndKeepsIt)
{
    view->ExpandItem(layout());
    CTemplateObjectPres* element = layout()->CreateChildElement(ET_TextChain, u"Paragraph", nullptr);
    ASSERT_NE(element, nullptr);
    auto* chain = dynamic_cast<ITextChainElement*>(element->GetObject());
    ASSERT_NE(chain, nullptr);
    const int alignmentBefore = chain->GetAlignment();
    CPropertiesDialogWithErrors* sheet = open(element);
    ASSERT_NE(sheet, nullptr);
    auto* page = showPage<CTextChainGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);

    // A minimum line height above the maximum is refused on the minimum.
    page->SetDlgItemText(IDC_MIN_LINE_HEIGHT, u"5000");
    page->SetDlgItemText(IDC_MAX_LINE_HEIGHT, u"4000");
    OstraTest::TakeMessages();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_NE(chain->GetMinLineHeight(), 5000);

    page->SetDlgItemText(IDC_MIN_LINE_HEIGHT, u"10");
    page->SetDlgItemText(IDC_MAX_LINE_HEIGHT, u"321");
    page->SetDlgItemText(IDC_MAX_LINE_COUNT, u"4");
    OstraTest::ProcessEvents();
    EXPECT_TRUE(sheet->IsButtonEnabled(ID_APPLY_NOW));
    page->GetToolTips().Activate(false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-text-chain").empty());
    page->GetToolTips().Activate(true);
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(chain->GetMaxLineHeight(), 321);
    EXPECT_EQ(chain->GetMinLineHeight(), 10);
    EXPECT_EQ(chain->GetMaxLineCount(), 4);
    EXPECT_EQ(chain->GetAlignment(), alignmentBefore);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();

    saveAndReopen();
    CTemplateObjectPres* reopened = findChild("Paragraph");
    ASSERT_NE(reopened, nullptr);
    auto* read = dynamic_cast<ITextChainElement*>(reopened->GetObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetMaxLineHeight(), 321);
    EXPECT_EQ(read->GetMaxLineCount(), 4);

    // The alignment options follow the chosen alignment and the most lines; the boxes show the
    // element's own values whenever they are offered.
    read->SetAllowIndent(true);
    read->SetAllowHangingLine(true);
    sheet = open(reopened);
    ASSERT_NE(sheet, nullptr);
    page = showPage<CTextChainGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    auto* alignment = dynamic_cast<CComboBox*>(page->GetDlgItem(IDC_ALIGNMENT));
    ASSERT_NE(alignment, nullptr);
    auto choose = [&](int value) {
        for (int i = 0; i < alignment->GetCount(); i++)
            if (static_cast<int>(alignment->GetItemData(i)) == value) alignment->SetCurSel(i);
        page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_ALIGNMENT, CBN_SELCHANGE), reinterpret_cast<LPARAM>(alignment->GetSafeHwnd()));
        OstraTest::ProcessEvents();
    };
    struct CCase {
        int Alignment;
        bool Indent, Hanging;   // offered (enabled and checked from the element)
    };
    for (const CCase& c : {CCase{0, false, false}, CCase{1, true, true}, CCase{4, false, true}}) {
        choose(c.Alignment);
        EXPECT_EQ(page->GetDlgItem(IDC_ALLOW_INDENT)->IsWindowEnabled(), c.Indent) << c.Alignment;
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_ALLOW_INDENT) == 1, c.Indent) << c.Alignment;
        EXPECT_EQ(page->GetDlgItem(IDC_ALLOW_HANGING_LINE)->IsWindowEnabled(), c.Hanging) << c.Alignment;
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_ALLOW_HANGING_LINE) == 1, c.Hanging) << c.Alignment;
        EXPECT_EQ(page->GetDlgItem(IDC_MAX_ALIGNMENT_ERROR)->IsWindowEnabled(), c.Alignment != 0) << c.Alignment;
    }
    // One line at most: no interline spacing and nothing multi-line once the count is left.
    page->SetDlgItemText(IDC_MAX_LINE_COUNT, u"1");
    page->SendMessage(
        WM_COMMAND, MAKEWPARAM(IDC_MAX_LINE_COUNT, EN_KILLFOCUS), reinterpret_cast<LPARAM>(page->GetDlgItem(IDC_MAX_LINE_COUNT)->GetSafeHwnd()));
    OstraTest::ProcessEvents();
    EXPECT_FALSE(page->GetDlgItem(IDC_MAX_INTERLINE_SPACE)->IsWindowEnabled());
    EXPECT_FALSE(page->GetDlgItem(IDC_ALLOW_HANGING_LINE)->IsWindowEnabled());
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

enum : UINT { IDC_PARTS = 1129, IDC_ADD_PART = 1139, IDC_CHAIN_LENGTH = 1134, IDC_MANUAL_WORDS = 1564,
    IDC_MIN_INTERWORD = 1108, IDC_PART_LETTERS = 1141, IDC_PART_SHARE = 1140, IDC_NON_ALPHABET = 1130 };

// Adds a part through the editor as the user does: Add, type the letters and the share, OK.
void addPart(CLetterChainGeneralPP* page, const char16_t* letters, const char16_t* percent)
{
    OstraTest::RunSoon([=] {
        auto* editor = FocusedDialog<CDialog>();
        ASSERT_NE(editor, nullptr);
        editor->SetDlgItemText(IDC_PART_LETTERS, letters);
        editor->SetDlgItemText(IDC_PART_SHARE, percent);
        OstraTest::ProcessEvents();
        OstraTest::ClickButton(editor, IDOK);
    });
    OstraTest::ClickButton(page, IDC_ADD_PART);
    OstraTest::ProcessEvents();
}

TEST_F(TextElementPagesTest, LetterChainPageEditsPartsAndIntervals)
{
    CPropertiesDialogWithErrors* sheet = nullptr;
    ILetterChainElement* chain = nullptr;
    auto* page = openNewLetterChain(u"AccountCode", sheet, chain);
    ASSERT_NE(page, nullptr);
    const int partsBefore = page->GetPartsList().GetItemCount();

    addPart(page, u"cbaab", u"60");
    ASSERT_EQ(page->GetPartsList().GetItemCount(), partsBefore + 1);
    EXPECT_EQ(page->GetPartsList().GetItemText(partsBefore, 0), CUnicodeString(u"abc"));
    page->SetDlgItemText(IDC_NON_ALPHABET, u"40");
    page->SetDlgItemText(IDC_CHAIN_LENGTH, u"{ 2, 4, 8, 12 }");
    OstraTest::ProcessEvents();
    page->GetToolTips().Activate(false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-letter-chain").empty());
    page->GetToolTips().Activate(true);

    // A minimum interword space out of range is refused even with its box cleared.
    page->CheckDlgButton(IDC_MANUAL_WORDS, 0);
    page->SetDlgItemText(IDC_MIN_INTERWORD, u"-5");
    OstraTest::TakeMessages();
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(OstraTest::TakeMessages().size(), 1u);
    EXPECT_EQ(chain->GetAlphabetParts()->GetCount(), partsBefore);
    page->SetDlgItemText(IDC_MIN_INTERWORD, u"7");

    // Two parts sharing a letter are refused.
    addPart(page, u"cd", u"10");
    CUnicodeString refusal;
    OstraTest::AnswerNextMessageBox(u"OK", &refusal);
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_NE(refusal.Find(u"abc"), -1);
    EXPECT_NE(refusal.Find(u"cd"), -1);
    page->GetPartsList().SelectOnly(partsBefore + 1);
    OstraTest::ClickButton(page, 1132);   // delete
    OstraTest::ProcessEvents();

    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    IAlphabetParts* parts = chain->GetAlphabetParts();
    ASSERT_EQ(parts->GetCount(), partsBefore + 1);
    EXPECT_EQ(parts->GetAt(partsBefore)->Letters, CUnicodeString(u"abc"));
    EXPECT_DOUBLE_EQ(parts->GetAt(partsBefore)->Part, 0.6);
    EXPECT_EQ(chain->GetChainLength(), MakeFuzzyInterval(2, 4, 8, 12));
    EXPECT_EQ(chain->GetMinInterwordSpace(), 7);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();

    saveAndReopen();
    CTemplateObjectPres* reopened = findChild("AccountCode");
    ASSERT_NE(reopened, nullptr);
    auto* read = dynamic_cast<ILetterChainElement*>(reopened->GetObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetChainLength(), MakeFuzzyInterval(2, 4, 8, 12));
    ASSERT_EQ(read->GetAlphabetParts()->GetCount(), partsBefore + 1);
    EXPECT_EQ(read->GetAlphabetParts()->GetAt(partsBefore)->Letters, CUnicodeString(u"abc"));
}

enum : UINT { IDC_EDIT_CHAIN_LENGTH = 1136, IDC_USE_ALPHABETS = 1385, IDC_USE_EXPRESSION = 1386, IDC_EXPRESSION = 1138, IDC_EXPRESSION_MENU = 1387, IDC_MIN_GIVEN = 1388,
    IDC_MAX_GIVEN = 1389, IDC_MIN_REPEATS = 1390, IDC_MAX_REPEATS = 1391 };

// The position of each command in the insertion menu, counted as the arrow keys reach them.
constexpr int MenuCharacterSet = 7, MenuRepeats = 12;

// Chooses the menu item at `position` (1 for the first) once the menu is up; with a name, a
// screenshot of the open menu is taken first.
void chooseMenuItemSoon(int position, const std::string& screenshot = {})
{
    std::vector<UINT> keys(static_cast<size_t>(position), VK_DOWN);
    keys.push_back(VK_RETURN);
    OstraTest::WhenPopupMenuShown([keys, screenshot] {
        // One key after the other inside the menu's loop: a second timer could overtake the first
        // on a loaded machine.
        OstraTest::TypeKeys(std::vector<UINT>(keys.begin(), keys.end() - 1));
        // The item to choose is highlighted in the picture.
        if (!screenshot.empty()) EXPECT_FALSE(OstraTest::SaveScreenshot(screenshot).empty());
        OstraTest::TypeKeys({VK_RETURN});
    });
}

// Runs `answer` on the repeats dialog once it is up (it opens after the menu has closed).
void answerRepeatsSoon(std::function<void(CRepeatsDialog*)> answer, int attempts = 50)
{
    OstraTest::RunOnTimer(100, [answer, attempts] {
        auto* dialog = FocusedDialog<CRepeatsDialog>();
        if (dialog != nullptr) answer(dialog);
        else if (attempts > 0) answerRepeatsSoon(answer, attempts - 1);
        else ADD_FAILURE() << "the repeats dialog did not open";
    });
}

CEdit* expressionEdit(CWindow* parent)
{
    auto* edit = dynamic_cast<CEdit*>(parent->GetDlgItem(IDC_EXPRESSION));
    EXPECT_NE(edit, nullptr);
    return edit;
}

void placeCaret(CEdit* edit, int start, int end)
{
    edit->SetFocus();
    edit->SetSel(start, end);
    OstraTest::ProcessEvents();
}

// Each apply reads the chain's alphabet parts, in a list the engine makes for the reader: the page
// lets it go, or every apply keeps one.
TEST_F(TextElementPagesTest, LetterChainPageLetsGoOfThePartsItReads)
{
    CPropertiesDialogWithErrors* sheet = nullptr;
    ILetterChainElement* chain = nullptr;
    auto* page = openNewLetterChain(u"Counted", sheet, chain);
    ASSERT_NE(page, nullptr);
    addPart(page, u"0123456789", u"60");
    page->SetDlgItemText(IDC_NON_ALPHABET, u"40");
    ASSERT_TRUE(page->OnApply());
    bool applied = true;
    EXPECT_LT(HeapGrowthOf([&] { applied = page->OnApply() && applied; }), 16 * 1024);
    EXPECT_TRUE(applied);
    sheet->PressButton(IDCANCEL);
}

TEST_F(TextElementPagesTest, LetterChainAsksAboutSharesOnlyWhenLeavingInAlphabetMode)
{
    CPropertiesDialogWithErrors* sheet = nullptr;
    ILetterChainElement* chain = nullptr;
    auto* page = openNewLetterChain(u"Serial", sheet, chain);
    ASSERT_NE(page, nullptr);
    const int pageIndex = sheet->GetPageIndex(page);

    // No part and all the share to other letters: no question.
    EXPECT_EQ(page->GetDlgItemText(IDC_NON_ALPHABET), CUnicodeString(u"100"));
    EXPECT_TRUE(sheet->SetActivePage(0));
    EXPECT_TRUE(sheet->SetActivePage(pageIndex));

    // A part while other letters still take everything: No keeps the page, Yes leaves it.
    addPart(page, u"ab", u"50");
    CUnicodeString question;
    OstraTest::AnswerNextMessageBox(u"No", &question);
    EXPECT_FALSE(sheet->SetActivePage(0));
    EXPECT_EQ(question, TObj::CMessage("MSG_SH_HAS_ALPHABETS_WARNING").UnicodeStr());
    OstraTest::AnswerNextMessageBox(u"Yes");
    EXPECT_TRUE(sheet->SetActivePage(0));
    EXPECT_TRUE(sheet->SetActivePage(pageIndex));

    // In expression mode the shares are not asked about, but parts sharing a letter still fail.
    addPart(page, u"bc", u"10");
    OstraTest::ClickButton(page, IDC_USE_EXPRESSION);
    page->SetDlgItemText(IDC_EXPRESSION, u"[0-9]+");
    CUnicodeString refusal;
    OstraTest::AnswerNextMessageBox(u"OK", &refusal);
    EXPECT_FALSE(sheet->SetActivePage(0));
    EXPECT_NE(refusal.Find(u"bc"), -1);
    page->GetPartsList().SelectOnly(1);
    OstraTest::ClickButton(page, IDC_USE_ALPHABETS);
    OstraTest::ProcessEvents();
    OstraTest::ClickButton(page, 1132);   // delete
    OstraTest::ClickButton(page, IDC_USE_EXPRESSION);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(sheet->SetActivePage(0));
    EXPECT_TRUE(sheet->SetActivePage(pageIndex));

    // A chain length that does not read opens the editor on the stored interval.
    page->SetDlgItemText(IDC_CHAIN_LENGTH, u"{ 1, x");
    CFuzzyInterval shown;
    OstraTest::RunSoon([&shown] {
        auto* editor = FocusedDialog<CFuzzyEditor>();
        ASSERT_NE(editor, nullptr);
        shown = editor->GetInterval();
        OstraTest::ClickButton(editor, IDCANCEL);
    });
    OstraTest::ClickButton(page, IDC_EDIT_CHAIN_LENGTH);
    OstraTest::ProcessEvents();
    EXPECT_EQ(shown, chain->GetChainLength());
    EXPECT_EQ(page->GetDlgItemText(IDC_CHAIN_LENGTH), CUnicodeString(u"{ 1, x"));
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

TEST_F(TextElementPagesTest, LetterChainExpressionTakesElementsFromTheMenu)
{
    CPropertiesDialogWithErrors* sheet = nullptr;
    ILetterChainElement* chain = nullptr;
    auto* page = openNewLetterChain(u"Reference", sheet, chain);
    ASSERT_NE(page, nullptr);
    page->GetToolTips().Activate(false);

    // The menu button works only for an expression.
    EXPECT_FALSE(page->GetDlgItem(IDC_EXPRESSION_MENU)->IsWindowEnabled());
    OstraTest::ClickButton(page, IDC_USE_EXPRESSION);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(page->GetDlgItem(IDC_EXPRESSION_MENU)->IsWindowEnabled());
    CEdit* edit = expressionEdit(page);
    ASSERT_NE(edit, nullptr);
    page->SetDlgItemText(IDC_EXPRESSION, u"AxB");

    // A character set replaces the selected x, the caret between its brackets.
    placeCaret(edit, 1, 2);
    chooseMenuItemSoon(MenuCharacterSet, "regex-elements-menu");
    OstraTest::ClickButton(page, IDC_EXPRESSION_MENU);
    OstraTest::ProcessEvents();
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"A[]B"));
    int start = -1, end = -1;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(page->IsModified());

    // Repeats: a maximum below the minimum is refused, then at least 5 and at most 7.
    CUnicodeString refusal;
    placeCaret(edit, 4, 4);
    answerRepeatsSoon([&refusal](CRepeatsDialog* dialog) {
        EXPECT_FALSE(dialog->GetDlgItem(IDC_MIN_REPEATS)->IsWindowEnabled());
        EXPECT_FALSE(dialog->GetDlgItem(IDC_MAX_REPEATS)->IsWindowEnabled());
        OstraTest::ClickButton(dialog, IDC_MIN_GIVEN);
        EXPECT_TRUE(dialog->GetDlgItem(IDC_MIN_REPEATS)->IsWindowEnabled());
        dialog->SetDlgItemText(IDC_MIN_REPEATS, u"5");
        // A maximum given now starts at the minimum.
        OstraTest::ClickButton(dialog, IDC_MAX_GIVEN);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_REPEATS), CUnicodeString(u"5"));
        // Typed counts beyond the spin's range are pulled back to it.
        dialog->SetDlgItemText(IDC_MAX_REPEATS, u"123456");
        OstraTest::ProcessEvents();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_MAX_REPEATS), CUnicodeString(u"10000"));
        dialog->SetDlgItemText(IDC_MAX_REPEATS, u"3");
        OstraTest::TakeMessages();
        OstraTest::ClickButton(dialog, IDOK);
        const auto messages = OstraTest::TakeMessages();
        if (!messages.empty()) refusal = messages[0];
        dialog->SetDlgItemText(IDC_MAX_REPEATS, u"7");
        EXPECT_FALSE(OstraTest::SaveScreenshot("regex-repeats-dialog").empty());
        OstraTest::ClickButton(dialog, IDOK);
    });
    chooseMenuItemSoon(MenuRepeats);
    OstraTest::ClickButton(page, IDC_EXPRESSION_MENU);
    OstraTest::ProcessEvents();
    EXPECT_EQ(refusal, TObj::CMessage("MSG_SH_REGULAR_MAXREPEATS_LESS_THAN_MINREPEATS").UnicodeStr());
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"A[]B{5-7}"));

    // Only a minimum: open upwards.
    placeCaret(edit, 1, 1);
    answerRepeatsSoon([](CRepeatsDialog* dialog) {
        OstraTest::ClickButton(dialog, IDC_MIN_GIVEN);
        dialog->SetDlgItemText(IDC_MIN_REPEATS, u"2");
        OstraTest::ClickButton(dialog, IDOK);
    });
    chooseMenuItemSoon(MenuRepeats);
    OstraTest::ClickButton(page, IDC_EXPRESSION_MENU);
    OstraTest::ProcessEvents();
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"A{2-}[]B{5-7}"));

    // Cancelled, nothing is inserted and the selection stays in the text; the caret goes to its start.
    placeCaret(edit, 2, 5);
    answerRepeatsSoon([](CRepeatsDialog* dialog) {
        OstraTest::ClickButton(dialog, IDC_MIN_GIVEN);
        dialog->SetDlgItemText(IDC_MIN_REPEATS, u"9");
        OstraTest::ClickButton(dialog, IDCANCEL);
    });
    chooseMenuItemSoon(MenuRepeats);
    OstraTest::ClickButton(page, IDC_EXPRESSION_MENU);
    OstraTest::ProcessEvents();
    EXPECT_EQ(edit->GetWindowText(), CUnicodeString(u"A{2-}[]B{5-7}"));
    edit->GetSel(start, end);
    EXPECT_EQ(start, 2);
    EXPECT_EQ(end, 2);
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

enum : UINT { IDC_SOURCE_TEXT = 1393, IDC_SOURCE_QUERY = 1394, IDC_TEXT = 1052, IDC_ALLOW_SPACES = 1022, IDC_CONNECTION = 1398,
    IDC_QUERY = 1400, IDC_CHOOSE_SOURCE = 1048, IDC_EDIT_QUERY = 1402, IDC_EDITOR_TEXT = 1402 };

TEST_F(TextElementPagesTest, StaticTextPageTextQueryAndConnection)
{
    // The driver manager lists the data sources and drivers of a configuration of the test's own;
    // made before the first database call of the process, which fixes where it looks.
    ASSERT_FALSE(OdbcConfiguration().DriverLibrary().empty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    // A SQLite data source holding the words to search for.
    const std::string database = m_folder / "words.db";
    MakeWords(database);
    const CUnicodeString connection = CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(database));

    CPropertiesDialogWithErrors* sheet = nullptr;
    IStaticTextElement* text = nullptr;
    CTemplateObjectPres* element = nullptr;
    auto* page = openNewStaticText(u"TotalWord", sheet, text, &element);
    ASSERT_NE(page, nullptr);

    // Without spaces allowed, blanks and tabs are taken out of the typed text.
    page->CheckDlgButton(IDC_ALLOW_SPACES, 0);
    page->SetDlgItemText(IDC_TEXT, u"TO T\tAL");
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    CUnicodeString stored;
    text->GetText(stored);
    EXPECT_EQ(stored, CUnicodeString(u"TOTAL"));

    // A query is checked over the typed connection (compiled, not run) without touching the
    // element, and leaves the layout unmodified.
    frame->GetProject()->Save();
    ASSERT_FALSE(frame->GetProject()->IsModified());
    const CUnicodeString selecting = u"select word from words", deleting = u"delete from words", broken = u"select word from";
    EXPECT_EQ(CheckDatabase(connection, &selecting, sheet).Result, CDatabaseCheck::Works);
    EXPECT_EQ(CheckDatabase(connection, &deleting, sheet).Result, CDatabaseCheck::QueryRefused);
    EXPECT_EQ(CheckDatabase(connection, &broken, sheet).Result, CDatabaseCheck::QueryRefused);
    EXPECT_EQ(CheckDatabase(connection, nullptr, sheet).Result, CDatabaseCheck::Works);
    text->GetDbConnectionString(stored);
    EXPECT_TRUE(stored.IsEmpty());
    EXPECT_FALSE(frame->GetProject()->IsModified());

    // The connection dialog lists the data sources and drivers of the machine's driver manager
    // (here a configuration of the test's own). A string that does not connect is refused at OK
    // and, cancelled, leaves the page's string as it was.
    OstraTest::ClickButton(page, IDC_SOURCE_QUERY);
    page->SetDlgItemText(IDC_CONNECTION, connection);
    OstraTest::ProcessEvents();
    ASSERT_TRUE(page->GetDlgItem(IDC_CHOOSE_SOURCE)->IsWindowEnabled());
    enum : UINT { IDC_SOURCES = 1810, IDC_DRIVERS = 1811, IDC_STRING = 1812, IDC_TEST = 1813, IDC_RESULT = 1814 };
    auto connectionDialog = [] {
        return FocusedDialog<CConnectionDialog>();
    };
    bool refused = false;
    OstraTest::RunSoon([&] {
        CConnectionDialog* dialog = connectionDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STRING), connection);
        dialog->SetDlgItemText(IDC_STRING, u"Driver={No Such Driver};Database=nowhere");
        OstraTest::TakeMessages();
        OstraTest::ClickButton(dialog, IDOK);
        const auto messages = OstraTest::TakeMessages();
        refused = messages.size() == 1 && CWindow::IsWindow(dialog->GetSafeHwnd());
        EXPECT_TRUE(refused) << messages.size() << " " << (messages.empty() ? std::string() : messages[0].ToUtf8());
        if (CWindow::IsWindow(dialog->GetSafeHwnd())) OstraTest::ClickButton(dialog, IDCANCEL);
    });
    OstraTest::ClickButton(page, IDC_CHOOSE_SOURCE);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(refused);
    EXPECT_EQ(page->GetDlgItemText(IDC_CONNECTION), connection);

    // Choosing the user data source puts it in place of the driver and keeps the database item;
    // the test says it works and OK hands it to the page.
    const CUnicodeString byName = u"DSN=PraxelWords;Database=" + CUnicodeString::FromUtf8(database) + u";";
    OstraTest::RunSoon([&] {
        CConnectionDialog* dialog = connectionDialog();
        ASSERT_NE(dialog, nullptr);
        auto* sources = dynamic_cast<CListCtrl*>(dialog->GetDlgItem(IDC_SOURCES));
        auto* drivers = dynamic_cast<CListCtrl*>(dialog->GetDlgItem(IDC_DRIVERS));
        const bool listed = sources && drivers && sources->GetItemCount() == 2 && drivers->GetItemCount() == 2;
        EXPECT_TRUE(listed);
        if (!listed) {
            OstraTest::ClickButton(dialog, IDCANCEL);
            return;
        }
        EXPECT_EQ(sources->GetItemText(0, 0), CUnicodeString(u"PraxelWords"));
        EXPECT_EQ(sources->GetItemText(1, 0), CUnicodeString(u"PraxelSystemWords"));
        EXPECT_EQ(drivers->GetItemText(0, 0), CUnicodeString(u"Praxel SQLite"));
        EXPECT_EQ(drivers->GetItemText(1, 0), CUnicodeString(u"SQLite3"));
        sources->SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        OstraTest::ProcessEvents();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_STRING), byName);
        OstraTest::ClickButton(dialog, IDC_TEST);
        OstraTest::ProcessEvents();
        EXPECT_EQ(dialog->GetDlgItemText(IDC_RESULT), TObj::CMessage("MSG_SH_CONNECTION_WORKS").UnicodeStr());
        EXPECT_FALSE(OstraTest::SaveScreenshot("connection-dialog").empty());
        OstraTest::ClickButton(dialog, IDOK);
    });
    OstraTest::ClickButton(page, IDC_CHOOSE_SOURCE);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    EXPECT_EQ(page->GetDlgItemText(IDC_CONNECTION), byName);

    // The test connects as the element's query will, for reading only: a database that is not
    // there is not created, and an item that would change the file (its journal mode) fails.
    const std::string created = m_folder / "created.db";
    std::vector<CUnicodeString> tested;
    OstraTest::RunSoon([&] {
        CConnectionDialog* dialog = connectionDialog();
        ASSERT_NE(dialog, nullptr);
        for (const CUnicodeString& typed :
            {CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(created)), connection + u"JournalMode=WAL;"}) {
            dialog->SetDlgItemText(IDC_STRING, typed);
            OstraTest::ClickButton(dialog, IDC_TEST);
            OstraTest::ProcessEvents();
            tested.push_back(dialog->GetDlgItemText(IDC_RESULT));
        }
        EXPECT_FALSE(OstraTest::SaveScreenshot("connection-dialog-refused").empty());
        OstraTest::ClickButton(dialog, IDCANCEL);
    });
    OstraTest::ClickButton(page, IDC_CHOOSE_SOURCE);
    OstraTest::ProcessEvents();
    ASSERT_EQ(tested.size(), 2u);
    for (const CUnicodeString& result : tested) EXPECT_NE(result, TObj::CMessage("MSG_SH_CONNECTION_WORKS").UnicodeStr());
    EXPECT_FALSE(std::filesystem::exists(created));
    {
        std::ifstream file(database, std::ios::binary);
        char header[20] = {};
        file.read(header, sizeof header);
        EXPECT_NE(header[18], 2) << "the database was switched to a write-ahead log";
    }

    // The query is edited in the larger text editor under its own caption: Cancel leaves the
    // page's query, OK takes the edited text, an empty one included.
    page->SetDlgItemText(IDC_QUERY, u"select kind from words");
    const struct {
        const char16_t* Typed;
        UINT Button;
        const char16_t* Expected;
    } edits[] = {
        {u"select 1", IDCANCEL, u"select kind from words"},
        {u"", IDOK, u""},
        {u"select word from words", IDOK, u"select word from words"},
    };
    for (const auto& edit : edits) {
        CUnicodeString caption, shown;
        OstraTest::RunSoon([&] {
            auto* editor = FocusedDialog<CTextEditorDialog>();
            ASSERT_NE(editor, nullptr);
            caption = editor->GetWindowText();
            shown = editor->GetDlgItemText(IDC_EDITOR_TEXT);
            editor->SetDlgItemText(IDC_EDITOR_TEXT, edit.Typed);
            OstraTest::ClickButton(editor, edit.Button);
        });
        const CUnicodeString before = page->GetDlgItemText(IDC_QUERY);
        OstraTest::ClickButton(page, IDC_EDIT_QUERY);
        OstraTest::ProcessEvents();
        EXPECT_EQ(caption, TObj::CMessage("MSG_SH_EDIT_QUERY_TEXT").UnicodeStr());
        EXPECT_EQ(shown, before);
        EXPECT_EQ(page->GetDlgItemText(IDC_QUERY), CUnicodeString(edit.Expected)) << CUnicodeString(edit.Typed).ToUtf8();
    }
    OstraTest::ProcessEvents();
    page->GetToolTips().Activate(false);
    EXPECT_FALSE(OstraTest::SaveScreenshot("page-static-text").empty());
    page->GetToolTips().Activate(true);

    // A string that holds a password is a warning on leaving the page, without the password in
    // it: Yes offers the data sources (cancelled here: the page stays on the string), No keeps it.
    // The dialog is driven once it is up, however long it takes, and a dialog that never comes
    // fails the test instead of leaving it waiting.
    const int pageIndex = sheet->GetActiveIndex();
    const CUnicodeString withPassword = connection + u"UID=ann;PWD=topsecret4711;";
    page->SetDlgItemText(IDC_CONNECTION, withPassword);
    CUnicodeString question, offered;
    bool chooserShown = false;
    OstraTest::WhenDialogUp<CConnectionDialog>([&](CConnectionDialog* chooser) {
        chooserShown = true;
        offered = chooser->GetDlgItemText(IDC_STRING);
        OstraTest::ClickButton(chooser, IDCANCEL);
    });
    OstraTest::AnswerNextMessageBox(u"Yes", &question, nullptr,
        [] { EXPECT_FALSE(OstraTest::SaveScreenshot("page-static-text-password").empty()); });
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    const auto flat = FlatText;
    const std::string warning = flat(TObj::CMessage("MSG_SH_CONNECTION_HOLDS_PASSWORD").UnicodeStr());
    EXPECT_EQ(flat(question), warning);
    EXPECT_EQ(question.Find(u"topsecret4711"), -1);
    EXPECT_TRUE(chooserShown);
    EXPECT_EQ(offered, withPassword);
    EXPECT_EQ(sheet->GetActiveIndex(), pageIndex);
    EXPECT_EQ(page->GetDlgItemText(IDC_CONNECTION), withPassword);
    question.Empty();
    OstraTest::AnswerNextMessageBox(u"No", &question);
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    EXPECT_EQ(flat(question), warning);
    EXPECT_NE(sheet->GetActiveIndex(), pageIndex);
    sheet->SetActivePage(pageIndex);
    OstraTest::ProcessEvents();
    page->SetDlgItemText(IDC_CONNECTION, byName);
    sheet->PressButton(ID_APPLY_NOW);
    OstraTest::ProcessEvents();
    EXPECT_EQ(text->GetSearchTextType(), 1);
    text->GetDbConnectionString(stored);
    EXPECT_EQ(stored, byName);
    text->GetDbQueryString(stored);
    EXPECT_EQ(stored, CUnicodeString(u"select word from words"));
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();

    // Matching the sample's pages: the element takes its word from the query and is found where
    // the pages print it.
    CBatch* batch = frame->GetProject()->GetBatch();
    CPageItems items;
    for (int i = 0; i < batch->GetPageItemCount(); i++) items.Add(TObj::CPtr<IPageItem>(batch->GetPageItem(i)->GetEnginePageItem()));
    batch->MatchTemplate(items);
    OstraTest::ProcessEvents();
    std::vector<std::string> found;
    for (int i = 0; i < items.Size(); i++) {
        IPageLayout* matched = batch->GetEngineBatch()->GetPage(items[i])->GetMatchedLayout();
        IBoxes* boxes = matched ? matched->GetElementBoxes() : nullptr;
        for (int b = 0; boxes && b < boxes->GetSize(); b++) {
            IBox* box = boxes->GetAt(b);
            if (box->GetTemplateObject() != element->GetObject() || box->IsNotPresent() || !box->GetExtraProperties()) continue;
            for (const CBoxProperty& property : *box->GetExtraProperties())
                if (property.Name == u"Value") found.push_back(property.Value.ToUtf8());
        }
    }
    ASSERT_FALSE(found.empty());
    for (const std::string& value : found) EXPECT_EQ(value.substr(0, 5), "Total");

    saveAndReopen();
    CTemplateObjectPres* reopened = findChild("TotalWord");
    ASSERT_NE(reopened, nullptr);
    auto* read = dynamic_cast<IStaticTextElement*>(reopened->GetObject());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetSearchTextType(), 1);
    read->GetDbQueryString(stored);
    EXPECT_EQ(stored, CUnicodeString(u"select word from words"));
}

TEST_F(TextElementPagesTest, StaticTextPageCountsPartsAndSources)
{
    enum : UINT { IDC_HAS_MAX_ERRORS = 1087, IDC_MAX_ERRORS = 1053, IDC_MAX_ERROR_PART = 1054, IDC_SOURCE_FILE = 1395, IDC_FILE = 1396 };
    view->ExpandItem(layout());
    CTemplateObjectPres* element = layout()->CreateChildElement(ET_StaticText, u"Counted", nullptr);
    ASSERT_NE(element, nullptr);
    auto* text = dynamic_cast<IStaticTextElement*>(element->GetObject());
    ASSERT_NE(text, nullptr);
    text->SetMaxErrorPart(0.25);
    text->SetHasMaxErrorCount(true);
    text->SetMaxErrorCount(7);
    CPropertiesDialogWithErrors* sheet = open(element);
    ASSERT_NE(sheet, nullptr);
    auto* page = showPage<CStaticTextGeneralPP>(sheet);
    ASSERT_NE(page, nullptr);
    const int pageIndex = sheet->GetActiveIndex();
    auto apply = [&] {
        sheet->PressButton(ID_APPLY_NOW);
        OstraTest::ProcessEvents();
    };

    // No typed text at all is a missing value, said as such, not a text that cannot be searched.
    OstraTest::TakeMessages();
    page->SetDlgItemText(IDC_TEXT, u"  ");
    apply();
    const auto missing = OstraTest::TakeMessages();
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(missing[0].Find(Ostra::MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr()), -1) << missing[0].ToUtf8();

    // A share is shown in percent and stored as a fraction.
    EXPECT_EQ(page->GetDlgItemText(IDC_MAX_ERROR_PART), CUnicodeString(u"25"));
    page->SetDlgItemText(IDC_TEXT, u"Total");
    page->SetDlgItemText(IDC_MAX_ERROR_PART, u"100");
    apply();
    EXPECT_DOUBLE_EQ(text->GetMaxErrorPart(), 1.0);

    // With the count switched off its box is read without complaint: the unlimited word counts,
    // anything unreadable keeps the count.
    OstraTest::ClickButton(page, IDC_HAS_MAX_ERRORS);
    const struct {
        CUnicodeString Typed;
        int Expected;
    } counts[] = {{u"abc", 7}, {TObj::CMessage("MSG_SH_INT_MAX").UnicodeStr(), INT_MAX}, {u"-3", INT_MAX}, {u" 12 ", 12}};
    OstraTest::TakeMessages();
    for (const auto& c : counts) {
        page->SetDlgItemText(IDC_MAX_ERRORS, c.Typed);
        apply();
        EXPECT_FALSE(text->HasMaxErrorCount());
        EXPECT_EQ(text->GetMaxErrorCount(), c.Expected) << c.Typed.ToUtf8();
    }
    EXPECT_TRUE(OstraTest::TakeMessages().empty());

    // A relative file name is looked for in the project's folder: a name not there is a question
    // (No keeps the page open on it), one that is there leaves the page quietly; it is stored as
    // typed. The text that cannot be searched for is replaced by the default one then.
    const std::string folder = frame->GetProject()->GetEngineProject()->GetProjectFolder().ToUtf8();
    std::ofstream(folder + "/words-of-test.txt") << "TOTAL\n";
    OstraTest::ClickButton(page, IDC_SOURCE_FILE);
    page->SetDlgItemText(IDC_TEXT, u"   ");
    page->SetDlgItemText(IDC_FILE, u"no-such-words.txt");
    CUnicodeString question;
    OstraTest::AnswerNextMessageBox(u"No", &question);
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    EXPECT_EQ(question, TObj::CMessage("MSG_SH_INCORRECT_FILE_NAME").UnicodeStr());
    EXPECT_EQ(sheet->GetActiveIndex(), pageIndex);
    page->SetDlgItemText(IDC_FILE, u"words-of-test.txt");
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    EXPECT_NE(sheet->GetActiveIndex(), pageIndex);
    sheet->SetActivePage(pageIndex);
    OstraTest::ProcessEvents();
    apply();
    CUnicodeString stored;
    text->GetFileName(stored);
    EXPECT_EQ(stored, CUnicodeString(u"words-of-test.txt"));
    EXPECT_EQ(text->GetSearchTextType(), 2);
    text->GetText(stored);
    EXPECT_EQ(stored, TObj::CMessage("MSG_KVT_DEFAULT_STATIC_TEXT_DEFAULT_TEXT").UnicodeStr());
    EXPECT_EQ(page->GetDlgItemText(IDC_TEXT), stored);

    // A connection that does not work is a question on leaving the page; No keeps the page open
    // on the connection, and the element's own connection string is not touched.
    const CUnicodeString badConnection = u"Driver={No Such Driver};Database=nowhere";
    OstraTest::ClickButton(page, IDC_SOURCE_QUERY);
    page->SetDlgItemText(IDC_CONNECTION, badConnection);
    page->SetDlgItemText(IDC_QUERY, u"select word from words");
    question.Empty();
    OstraTest::AnswerNextMessageBox(u"No", &question);
    sheet->SetActivePage(0);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(question.StartsWith(TObj::CMessage("MSG_SH_TEST_CONNECTION_FAILED").UnicodeStr().Left(20))) << question.ToUtf8();
    EXPECT_EQ(sheet->GetActiveIndex(), pageIndex);
    text->GetDbConnectionString(stored);
    EXPECT_TRUE(stored.IsEmpty());
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

// The OK of a static text's sheet and the connection dialog's test, over a database another
// program keeps locked, with the real mouse: each check waits beside the windows, in the progress
// window, while the studio goes on answering; the progress window's Cancel ends the check and
// leaves the sheet open without a question; left to its end, a check says the database is locked
// (it once froze the studio for the whole wait and then blamed the query, or called it working).
TEST_F(TextElementPagesTest, ALockedDatabaseIsWaitedForBesideTheWindowsAndToldOfAsLocked)
{
    ASSERT_FALSE(OdbcConfiguration().DriverLibrary().empty()) << "the SQLite ODBC driver (libsqliteodbc) is not installed";
    const std::string database = m_folder / "held.db";
    MakeWords(database);
    const PraxelTest::CLockingProcess holder(database);
    ASSERT_TRUE(holder.Locked());
    // The driver's own longest wait for a lock (3 s here) ends each check before its time-out;
    // the check to be cancelled would wait 20 s.
    const CUnicodeString connection = CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(database)) + u"Timeout=3000;";
    const CUnicodeString longWait = CUnicodeString::FromUtf8(PraxelTest::SqliteConnectionString(database)) + u"Timeout=20000;";
    const CUnicodeString locked = TObj::CError("ERR_ADO_LOCKED").SubstParam(u"3");

    CPropertiesDialogWithErrors* sheet = nullptr;
    IStaticTextElement* text = nullptr;
    auto* page = openNewStaticText(u"HeldWord", sheet, text);
    ASSERT_NE(page, nullptr);
    const int pageIndex = sheet->GetActiveIndex();
    OstraTest::ClickButton(page, IDC_SOURCE_QUERY);
    page->SetDlgItemText(IDC_CONNECTION, longWait);
    page->SetDlgItemText(IDC_QUERY, u"select word from words");
    ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
    const auto middle = [](CWindow* window) { return window->GetWindowRect().CenterPoint(); };

    // Once the progress window is up: whether the studio answered then, and (with `cancel`) its
    // Cancel clicked; once it is gone, `then` runs (a question answered).
    struct CWatched {
        bool Shown = false, Answered = false;
    };
    const auto watchProgress = [&](CWatched& watched, bool cancel, std::function<void()> then = {}) {
        OstraTest::RunUntil(
            [&watched, cancel, middle, then] {
                CProcessDialog* progress = FocusedDialog<CProcessDialog>();
                if (!progress || !OstraTest::WaitForWindowSize(progress)) return false;
                watched.Shown = true;
                watched.Answered = AnswersWithin(1000);
                if (cancel) ClickAt("the progress window's Cancel", middle(progress->GetDlgItem(IDCANCEL)));
                else EXPECT_FALSE(OstraTest::SaveScreenshot("database-check-progress").empty());
                if (then) OstraTest::RunUntil([then] { return FocusedDialog<CProcessDialog>() == nullptr && (then(), true); }, 20, 20000);
                return true;
            },
            50, 20000);
    };
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](Clock::duration took) { return std::chrono::duration<double>(took).count(); };

    // OK, cancelled in the progress window: the sheet stays on the page, nothing asked or stored.
    CWatched cancelled;
    watchProgress(cancelled, true);
    OstraTest::TakeMessages();
    Clock::time_point start = Clock::now();
    ClickAt("the sheet's OK", middle(sheet->GetDlgItem(IDOK)));
    std::printf("The cancelled check of OK ended after %.1f s.\n", seconds(Clock::now() - start));
    EXPECT_TRUE(cancelled.Shown) << "no progress window";
    EXPECT_TRUE(cancelled.Answered) << "the studio did not answer while the check waited";
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    ASSERT_TRUE(CWindow::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_EQ(sheet->GetActiveIndex(), pageIndex);
    CUnicodeString stored;
    text->GetDbConnectionString(stored);
    EXPECT_TRUE(stored.IsEmpty());

    // OK left to its end: the connection fails because the database is locked; No stays.
    page->SetDlgItemText(IDC_CONNECTION, connection);
    CWatched waited;
    CUnicodeString question;
    watchProgress(waited, false, [&] { OstraTest::AnswerNextMessageBox(u"No", &question); });
    start = Clock::now();
    ClickAt("the sheet's OK", middle(sheet->GetDlgItem(IDOK)));
    std::printf("The check of OK answered after %.1f s.\n", seconds(Clock::now() - start));
    EXPECT_TRUE(waited.Shown && waited.Answered);
    EXPECT_EQ(FlatText(question), FlatText(TObj::CMessage("MSG_SH_TEST_CONNECTION_FAILED").SubstParam(locked)));
    ASSERT_TRUE(CWindow::IsWindow(sheet->GetSafeHwnd()));
    EXPECT_EQ(sheet->GetActiveIndex(), pageIndex);

    // The connection dialog's test says so too, beside the windows.
    enum : UINT { IDC_TEST = 1813, IDC_RESULT = 1814 };
    CUnicodeString result;
    CWatched tested;
    OstraTest::WhenDialogUp<CConnectionDialog>([&](CConnectionDialog* dialog) {
        ASSERT_TRUE(OstraTest::WaitForWindowSize(dialog));
        watchProgress(tested, false);
        const Clock::time_point asked = Clock::now();
        ClickAt("the connection dialog's Test", middle(dialog->GetDlgItem(IDC_TEST)));
        std::printf("The connection test answered after %.1f s.\n", seconds(Clock::now() - asked));
        result = dialog->GetDlgItemText(IDC_RESULT);
        OstraTest::ClickButton(dialog, IDCANCEL);
    });
    OstraTest::ClickButton(page, IDC_CHOOSE_SOURCE);
    OstraTest::ProcessEvents();
    EXPECT_TRUE(tested.Shown && tested.Answered);
    EXPECT_EQ(result, TObj::CMessage("MSG_SH_CONNECTION_FAILS").SubstParam(locked));
    sheet->PressButton(IDCANCEL);
    OstraTest::ProcessEvents();
}

} // namespace
#endif
