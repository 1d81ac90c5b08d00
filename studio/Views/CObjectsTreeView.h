#pragma once
// The tree of the project's template or classification objects: the nodes of the project's
// object-tree presentation, with the rules of what may be renamed, dragged and dropped where
// (ObjectsTreeRules), and its selection becoming the project's current presentation.
#include <memory>

#include "Project/CObjectTreePres.h"
#include "Project/IObjectsTreeView.h"
#include "Project/ObjectsTreeRules.h"
#include "Views/CTreeItemView.h"

class CCommandReceiverRegistration;

class CObjectsTreeView : public CTreeItemView, public IObjectsTreeView, public IObjectsTreeDropHost {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // With `registerCommands` the view takes its commands from the main frame while it exists.
    explicit CObjectsTreeView(bool registerCommands);
    ~CObjectsTreeView() override;
    bool Create(Ostra::CWindow* parent, Ostra::UINT id, const TObj::CUnicodeString& caption);
    bool RegistersCommands() const { return m_registerCommands; }

    // ---- IObjectsTreeView ----
    void SetTreePresentation(CObjectTreePres* tree) override;
    void Clear() override;
    void SetCaption(const TObj::CUnicodeString& caption) override;
    void ActivateTab() override;
    CObjectTreePres* GetTreePresentation() const { return m_tree; }

    // The selected node; null without a selection.
    CTemplateObjectPres* GetSelectedPresentation() const;
    // The alternative used for matching (-1: none chosen); layout projects only.
    int GetMatchingAlternativeIndex() const;
    // The alternative of the selected element; -1 when no element is selected.
    int GetSelectedAlternativeIndex() const;
    // The node cut or copied last, and whether it was a copy.
    void SetClipboard(CTemplateObjectPres* node, bool copy);
    CTemplateObjectPres* GetClipboard() const { return m_clipboard; }

    // ---- IObjectsTreeDropHost ----
    void ClearClipboard() override;
    void RefreshAlternativeMarks() override;
    void SelectNode(CTemplateObjectPres* node) override { SelectItem(node); }
    void InvalidateAll() override { Invalidate(); }

    // ---- CTreeItemView ----
    void DeleteItem(CTreeItem* item) override;
    void SelectItem(CTreeItem* item) override;
    bool CanDragItem(CTreeItem* item) override;
    bool CanDropItem(CTreeItem* dragged, CTreeItem* target, int position, bool copy) override;
    bool CanHaveChildren(CTreeItem* item) override;
    bool CanEditLabel(CTreeItem* item) override;
    void DropItem(CTreeItem* dragged, CTreeItem* target, int position, bool copy) override;
    bool RenameItem(CTreeItem* item, const TObj::CUnicodeString& text) override;
    Ostra::UINT GetContextMenuId(CTreeItem* item) override;
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    bool OnWndMsg(Ostra::UINT message, Ostra::WPARAM wParam, Ostra::LPARAM lParam, Ostra::LRESULT* result) override;
    void OnIdleUpdate() override;

    Ostra::LRESULT OnUpdateActive(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnGetPropPages(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnSelChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnBeginLabelEdit(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    void OnRename();
    void OnUpdateRename(Ostra::CCmdUI* ui);

private:
    bool m_registerCommands;
    Ostra::CAccelTable m_viewAccelerators;
    std::unique_ptr<CCommandReceiverRegistration> m_registration;
    CObjectTreePres* m_tree = nullptr;
    CTemplateObjectPres* m_clipboard = nullptr;
    bool m_clipboardCopy = false;

    static CTemplateObjectPres* presentationOf(CTreeItem* item);
    // Makes the node current while the view has the focus.
    void makeCurrent(CTemplateObjectPres* node);
    MorvathStudio::ITemplate* layoutTemplate() const;
};
