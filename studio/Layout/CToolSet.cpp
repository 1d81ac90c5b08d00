/*
 * Owns the view's tools and keeps at most one of them current. Commands, the temporary hand and
 * Esc all change tools through SelectTool, which leaves the old tool before it activates the new
 * one and then tells the shell. m_current points into m_tools, whose entries stay as long as the
 * set lives, so it remains valid. No tool is current after construction: a selection, for example
 * through EnsureToolEnabled, has to come before GetCurrentToolId.
 */
#include "Layout/CToolSet.h"

#include "Layout/CBoxTools.h"
#include "Layout/TableSplitterOperations.h"
#include "teppaobj/CMessage.h"

using TObj::CUnicodeString;

CToolSet::CToolSet(IToolView* view, IToolSetShell* shell) : m_view(view), m_shell(shell)
{
    TOBJ_PRESUME(view && shell);
    add(new CBoxSelectTool(view, TOOL_SELECT));
    add(new CBoxMeasureTool(view, TOOL_MEASURE));
    add(new CHandTool(view, TOOL_HAND));
    add(new CCreateElementTool(view, TOOL_CREATE_ELEMENT));
    add(new CBoxCreateTool(view, TOOL_CREATE_BOX));
    add(new CBoxDeleteTool(view, TOOL_DELETE_BOX));
    add(new CBoxPartChangeTool(view, TOOL_ADD_PART, 0));
    add(new CBoxPartChangeTool(view, TOOL_REMOVE_PART, 1));
    add(new CLogoSampleTool(view, TOOL_LOGO_SAMPLE));
    add(new CAddVerticalSplitterTool(view, TOOL_ADD_VERTICAL_SPLITTER));
    add(new CAddHorizontalSplitterTool(view, TOOL_ADD_HORIZONTAL_SPLITTER));
    add(new CDeleteSplitterTool(view, TOOL_DELETE_SPLITTER));
}

CToolSet::~CToolSet() = default;

void CToolSet::add(CBaseTool* tool)
{
    TOBJ_PRESUME(tool);
    // The vector's unique_ptr takes ownership, so callers pass a freshly allocated tool.
    m_tools.emplace_back(tool);
}

CBaseTool* CToolSet::GetTool(int commandId) const
{
    for (const auto& tool : m_tools)
        if (tool->GetCommandId() == commandId) return tool.get();
    return nullptr;
}

void CToolSet::CancelOperation()
{
    if (m_current) m_current->CancelOperation();
}

void CToolSet::SelectTool(int commandId)
{
    // Runs before the check below, so even a refused selection has cancelled the operation in
    // progress.
    CancelOperation();
    CBaseTool* tool = GetTool(commandId);
    // Refused before the old tool is left, so that a refusal leaves the view with its tool.
    TOBJ_PRESUME(tool && tool->IsEnabled());
    // Also taken when the requested tool is already current: it is deactivated and activated
    // again.
    if (m_current) {
        m_current->DropOperations();
        m_current->Deactivate();
    }
    m_current = tool;
    tool->Activate();
    m_shell->OnToolSelected(commandId == TOOL_CREATE_ELEMENT);
}

int CToolSet::GetDefaultToolId() const { return m_view->GetViewMode() == 4 ? TOOL_CREATE_ELEMENT : TOOL_SELECT; }

void CToolSet::SelectDefaultTool() { SelectTool(GetDefaultToolId()); }

void CToolSet::EnsureToolEnabled()
{
    if (!m_current || !m_current->IsEnabled()) SelectDefaultTool();
}

int CToolSet::GetCurrentToolId() const
{
    TOBJ_PRESUME(m_current);
    return m_current->GetCommandId();
}

