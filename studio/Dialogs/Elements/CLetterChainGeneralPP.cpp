/*
 * Edits the properties of a letter chain element through a private copy of its values. The
 * constructor reads the engine object into members, DoDataExchange moves those members to and from
 * the controls, and OnApply writes back the ones that differ. The alphabet parts take another
 * path: the add, edit, delete and move handlers change the AlphabetParts copy at once and redraw
 * the list through refill, so the engine sees them only on apply. DoUpdateUI derives the enabled
 * state of the controls from the check boxes and the list selection.
 */
#include "Dialogs/Elements/CLetterChainGeneralPP.h"

#include <climits>

#include "Dialogs/Controls/DialogControls.h"
#include "Dialogs/Editors/CFuzzyEditor.h"
#include "Dialogs/Editors/RegexElementMenu.h"
#include "MorvathStudio/ICollections.h"
#include "Project/AlphabetParts.h"
#include "Project/FuzzyInterval.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"
#include "ostra/ListDefs.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using namespace MorvathStudio;
using namespace Ostra;
using namespace TObj;

namespace {

// These values have to match the control ids in the dialog resource IPP_SH_LETTERCHAIN_GENERAL;
// changing one side alone detaches the control from its handler and its data exchange.
enum : UINT {
    IDC_MIN_INTERWORD_SPACE = 1108,
    IDC_MAX_GAP_IN_LINE = 1128,
    IDC_ALPHABET_PARTS = 1129,
    IDC_NON_ALPHABET_PART = 1130,
    IDC_DELETE_PART = 1132,
    IDC_EDIT_PART = 1133,
    IDC_CHAIN_LENGTH = 1134,
    IDC_EDIT_CHAIN_LENGTH = 1136,
    IDC_EDIT_WORDS_COUNT = 1137,
    IDC_REGULAR_EXPRESSION = 1138,
    IDC_ADD_PART = 1139,
    IDC_MOVE_DOWN = 1145,
    IDC_MOVE_UP = 1146,
    IDC_DIVISION_MODE = 1211,
    IDC_USE_ALPHABETS = 1385,
    IDC_USE_EXPRESSION = 1386,
    IDC_REGEX_MENU = 1387,
    IDC_WHOLE_WORDS = 1469,
    IDC_MANUAL_WORD_DETECTION = 1564,
    IDC_WORDS_COUNT = 1565,
    IDC_INTERWORD_LABEL = 1566,
};

// Pairs a control with the message key of its tooltip; OnInitDialog walks the whole table, so a
// new tip needs just a new row.
struct CTip {
    int Id;
    const char* Key;
};
const CTip Tips[] = {
    {IDC_DIVISION_MODE, "MSG_SH_PROPERTY_DIVISIONMODE_TOOLTIP"},
    {IDC_NON_ALPHABET_PART, "MSG_SH_PROPERTY_NONALPHABETPART_TOOLTIP"},
    {IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP"},
    {IDC_CHAIN_LENGTH, "MSG_SH_PROPERTY_CHAINLENGTH_TOOLTIP"},
    {IDC_WORDS_COUNT, "MSG_SH_PROPERTY_WORDSCOUNT_TOOLTIP"},
    {IDC_REGULAR_EXPRESSION, "MSG_SH_PROPERTY_REGULAREXPRESSION_TOOLTIP"},
    {IDC_WHOLE_WORDS, "MSG_SH_PROPERTY_WHOLEWORDS_TOOLTIP"},
    {IDC_MANUAL_WORD_DETECTION, "MSG_SH_PROPERTY_MANUAL_WORD_DETECT_TOOLTIP"},
    {IDC_MIN_INTERWORD_SPACE, "MSG_SH_PROPERTY_MIN_INTERWORD_SPACE_TOOLTIP"},
};

} // namespace

// The check boxes and radio buttons share OnControlChanged, while the commands that alter the
// parts reach it through refill. Double click and key presses in the list arrive as notifications,
// not button clicks, so their handlers repeat the checks that a disabled button would otherwise
// provide.
BEGIN_MESSAGE_MAP(CLetterChainGeneralPP, CTemplateObjectPP)
    ON_BN_CLICKED(IDC_DIVISION_MODE, &CLetterChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_USE_ALPHABETS, &CLetterChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_USE_EXPRESSION, &CLetterChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_WHOLE_WORDS, &CLetterChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_MANUAL_WORD_DETECTION, &CLetterChainGeneralPP::OnControlChanged)
    ON_BN_CLICKED(IDC_ADD_PART, &CLetterChainGeneralPP::OnAddAlphabetPart)
    ON_BN_CLICKED(IDC_EDIT_PART, &CLetterChainGeneralPP::OnEditAlphabetPart)
    ON_BN_CLICKED(IDC_DELETE_PART, &CLetterChainGeneralPP::OnDeleteAlphabetParts)
    ON_BN_CLICKED(IDC_MOVE_UP, &CLetterChainGeneralPP::OnMoveAlphabetPartUp)
    ON_BN_CLICKED(IDC_MOVE_DOWN, &CLetterChainGeneralPP::OnMoveAlphabetPartDown)
    ON_BN_CLICKED(IDC_EDIT_CHAIN_LENGTH, &CLetterChainGeneralPP::OnEditChainLength)
    ON_BN_CLICKED(IDC_EDIT_WORDS_COUNT, &CLetterChainGeneralPP::OnEditWordsCount)
    ON_BN_CLICKED(IDC_REGEX_MENU, &CLetterChainGeneralPP::OnInsertRegexElementMenu)
    ON_REGEX_ELEMENT_COMMANDS(&CLetterChainGeneralPP::OnInsertRegexElement)
    ON_NOTIFY(NM_DBLCLK, IDC_ALPHABET_PARTS, &CLetterChainGeneralPP::OnListDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, IDC_ALPHABET_PARTS, &CLetterChainGeneralPP::OnListKeyDown)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CLetterChainGeneralPP::CLetterChainGeneralPP(CPresentationHolder* holder)
    : CTemplateObjectPP(holder, "IPP_SH_LETTERCHAIN_GENERAL")
{
    // From here on the page works on copies, so cancelling needs no undo: the engine object is
    // untouched until OnApply.
    ILetterChainElement* chain = GetLetterChain();
    MaxGapInLine = chain->GetMaxGapInLine();
    DivisionMode = chain->GetDivisionMode();
    const CPtr<IAlphabetParts> parts = chain->GetAlphabetParts();
    if (parts == nullptr) TOBJ_INTERNAL_ERROR();
    // Parts are copied by value, in order; OnApply later compares against the engine's list
    // position by position.
    for (int i = 0; i < parts->GetCount(); i++) AlphabetParts.Add(*parts->GetAt(i));
    NonAlphabetPart = chain->GetNonAlphabetPart();
    ChainLength = chain->GetChainLength();
    WordsCount = chain->GetWordsCount();
    RegularExpressionUsed = chain->IsRegularExpressionUsed();
    RegularExpression = chain->GetRegularExpression();
    WholeWords = chain->GetWholeWords();
    // Stored inverted, because the check box asks for manual detection while the engine keeps an
    // automatic flag. OnApply inverts it back.
    ManualWordDetection = !chain->IsAutoWordDetection();
    MinInterwordSpace = chain->GetMinInterwordSpace();
}

ILetterChainElement* CLetterChainGeneralPP::GetLetterChain() const
{
    return CheckedCast<ILetterChainElement>(GetTemplateObject());
}

bool CLetterChainGeneralPP::OnInitDialog()
{
    if (!m_partsList.Setup(IDC_ALPHABET_PARTS, this) || !m_nonAlphabetEdit.SubclassDlgItem(IDC_NON_ALPHABET_PART, this) ||
        !m_gapEdit.SubclassDlgItem(IDC_MAX_GAP_IN_LINE, this) || !m_interwordEdit.SubclassDlgItem(IDC_MIN_INTERWORD_SPACE, this) ||
        !m_expressionEdit.SubclassDlgItem(IDC_REGULAR_EXPRESSION, this))
        TOBJ_INTERNAL_ERROR();
    // The list must be attached by Setup before it is filled. DoDataExchange does not transfer the
    // parts, so this call shows the initial ones and refill shows later changes.
    m_partsList.Fill(AlphabetParts);
    const bool result = CTemplateObjectPP::OnInitDialog();
    for (const auto& tip : Tips) AddToolTip(tip.Id, tip.Key);
    m_moveImages.Set(this, {{IDC_MOVE_UP, LBI_Up}, {IDC_MOVE_DOWN, LBI_Down}});
    return result;
}

void CLetterChainGeneralPP::OnDestroy()
{
    // Released before the base handler runs, while the page window and its buttons still exist.
    m_moveImages.Release();
    CTemplateObjectPP::OnDestroy();
}

void CLetterChainGeneralPP::DoUpdateUI()
{
    // On a read-only page the enabling below would make controls editable again, so nothing is
    // touched.
    if (IsReadOnly()) return;
    auto enable = [this](UINT id, bool on) { EnableDlgItem(this, id, on); };
    // Read from the control, not from RegularExpressionUsed, since that member changes only in a
    // Save pass and would lag behind the click.
    const bool alphabets = IsDlgButtonChecked(IDC_USE_ALPHABETS) != 0;
    enable(IDC_REGULAR_EXPRESSION, !alphabets);
    enable(IDC_REGEX_MENU, !alphabets);
    for (UINT id : {IDC_DIVISION_MODE, IDC_ALPHABET_PARTS, IDC_NON_ALPHABET_PART, IDC_ADD_PART}) enable(id, alphabets);
    const CArray<int> selected = m_partsList.GetSelectedIndices();
    const bool one = selected.Size() == 1;
    enable(IDC_DELETE_PART, alphabets && !selected.IsEmpty());
    enable(IDC_EDIT_PART, alphabets && one);
    // Testing `one` first keeps selected[0] from being read on an empty selection. With three
    // parts, index 0 can only move down, index 2 only up, and index 1 both ways.
    enable(IDC_MOVE_UP, alphabets && one && selected[0] > 0);
    enable(IDC_MOVE_DOWN, alphabets && one && selected[0] < AlphabetParts.Size() - 1);
    // Word detection does not depend on the choice between alphabets and expression, so these two
    // controls follow their own box only.
    const bool manual = IsDlgButtonChecked(IDC_MANUAL_WORD_DETECTION) != 0;
    enable(IDC_MIN_INTERWORD_SPACE, manual);
    enable(IDC_INTERWORD_LABEL, manual);
}

// Moves a fuzzy interval between its text field and `interval`. Filling formats the member; the
// other passes parse the text, reporting an empty field differently from an unreadable one.
void CLetterChainGeneralPP::exchangeFuzzy(CDataExchange* dx, UINT id, CFuzzyInterval& interval)
{
    if (dx->IsFilling()) {
        SetDlgItemText(id, FormatFuzzyInterval(interval, true));
        return;
    }
    const CUnicodeString text = GetDlgItemText(id).Trimmed();
    // Parsing goes into a scratch value so that a Validate pass, or text that does not parse,
    // leaves the member's old interval in place.
    CFuzzyInterval scratch;
    if (!ParseFuzzyInterval(text, scratch))
        dx->FailValue(text.IsEmpty() ? MSG_OSTRA_NEED_NOT_EMPTY_TEXT.UnicodeStr() : MSG_OSTRA_INVALID_VALUE.UnicodeStr(), id);
    if (dx->GetStatus() == CDataExchange::Save) interval = scratch;
}

bool CLetterChainGeneralPP::CheckAlphabetPartsIntersection()
{
    // The two indices are meaningful only when an intersection is found. The message is shown
    // here, which is why the caller fails the exchange with an empty text.
    int first = 0, second = 0;
    if (!FindIntersectingAlphabetParts(AlphabetParts, first, second)) return true;
    MessageBox(this, CMessage("ERR_KVT_LETTER_SETS_INTERSECTED").SubstParam(AlphabetParts[first].Letters, AlphabetParts[second].Letters),
        CUnicodeString(), MB_OK);
    return false;
}

void CLetterChainGeneralPP::ValidateRegularExpression(CDataExchange* dx)
{
    // An invalid expression is tolerated while the alphabets are in use. The text comes from the
    // control because validation runs before the typed expression has been saved to the member.
    if (IsDlgButtonChecked(IDC_USE_EXPRESSION) &&
        !GetLetterChain()->CheckRegularExpression(GetDlgItemText(IDC_REGULAR_EXPRESSION).Trimmed()))
        dx->Fail(CMessage("MSG_SH_REGULAR_EXPRESSION_NOT_VALID").UnicodeStr(), IDC_REGULAR_EXPRESSION);
}

void CLetterChainGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, MaxGapInLine, 0, INT_MAX);
    // A checked box means mode 0 and a cleared one mode 1, so the value is inverted on the way in
    // and again on Save.
    bool byPart = DivisionMode == 0;
    DDX_Check(dx, IDC_DIVISION_MODE, byPart);
    if (dx->GetStatus() == CDataExchange::Save) DivisionMode = byPart ? 0 : 1;
    // The member is a fraction and the field a percentage: 0.25 shows as 25, and a typed 40 is
    // saved as 0.4. The division happens only on Save, so other passes leave the member alone.
    double percent = NonAlphabetPart * 100;
    DDX_Float(dx, IDC_NON_ALPHABET_PART, percent, 0, 100);
    if (dx->GetStatus() == CDataExchange::Save) NonAlphabetPart = percent / 100;
    DDX_Check(dx, IDC_WHOLE_WORDS, WholeWords);
    exchangeFuzzy(dx, IDC_CHAIN_LENGTH, ChainLength);
    exchangeFuzzy(dx, IDC_WORDS_COUNT, WordsCount);
    // The radio index counts from IDC_USE_ALPHABETS: 0 selects the alphabets, 1 the regular
    // expression.
    int mode = RegularExpressionUsed ? 1 : 0;
    DDX_Radio(dx, IDC_USE_ALPHABETS, mode);
    if (dx->GetStatus() == CDataExchange::Save) RegularExpressionUsed = mode == 1;
    if (dx->GetStatus() == CDataExchange::Validate) ValidateRegularExpression(dx);
    DDX_Text(dx, IDC_REGULAR_EXPRESSION, RegularExpression);
    // Whatever the mode: no letter in two parts.
    if (dx->GetStatus() == CDataExchange::Validate && !CheckAlphabetPartsIntersection()) dx->Fail(CUnicodeString(), IDC_ALPHABET_PARTS);
    DDX_Check(dx, IDC_MANUAL_WORD_DETECTION, ManualWordDetection);
    // The minimum interword space is range-checked whether or not its box is checked: a value
    // typed before the box was cleared must not reach the engine unchecked.
    DDX_UserUnits(dx, IDC_MIN_INTERWORD_SPACE, MinInterwordSpace, 0, INT_MAX);
    // What follows is a question to the user, not a hard rule, so it is asked only while
    // validating and is skipped when IsApplying says an apply is under way.
    if (dx->GetStatus() != CDataExchange::Validate || IsApplying()) return;
    double share = 0;
    if (!GetDlgItemText(IDC_NON_ALPHABET_PART).Trimmed().ToDouble(share)) return;
    if (!IsDlgButtonChecked(IDC_USE_ALPHABETS)) return;
    const bool hasParts = !AlphabetParts.IsEmpty();
    // Parts together with a 100 percent non-alphabet share contradict each other, and so do no
    // parts with a smaller share. For example, two parts with 100, or no parts with 40, bring up
    // the question; no parts with 100 pass silently.
    if ((hasParts && share == 100) || (!hasParts && share != 100)) {
        const char* key = hasParts ? "MSG_SH_HAS_ALPHABETS_WARNING" : "MSG_SH_NO_ALPHABETS_WARNING";
        // No is the default button, so pressing Enter by habit keeps the user on the page; only an
        // explicit Yes accepts the combination.
        if (MessageBox(this, CMessage(key).UnicodeStr(), CUnicodeString(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
            dx->Fail(CUnicodeString(), IDC_NON_ALPHABET_PART);
    }
}

bool CLetterChainGeneralPP::OnApply()
{
    // A refusal by the base class stops here, before any engine setter has been called.
    if (!CTemplateObjectPP::OnApply()) return false;
    ILetterChainElement* chain = GetLetterChain();
    // Each setter runs only when its value differs, so applying unchanged data does not write to
    // the layout. Keep this pattern for new properties: CPropertiesDialogWithErrors relies on the
    // layout's state to tell whether an apply changed anything.
    if (chain->GetWholeWords() != WholeWords) chain->SetWholeWords(WholeWords);
    if (chain->GetMaxGapInLine() != MaxGapInLine) chain->SetMaxGapInLine(MaxGapInLine);
    if (chain->GetDivisionMode() != DivisionMode) chain->SetDivisionMode(DivisionMode);
    CArray<CAlphabetPart> current;
    const CPtr<IAlphabetParts> parts = chain->GetAlphabetParts();
    for (int i = 0; i < parts->GetCount(); i++) current.Add(*parts->GetAt(i));
    // Different sizes settle the matter at once and also keep the loop from indexing past the
    // shorter list. Order counts: parts A, B against B, A is a change, so a pure move is written
    // too.
    bool partsChanged = current.Size() != AlphabetParts.Size();
    for (int i = 0; !partsChanged && i < current.Size(); i++) partsChanged = !(current[i] == AlphabetParts[i]);
    if (partsChanged) chain->SetAlphabetParts(AlphabetParts);
    if (chain->GetNonAlphabetPart() != NonAlphabetPart) chain->SetNonAlphabetPart(NonAlphabetPart);
    if (!(chain->GetChainLength() == ChainLength)) chain->SetChainLength(ChainLength);
    if (!(chain->GetWordsCount() == WordsCount)) chain->SetWordsCount(WordsCount);
    if (chain->IsRegularExpressionUsed() != RegularExpressionUsed) chain->SetRegularExpressionUsed(RegularExpressionUsed);
    if (!(chain->GetRegularExpression() == RegularExpression)) chain->SetRegularExpression(RegularExpression);
    if (chain->IsAutoWordDetection() != !ManualWordDetection) chain->SetAutoWordDetection(!ManualWordDetection);
    if (chain->GetMinInterwordSpace() != MinInterwordSpace) chain->SetMinInterwordSpace(MinInterwordSpace);
    return true;
}

bool CLetterChainGeneralPP::EditAlphabetPart(CAlphabetPartsEditorDlg& editor) { return editor.DoModal(this) == IDOK; }

// Every change to AlphabetParts ends here: the list is rebuilt from the copy, `select` becomes the
// sole selected row, and the page is told that its data changed.
void CLetterChainGeneralPP::refill(int select)
{
    m_partsList.Fill(AlphabetParts);
    m_partsList.SelectOnly(select);
    OnControlChanged();
}

void CLetterChainGeneralPP::OnAddAlphabetPart()
{
    CAlphabetPartsEditorDlg editor;
    editor.m_caption = CMessage("MSG_SH_ADD_ALPHABET_PART").UnicodeStr();
    if (!EditAlphabetPart(editor)) return;
    // Appended last, so with two parts present the new one gets index 2, which is then selected.
    // Letters shared with another part are not caught here but by the intersection check during
    // validation.
    AlphabetParts.Add(CAlphabetPart{editor.GetLetters(), editor.m_part});
    refill(AlphabetParts.Size() - 1);
}

void CLetterChainGeneralPP::OnEditAlphabetPart()
{
    const CArray<int> selected = m_partsList.GetSelectedIndices();
    // Exactly one selected row is a precondition: DoUpdateUI enables the button only then, and
    // OnListDoubleClick tests it before calling.
    if (selected.Size() != 1) TOBJ_INTERNAL_ERROR();
    const int index = selected[0];
    CAlphabetPartsEditorDlg editor;
    editor.m_caption = CMessage("MSG_SH_EDIT_ALPHABET_PART").UnicodeStr();
    editor.SetLetters(AlphabetParts[index].Letters);
    editor.m_part = AlphabetParts[index].Part;
    if (!EditAlphabetPart(editor)) return;
    // The part is replaced only after the editor was confirmed, and it keeps its position in the
    // list.
    AlphabetParts[index] = CAlphabetPart{editor.GetLetters(), editor.m_part};
    refill(index);
}

void CLetterChainGeneralPP::OnDeleteAlphabetParts()
{
    const CArray<int> selected = m_partsList.GetSelectedIndices();
    // Any number of rows can go at once; the helper removes them from the copy and returns the
    // index for refill to select.
    refill(DeleteAlphabetParts(AlphabetParts, selected));
}

void CLetterChainGeneralPP::moveSelected(bool up)
{
    const CArray<int> selected = m_partsList.GetSelectedIndices();
    if (selected.Size() != 1) TOBJ_INTERNAL_ERROR();
    // The helper returns the part's index after the move, so the selection follows it and repeated
    // clicks carry the same part further.
    refill(MoveAlphabetPart(AlphabetParts, selected[0], up));
    // The arrows depend on the new position: a part moved from index 1 to 0 must lose its Up
    // button.
    DoUpdateUI();
}

void CLetterChainGeneralPP::OnMoveAlphabetPartUp() { moveSelected(true); }
void CLetterChainGeneralPP::OnMoveAlphabetPartDown() { moveSelected(false); }

// Runs the interval editor on a value. `interval` is overwritten only on OK, so after a cancel the
// caller still holds what it passed in.
bool CLetterChainGeneralPP::EditInterval(CFuzzyInterval& interval)
{
    CFuzzyEditor editor(true, false);
    editor.SetInterval(interval);
    editor.Create(this);
    if (editor.DoModal() != IDOK) return false;
    interval = editor.GetInterval();
    return true;
}

void CLetterChainGeneralPP::editInterval(UINT id, const CFuzzyInterval& member)
{
    // The interval typed so far, or the stored one when the text does not read.
    CFuzzyInterval interval;
    if (!ParseFuzzyInterval(GetDlgItemText(id), interval)) interval = member;
    if (!EditInterval(interval)) return;
    // The result goes to the text field alone. ChainLength or WordsCount takes it later, when
    // exchangeFuzzy parses the field in a Save pass, just as if it had been typed.
    SetDlgItemText(id, FormatFuzzyInterval(interval, true));
}

void CLetterChainGeneralPP::OnEditChainLength() { editInterval(IDC_CHAIN_LENGTH, ChainLength); }
void CLetterChainGeneralPP::OnEditWordsCount() { editInterval(IDC_WORDS_COUNT, WordsCount); }

// Opens the menu for the IDC_REGEX_MENU button; the chosen item comes back as a command through
// the message map to OnInsertRegexElement, which puts the element into the expression field.
void CLetterChainGeneralPP::OnInsertRegexElementMenu() { TrackRegexElementMenu(this, IDC_REGEX_MENU); }

void CLetterChainGeneralPP::OnInsertRegexElement(UINT command) { InsertRegexElement(&m_expressionEdit, command); }

void CLetterChainGeneralPP::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    // A double click can land where no row is selected, and OnEditAlphabetPart treats that as an
    // internal error, so the selection is tested first.
    if (!IsReadOnly() && m_partsList.GetSelectedIndices().Size() == 1) OnEditAlphabetPart();
    *result = 0;
}

void CLetterChainGeneralPP::OnListKeyDown(NMHDR* header, LRESULT* result)
{
    // For LVN_KEYDOWN the header is the first member of an NMLVKEYDOWN, which makes this cast
    // valid; it would not be for other notifications.
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(header);
    // The key bypasses the Delete button's enabled state, so read-only and an empty selection are
    // checked again here.
    if (!IsReadOnly() && key->wVKey == 46 && !m_partsList.GetSelectedIndices().IsEmpty()) OnDeleteAlphabetParts();
    *result = 0;
}
