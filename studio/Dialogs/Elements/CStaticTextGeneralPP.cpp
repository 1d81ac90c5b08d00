/*
 * Edits the settings of a static text element and checks that its source can be used, be it typed
 * text, a database query or a file. The constructor copies the element into the public members,
 * DoDataExchange moves them to and from the controls, and OnApply writes back those that differ
 * from the element. On a Validate pass validateSource looks at the chosen source only. Database
 * checks go through CheckDatabase, which works on a second thread while the calling thread keeps
 * the windows alive and waits for the result. Controls that depend on a check box or radio button
 * are enabled in DoUpdateUI.
 */
#include "Dialogs/Elements/CStaticTextGeneralPP.h"

#include <atomic>
#include <chrono>
#include <climits>
#include <functional>
#include <thread>

#include "Dialogs/Editors/CConnectionDialog.h"
#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Controls/CTextEditorDialog.h"
#include "Dialogs/Program/CProcessDialog.h"
#include "Project/CProject.h"
#include "Project/FuzzyInterval.h"
#include "Project/PropertyTexts.h"
#include "ado/CCallException.h"
#include "ado/Command.h"
#include "ado/Connection.h"
#include "MorvathStudio/IProject.h"
#include "ostra/CDataExchange.h"
#include "ostra/CFileDialog.h"
#include "ostra/CModalState.h"
#include "ostra/CWinApp.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT {
    IDC_ALLOW_SPACES = 1022,
    IDC_CHOOSE_DATA_SOURCE = 1048,
    IDC_TEXT = 1052,
    IDC_MAX_ERROR_COUNT = 1053,
    IDC_MAX_ERROR_PART = 1054,
    IDC_WORD_OMISSION_PENALTY = 1056,
    IDC_MULTILINE = 1057,
    IDC_LINE_BREAK_PENALTY = 1058,
    IDC_OMISSION_LABEL = 1061,
    IDC_LINE_BREAK_LABEL = 1062,
    IDC_WORD_OMISSION = 1014,
    IDC_HAS_MAX_ERROR_COUNT = 1087,
    IDC_MAX_GAP_IN_LINE = 1128,
    IDC_SOURCE_TEXT = 1393,
    IDC_SOURCE_QUERY = 1394,
    IDC_SOURCE_FILE = 1395,
    IDC_FILE_NAME = 1396,
    IDC_BROWSE_FILE = 1397,
    IDC_CONNECTION = 1398,
    IDC_QUERY = 1400,
    IDC_EDIT_TEXT = 1401,
    IDC_EDIT_QUERY = 1402,
    IDC_DB_LABEL_1 = 1403,
    IDC_DB_LABEL_2 = 1404,
    IDC_WHOLE_WORDS = 1469,
    IDC_MATCH_CASE = 1470,
};

struct CTip {
    int Id;
    const char* Key;
};
// OnInitDialog walks this table, so a new tooltip needs only a new row here.
const CTip Tips[] = {
    {IDC_TEXT, "MSG_SH_PROPERTY_TEXT_TOOLTIP"},
    {IDC_MAX_ERROR_COUNT, "MSG_SH_PROPERTY_MAXERRORCOUNT_TOOLTIP"},
    {IDC_MAX_ERROR_PART, "MSG_SH_PROPERTY_MAXERRORPART_TOOLTIP"},
    {IDC_MULTILINE, "MSG_SH_PROPERTY_ISMULTILINEALLOWED_TOOLTIP"},
    {IDC_LINE_BREAK_PENALTY, "MSG_SH_PROPERTY_LINEBREAKPENALTY_TOOLTIP"},
    {IDC_WORD_OMISSION, "MSG_SH_PROPERTY_ISWORDOMISSIONALLOWED_TOOLTIP"},
    {IDC_WORD_OMISSION_PENALTY, "MSG_SH_PROPERTY_WORDOMISSIONPENALTY_TOOLTIP"},
    {IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP"},
    {IDC_WHOLE_WORDS, "MSG_SH_PROPERTY_WHOLEWORDS_TOOLTIP"},
};

// Each group follows one source radio button in DoUpdateUI; a control added for a source has to be
// listed in its group or it stays enabled for the other sources too.
const UINT TextGroup[] = {IDC_TEXT, IDC_EDIT_TEXT};
const UINT DatabaseGroup[] = {IDC_CONNECTION, IDC_QUERY, IDC_CHOOSE_DATA_SOURCE, IDC_EDIT_QUERY, IDC_DB_LABEL_1, IDC_DB_LABEL_2};
const UINT FileGroup[] = {IDC_FILE_NAME, IDC_BROWSE_FILE};

// Removes spaces and tabs anywhere in the text, not just at its ends, and leaves line breaks
// alone: "ab c" becomes "abc". The text is taken by value, so the caller's string stays as it was.
CUnicodeString withoutBlanks(CUnicodeString text)
{
    text.Replace(u" ", u"");
    text.Replace(u"\t", u"");
    return text;
}

} // namespace