CUnicodeString CToolSet::GetCurrentToolName() const
{
    if (!m_current) return {};
    static const struct {
        int id;
        const char* key;
    } names[] = {{TOOL_SELECT, "MSG_SH_TOOL_SELECT_BOX"}, {TOOL_MEASURE, "MSG_SH_TOOL_MEASURE_RECT"}, {TOOL_HAND, "MSG_SH_TOOL_HAND"},
        {TOOL_CREATE_BOX, "MSG_SH_TOOL_CREATE_BOX"}, {TOOL_DELETE_BOX, "MSG_SH_TOOL_DELETE_BOX"},
        {TOOL_ADD_PART, "MSG_SH_TOOL_BOX_ADD_PART"}, {TOOL_REMOVE_PART, "MSG_SH_TOOL_BOX_DELETE_PART"},
        {TOOL_MOVE_BOX, "MSG_SH_TOOL_MOVE_BOX"}, {TOOL_ADD_VERTICAL_SPLITTER, "MSG_SH_TOOL_VERTICAL_SPLITTER"},
        {TOOL_ADD_HORIZONTAL_SPLITTER, "MSG_SH_TOOL_HORIZONTAL_SPLITTER"}, {TOOL_DELETE_SPLITTER, "MSG_SH_TOOL_DELETE_SPLITTER"}};
    const int id = m_current->GetCommandId();
    if (id == TOOL_CREATE_ELEMENT) {
        // Training mode picks the pair of names and the sub-mode the one within it: with both off,
        // the key is MSG_SH_TOOL_CREATE_BLOCK.
        const char* key = m_view->IsTrainingMode() ? (m_createElementMode ? "MSG_SH_TOOL_CREATE_STATIC" : "MSG_SH_TOOL_CREATE_FIELD")
                                                   : (m_createElementMode ? "MSG_SH_TOOL_CREATE_ELEMENT" : "MSG_SH_TOOL_CREATE_BLOCK");
        return TObj::CMessage(key).UnicodeStr();
    }
    for (const auto& name : names)
        if (name.id == id) return TObj::CMessage(name.key).UnicodeStr();
    // Reached by the logo sample tool, which has no row in the table.
    return {};
}

void CToolSet::setCreateElementMode(bool on)
{
    m_createElementMode = on;
    m_shell->OnCreateElementModeChanged(on);
}

void CToolSet::OnToolCommand(int commandId)
{
    // Coming from another tool, the first press keeps the sub-mode; a second press turns true into
    // false. The selection below runs in both cases.
    if (commandId == TOOL_CREATE_ELEMENT && m_current && m_current->GetCommandId() == TOOL_CREATE_ELEMENT)
        setCreateElementMode(!m_createElementMode);
    SelectTool(commandId);
}

void CToolSet::OnCreateElementModeCommand(int commandId)
{
    // Any id other than 40934 turns the sub-mode off.
    setCreateElementMode(commandId == TOOL_CREATE_ELEMENT_MODE_ON);
    SelectTool(TOOL_CREATE_ELEMENT);
}

void CToolSet::SetCreateElementMode(bool on)
{
    TOBJ_PRESUME(m_current && m_current->GetCommandId() == TOOL_CREATE_ELEMENT);
    setCreateElementMode(on);
}

void CToolSet::BeginTemporaryHand()
{
    if (!m_current || m_current->GetCommandId() == TOOL_HAND || !GetTool(TOOL_HAND)->IsEnabled()) return;
    CancelOperation();
    // A second Space while the hand stands in keeps the first owner.
    if (!m_pending) m_pendingId = m_current->GetCommandId();
    m_pending = true;
    SelectTool(TOOL_HAND);
}

void CToolSet::EndTemporaryTool()
{
    if (!m_pending) return;
    CancelOperation();
    // The state is cleared before a tool is selected, with the owner's id kept in a local. The
    // owner may have become disabled while the hand stood in, hence the fallback to the default
    // tool.
    m_pending = false;
    const int id = m_pendingId;
    m_pendingId = 0;
    CBaseTool* tool = GetTool(id);
    if (tool && tool->IsEnabled()) SelectTool(id);
    else SelectDefaultTool();
}

void CToolSet::OnEscape()
{
    CancelOperation();
    // With the owner forgotten, a later EndTemporaryTool returns at once and the default tool
    // stays.
    m_pending = false;
    m_pendingId = 0;
    SelectDefaultTool();
}

void CToolSet::ActivateCurrent()
{
    // Shown again while it never went: a second activation would open a second measure window.
    if (m_current && !m_current->IsActivated()) m_current->Activate();
}

void CToolSet::DeactivateCurrent()
{
    if (!m_current) return;
    m_current->CancelOperation();
    // m_current is kept, so ActivateCurrent can bring the same tool back when the view is shown
    // again.
    m_current->Deactivate();
}
