/*
 * Edits three code sections of a template object on one property page: pre-search, post-search and
 * external variables, either the element's own or those for all instances of a repeatable element.
 * Each section has an editor on the page and may also be opened in a separate script window, whose
 * text returns to the page when it closes. The page works on copies in m_texts and writes them to
 * the object in OnApply. External variables are the exception: they are written at every focus
 * loss, and OnCancel puts the old text back. The sections table, the editors and the texts share
 * one index order.
 */
#include "Dialogs/Elements/CAdvancedPP.h"

#include "Dialogs/Elements/CPropertiesDialogWithErrors.h"
#include "Dialogs/Controls/ReplaceDialogControl.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/ElementErrors.h"
#include "ostra/CDataExchange.h"
#include "ostra/CPropertySheet.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {

// The controls and texts of the three sections, in section order.
struct CSectionControls {
    // The plain and the AllInstances variants sit side by side, and m_forAllInstances picks one of
    // them.
    UINT editor, openButton, checkButton, label;
    int errorKind, errorKindForAllInstances;
    int editorKind, editorKindForAllInstances;
    const char* caption;
    const char* captionForAllInstances;
    const char* labelForAllInstances;
};
const CSectionControls sections[CAdvancedPP::SectionCount] = {
    {1075, 125, 1198, 1420, CSK_PresearchParams, CSK_PresearchParamsForAllInstances, CEK_PreSearch,
        CEK_PreSearchForAllInstances, "MSG_SH_ADVANCED_PRESEARCH_CAPTION", "MSG_SH_ADVANCED_PRESEARCH_CAPTION_FOR_COLLECTION",
        "MSG_SH_ADVANCED_PRESEARCH_FOR_COLLECTION"},
    {1076, 1235, 1197, 1421, CSK_PostsearchParams, CSK_PostsearchParamsForAllInstances, CEK_PostSearch,
        CEK_PostSearchForAllInstances, "MSG_SH_ADVANCED_POSTSEARCH_CAPTION", "MSG_SH_ADVANCED_POSTSEARCH_CAPTION_FOR_COLLECTION",
        "MSG_SH_ADVANCED_POSTSEARCH_FOR_COLLECTION"},
    {1077, 1236, 1199, 1567, CSK_ExternalVariables, CSK_ExternalVariablesForAllInstances, CEK_ExternalVariables,
        CEK_ExternalVariablesForAllInstances, "MSG_SH_EXTERNAL_VARIABLES_CAPTION",
        "MSG_SH_EXTERNAL_VARIABLES_CAPTION_FOR_COLLECTION", "MSG_SH_VARIABLES_FOR_COLLECTION"},
};
// This is also the last section, so loops that stop below it cover the two sections that use the
// variables.
constexpr int ExternalVariables = 2;
constexpr UINT IDC_ELEMENT_TEXT_BUTTON = 1200;
constexpr UINT IDC_ELEMENT_TEXT_HINT = 1422;
// The same number as the button, but looked up on the element text page, which has its own
// template.
constexpr UINT IDC_ELEMENT_TEXT_EDIT = 1200;

// The control numbers do not follow the section order, so the table is searched: check button 1197
// belongs to section 1, while 1198 belongs to section 0. An unknown control is an internal error.
int sectionOfControl(UINT id)
{
    for (int i = 0; i < CAdvancedPP::SectionCount; i++)
        if (sections[i].editor == id || sections[i].openButton == id || sections[i].checkButton == id) return i;
    TOBJ_INTERNAL_ERROR();
}

} // namespace

CElementTextPP::CElementTextPP(const CUnicodeString& text) : CPropertyPage("IPP_SH_ELEMENT_TEXT"), m_text(text) {}

bool CElementTextPP::OnInitDialog()
{
    m_edit.SubclassDlgItem(IDC_ELEMENT_TEXT_EDIT, this);
    m_edit.SetWindowText(m_text);
    return CPropertyPage::OnInitDialog();
}

