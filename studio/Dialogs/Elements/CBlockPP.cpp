/*
 * A block's name, comment, repeatability, reading order and, for each layout alternative, the
 * source of its region are edited here. CBlockPP copies all of this from the engine into members
 * and m_entries when constructed; the controls show one entry at a time, the one at m_current, and
 * exchangeEntry moves it in and out. Switching alternatives therefore saves the shown entry before
 * m_current changes. The engine's block is written in OnApply alone, after validation has covered
 * the entries of all enabled alternatives. CGroupBlockPP is the smaller page for group blocks,
 * with just a name and a comment.
 */
#include "Dialogs/Elements/CBlockPP.h"

#include "Dialogs/Elements/CAdvancedPP.h"
#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Controls/ReplaceDialogControl.h"
#include "Dialogs/Relations/TreeElementChoice.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/ElementErrors.h"
#include "Project/RepeatableElementSupport.h"
#include "ostra/CDataExchange.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_BLOCK_NAME = 1148;
constexpr UINT IDC_BLOCK_COMMENT = 1338;
constexpr UINT IDC_BLOCK_REPEATABLE = 1439;
constexpr UINT IDC_BLOCK_READING_ORDER = 1502;
constexpr UINT IDC_BLOCK_READING_ORDER_LABEL = 1504;
constexpr UINT IDC_BLOCK_ALTERNATIVE = 1557;
constexpr UINT IDC_BLOCK_FROM_SOURCE = 1152;
constexpr UINT IDC_BLOCK_FROM_EXPRESSION = 1153;
constexpr UINT IDC_BLOCK_SOURCE = 1149;
constexpr UINT IDC_BLOCK_CHOOSE_SOURCE = 1150;
constexpr UINT IDC_BLOCK_REGION = 1151;
constexpr UINT IDC_BLOCK_REGION_EDITOR = 124;
constexpr UINT IDC_BLOCK_REGION_CHECK = 1199;
constexpr UINT IDC_BLOCK_REGION_DEFAULT = 1464;

// The order value travels as the combo's item data, so these rows can be rearranged without
// changing what is stored in the block.
const std::pair<int, const char*> readingOrders[] = {
    {RO_TopToBottom, "MSG_SH_TOP_TO_BOTTOM"}, {RO_LeftToRight, "MSG_SH_LEFT_TO_RIGHT"},
    {RO_RightToLeft, "MSG_SH_RIGHT_TO_LEFT"}, {RO_AsFound, "MSG_SH_AS_FOUND"},
};

// Titles for CGroupBlockPP. BT_Group has another title here than in GetBlockTitleKey, which names
// it as a repeatable group.
const char* groupBlockTitleKey(int blockType)
{
    if (blockType == BT_CheckmarkGroup) return "MSG_SH_TITLE_CHECKMARK_GROUP_BLOCK";
    if (blockType == BT_Group) return "MSG_SH_TITLE_GROUP_BLOCK";
    TOBJ_INTERNAL_ERROR();
}
} // namespace

// A type without a row, such as BT_CheckmarkGroup, ends in an internal error, so a new block type
// shown by CBlockPP needs a row here.
const char* GetBlockTitleKey(int blockType)
{
    static const std::pair<int, const char*> titles[] = {
        {BT_Text, "MSG_SH_TITLE_TEXTBLOCK"}, {BT_Barcode, "MSG_SH_TITLE_BARCODEBLOCK"},
        {BT_Checkmark, "MSG_SH_TITLE_CHECKMARKBLOCK"}, {BT_Picture, "MSG_SH_TITLE_PICTUREBLOCK"},
        {BT_Table, "MSG_SH_TITLE_TABLEBLOCK"}, {BT_Group, "MSG_SH_TITLE_REPEATABLE_GROUP_BLOCK"},
        {BT_Unrecognizable, "MSG_SH_TITLE_UNRECOGNIZABLE"},
    };
    for (const auto& [type, key] : titles)
        if (type == blockType) return key;
    TOBJ_INTERNAL_ERROR();
}

