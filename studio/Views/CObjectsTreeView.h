#pragma once
// The tree of the project's template or classification objects: the nodes of the project's
// object-tree presentation, with the rules of what may be renamed, dragged and dropped where
// (ObjectsTreeRules), and its selection becoming the project's current presentation.
#include <memory>

#include "Project/CObjectTreePres.h"
#include "Project/IObjectsTreeView.h"
#include "Project/ObjectsTreeCommands.h"
#include "Project/ObjectsTreeRules.h"
#include "Shell/IStudioPanes.h"
#include "Views/CTreeItemView.h"

class CCommandReceiverRegistration;
namespace Ostra {
class CMenu;
} // namespace Ostra

class CObjectsTreeView : public CTreeItemView, public IObjectsTreeView, public IObjectsTreeCommandHost, public IObjectsTreePane {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // With `registerCommands` the view takes its commands from the main frame while it exists.
    explicit CObjectsTreeView(bool registerCommands);
    ~CObjectsTreeView() override;
    bool Create(Ostra::CWindow* parent, Ostra::UINT id, const TObj::CUnicodeString& caption);
    bool RegistersCommands() const { return m_registerCommands; }
    bool GetIcon(int image, Ostra::CIcon& icon) const override { return CTreeItemView::GetIcon(image, icon); }

    // ---- IObjectsTreeView ----
    void SetTreePresentation(CObjectTreePres* tree) override;
    void Clear() override;
    void SetCaption(const TObj::CUnicodeString& caption) override;
    void ActivateTab() override;
    // The alternative used for matching (-1: none chosen); layout projects only.
    int GetMatchingAlternativeIndex() const;
    // The alternative of the selected element; -1 when no element is selected.
    int GetSelectedAlternativeIndex() const;
    // The commands as the view forwards them.
    CObjectsTreeCommands& GetCommands() { return m_commands; }
    // Removes the entries that do not apply and puts the tree's popups into a menu about to open.
    void PrepareMenu(Ostra::CMenu& menu);
    // Gives the menu items of the tree's commands their pictures.
    static void RegisterObjectCommandImages();

    // ---- IObjectsTreeCommandHost ----
    CObjectTreePres* GetTreePresentation() const override { return m_tree; }
    CTemplateObjectPres* GetSelectedPresentation() const override;
    CTemplateObjectPres* GetClipboard() const override { return m_clipboard; }
    bool IsClipboardCopy() const override { return m_clipboardCopy; }
    void SetClipboard(CTemplateObjectPres* node, bool copy) override;
    void ShowNewObject(CTemplateObjectPres* node) override;
    // Opens (or brings up) the node's property sheet.
    void ShowProperties(CTemplateObjectPres* node);
    bool IsTrainingMode() const override;
    void ReloadVisiblePages() override;
    void CheckTableElementNotEdited(MorvathStudio::IBlock* block) override;
    MorvathStudio::CPageItems GetTargetPages() const override;
    void FocusHypothesisView() override;
    TObj::CUnicodeString ChooseTemplateFile() override;
    int ChooseLayoutAlternative(MorvathStudio::ITemplate* layout) override;
    void CloseAllPropertySheets() override;
    void ShowTrainedParameters(MorvathStudio::IElement* element, MorvathStudio::IElement* trained) override;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> ChooseRelationReferences(MorvathStudio::IElement* element) override;
    void ShowCreatedRelations(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& relations) override;
    void ShowCorrectedRelations(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& relations) override;
    void ShowClassificationStatistics(CTemplateObjectPres* node, bool singleName) override;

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
    void ShowContextMenu(Ostra::UINT menuId, Ostra::CPoint screenPoint) override;
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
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
    CObjectsTreeCommands m_commands{*this};
    // The popups the view put into menus, one per kind (alternatives, convert, train).
    std::unique_ptr<Ostra::CMenu> m_popups[3];

    static CTemplateObjectPres* presentationOf(CTreeItem* item);
    // Makes the node current while the view has the focus.
    void makeCurrent(CTemplateObjectPres* node);
    MorvathStudio::ITemplate* layoutTemplate() const;
    // Enables, checks and names the items of a context menu about to open.
    void updateMenuItems(Ostra::CMenu& menu);
    // The standard edit commands while a label is edited; false when none is.
    bool onLabelEditCommand(Ostra::UINT id, int code, void* extra);
};
