#pragma once
// The image view's tools by command id, the current one, the temporary hand tool held by Space,
// and the create-element tool's sub-mode (elements or blocks). The view forwards its commands
// and keys here and hears back through the shell what it must tell the main frame.
#include <memory>
#include <vector>

#include "Layout/CBaseTool.h"

// Command ids of the tools.
enum TToolCommand {
    TOOL_MOVE_BOX = 40202, TOOL_SELECT = 40203, TOOL_DELETE_BOX = 40204, TOOL_CREATE_BOX = 40205, TOOL_ADD_PART = 40212,
    TOOL_REMOVE_PART = 40213, TOOL_LOGO_SAMPLE = 40268, TOOL_MEASURE = 40404, TOOL_HAND = 40506, TOOL_CREATE_ELEMENT = 40559,
    TOOL_CREATE_ELEMENT_MODE_ON = 40934, TOOL_CREATE_ELEMENT_MODE_OFF = 40933
};

// What the tool set tells the shell around it.
class IToolSetShell {
public:
    // The current tool changed; `createElement` when it is the create-element tool.
    virtual void OnToolSelected(bool createElement) = 0;
    virtual void OnCreateElementModeChanged(bool on) = 0;

protected:
    ~IToolSetShell() = default;
};

class CToolSet {
public:
    CToolSet(IToolView* view, IToolSetShell* shell);
    ~CToolSet();

    // The tool of a command; null for an unknown one.
    CBaseTool* GetTool(int commandId) const;
    CBaseTool* GetCurrentTool() const { return m_current; }
    // Cancels the running operation, leaves the old tool and activates the new one (an unknown
    // or disabled tool is an internal error).
    void SelectTool(int commandId);
    // 40559 in the draft mode, 40203 otherwise.
    int GetDefaultToolId() const;
    void SelectDefaultTool();
    // The default tool when there is none or the current one is disabled.
    void EnsureToolEnabled();
    // Internal error without a current tool.
    int GetCurrentToolId() const;
    // The current tool's display name; empty without one.
    TObj::CUnicodeString GetCurrentToolName() const;
    void CancelOperation();

    // A tool button: the create-element tool's own button flips its sub-mode while it is current.
    void OnToolCommand(int commandId);
    // 40934 elements, 40933 blocks; then the create-element tool is selected.
    void OnCreateElementModeCommand(int commandId);
    // Training mode only: internal error when another tool is current.
    void SetCreateElementMode(bool on);
    // The sub-mode a mode of the view brings back, whichever tool is current.
    void RestoreCreateElementMode(bool on) { setCreateElementMode(on); }
    bool GetCreateElementMode() const { return m_createElementMode; }

    // Space held: the hand tool stands in for the current one until Space is released or the
    // view loses the focus.
    void BeginTemporaryHand();
    void EndTemporaryTool();
    bool HasTemporaryTool() const { return m_pending; }
    // Esc: the default tool, without going back to a temporary tool's owner.
    void OnEscape();
    // Activation follows the view being shown and hidden.
    void ActivateCurrent();
    void DeactivateCurrent();

private:
    IToolView* m_view;
    IToolSetShell* m_shell;
    std::vector<std::unique_ptr<CBaseTool>> m_tools;
    CBaseTool* m_current = nullptr;
    int m_pendingId = 0;
    bool m_pending = false;
    bool m_createElementMode = true;

    void add(CBaseTool* tool);
    void setCreateElementMode(bool on);
};