BEGIN_MESSAGE_MAP(CBlockPP, CTemplateObjectPP)
    ON_CBN_SELCHANGE(IDC_BLOCK_ALTERNATIVE, &CBlockPP::OnAlternativeChanged)
    ON_CBN_SELCHANGE(IDC_BLOCK_READING_ORDER, &CBlockPP::OnControlChanged)
    ON_BN_CLICKED(IDC_BLOCK_REPEATABLE, &CBlockPP::OnRepeatableClicked)
    ON_BN_CLICKED(IDC_BLOCK_REGION_DEFAULT, &CBlockPP::OnDefaultExpression)
    ON_BN_CLICKED(IDC_BLOCK_CHOOSE_SOURCE, &CBlockPP::OnChooseSourceElement)
    ON_BN_CLICKED(IDC_BLOCK_REGION_EDITOR, &CBlockPP::OnOpenScriptEditor)
    ON_BN_CLICKED(IDC_BLOCK_REGION_CHECK, &CBlockPP::OnCheckRegion)
    ON_BN_CLICKED(IDC_BLOCK_FROM_SOURCE, &CBlockPP::OnSourceModeClicked)
    ON_BN_CLICKED(IDC_BLOCK_FROM_EXPRESSION, &CBlockPP::OnSourceModeClicked)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBlockPP::CBlockPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_BLOCK"), m_regionEditor(false, false)
{
    ITemplateObject* object = GetTemplateObject();
    IBlock* b = block();
    m_name = object->GetName();
    m_comment = b->GetComment();
    m_repeatable = b->GetBlockOption(BO_Repeatable);
    m_readingOrder = b->GetReadingOrder();
    auto* layout = CheckedCast<ITemplate>(object->GetTemplate());
    // The alternative the layout matches is the one shown first.
    m_current = layout->GetMatchingAlternative();
    const int count = layout->GetAlternativeCount();
    // An index outside the list, as when no alternative matches, falls back to the first. With no
    // alternatives at all m_current is 0 while m_entries stays empty; the editor then gets no
    // support, and OnInitDialog raises an internal error.
    if (m_current < 0 || m_current >= count) m_current = 0;
    for (int i = 0; i < count; i++) {
        const ITemplateObject* root = layout->GetAlternative(i);
        // The cast selects the const overload, since the source is only read here.
        const IBlockAlternativeSource* source = static_cast<const IBlock*>(b)->GetAlternativeSource(i);
        CBlockAlternativeEntry entry;
        entry.AlternativeName = root->GetName();
        entry.SourceElement = source->GetSourceElement();
        entry.RegionExpression = source->GetRegionExpression()->GetText();
        entry.UsesSourceElement = source->IsSourceElementUsed();
        // Whether an alternative is enabled is read once; validation, error checks and the
        // enabling of controls all go by this copy.
        entry.AlternativeEnabled = !root->IsDisabled();
        m_entries.push_back(entry);
    }
    if (count > 0) m_regionEditor.SetSupport(regionSection(m_current));
    const ITemplateObject* owner = object->GetOwner();
    const IBlock* ownerBlock = dynamic_cast<const IBlock*>(owner);
    const int type = b->GetBlockType();
    // Repeatable cannot be changed for a block directly inside a checkmark group, nor for a
    // repeatable group block. DoUpdateUI greys the check box by this flag.
    m_optionLocked = (ownerBlock && ownerBlock->GetBlockType() == BT_CheckmarkGroup) || (m_repeatable && type == BT_Group);
    // A group that does not repeat must not be opened with this page.
    if (type == BT_Group && !m_repeatable) TOBJ_INTERNAL_ERROR();
    SetTitle(CMessage(GetBlockTitleKey(type)).UnicodeStr());
    SetNameMenuEdit(static_cast<int>(IDC_BLOCK_NAME));
}

