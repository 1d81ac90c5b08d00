/*
 * Edits a set of letters and its share, keeping a text edit and a symbol grid in step. The grid
 * shows either one code page or one Unicode subrange; choosing in one combo box puts the other
 * back to a prompt. m_letters holds the result, and grid clicks, the edit losing focus, Clear and
 * saving all update it. m_synchronise is switched off while code changes the grid or the edit, so
 * that the change isn't taken for the user's. The list class at the end shows the finished parts.
 */
#include "Dialogs/Editors/CAlphabetPartsEditorDlg.h"

#include "Dialogs/Controls/DialogControls.h"

#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Project/AlphabetParts.h"
#include "Shared/CharacterSets.h"
#include "ostra/CDataExchange.h"
#include "ostra/CFont.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

#include <algorithm>
#include <cstdio>

using namespace Ostra;
using namespace TObj;

namespace {

enum : UINT {
    IDC_ALPHABET_CLEAR = 182,
    IDC_ALPHABET_GRID = 183,
    IDC_ALPHABET_CURRENT_CHAR = 184,
    IDC_ALPHABET_CODE_PAGE = 185,
    IDC_ALPHABET_COUNTER = 186,
    IDC_ALPHABET_PART = 1140,
    IDC_ALPHABET_LETTERS = 1141,
    IDC_ALPHABET_SUBRANGE = 1142,
    IDC_ALPHABET_BYTE = 1143,
    IDC_ALPHABET_CODE = 1144,
};

} // namespace

BEGIN_MESSAGE_MAP(CAlphabetPartsEditorDlg, CDialog)
    ON_CBN_SELCHANGE(IDC_ALPHABET_CODE_PAGE, &CAlphabetPartsEditorDlg::OnCodePageChanged)
    ON_CBN_SELCHANGE(IDC_ALPHABET_SUBRANGE, &CAlphabetPartsEditorDlg::OnSubrangeChanged)
    ON_EN_CHANGE(IDC_ALPHABET_LETTERS, &CAlphabetPartsEditorDlg::OnLettersChange)
    ON_EN_KILLFOCUS(IDC_ALPHABET_LETTERS, &CAlphabetPartsEditorDlg::OnLettersKillFocus)
    ON_BN_CLICKED(IDC_ALPHABET_CLEAR, &CAlphabetPartsEditorDlg::OnClear)
END_MESSAGE_MAP()

CAlphabetPartsEditorDlg::CAlphabetPartsEditorDlg()
    : m_codePages(CharacterSets::GetCodePages()), m_currentCodePage(CharacterSets::GetSystemCodePage())
{
    // Combo items carry positions in m_codePages and m_subranges as their data, not the code page
    // or subrange itself.
    for (int i = 0; i < CharacterSets::GetSubrangeCount(); i++) m_subranges.Add(i);
}

void CAlphabetPartsEditorDlg::SetLetters(const CUnicodeString& letters)
{
    if (letters == m_letters) return;
    m_letters = NormaliseLetters(letters);
    // Before the window exists the letters are only stored; OnInitDialog shows them later.
    if (!GetSafeHwnd()) return;
    m_lettersEdit.SetWindowText(m_letters);
    synchroniseSelection(m_letters);
    updateCounter();
}

int CAlphabetPartsEditorDlg::DoModal(CWindow* parent)
{
    SetTemplate("IDD_SH_ALPHABET_PARTS", parent);
    return CDialog::DoModal();
}