BEGIN_MESSAGE_MAP(CAdvancedPP, CTemplateObjectPP)
    ON_COMMAND_RANGE(125, 125, &CAdvancedPP::OnOpenScriptEditor)
    ON_COMMAND_RANGE(1235, 1236, &CAdvancedPP::OnOpenScriptEditor)
    ON_COMMAND_RANGE(1197, 1199, &CAdvancedPP::OnCheckSection)
    ON_BN_CLICKED(IDC_ELEMENT_TEXT_BUTTON, &CAdvancedPP::OnElementText)
    ON_EN_KILLFOCUS(1077, &CAdvancedPP::OnExternalVariablesKillFocus)
    ON_CONTROL_RANGE(EN_CHANGE, 1075, 1077, &CAdvancedPP::OnSectionChanged)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CAdvancedPP::CAdvancedPP(CPresentationHolder* holder, bool forAllInstances)
    : CTemplateObjectPP(holder, "IPP_SH_ADVANCED_CONSTRAINTS"), m_forAllInstances(forAllInstances)
{
    // The texts are read and the editors built before there is a page window. Until the editor
    // windows exist, m_texts is the sole copy the page has, and editorText falls back on it.
    for (int i = 0; i < SectionCount; i++) {
        m_texts[i] = section(i)->GetText();
        m_editors[i] = std::make_unique<CSourceEditor>(false, false);
        m_editors[i]->SetSupport(section(i));
    }
    if (forAllInstances) SetTitle(CMessage("MSG_SH_ADVANCED_CAPTION_FOR_COLLECTION").UnicodeStr());
}

// The windows are destroyed here, while the editors and texts are still alive, because OnDestroy
// and other handlers use those members. Script windows go before the page that owns them.
CAdvancedPP::~CAdvancedPP()
{
    for (auto& script : m_scriptEditors)
        if (script && script->GetSafeHwnd()) script->DestroyWindow();
    if (GetSafeHwnd()) DestroyWindow();
}

const char* CAdvancedPP::GetHelpTopic() const
{
    return m_forAllInstances ? "IPP_SH_ADVANCED_CONSTRAINTS_AllInstances" : "IPP_SH_ADVANCED_CONSTRAINTS";
}

// The arrays must list the sections in the same order as the sections table. For all instances the
// template object has to be a repeatable element.
ICodeSectionSupport* CAdvancedPP::section(int index) const
{
    if (m_forAllInstances) {
        auto* group = CheckedCast<IRepeatableElement>(GetTemplateObject());
        ICodeSectionSupport* all[SectionCount] = {group->GetPreSearchCodeForAllInstances(),
            group->GetPostSearchCodeForAllInstances(), group->GetExternalVariablesCodeForAllInstances()};
        return all[index];
    }
    auto* element = CheckedCast<IElement>(GetTemplateObject());
    ICodeSectionSupport* own[SectionCount] = {element->GetPreSearchCode(), element->GetPostSearchCode(),
        element->GetExternalVariablesCode()};
    return own[index];
}

// The const twin of section, for use by sectionCheck.
const ICodeSectionSupport* CAdvancedPP::readOnlySection(int index) const
{
    if (m_forAllInstances) {
        const IRepeatableElement* group = CheckedCast<IRepeatableElement>(GetTemplateObject());
        const ICodeSectionSupport* all[SectionCount] = {group->GetPreSearchCodeForAllInstances(),
            group->GetPostSearchCodeForAllInstances(), group->GetExternalVariablesCodeForAllInstances()};
        return all[index];
    }
    const IElement* element = CheckedCast<IElement>(GetTemplateObject());
    const ICodeSectionSupport* own[SectionCount] = {element->GetPreSearchCode(), element->GetPostSearchCode(),
        element->GetExternalVariablesCode()};
    return own[index];
}

CUnicodeString CAdvancedPP::editorText(int index) const
{
    // The live text wins once the editor has a window, so edits not yet applied are included.
    return m_editors[index]->GetSafeHwnd() ? m_editors[index]->CCodeEditCtrl::GetText() : m_texts[index];
}

// An open script window takes precedence, since the page's own editor is disabled meanwhile; it is
// restored in case it was minimised. A kind that does not belong to the current mode yields null.
CSourceEditor* CAdvancedPP::GetCodeEditor(int codeEditorKind)
{
    for (int i = 0; i < SectionCount; i++) {
        const int kind = m_forAllInstances ? sections[i].editorKindForAllInstances : sections[i].editorKind;
        if (kind != codeEditorKind) continue;
        if (CScriptEditorNotModal* script = m_scriptEditors[i].get(); script && script->GetSafeHwnd()) {
            script->ShowWindow(SW_RESTORE);
            return &script->GetEditor();
        }
        return m_editors[i].get();
    }
    return nullptr;
}

void CAdvancedPP::SelectCodeSectionEntry(int)
{
    // The element's sections belong to no layout alternative.
    TOBJ_INTERNAL_ERROR();
}