CBlockPP::~CBlockPP()
{
    // The script editor refers back to this page, so its window goes first. Both windows are
    // destroyed while the object is still a complete CBlockPP and its members exist.
    if (scriptEditorOpen()) m_scriptEditor->DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

IBlock* CBlockPP::block() const { return CheckedCast<IBlock>(GetTemplateObject()); }

ICodeSectionSupport* CBlockPP::regionSection(int entry) const { return block()->GetAlternativeSource(entry)->GetRegionExpression(); }

// Callers get the editor the user is working in: the script editor, brought to the front, while it
// is open, otherwise the one on the page. Kinds other than the region expression give null.
CSourceEditor* CBlockPP::GetCodeEditor(int codeEditorKind)
{
    if (codeEditorKind != CEK_RegionExpression) return nullptr;
    if (scriptEditorOpen()) {
        m_scriptEditor->ShowWindow(SW_RESTORE);
        return &m_scriptEditor->GetEditor();
    }
    return &m_regionEditor;
}

// Runs exchangeEntry alone, outside the page's full exchange, and turns a user exception into
// false. Other exceptions pass through to the caller.
bool CBlockPP::runEntryExchange(int status)
{
    try {
        CDataExchange dx(this, static_cast<CDataExchange::TStatus>(status));
        exchangeEntry(&dx);
        return true;
    } catch (const CUserException&) {
        return false;
    }
}

// m_current has to be set before the fill, because exchangeEntry works on the entry it names.
// Nothing is saved here, so callers must have saved the old entry. The index also serves as the
// combo position, so the combo has to keep the order of m_entries.
void CBlockPP::showEntry(int index)
{
    m_current = index;
    m_alternativeCombo.SetCurSel(index);
    m_regionEditor.SetSupport(regionSection(index));
    runEntryExchange(CDataExchange::Fill);
}

// Brings an entry to the front for a caller, for instance to show where validation failed. Unlike
// OnAlternativeChanged it does not validate the entry being left, so the switch cannot be refused.
// Choosing the current entry does nothing and leaves an open script editor alone.
void CBlockPP::SelectCodeSectionEntry(int entryIndex)
{
    if (entryIndex < 0 || entryIndex >= static_cast<int>(m_entries.size())) TOBJ_INTERNAL_ERROR();
    if (entryIndex == m_current) return;
    // Closed while m_current still names the old entry, so that text handed over by
    // OnScriptEditorClosed is saved to the alternative it was written for.
    if (scriptEditorOpen()) m_scriptEditor->DestroyWindow();
    if (GetSafeHwnd()) {
        // Kept as far as it is sound: a source text that does not parse leaves the entry's
        // reference as it was.
        runEntryExchange(CDataExchange::Save);
        showEntry(entryIndex);
        DoUpdateUI();
    } else {
        // Without a window there are no controls to save or fill; the index and the editor's
        // support are enough for the page to open on this entry.
        m_current = entryIndex;
        m_regionEditor.SetSupport(regionSection(entryIndex));
    }
}

void CBlockPP::OnScriptEditorClosed(CScriptEditor* editor)
{
    // Just the editor this page opened may report back.
    if (editor == nullptr || editor != m_scriptEditor.get()) TOBJ_INTERNAL_ERROR();
    // The kept text goes to the page's editor, not to the entry; the entry receives it with the
    // next save. The window test covers a script editor that closes when the page's editor is
    // already gone.
    if (m_regionEditor.GetSafeHwnd()) m_regionEditor.SetWindowText(editor->GetKeptText());
    RecheckErrors();
}

void CBlockPP::OnScriptEditorTextChanged() { OnControlChanged(); }

bool CBlockPP::OnInitDialog()
{
    m_nameEdit.SubclassDlgItem(IDC_BLOCK_NAME, this);
    // The same limit that DoDataExchange sets for the name.
    m_nameEdit.SetLimitText(256);
    m_commentEdit.SubclassDlgItem(IDC_BLOCK_COMMENT, this);
    m_readingOrderCombo.SubclassDlgItem(IDC_BLOCK_READING_ORDER, this);
    for (const auto& [order, key] : readingOrders) {
        const int item = m_readingOrderCombo.AddString(CMessage(key).UnicodeStr());
        m_readingOrderCombo.SetItemData(item, static_cast<DWORD_PTR>(order));
    }
    m_alternativeCombo.SubclassDlgItem(IDC_BLOCK_ALTERNATIVE, this);
    if (m_entries.empty()) TOBJ_INTERNAL_ERROR();
    for (size_t i = 0; i < m_entries.size(); i++) {
        const int item = m_alternativeCombo.AddString(m_entries[i].AlternativeName);
        m_alternativeCombo.SetItemData(item, i);
    }
    m_alternativeCombo.SetCurSel(m_current);
    // The editor is created with a nominal size and then put in the place of the dialog's
    // IDC_BLOCK_REGION control. This comes before the base class's initialisation, so the editor
    // exists when the entry's text is filled in.
    m_regionEditor.Create(this, CRect(0, 0, 10, 10), 0xffff);
    ReplaceDialogControl(this, IDC_BLOCK_REGION, &m_regionEditor);
    const bool result = CTemplateObjectPP::OnInitDialog();
    for (UINT id : {IDC_BLOCK_FROM_SOURCE, IDC_BLOCK_SOURCE, IDC_BLOCK_CHOOSE_SOURCE})
        AddToolTip(static_cast<int>(id), "MSG_SH_PROPERTY_SOURCEELEMENT_TOOLTIP");
    for (UINT id : {IDC_BLOCK_FROM_EXPRESSION, IDC_BLOCK_REGION})
        AddToolTip(static_cast<int>(id), "MSG_SH_PROPERTY_REGIONEXPRESSION_TOOLTIP");
    return result;
}

// Moves the entry at m_current, and no other, between m_entries and the controls. Fill shows it,
// Validate checks the controls without storing anything in the entry, and Save stores them.
void CBlockPP::exchangeEntry(CDataExchange* dx)
{
    CBlockAlternativeEntry& entry = m_entries[static_cast<size_t>(m_current)];
    // The radio group counts from its first button: 0 is the source element, 1 the region
    // expression.
    int mode = entry.UsesSourceElement ? 0 : 1;
    DDX_Radio(dx, IDC_BLOCK_FROM_SOURCE, mode);
    // Read from the button because during validation the entry still holds the mode from before
    // the user's click.
    const bool fromSource = IsDlgButtonChecked(IDC_BLOCK_FROM_SOURCE) != 0;
    switch (dx->GetStatus()) {
    case CDataExchange::Fill: {
        // An entry without its own expression shows the default for the current state of
        // Repeatable. In a full exchange DoDataExchange has set that check box just before.
        const CUnicodeString region = entry.RegionExpression.IsEmpty()
            ? block()->GetDefaultRegionExpression(IsDlgButtonChecked(IDC_BLOCK_REPEATABLE) != 0)
            : entry.RegionExpression;
        m_regionEditor.SetWindowText(region);
        SetDlgItemText(IDC_BLOCK_SOURCE, FormatElementReference(entry.SourceElement));
        break;
    }
    case CDataExchange::Validate: {
        // An open script editor must agree to close first; if it refuses, validation fails without
        // a text or a control to point to.
        if (scriptEditorOpen() && !m_scriptEditor->QueryClose()) dx->Fail(CUnicodeString(), 0);
        RecheckErrors();
        CElementReference parsed;
        const bool ok = ParseElementReference(GetDlgItemText(IDC_BLOCK_SOURCE), parsed, GetReferenceTemplate(GetTemplateObject()));
        // A reference that cannot be parsed matters only if the alternative is enabled and takes
        // its region from the source element.
        if (!ok && fromSource && entry.AlternativeEnabled)
            dx->Fail(CMessage("MSG_SH_INCORRECT_ELEMENT_REFERENCE").UnicodeStr(), IDC_BLOCK_SOURCE);
        break;
    }
    case CDataExchange::Save: {
        entry.UsesSourceElement = mode == 0;
        // An entry without a text of its own is shown the default, which follows Repeatable; the
        // default read back stays no text of its own, or a page applied without a change would
        // write it.
        const CUnicodeString region = m_regionEditor.CCodeEditCtrl::GetText();
        const bool shownDefault = region == block()->GetDefaultRegionExpression(IsDlgButtonChecked(IDC_BLOCK_REPEATABLE) != 0);
        // An empty entry showing the default stays empty. An entry with its own text takes
        // whatever the editor holds, even if that now equals the default.
        if (!entry.RegionExpression.IsEmpty() || !shownDefault) entry.RegionExpression = region;
        // Parsed into a scratch value: a text that does not parse never leaves half a reference.
        CElementReference parsed;
        // A reference that parses is kept even in expression mode, so switching back to the source
        // element finds it again. One that does not parse is cleared together with its field in
        // expression mode, but in source mode the entry keeps its previous reference.
        if (ParseElementReference(GetDlgItemText(IDC_BLOCK_SOURCE), parsed, GetReferenceTemplate(GetTemplateObject()))) {
            entry.SourceElement = parsed;
        } else if (!fromSource) {
            entry.SourceElement = CElementReference();
            SetDlgItemText(IDC_BLOCK_SOURCE, CUnicodeString());
        }
        break;
    }
    }
}

void CBlockPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, static_cast<int>(IDC_BLOCK_NAME));
    DDX_Text(dx, IDC_BLOCK_NAME, m_name, 1, 256, TM_Both);
    DDX_Text(dx, IDC_BLOCK_COMMENT, m_comment, 0, -1, TM_Both);
    DDX_Check(dx, IDC_BLOCK_REPEATABLE, m_repeatable);
    DDX_CBItemData(dx, IDC_BLOCK_READING_ORDER, m_readingOrder);
    exchangeEntry(dx);
    // What follows is needed only when the page is being applied; other exchanges end with the
    // shown entry.
    if (!IsApplying() || dx->GetStatus() != CDataExchange::Validate) return;
    // Every source element of an enabled alternative must be one the block may refer to.
    if (!runEntryExchange(CDataExchange::Save)) dx->Fail(CUnicodeString(), 0);
    // The save above put the visible controls into m_entries, so this loop judges the shown
    // alternative by its current state too. Disabled alternatives and those using an expression
    // are skipped.
    for (size_t j = 0; j < m_entries.size(); j++) {
        const CBlockAlternativeEntry& entry = m_entries[j];
        if (!entry.AlternativeEnabled || !entry.UsesSourceElement) continue;
        CUnicodeString reason;
        if (GetTemplateObject()->CanReference(entry.SourceElement, &reason)) continue;
        // The offending alternative is shown before the failure is reported, since
        // IDC_BLOCK_SOURCE displays one entry at a time. If entry 2 fails while entry 0 is shown,
        // the page switches to 2 first.
        SelectCodeSectionEntry(static_cast<int>(j));
        dx->Fail(reason.IsEmpty() ? CMessage("MSG_SH_CANNOT_REFERENCE_TO").UnicodeStr() : reason, IDC_BLOCK_SOURCE);
    }
}

void CBlockPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    const bool enabled = m_entries[static_cast<size_t>(m_current)].AlternativeEnabled;
    const bool fromSource = IsDlgButtonChecked(IDC_BLOCK_FROM_SOURCE) != 0;
    const bool open = scriptEditorOpen();
    const bool repeatable = IsDlgButtonChecked(IDC_BLOCK_REPEATABLE) != 0;
    // While the script editor is open the page's expression controls are off, so the text is
    // edited in one place. The handlers for the default, the editor and the check raise an
    // internal error when it is open and depend on this. For an enabled alternative in expression
    // mode with the editor open, just the two mode buttons stay on among the region controls.
    const std::pair<UINT, bool> enabling[] = {
        {IDC_BLOCK_REGION_CHECK, enabled && !fromSource && !open}, {IDC_BLOCK_REGION_EDITOR, enabled && !fromSource && !open},
        {IDC_BLOCK_REGION_DEFAULT, enabled && !fromSource && !open}, {IDC_BLOCK_REGION, enabled && !fromSource && !open},
        {IDC_BLOCK_SOURCE, enabled && fromSource}, {IDC_BLOCK_CHOOSE_SOURCE, enabled && fromSource},
        {IDC_BLOCK_FROM_SOURCE, enabled}, {IDC_BLOCK_FROM_EXPRESSION, enabled},
        {IDC_BLOCK_REPEATABLE, !m_optionLocked},
        {IDC_BLOCK_READING_ORDER, repeatable}, {IDC_BLOCK_READING_ORDER_LABEL, repeatable},
    };
    for (const auto& [id, enable] : enabling)
        if (CWindow* control = GetDlgItem(id); control && control->IsWindowEnabled() != enable) control->EnableWindow(enable);
}