bool CAlphabetPartsEditorDlg::OnInitDialog()
{
    // The grid and the current character take the places of their placeholders.
    auto takePlace = [this](UINT id) { return TakePlaceholder(this, id); };
    m_grid = new CSymbolsDlgMainWnd();
    if (!m_grid->Create(takePlace(IDC_ALPHABET_GRID), IDC_ALPHABET_GRID, this)) TOBJ_INTERNAL_ERROR();
    m_charWnd = new CCurCharWnd();
    if (!m_charWnd->Create(takePlace(IDC_ALPHABET_CURRENT_CHAR), IDC_ALPHABET_CURRENT_CHAR, this)) TOBJ_INTERNAL_ERROR();
    // The share edit has to be bound before any data exchange, because DDX_Float checks the class
    // of the control.
    if (!m_lettersEdit.Setup(IDC_ALPHABET_LETTERS, this) || !m_partEdit.SubclassDlgItem(IDC_ALPHABET_PART, this) ||
        !m_codePageCombo.SubclassDlgItem(IDC_ALPHABET_CODE_PAGE, this) || !m_subrangeCombo.SubclassDlgItem(IDC_ALPHABET_SUBRANGE, this))
        TOBJ_INTERNAL_ERROR();
    // Stays off until the combos, grid, fonts and letters are all in place, so the handlers don't
    // act on a half-built dialog.
    m_synchronise = false;
    CDialog::OnInitDialog();
    if (!m_caption.IsEmpty()) SetWindowText(m_caption);

    m_codePageCombo.ResetContent();
    // If the current code page isn't in the list, the first one is used.
    int current = 0;
    for (int i = 0; i < m_codePages.Size(); i++) {
        const int item = m_codePageCombo.AddString(CharacterSets::GetCodePageName(m_codePages[i]));
        // The position is stored as item data because a prompt inserted at the top shifts the
        // rows.
        m_codePageCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
        if (m_codePages[i] == m_currentCodePage) current = i;
    }
    if (!m_codePages.IsEmpty()) {
        m_currentCodePage = m_codePages[current];
        m_codePageCombo.SetCurSel(current);
    }
    m_subrangeCombo.ResetContent();
    for (int i = 0; i < m_subranges.Size(); i++) {
        const int item = m_subrangeCombo.AddString(CharacterSets::GetSubrangeName(m_subranges[i]));
        m_subrangeCombo.SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    // The code page combo has a real selection at this point, so the subrange combo starts on its
    // prompt.
    setPrompt(m_subrangeCombo, "MSG_SH_SELECT_UNICODE_SUBRANGE", m_subranges.Size());
    fillGrid();

    if (m_fontFace.IsEmpty()) m_fontFace = u"Arial";
    if (m_fontSize == 0) {
        // The size of the dialog's own font.
        CFont dialogFont;
        dialogFont.CreateDefaultGuiFont();
        m_fontSize = std::max(1, dialogFont.GetPointSize());
    }
    if (m_lettersFont.CreatePointFont(m_fontFace, m_fontSize, FW_NORMAL)) m_lettersEdit.SetFont(m_lettersFont);
    m_grid->SetSymbolsFont(m_fontFace, m_fontSize);
    m_charWnd->SetCharFont(m_fontFace, 24);
    m_lettersEdit.SetWindowText(m_letters);
    m_synchronise = true;
    synchroniseSelection(m_letters);
    updateCounter();
    return true;
}

void CAlphabetPartsEditorDlg::DoDataExchange(CDataExchange* dx)
{
    double percent = m_part * 100;
    DDX_Float(dx, IDC_ALPHABET_PART, percent, 0, 100);
    if (dx->GetStatus() == CDataExchange::Save) m_part = percent / 100;
    // Filling leaves the letters out, since OnInitDialog and SetLetters write them to the edit.
    // The check works on the normalised text, so input that normalises to nothing is refused as
    // empty.
    if (!dx->IsFilling()) {
        const CUnicodeString letters = NormaliseLetters(m_lettersEdit.GetWindowText());
        if (letters.IsEmpty()) dx->Fail(CMessage("MSG_SH_ALPHABET_CANT_BE_EMPTY").UnicodeStr(), IDC_ALPHABET_LETTERS);
        if (dx->GetStatus() == CDataExchange::Save) m_letters = letters;
    }
}

// The prompt is the item whose data equals `realCount`, one past the last real index: with three
// code pages the real items carry 0, 1 and 2, and the prompt 3. If it is already there it is only
// selected, so it never appears twice.
void CAlphabetPartsEditorDlg::setPrompt(CComboBox& combo, const char* key, int realCount)
{
    for (int i = 0; i < combo.GetCount(); i++) {
        if (static_cast<int>(combo.GetItemData(i)) == realCount) {
            combo.SetCurSel(i);
            return;
        }
    }
    const int item = combo.InsertString(0, CMessage(key).UnicodeStr());
    combo.SetItemData(item, static_cast<DWORD_PTR>(realCount));
    combo.SetCurSel(item);
}

// Remembers the selection by its data, not its row, because deleting the prompt moves the later
// rows up: an entry at row 3 ends at row 2. Callers first make sure that a real entry is selected.
void CAlphabetPartsEditorDlg::removePrompt(CComboBox& combo, int realCount)
{
    const int selected = combo.GetCurSel();
    const DWORD_PTR data = selected >= 0 ? combo.GetItemData(selected) : 0;
    for (int i = 0; i < combo.GetCount(); i++) {
        if (static_cast<int>(combo.GetItemData(i)) != realCount) continue;
        combo.DeleteString(i);
        break;
    }
    for (int i = 0; i < combo.GetCount(); i++)
        if (combo.GetItemData(i) == data) combo.SetCurSel(i);
}

// Gives the index stored with the selected item, or -1 when nothing or the prompt is selected.
int CAlphabetPartsEditorDlg::realSelection(const CComboBox& combo, int realCount) const
{
    const int selected = combo.GetCurSel();
    if (selected < 0) return -1;
    const int data = static_cast<int>(combo.GetItemData(selected));
    return data >= 0 && data < realCount ? data : -1;
}

// `index` is a position in m_codePages, not a combo row. Setting the selection from code sends no
// change notification, so the handler is called directly.
void CAlphabetPartsEditorDlg::ChooseCodePage(int index)
{
    for (int i = 0; i < m_codePageCombo.GetCount(); i++)
        if (static_cast<int>(m_codePageCombo.GetItemData(i)) == index) m_codePageCombo.SetCurSel(i);
    OnCodePageChanged();
}

void CAlphabetPartsEditorDlg::ChooseSubrange(int index)
{
    for (int i = 0; i < m_subrangeCombo.GetCount(); i++)
        if (static_cast<int>(m_subrangeCombo.GetItemData(i)) == index) m_subrangeCombo.SetCurSel(i);
    OnSubrangeChanged();
}

void CAlphabetPartsEditorDlg::OnCodePageChanged()
{
    const int page = realSelection(m_codePageCombo, m_codePages.Size());
    // Choosing the prompt itself changes nothing; the grid keeps its symbols.
    if (page < 0) return;
    removePrompt(m_codePageCombo, m_codePages.Size());
    setPrompt(m_subrangeCombo, "MSG_SH_SELECT_UNICODE_SUBRANGE", m_subranges.Size());
    m_currentCodePage = m_codePages[page];
    fillGrid();
    // fillGrid leaves the grid with no selection, so the letters have to be marked again among the
    // new symbols, and only then can the counter be right.
    synchroniseSelection(m_letters);
    updateCounter();
}

void CAlphabetPartsEditorDlg::OnSubrangeChanged()
{
    if (realSelection(m_subrangeCombo, m_subranges.Size()) < 0) return;
    removePrompt(m_subrangeCombo, m_subranges.Size());
    // Must come before fillGrid, which looks at the code page first and would otherwise go on
    // showing the old page instead of the chosen subrange.
    setPrompt(m_codePageCombo, "MSG_SH_SELECT_CODE_PAGE", m_codePages.Size());
    fillGrid();
    synchroniseSelection(m_letters);
    updateCounter();
}

// Loads the symbols of the selected code page or, failing that, of the selected subrange; with
// neither, the grid is empty. The selection is left empty for synchroniseSelection to restore.
void CAlphabetPartsEditorDlg::fillGrid()
{
    if (m_grid == nullptr || !m_grid->GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    CUnicodeString symbols;
    const int page = realSelection(m_codePageCombo, m_codePages.Size());
    const int subrange = realSelection(m_subrangeCombo, m_subranges.Size());
    if (page >= 0) symbols = CharacterSets::GetCodePageSymbols(m_codePages[page]);
    else if (subrange >= 0) {
        char32_t first = 0, last = 0;
        CharacterSets::GetSubrangeRange(m_subranges[subrange], first, last);
        symbols = GetRangeCharacters(first, last);
    }
    const bool wasSynchronising = m_synchronise;
    // If OnGridSelectionChanged acted on the emptied selection, it would remove the shown symbols
    // from m_letters.
    m_synchronise = false;
    m_grid->SetSelection(CUnicodeSet());
    m_grid->SetSelectableSymbols(CUnicodeSet(symbols));
    m_grid->SetSymbols(symbols);
    m_grid->Invalidate(false);
    // Restored instead of set to true, because OnInitDialog calls this while synchronising is
    // still off.
    m_synchronise = wasSynchronising;
    // Clears the code and byte fields and resets m_currentChar, so that focusing the same letter
    // under another code page works out its byte again.
    OnGridFocusChanged(-1);
}

// Selects the grid symbols that occur in `text`. Letters the grid doesn't offer are skipped here
// and stay in m_letters.
void CAlphabetPartsEditorDlg::synchroniseSelection(const CUnicodeString& text)
{
    if (m_grid == nullptr || !m_grid->GetSafeHwnd()) return;
    const CUnicodeSet inText(text);
    CUnicodeSet selection;
    for (char16_t ch : m_grid->GetSelectableSymbols())
        if (inText.Has(ch)) selection.Add(ch);
    const bool wasSynchronising = m_synchronise;
    m_synchronise = false;
    m_grid->SetSelection(selection);
    m_synchronise = wasSynchronising;
}

void CAlphabetPartsEditorDlg::updateCounter()
{
    if (!GetSafeHwnd() || m_grid == nullptr) return;
    // Shows the letters selected in the grid against all letters: "12 / 40" means that 28 of them
    // aren't selected in the current grid.
    SetDlgItemText(IDC_ALPHABET_COUNTER, CUnicodeString::FromInt(m_grid->GetSelection().Count()) + u" / " +
                                             CUnicodeString::FromInt(m_letters.Length()));
}

// Replaces only the part of m_letters that the grid can show. With letters a, b, z, a grid of a to
// m and a and c selected, removing the grid's symbols leaves z, and adding the selection gives a,
// c, z. Letters from other pages survive that way.
void CAlphabetPartsEditorDlg::OnGridSelectionChanged()
{
    if (!m_synchronise) return;
    CUnicodeSet letters(m_letters);
    letters -= CUnicodeSet(m_grid->GetSymbols());
    letters |= m_grid->GetSelection();
    // Rebuilding from the set puts the letters in the set's order, without duplicates.
    std::u16string units;
    for (char16_t ch : letters) units.push_back(ch);
    m_letters = CUnicodeString(std::u16string_view(units));
    const bool wasSynchronising = m_synchronise;
    m_synchronise = false;
    m_lettersEdit.SetWindowText(m_letters);
    m_synchronise = wasSynchronising;
    updateCounter();
}

void CAlphabetPartsEditorDlg::OnGridFocusChanged(int index)
{
    // An index outside the symbols, such as -1, counts as no character and is shown as a space.
    const char16_t ch = index >= 0 && index < m_grid->GetSymbols().Length() ? m_grid->GetSymbols()[index] : u' ';
    // The same character needs no redraw, but a call with a negative index goes on, so that the
    // fields are cleared.
    if (ch == m_currentChar && index >= 0) return;
    m_currentChar = ch;
    if (m_charWnd && m_charWnd->GetSafeHwnd()) m_charWnd->Invalidate(false);
    CUnicodeString code, byte;
    if (index >= 0 && m_grid->GetSelectableSymbols().Has(ch)) {
        char text[16];
        // For the letter A the code reads 0041, and the byte reads 41(65) on a code page that maps
        // it to 0x41.
        std::snprintf(text, sizeof(text), "%04X", static_cast<unsigned>(ch));
        code = CUnicodeString::FromUtf8(text);
        const int page = realSelection(m_codePageCombo, m_codePages.Size());
        unsigned char value = 0;
        // While a subrange is shown there is no selected code page, so the byte field stays blank.
        if (page >= 0 && CharacterSets::TranslateToByte(m_codePages[page], ch, value)) {
            std::snprintf(text, sizeof(text), "%02X(%d)", value, value);
            byte = CUnicodeString::FromUtf8(text);
        }
    }
    SetDlgItemText(IDC_ALPHABET_CODE, code);
    SetDlgItemText(IDC_ALPHABET_BYTE, byte);
}

// The grid follows each keystroke using the raw text, while m_letters waits until the edit loses
// focus or the dialog saves.
void CAlphabetPartsEditorDlg::OnLettersChange()
{
    if (!m_synchronise) return;
    synchroniseSelection(m_lettersEdit.GetWindowText());
}

// Takes the typed text over into m_letters in normalised form, then brings the grid and counter in
// line with it.
void CAlphabetPartsEditorDlg::OnLettersKillFocus()
{
    const CUnicodeString normal = NormaliseLetters(m_lettersEdit.GetWindowText());
    m_letters = normal;
    synchroniseSelection(m_letters);
    updateCounter();
}

void CAlphabetPartsEditorDlg::OnClear()
{
    m_letters = CUnicodeString();
    const bool wasSynchronising = m_synchronise;
    m_synchronise = false;
    m_lettersEdit.SetWindowText(m_letters);
    m_synchronise = wasSynchronising;
    // With m_letters empty this deselects everything in the grid, which the silenced edit change
    // didn't do.
    synchroniseSelection(m_letters);
    updateCounter();
}

void CAlphabetPartsEditorDlg::OnIdleUpdate()
{
    if (!GetSafeHwnd()) return;
    updateCounter();
    if (CWindow* clear = GetDlgItem(IDC_ALPHABET_CLEAR)) {
        const bool enable = !m_letters.IsEmpty();
        // EnableWindow is called only when the state differs, since this runs repeatedly.
        if (clear->IsWindowEnabled() != enable) clear->EnableWindow(enable);
    }
}

bool CAlphabetPartsList::Setup(UINT id, CWindow* parent)
{
    if (!SubclassDlgItem(id, parent)) return false;
    const int width = GetClientRect().Width();
    // The columns share the client width four to one: 300 gives 240 and 60. The integer divisions
    // round down, so together they never exceed it.
    InsertColumn(0, CMessage("MSG_SH_LETTERSET").UnicodeStr(), LVCFMT_CENTER, width * 4 / 5);
    InsertColumn(1, CMessage("MSG_SH_LETTERSET_PART").UnicodeStr(), LVCFMT_CENTER, width / 5);
    SetExtendedStyle(GetExtendedStyle() | LVS_EX_FULLROWSELECT);
    return true;
}

void CAlphabetPartsList::Fill(const CArray<CAlphabetPart>& parts)
{
    DeleteAllItems();
    for (int i = 0; i < parts.Size(); i++) {
        const int row = InsertItem(i, parts[i].Letters);
        SetItemText(row, 1, FormatAlphabetPartShare(parts[i].Part));
        // The row carries its index in `parts`, which GetSelectedIndices reads back instead of
        // relying on row numbers.
        SetItemData(row, static_cast<DWORD_PTR>(i));
    }
}

CArray<int> CAlphabetPartsList::GetSelectedIndices() const
{
    CArray<int> indices;
    // Starting from -1 makes the search include row 0; a negative result ends it.
    for (int row = GetNextItem(-1, LVNI_SELECTED); row >= 0; row = GetNextItem(row, LVNI_SELECTED))
        indices.Add(static_cast<int>(GetItemData(row)));
    return indices;
}

void CAlphabetPartsList::SelectOnly(int row)
{
    for (int i = 0; i < GetItemCount(); i++) SetItemState(i, 0, LVIS_SELECTED | LVIS_FOCUSED);
    // A row out of range, such as -1, just leaves nothing selected.
    if (row < 0 || row >= GetItemCount()) return;
    SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    EnsureVisible(row, false);
}