// Brings the kept text back to the page. The closed editor stays in its slot, because resetting it
// would destroy the object the call is about; other methods tell open from closed by the window
// handle. A null or unknown editor is an internal error.
void CAdvancedPP::OnScriptEditorClosed(CScriptEditor* editor)
{
    for (int i = 0; i < SectionCount; i++) {
        if (editor == nullptr || m_scriptEditors[i].get() != editor) continue;
        if (m_editors[i]->GetSafeHwnd()) m_editors[i]->SetWindowText(editor->GetKeptText());
        else m_texts[i] = editor->GetKeptText();
        RecheckErrors();
        return;
    }
    TOBJ_INTERNAL_ERROR();
}

void CAdvancedPP::OnScriptEditorTextChanged() { OnControlChanged(); }

bool CAdvancedPP::OnInitDialog()
{
    for (int i = 0; i < SectionCount; i++) {
        // The size is a placeholder, as the editor next takes over the place of the template's
        // control.
        m_editors[i]->Create(this, CRect(0, 0, 10, 10), 0xffff);
        ReplaceDialogControl(this, sections[i].editor, m_editors[i].get());
    }
    if (m_forAllInstances) {
        if (CWindow* hint = GetDlgItem(IDC_ELEMENT_TEXT_HINT)) hint->ShowWindow(SW_HIDE);
        if (CWindow* button = GetDlgItem(IDC_ELEMENT_TEXT_BUTTON)) button->ShowWindow(SW_HIDE);
        for (const CSectionControls& s : sections) SetDlgItemText(s.label, CMessage(s.labelForAllInstances).UnicodeStr());
    }
    // The base runs last, so that whatever it does with the controls finds the real editors in
    // place.
    return CTemplateObjectPP::OnInitDialog();
}

void CAdvancedPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    // Every pass except validation just exchanges m_texts with the editors. Validation leaves
    // m_texts alone and deals with open script windows and the error check.
    if (dx->GetStatus() != CDataExchange::Validate) {
        for (int i = 0; i < SectionCount; i++) DDX_Text(dx, sections[i].editor, m_texts[i]);
        return;
    }
    // An open script editor is asked to close first; keeping it open stops the apply quietly.
    for (auto& script : m_scriptEditors)
        if (script && script->GetSafeHwnd() && !script->QueryClose()) dx->Fail(CUnicodeString(), 0);
    RecheckErrors();
}

void CAdvancedPP::DoUpdateUI()
{
    if (IsReadOnly()) return;
    for (int i = 0; i < SectionCount; i++) {
        const bool open = m_scriptEditors[i] && m_scriptEditors[i]->GetSafeHwnd();
        // While a script window is open the page's editor and both buttons are disabled, which
        // gives the text a single place to be edited. The open and check handlers rely on this and
        // treat an open window as an internal error. EnableWindow is called only when the state is
        // wrong, that is, when enabled equals open.
        for (UINT id : {sections[i].editor, sections[i].openButton, sections[i].checkButton})
            if (CWindow* control = GetDlgItem(id); control && control->IsWindowEnabled() == open) control->EnableWindow(!open);
    }
}

bool CAdvancedPP::OnApply()
{
    // The base must accept first; if it refuses, no section is written.
    if (!CTemplateObjectPP::OnApply()) return false;
    for (int i = 0; i < SectionCount; i++) section(i)->SetText(m_texts[i]);
    return true;
}

void CAdvancedPP::OnCancel()
{
    // The external variables were written at every focus loss: the engine gets the page's text
    // back. A text that never changed leaves the project as it was.
    if (section(ExternalVariables)->GetText() != m_texts[ExternalVariables]) {
        section(ExternalVariables)->SetText(m_texts[ExternalVariables]);
        GetPresentation()->MarkModified();
    }
    CTemplateObjectPP::OnCancel();
}

// The result points to the caller's text instead of copying it, so that string must live until the
// check is done. Errors are shown for the section held in m_shownSection, and -1 matches none.
CCodeSectionCheck CAdvancedPP::sectionCheck(int index, CPropertiesDialogWithErrors* sheet, const CUnicodeString& text) const
{
    CCodeSectionCheck check;
    check.Kind = m_forAllInstances ? sections[index].errorKindForAllInstances : sections[index].errorKind;
    check.ControlId = static_cast<int>(sections[index].editor);
    check.Text = &text;
    check.Support = const_cast<ICodeSectionSupport*>(readOnlySection(index));
    check.Sheet = sheet;
    check.ShowErrors = index == m_shownSection;
    return check;
}

void CAdvancedPP::CheckCodeSections(CPropertiesDialogWithErrors* sheet)
{
    for (int i = 0; i < SectionCount; i++) {
        const CUnicodeString text = editorText(i);
        CheckCodeSection(sectionCheck(i, sheet, text));
    }
}