void CBlockPP::OnAlternativeChanged()
{
    const int selected = m_alternativeCombo.GetCurSel();
    // No selection counts as the current entry, which ends the handler on the next line.
    const int index = selected < 0 ? m_current : static_cast<int>(m_alternativeCombo.GetItemData(selected));
    if (index == m_current) return;
    // The shown alternative must be sound before another is shown.
    if (!runEntryExchange(CDataExchange::Validate) || !runEntryExchange(CDataExchange::Save)) {
        // The combo already shows the new choice, so a refusal has to put it back to the entry the
        // controls still hold.
        m_alternativeCombo.SetCurSel(m_current);
        return;
    }
    showEntry(index);
}

void CBlockPP::OnRepeatableClicked()
{
    // The option reaches the block when the page is applied, as the page's other values do: a
    // click taken back, or a Cancel, leaves the project as it was.
    const IBlock* b = block();
    const bool now = IsDlgButtonChecked(IDC_BLOCK_REPEATABLE) != 0;
    // The check box has already changed when this runs, so the default of the opposite state is
    // the one shown until now.
    const CUnicodeString oldDefault = b->GetDefaultRegionExpression(!now);
    const CUnicodeString newDefault = b->GetDefaultRegionExpression(now);
    // Text equal to the old default follows the option; text the user wrote stays. Stored entries
    // are treated the same way below, so alternatives not on screen follow too.
    if (m_regionEditor.CCodeEditCtrl::GetText() == oldDefault) m_regionEditor.SetWindowText(newDefault);
    for (CBlockAlternativeEntry& entry : m_entries)
        if (entry.RegionExpression == oldDefault) entry.RegionExpression = newDefault;
    m_regionEditor.Reparse();
    if (scriptEditorOpen()) m_scriptEditor->GetEditor().Reparse();
    RecheckErrors();
    OnControlChanged();
}