namespace {

// Runs `work` on a thread of its own and returns once it ended; `work` is handed the cancel
// check to give the database. The window's thread meanwhile goes on answering, and once the
// work takes more than a moment the progress window shows over `owner`, holding it and the
// main window, and its Cancel makes the cancel check answer true.
void runBesideWindows(CWindow* owner, const CUnicodeString& comment, const std::function<void(const std::function<bool()>&)>& work)
{
    // Both flags are shared by the two threads: the worker sets done and reads cancel, the
    // window's thread does the reverse. They must be atomic, and since the worker holds them by
    // reference, this function may not return before the thread has ended.
    std::atomic<bool> done = false, cancel = false;
    std::thread worker([&] {
        try {
            work([&] { return cancel.load(); });
        } catch (...) {
            // `work` tells its failures in its result; nothing may leave the thread.
        }
        // Stands after the catch so that it is set even when the work throws; otherwise the
        // waiting loop below would never end.
        done = true;
    });
    // A check that answers at once shows no window.
    for (int i = 0; i < 30 && !done; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached after at most 30 waits of 10 ms, about 300 ms; work that ended by then skips the
    // progress window altogether.
    if (!done) {
        CProcessDialog progress(CMessage("MSG_SH_DATABASE_CHECK_CAPTION").UnicodeStr(), comment, false, owner);
        CWindow* main = GetApp() ? GetApp()->GetMainWindow() : nullptr;
        // Declared after the progress window, so it is destroyed before the window it was begun
        // with.
        CModalState holdMain;
        // The main window is held separately only when it isn't the owner, which the progress
        // window already covers.
        if (main && main != owner) holdMain.Begin(&progress, main);
        // Cancel only raises the flag. The loop still waits for the worker to notice it and
        // finish, because the work uses variables that belong to the callers.
        while (!done) {
            if (!progress.Continue()) cancel = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Needed on the quick path as well: destroying a thread that was not joined ends the program.
    // The join also makes everything the worker wrote visible to the caller.
    worker.join();
}

} // namespace

// With a null query only the connection is tested. The worker fills the check by reference and
// this thread reads it after runBesideWindows has joined, so no lock is needed. The result begins
// as ConnectionFails, moves to Works once the connection opens, and may then be lowered by the
// query.
CDatabaseCheck CheckDatabase(const CUnicodeString& connection, const CUnicodeString* query, CWindow* owner)
{
    CDatabaseCheck check;
    // Trimming makes a query of nothing but blanks count as empty, which is refused below without
    // asking the data source.
    const CUnicodeString statement = query ? query->Trimmed() : CUnicodeString();
    const char* comment = query ? "MSG_SH_CHECKING_QUERY" : "MSG_SH_CHECKING_CONNECTION";
    runBesideWindows(owner, CMessage(comment).UnicodeStr(), [&](const std::function<bool()>& cancelled) {
        // Tells a failure to open from a later one, so that an error while closing can't overwrite
        // an answer already found.
        bool connected = false;
        try {
            TObj::CPtr<ADODB::Connection> db = new ADODB::Connection;
            // The mode and the cancel check are set before Open so that they apply to the opening
            // itself, which may be the part that waits longest.
            db->PutMode(ADODB::adModeRead);
            db->PutCancelCheck(cancelled);
            db->Open(connection);
            connected = true;
            check.Result = CDatabaseCheck::Works;
            if (query) {
                TObj::CPtr<ADODB::Command> command = new ADODB::Command;
                command->PutActiveConnection(db);
                command->CommandText = statement;
                // Errors of the query are caught here and not by the outer handlers, so the
                // connection is still closed afterwards and the result can tell a bad query from a
                // bad connection.
                try {
                    // Compiled, not run: a statement that changes data gives no rows.
                    if (statement.IsEmpty() || command->ResultColumnCount() <= 0) check.Result = CDatabaseCheck::QueryRefused;
                } catch (const ADODB::CCallException& e) {
                    // A lock or a time-out says nothing about the statement itself, so blaming the
                    // query would mislead the user.
                    const bool unread = e.Error() == ADODB::CE_Locked || e.Error() == ADODB::CE_TimedOut;
                    check.Result = e.Error() == ADODB::CE_Cancelled ? CDatabaseCheck::Cancelled
                                   : unread                         ? CDatabaseCheck::ConnectionFails
                                                                    : CDatabaseCheck::QueryRefused;
                    check.Error = e.GetText();
                }
            }
            db->Close();
        } catch (const ADODB::CCallException& e) {
            // Once connected, the check has its answer; closing is no part of it.
            if (!connected) {
                check.Result = e.Error() == ADODB::CE_Cancelled ? CDatabaseCheck::Cancelled : CDatabaseCheck::ConnectionFails;
                check.Error = e.GetText();
            }
        } catch (const CException& e) {
            if (!connected) {
                check.Result = CDatabaseCheck::ConnectionFails;
                check.Error = e.GetText();
            }
        }
    });
    return check;
}

BEGIN_MESSAGE_MAP(CStaticTextGeneralPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_HAS_MAX_ERROR_COUNT, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_WORD_OMISSION, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_MULTILINE, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_SOURCE_TEXT, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_SOURCE_QUERY, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_SOURCE_FILE, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_WHOLE_WORDS, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ALLOW_SPACES, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_MATCH_CASE, &CStaticTextGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_EDIT_TEXT, &CStaticTextGeneralPP::OnEditText)
    ON_BN_CLICKED(IDC_EDIT_QUERY, &CStaticTextGeneralPP::OnEditQuery)
    ON_BN_CLICKED(IDC_CHOOSE_DATA_SOURCE, &CStaticTextGeneralPP::OnChooseDataSource)
    ON_BN_CLICKED(IDC_BROWSE_FILE, &CStaticTextGeneralPP::OnBrowseFile)
    ON_EN_SETFOCUS(IDC_TEXT, &CStaticTextGeneralPP::OnTextSetFocus)
END_MESSAGE_MAP()

CStaticTextGeneralPP::CStaticTextGeneralPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_STATICTEXT_GENERAL")
{
    // The members are a working copy: the dialog edits them, and the element stays unchanged until
    // OnApply.
    const IStaticTextElement* element = GetStaticText();
    SearchTextType = element->GetSearchTextType();
    element->GetText(Text);
    element->GetDbConnectionString(ConnectionString);
    element->GetDbQueryString(Query);
    element->GetFileName(FileName);
    HasMaxErrorCount = element->HasMaxErrorCount();
    MaxErrorCount = element->GetMaxErrorCount();
    MaxErrorPart = element->GetMaxErrorPart();
    AllowForSpaces = element->GetAllowForSpaces();
    MultilineAllowed = element->IsMultilineAllowed();
    LineBreakPenalty = element->GetLineBreakPenalty();
    WordOmissionAllowed = element->IsWordOmissionAllowed();
    WordOmissionPenalty = element->GetWordOmissionPenalty();
    MaxGapInLine = element->GetMaxGapInLine();
    WholeWords = element->GetWholeWords();
    MatchCase = element->GetMatchCase();
}

IStaticTextElement* CStaticTextGeneralPP::GetStaticText() const { return CheckedCast<IStaticTextElement>(GetTemplateObject()); }

bool CStaticTextGeneralPP::OnInitDialog()
{
    // The typed edit controls are attached ahead of the base initialisation, so that it already
    // finds them in place. A control that can't be attached means the dialog template and this
    // class disagree, which is treated as an internal error.
    if (!m_textEdit.SubclassDlgItem(IDC_TEXT, this) || !m_queryEdit.SubclassDlgItem(IDC_QUERY, this) ||
        !m_errorPartEdit.SubclassDlgItem(IDC_MAX_ERROR_PART, this) || !m_lineBreakEdit.SubclassDlgItem(IDC_LINE_BREAK_PENALTY, this) ||
        !m_omissionEdit.SubclassDlgItem(IDC_WORD_OMISSION_PENALTY, this) || !m_errorCountEdit.SubclassDlgItem(IDC_MAX_ERROR_COUNT, this) ||
        !m_gapEdit.SubclassDlgItem(IDC_MAX_GAP_IN_LINE, this))
        TOBJ_INTERNAL_ERROR();
    const bool result = CTemplateObjectPP::OnInitDialog();
    for (const auto& tip : Tips) AddToolTip(tip.Id, tip.Key);
    DoUpdateUI();
    return result;
}

// Enables controls from the current state of the buttons, not from the members, so it is right
// between exchanges too. Disabling a control leaves its tick or text as it was, and turning the
// option on again brings the old setting back.
void CStaticTextGeneralPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    if (IsReadOnly()) return;
    auto enable = [this](UINT id, bool on) { EnableDlgItem(this, id, on); };
    // Word omission and line breaks hang on allowed spaces, and each penalty on its own box
    // besides. With spaces off and word omission still ticked, omission is false and its penalty
    // field is disabled.
    const bool spaces = IsDlgButtonChecked(IDC_ALLOW_SPACES) != 0;
    enable(IDC_WORD_OMISSION, spaces);
    enable(IDC_MULTILINE, spaces);
    const bool omission = spaces && IsDlgButtonChecked(IDC_WORD_OMISSION);
    enable(IDC_WORD_OMISSION_PENALTY, omission);
    enable(IDC_OMISSION_LABEL, omission);
    const bool multiline = spaces && IsDlgButtonChecked(IDC_MULTILINE);
    enable(IDC_LINE_BREAK_PENALTY, multiline);
    enable(IDC_LINE_BREAK_LABEL, multiline);
    enable(IDC_MAX_ERROR_COUNT, IsDlgButtonChecked(IDC_HAS_MAX_ERROR_COUNT) != 0);
    for (UINT id : TextGroup) enable(id, IsDlgButtonChecked(IDC_SOURCE_TEXT) != 0);
    for (UINT id : DatabaseGroup) enable(id, IsDlgButtonChecked(IDC_SOURCE_QUERY) != 0);
    for (UINT id : FileGroup) enable(id, IsDlgButtonChecked(IDC_SOURCE_FILE) != 0);
}

// Gives the text as the element is to receive it, without blanks when spaces are not allowed.
// Validation and saving both go through here, so what was checked is what gets stored.
CUnicodeString CStaticTextGeneralPP::typedText() const
{
    const CUnicodeString text = GetDlgItemText(IDC_TEXT);
    return IsDlgButtonChecked(IDC_ALLOW_SPACES) ? text : withoutBlanks(text);
}

// Answers true only for Yes; each caller takes that as consent to go on with the doubtful value,
// or to open the connection dialog.
bool CStaticTextGeneralPP::ask(const CUnicodeString& question)
{
    return MessageBox(this, question, CUnicodeString(), MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

// Does nothing on Fill and Save passes, so the questions and the slow database check come up
// during validation alone. Typed text that is unusable is reported as an error, whereas a failing
// connection, query or file may be accepted by the user, since it may work later or elsewhere.
void CStaticTextGeneralPP::validateSource(CDataExchange* dx)
{
    if (dx->GetStatus() != CDataExchange::Validate || IsReadOnly()) return;
    if (IsDlgButtonChecked(IDC_SOURCE_TEXT)) {
        // No text at all is a missing value, which the message names as such.
        if (typedText().Trimmed().IsEmpty()) dx->FailValue(MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr(), IDC_TEXT);
        // The element itself judges the text, under the spaces setting now on the page and not the
        // one it still stores.
        if (!GetStaticText()->CheckText(typedText(), IsDlgButtonChecked(IDC_ALLOW_SPACES) != 0))
            dx->Fail(CMessage("MSG_SH_SEARCH_TEXT_NOT_VALID").UnicodeStr(), IDC_TEXT);
    } else if (IsDlgButtonChecked(IDC_SOURCE_QUERY)) {
        // The database is left alone while changes are being applied, so no question or progress
        // window comes up then.
        if (IsApplying()) return;
        const CUnicodeString connection = GetDlgItemText(IDC_CONNECTION);
        // A password in the string is kept in the clear in the project, the layout text and the
        // export; a data source keeps it in the system's ODBC configuration instead.
        if (MaskConnectionStringPassword(connection) != connection &&
            ask(CMessage("MSG_SH_CONNECTION_HOLDS_PASSWORD").UnicodeStr())) {
            // Yes opens the connection dialog, and validation then fails with an empty message
            // because the user has been told already; the new string gets checked on the next
            // attempt.
            OnChooseDataSource();
            dx->Fail(CUnicodeString(), IDC_CONNECTION);
        }
        // One connection serves both checks; a connection that fails leaves the query unchecked,
        // and a cancelled check leaves the page as it is.
        const CUnicodeString query = GetDlgItemText(IDC_QUERY);
        // The top level window is passed as owner, so that the progress window holds the whole
        // dialog and not just this page inside it.
        const CDatabaseCheck check = CheckDatabase(connection, &query, GetTopLevelParent());
        switch (check.Result) {
        case CDatabaseCheck::Works: break;
        // An empty message again: the user cancelled and needs no explanation.
        case CDatabaseCheck::Cancelled: dx->Fail(CUnicodeString(), IDC_CONNECTION); break;
        case CDatabaseCheck::ConnectionFails:
            // Yes keeps the connection string in spite of the error shown; No fails the page at
            // the connection field.
            if (!ask(CMessage("MSG_SH_TEST_CONNECTION_FAILED").SubstParam(check.Error))) dx->Fail(CUnicodeString(), IDC_CONNECTION);
            break;
        case CDatabaseCheck::QueryRefused:
            if (!ask(CMessage("MSG_SH_INCORRECT_QUERY_STRING").UnicodeStr())) dx->Fail(CUnicodeString(), IDC_QUERY);
            break;
        }
    } else if (IsDlgButtonChecked(IDC_SOURCE_FILE)) {
        if (IsApplying()) return;
        CUnicodeString path = GetDlgItemText(IDC_FILE_NAME).Trimmed();
        // A name without a root is looked up in the project's folder, so "texts\a.txt" is tested
        // below that folder. Only the local path is changed; the field keeps the relative name and
        // that is what gets saved.
        if (FileSystem::GetRoot(path).IsEmpty() && GetCurrentProject() && GetCurrentProject()->GetEngineProject())
            path = FileSystem::MergePath(GetCurrentProject()->GetEngineProject()->GetProjectFolder(), path);
        if (!FileSystem::AccessFile(path, FileSystem::AM_Read) && !ask(CMessage("MSG_SH_INCORRECT_FILE_NAME").UnicodeStr()))
            dx->Fail(CUnicodeString(), IDC_FILE_NAME);
    }
}

// Treats the count as binding only while its box is ticked. An unticked box must not let a half
// typed number in a disabled field stop the user from leaving the page.
void CStaticTextGeneralPP::exchangeMaxErrorCount(CDataExchange* dx)
{
    DDX_Check(dx, IDC_HAS_MAX_ERROR_COUNT, HasMaxErrorCount);
    // The button is asked and not HasMaxErrorCount, so the choice on screen decides during
    // validation too.
    if (dx->IsFilling() || IsDlgButtonChecked(IDC_HAS_MAX_ERROR_COUNT)) {
        DdxIntOrUnlimited(dx, IDC_MAX_ERROR_COUNT, MaxErrorCount, 0, INT_MAX);
        return;
    }
    // Unchecked: nothing is reported; a readable count is kept, anything else leaves the member.
    if (dx->GetStatus() != CDataExchange::Save) return;
    int count = 0;
    // With the box unticked, "12" is stored for later use, while "abc" or "-1" leaves
    // MaxErrorCount at its former value.
    if (ParseIntOrUnlimited(GetDlgItemText(IDC_MAX_ERROR_COUNT), count) && count >= 0) MaxErrorCount = count;
}

void CStaticTextGeneralPP::DoDataExchange(CDataExchange* dx)
{
    // Comes first because the Save branch below decides by SearchTextType, which must already hold
    // the chosen source. Its value 0 stands for typed text.
    DDX_Radio(dx, IDC_SOURCE_TEXT, SearchTextType);
    validateSource(dx);
    if (dx->GetStatus() == CDataExchange::Save) {
        const CUnicodeString text = typedText();
        // Typed text was checked in validation, so a refusal here with that source is an internal
        // error. With a query or file as source the text field is unused, and a text the element
        // would refuse is replaced by the default one.
        if (GetStaticText()->CheckText(text, IsDlgButtonChecked(IDC_ALLOW_SPACES) != 0)) Text = text;
        else if (SearchTextType == 0) TOBJ_INTERNAL_ERROR();
        else Text = CMessage("MSG_KVT_DEFAULT_STATIC_TEXT_DEFAULT_TEXT").UnicodeStr();
        // Shows what was really stored: with spaces not allowed, "a b" is saved as "ab" and the
        // field then reads "ab" as well.
        SetDlgItemText(IDC_TEXT, Text);
    } else {
        DDX_Text(dx, IDC_TEXT, Text);
    }
    DDX_Text(dx, IDC_CONNECTION, ConnectionString);
    DDX_Text(dx, IDC_QUERY, Query);
    DDX_Text(dx, IDC_FILE_NAME, FileName);
    exchangeMaxErrorCount(dx);
    // The element keeps a fraction and the page shows a percentage: 0.25 is shown as 25, and 30
    // typed is stored as 0.3. The local value is turned back into the member on Save only, so
    // filling and validating never touch it.
    double percent = MaxErrorPart * 100;
    DDX_Float(dx, IDC_MAX_ERROR_PART, percent, 0, 100);
    if (dx->GetStatus() == CDataExchange::Save) MaxErrorPart = percent / 100;
    DDX_Check(dx, IDC_ALLOW_SPACES, AllowForSpaces);
    DDX_Check(dx, IDC_MULTILINE, MultilineAllowed);
    DDX_Float(dx, IDC_LINE_BREAK_PENALTY, LineBreakPenalty, 0, 1);
    DDX_Check(dx, IDC_WORD_OMISSION, WordOmissionAllowed);
    DDX_Float(dx, IDC_WORD_OMISSION_PENALTY, WordOmissionPenalty, 0, 1);
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, MaxGapInLine, 0, INT_MAX);
    DDX_Check(dx, IDC_WHOLE_WORDS, WholeWords);
    DDX_Check(dx, IDC_MATCH_CASE, MatchCase);
    CTemplateObjectPP::DoDataExchange(dx);
}

// Compares each member with what the element holds at this moment and calls a setter only on a
// difference, so applying an unchanged page sets nothing.
bool CStaticTextGeneralPP::OnApply()
{
    if (!CTemplateObjectPP::OnApply()) return false;
    IStaticTextElement* e = GetStaticText();
    CUnicodeString current;
    if (e->GetSearchTextType() != SearchTextType) e->SetSearchTextType(SearchTextType);
    // Set ahead of the text, because the text was checked under this new setting and not under the
    // old one.
    if (e->GetAllowForSpaces() != AllowForSpaces) e->SetAllowForSpaces(AllowForSpaces);
    // One string serves the four comparisons that follow, so each getter must stay directly before
    // its own comparison.
    e->GetText(current);
    if (!(current == Text)) e->SetText(Text);
    e->GetDbConnectionString(current);
    if (!(current == ConnectionString)) e->SetDbConnectionString(ConnectionString);
    e->GetDbQueryString(current);
    if (!(current == Query)) e->SetDbQueryString(Query);
    e->GetFileName(current);
    if (!(current == FileName)) e->SetFileName(FileName);
    if (e->HasMaxErrorCount() != HasMaxErrorCount) e->SetHasMaxErrorCount(HasMaxErrorCount);
    if (e->GetMaxErrorCount() != MaxErrorCount) e->SetMaxErrorCount(MaxErrorCount);
    if (e->GetMaxErrorPart() != MaxErrorPart) e->SetMaxErrorPart(MaxErrorPart);
    if (e->IsMultilineAllowed() != MultilineAllowed) e->SetMultilineAllowed(MultilineAllowed);
    if (e->GetLineBreakPenalty() != LineBreakPenalty) e->SetLineBreakPenalty(LineBreakPenalty);
    if (e->IsWordOmissionAllowed() != WordOmissionAllowed) e->SetWordOmissionAllowed(WordOmissionAllowed);
    if (e->GetWordOmissionPenalty() != WordOmissionPenalty) e->SetWordOmissionPenalty(WordOmissionPenalty);
    if (e->GetMaxGapInLine() != MaxGapInLine) e->SetMaxGapInLine(MaxGapInLine);
    if (e->GetWholeWords() != WholeWords) e->SetWholeWords(WholeWords);
    if (e->GetMatchCase() != MatchCase) e->SetMatchCase(MatchCase);
    // Runs after the last setter, so that it works with the element's new values.
    LoadData();
    return true;
}

// Opens the editor on the field's text, not on the member, so edits not yet saved are carried
// along. Cancel or an unchanged text reports no change, which keeps the page from being marked as
// modified for nothing.
void CStaticTextGeneralPP::OnEditText()
{
    CTextEditorDialog editor(CMessage("MSG_SH_EDIT_SEARCHED_TEXT").UnicodeStr(), GetDlgItemText(IDC_TEXT), this);
    if (editor.DoModal() != IDOK || editor.m_text == GetDlgItemText(IDC_TEXT)) return;
    SetDlgItemText(IDC_TEXT, editor.m_text);
    OnControlChanged();
}

void CStaticTextGeneralPP::OnEditQuery()
{
    CTextEditorDialog editor(CMessage("MSG_SH_EDIT_QUERY_TEXT").UnicodeStr(), GetDlgItemText(IDC_QUERY), this);
    if (editor.DoModal() != IDOK || editor.m_text == GetDlgItemText(IDC_QUERY)) return;
    SetDlgItemText(IDC_QUERY, editor.m_text);
    OnControlChanged();
}

void CStaticTextGeneralPP::OnChooseDataSource()
{
    // Our connection dialog over the installed data sources and drivers hands back only a string
    // that connects; Cancel or a failing string keeps the current one, never wiping it.
    const CUnicodeString current = GetDlgItemText(IDC_CONNECTION);
    CConnectionDialog dialog(current, this);
    // A string equal to the present one is treated like Cancel, so that the page isn't reported as
    // changed.
    if (dialog.DoModal() != IDOK || dialog.m_connection == current) return;
    SetDlgItemText(IDC_CONNECTION, dialog.m_connection);
    OnControlChanged();
}

// Blanks around the text are ignored in the comparison. Only the wording counts, so a user who
// typed exactly the default text gets it selected too.
void CStaticTextGeneralPP::OnTextSetFocus()
{
    // The default text is there to be typed over.
    if (m_textEdit.GetWindowText().Trimmed() == CMessage("MSG_KVT_DEFAULT_STATIC_TEXT_DEFAULT_TEXT").UnicodeStr())
        m_textEdit.SetSel(0, -1);
}

void CStaticTextGeneralPP::OnBrowseFile()
{
    // The filters are made once and kept, with the folder used last.
    static CFileDialogContext context = [] {
        CFileDialogContext made;
        made.AddFormat({0, CMessage("MSG_SH_TXT_FILES_FILTER").UnicodeStr(), u"*.txt", u"txt"});
        made.AddFormat({1, CMessage("MSG_SH_ALL_FILES_FILTER").UnicodeStr(), u"*", CUnicodeString()});
        return made;
    }();
    const CUnicodeString current = GetDlgItemText(IDC_FILE_NAME);
    // The dialog opens in the folder of the current name, with its name and extension filled in.
    if (!FileSystem::GetDrivePath(current).IsEmpty()) context.SetFolder(FileSystem::GetDrivePath(current));
    // Hide read-only, file must exist, resizable, explorer style.
    CFileDialog dialog(true, 0x881004, &context, this);
    // For a name without a folder only the file name is filled in, and the dialog keeps the folder
    // from the previous use.
    dialog.SetFileName(FileSystem::GetNameExt(current));
    if (dialog.DoModal() != IDOK || dialog.GetPathName() == current) return;
    SetDlgItemText(IDC_FILE_NAME, dialog.GetPathName());
    OnControlChanged();
}