void CAdvancedPP::OnOpenScriptEditor(UINT id)
{
    const int i = sectionOfControl(id);
    if (m_scriptEditors[i] && m_scriptEditors[i]->GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    m_scriptEditors[i] = std::make_unique<CScriptEditorNotModal>(this, section(i));
    // On failure the object stays in its slot without a window, which counts as closed, so opening
    // can be tried again.
    if (!m_scriptEditors[i]->Create(this)) return;
    CUnicodeString name;
    GetTemplateObject()->GetFullName(name);
    m_scriptEditors[i]->SetWindowText(
        name + u", " + CMessage(m_forAllInstances ? sections[i].captionForAllInstances : sections[i].caption).UnicodeStr());
    // The script window starts from the page's current text, including edits not yet applied.
    m_scriptEditors[i]->SetText(editorText(i));
}

void CAdvancedPP::OnCheckSection(UINT id)
{
    const int i = sectionOfControl(id);
    if (m_scriptEditors[i] && m_scriptEditors[i]->GetSafeHwnd()) TOBJ_INTERNAL_ERROR();
    // One record per error on the errors page; this section's errors are also shown.
    m_shownSection = i;
    // The destructor puts m_shownSection back to -1 on leaving, also by an exception, so later
    // checks do not show this section's errors.
    struct CReset {
        int& value;
        ~CReset() { value = -1; }
    } reset{m_shownSection};
    RecheckErrors();
}

void CAdvancedPP::OnElementText()
{
    CPropertySheet* sheet = GetSheet();
    if (sheet == nullptr) return;
    // The old page must leave the sheet before the new one replaces it below, or the sheet would
    // keep a pointer to a destroyed page. A negative index means the sheet no longer has it.
    if (m_elementTextPage && sheet->GetPageIndex(m_elementTextPage.get()) >= 0) sheet->RemovePage(m_elementTextPage.get());
    const IElement* element = CheckedCast<IElement>(GetTemplateObject());
    // Null for an element that is not repeatable; its two container parts are then empty and get
    // no title in the text.
    const IRepeatableElement* group = dynamic_cast<const IRepeatableElement*>(element);
    const std::pair<const char*, CUnicodeString> parts[] = {
        {"MSG_SH_AUTO_PRESEARCH_SECTION", element->GetAutoPreSearchText()},
        {"MSG_SH_AUTO_POSTSEARCH_SECTION", element->GetAutoPostSearchText()},
        {"MSG_SG_AUTO_PRESEARCH_CONTAINER_PARAMETERS", group ? group->GetAutoPreSearchContainerText() : CUnicodeString()},
        {"MSG_SH_AUTO_POSTSEARCH_CONTAINER_PARAMETERS", group ? group->GetAutoPostSearchContainerText() : CUnicodeString()},
    };
    CUnicodeString text;
    for (const auto& [title, part] : parts)
        if (!part.IsEmpty()) text += CMessage(title).UnicodeStr() + u"\r\n\r\n" + part + u"\r\n\r\n";
    // The page receives a text built at this moment; later changes to the element show after the
    // button is pressed again.
    m_elementTextPage = std::make_unique<CElementTextPP>(text);
    sheet->AddPage(m_elementTextPage.get());
    sheet->SetActivePage(m_elementTextPage.get());
}

// Writes ahead of OnApply and marks the project modified even when the text is the same. OnCancel
// compares with m_texts to undo it.
void CAdvancedPP::OnExternalVariablesKillFocus()
{
    // The other sections colour the names the variables declare: the engine gets them at once.
    section(ExternalVariables)->SetText(m_editors[ExternalVariables]->CCodeEditCtrl::GetText());
    GetPresentation()->MarkModified();
    // Both dependent editors are parsed again after the new variables are stored, and so are their
    // script windows if open.
    for (int i = 0; i < ExternalVariables; i++) {
        m_editors[i]->Reparse();
        if (m_scriptEditors[i] && m_scriptEditors[i]->GetSafeHwnd()) m_scriptEditors[i]->GetEditor().Reparse();
    }
}

void CAdvancedPP::OnSectionChanged(UINT id) { OnEditChanged(id); }

void CAdvancedPP::OnDestroy()
{
    // Open script editors go with the page, without a question.
    for (auto& script : m_scriptEditors)
        if (script && script->GetSafeHwnd()) script->DestroyWindow();
    // The base follows once the script windows are gone.
    CTemplateObjectPP::OnDestroy();
}