void CBlockPP::OnDefaultExpression()
{
    if (scriptEditorOpen()) TOBJ_INTERNAL_ERROR();
    m_regionEditor.SetWindowText(block()->GetDefaultRegionExpression(IsDlgButtonChecked(IDC_BLOCK_REPEATABLE) != 0));
    OnControlChanged();
}

void CBlockPP::OnChooseSourceElement()
{
    CElementChoiceDialog dialog(GetTemplateObject(), m_current);
    dialog.Create(this);
    // The dialog starts from the text in the field, which may be newer than the entry's reference.
    dialog.PreselectText(GetDlgItemText(IDC_BLOCK_SOURCE));
    if (dialog.DoModal() != IDOK) return;
    // Entry and field are updated together so that they agree before the next save. Cancelling
    // leaves both alone.
    m_entries[static_cast<size_t>(m_current)].SourceElement = dialog.GetResult();
    SetDlgItemText(IDC_BLOCK_SOURCE, FormatElementReference(dialog.GetResult()));
    OnControlChanged();
}

void CBlockPP::OnOpenScriptEditor()
{
    if (scriptEditorOpen()) TOBJ_INTERNAL_ERROR();
    m_scriptEditor = std::make_unique<CScriptEditorNotModal>(this, regionSection(m_current));
    // If the window cannot be created, the page's own editor simply stays in use.
    if (!m_scriptEditor->Create(this)) return;
    CUnicodeString name;
    GetTemplateObject()->GetFullName(name);
    m_scriptEditor->SetWindowText(name + u", " + CMessage("MSG_SH_REGION_EXPRESSION_EDITOR_CAPTION").UnicodeStr());
    // Taken from the page's editor and not from the entry, so changes not yet saved come along.
    m_scriptEditor->SetText(m_regionEditor.CCodeEditCtrl::GetText());
}

void CBlockPP::OnCheckRegion()
{
    if (scriptEditorOpen()) TOBJ_INTERNAL_ERROR();
    // CheckCodeSections reads this flag to decide whether the errors of the shown expression are
    // displayed. The guard below resets it even if the recheck throws, so later checks stay quiet.
    m_showRegionErrors = true;
    struct CReset {
        bool& flag;
        ~CReset() { flag = false; }
    } reset{m_showRegionErrors};
    RecheckErrors();
}

void CBlockPP::OnSourceModeClicked() { OnControlChanged(); }

// Reports on every enabled alternative, on screen or not. The engine's own errors for a source are
// attached to the source field, and expressions in use are passed on to CheckCodeSection. The
// entry index goes along with each report, so that an error can be traced to its alternative.
void CBlockPP::CheckCodeSections(CPropertiesDialogWithErrors* sheet)
{
    const IBlock* b = block();
    for (size_t j = 0; j < m_entries.size(); j++) {
        const CBlockAlternativeEntry& entry = m_entries[j];
        if (!entry.AlternativeEnabled) continue;
        const IBlockAlternativeSource* source = b->GetAlternativeSource(static_cast<int>(j));
        if (const TObj::CPtr<IErrors> errors = source->GetErrors()) {
            for (int k = 0; k < errors->GetCount(); k++) {
                const IError* error = errors->GetItem(k);
                sheet->AddError(CElementError::CodeSectionError(CSK_General, error->GetText(), error->GetSeverity(), this,
                    static_cast<int>(j), entry.AlternativeName, static_cast<int>(IDC_BLOCK_SOURCE), 0));
            }
        }
        // The shown alternative is judged by its controls, which may be ahead of its entry; the
        // others are judged by their entries. Before the page has a window, all of them are.
        const bool shown = static_cast<int>(j) == m_current && GetSafeHwnd();
        const bool compile = shown ? IsDlgButtonChecked(IDC_BLOCK_FROM_EXPRESSION) != 0 : !entry.UsesSourceElement;
        if (!compile) continue;
        const CUnicodeString text = shown ? m_regionEditor.CCodeEditCtrl::GetText() : entry.RegionExpression;
        CCodeSectionCheck check;
        check.Kind = CSK_RegionExpression;
        check.EntryIndex = static_cast<int>(j);
        check.ControlId = static_cast<int>(IDC_BLOCK_REGION);
        // This points to a local string that lives for one round of the loop, so the check must be
        // finished with it when the call returns.
        check.Text = &text;
        check.Support = const_cast<ICodeSectionSupport*>(source->GetRegionExpression());
        check.ShowErrors = shown && m_showRegionErrors;
        check.Sheet = sheet;
        CheckCodeSection(check);
    }
}

bool CBlockPP::OnApply()
{
    // A disabled element counts as applied, with nothing validated or written here.
    if (GetTemplateObject()->IsDisabled()) return true;
    if (!CTemplateObjectPP::OnApply()) return false;
    IBlock* b = block();
    // Only what differs is written, and the project marked changed only then: every write marks
    // the layout changed, and a page clicked without a change must leave it as saved.
    bool changed = false;
    // The comparison is made by the caller and the setter runs only if it came out different. If
    // just the comment was edited, SetComment is the single write and the project is marked once
    // at the end.
    const auto write = [&changed](bool differs, const auto& set) {
        if (!differs) return;
        set();
        changed = true;
    };
    write(GetTemplateObject()->GetName() != m_name, [&] { GetTemplateObject()->SetName(m_name); });
    write(b->GetComment() != m_comment, [&] { b->SetComment(m_comment); });
    write(b->GetBlockOption(BO_Repeatable) != m_repeatable, [&] { b->SetBlockOption(BO_Repeatable, m_repeatable); });
    write(b->GetReadingOrder() != m_readingOrder, [&] { b->SetReadingOrder(m_readingOrder); });
    // Entries and engine sources share their index, because the constructor filled m_entries in
    // the layout's order.
    for (size_t j = 0; j < m_entries.size(); j++) {
        IBlockAlternativeSource* source = b->GetAlternativeSource(static_cast<int>(j));
        const CBlockAlternativeEntry& entry = m_entries[j];
        write(!(source->GetSourceElement() == entry.SourceElement), [&] { source->SetSourceElement(entry.SourceElement); });
        write(source->GetRegionExpression()->GetText() != entry.RegionExpression,
            [&] { source->GetRegionExpression()->SetText(entry.RegionExpression); });
        write(source->IsSourceElementUsed() != entry.UsesSourceElement, [&] { source->SetSourceElementUsed(entry.UsesSourceElement); });
    }
    if (changed) GetPresentation()->MarkModified();
    // Comes after the writes, so the engine's errors are collected for the new values.
    RecheckErrors();
    return true;
}

void CBlockPP::OnDestroy()
{
    // The script editor is closed before the base class handles the destruction of the page.
    if (scriptEditorOpen()) m_scriptEditor->DestroyWindow();
    CTemplateObjectPP::OnDestroy();
}

// ---- group blocks ----

CGroupBlockPP::CGroupBlockPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_GROUP_BLOCK")
{
    const IBlock* b = CheckedCast<IBlock>(GetTemplateObject());
    m_name = GetTemplateObject()->GetName();
    m_comment = b->GetComment();
    // This also guards the page: a block that is neither kind of group raises an internal error
    // while the title is looked up.
    SetTitle(CMessage(groupBlockTitleKey(b->GetBlockType())).UnicodeStr());
    SetNameMenuEdit(static_cast<int>(IDC_BLOCK_NAME));
}

bool CGroupBlockPP::OnInitDialog()
{
    // The edits are attached before the base class initialises the page, as in CBlockPP.
    m_nameEdit.SubclassDlgItem(IDC_BLOCK_NAME, this);
    m_nameEdit.SetLimitText(256);
    m_commentEdit.SubclassDlgItem(IDC_BLOCK_COMMENT, this);
    return CTemplateObjectPP::OnInitDialog();
}

void CGroupBlockPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    DdxObjectName(dx, static_cast<int>(IDC_BLOCK_NAME));
    // An empty name fails validation, while the comment may be empty.
    DDX_Text(dx, IDC_BLOCK_NAME, m_name, 1, 256, TM_Both);
    DDX_Text(dx, IDC_BLOCK_COMMENT, m_comment, 0, -1, TM_Both);
}

bool CGroupBlockPP::OnApply()
{
    // The base class goes first; if it refuses, neither name nor comment reaches the block.
    if (!CTemplateObjectPP::OnApply()) return false;
    GetTemplateObject()->SetName(m_name);
    CheckedCast<IBlock>(GetTemplateObject())->SetComment(m_comment);
    return true;
}
