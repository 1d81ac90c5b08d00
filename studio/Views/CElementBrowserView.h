#pragma once
// The element reference browser: a search pane that finds blocks and elements of the open layout
// by name, beside a tabbed frame of two reference trees (what the selected object refers to, what
// refers to it). The search, the references and their order are the window-free model's
// (Project/ElementBrowserSearch.h, Project/ElementReferences.h); these windows show and forward.
#include "Project/ElementBrowserSearch.h"
#include "Project/ElementReferences.h"
#include "Views/CTreeItemView.h"
#include "ostra/CAccelTable.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CDocking.h"
#include "ostra/CIcon.h"
#include "ostra/CImageList.h"
#include "ostra/CListCtrl.h"
#include "ostra/CSplitterWindow.h"
#include "ostra/Controls.h"
#include "ostra/CTabbedMdiFrame.h"

class CElementBrowserView;
class CElementBrowserReferencesView;
class CObjectTreePres;

// One of the two reference trees.
class CElementBrowserReferencesTree : public CTreeItemView, public IReferencesTreeView {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // `from`: the references from the browsed object, else those to it.
    explicit CElementBrowserReferencesTree(bool from);
    bool Create(CElementBrowserReferencesView* view, Ostra::UINT id);

    void ShowReferencesOf(MorvathStudio::ITemplateObject* object);
    void Clear() { m_cache.Clear(); }
    void ClearCache() { m_cache.ClearCache(); }
    // A root shows its object in the objects tree; an item opens the page where its reference is
    // edited, or, when it has gone stale, offers a refresh.
    void ActivateNode(CTreeItem* item);
    const CElementBrowserReferencesCache& GetCache() const { return m_cache; }

    void ClearRows() override { DeleteAllItems(); }
    Ostra::UINT GetContextMenuId(CTreeItem*) override { return 485; }
    // The menu's commands come back to this tree.
    void ShowContextMenu(Ostra::UINT menuId, Ostra::CPoint screenPoint) override;

    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    // Room for a referring object and its first reference, so the frames around never leave a
    // tree too short to show a whole row.
    Ostra::LRESULT OnGetMinMaxInfo(Ostra::WPARAM, Ostra::LPARAM lParam);
    void OnShowItem();
    void OnUpdateShowItem(Ostra::CCmdUI* ui);
    void OnRefresh();

private:
    CElementBrowserReferencesView* m_view = nullptr;
    bool m_from;
    CElementBrowserReferencesCache m_cache;
};

// The two trees in a split tabbed frame.
class CElementBrowserReferencesView : public Ostra::CTabbedMdiFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(CElementBrowserView* browser);
    // Fills both trees with the references of `object`; null empties them.
    void ShowReferences(MorvathStudio::ITemplateObject* object);
    void ClearCaches();
    CElementBrowserView* GetBrowser() const { return m_browser; }
    CElementBrowserReferencesTree& GetFromTree() { return m_from; }
    CElementBrowserReferencesTree& GetToTree() { return m_to; }

    void OnDestroy();
    Ostra::LRESULT OnHasFocus(Ostra::WPARAM, Ostra::LPARAM) { return 1; }

private:
    CElementBrowserView* m_browser = nullptr;
    CElementBrowserReferencesTree m_from{true};
    CElementBrowserReferencesTree m_to{false};
};

// The name box with its history, the case toggle, the refresh button and the result list.
class CElementBrowserSearch : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(CElementBrowserView* browser);
    // Lists the blocks and elements whose full names hold `text`.
    void Search(const TObj::CUnicodeString& text);
    // Searches the name box's text again, keeping the selected object selected when it is found.
    void Research();
    // Searches the object's full name and selects its row.
    void ShowElement(MorvathStudio::ITemplateObject* object);
    MorvathStudio::ITemplateObject* GetSelectedObject() const;
    int GetResultCount() const { return m_results.Size(); }
    bool IsCaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool caseSensitive);
    Ostra::CListCtrl& GetResultList() { return m_list; }
    const CSearchHistory& GetHistory() const { return m_history; }
    Ostra::CComboBox& GetNameBox() { return m_name; }

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnDestroy();
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnNameChosen();
    void OnCaseClicked();
    void OnGetDispInfo(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemChanged(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnShowElement();
    void OnUpdateShowElement(Ostra::CCmdUI* ui);
    void OnRefresh();
    void OnCopy();
    void OnUpdateCopy(Ostra::CCmdUI* ui);

private:
    Ostra::CToolTipCtrl m_toolTips;
    CElementBrowserView* m_browser = nullptr;
    Ostra::CComboBox m_name;
    Ostra::CListCtrl m_list;
    Ostra::CImageList m_images;
    Ostra::CButton m_refresh;
    Ostra::CIcon m_refreshIcon;
    // F5 and Ctrl+C of the pane: the browser's refresh and copy, never the main window's.
    Ostra::CAccelTable m_accelerators;
    // The list's top in the template; it moves down while the pane says it found nothing.
    int m_listTop = -1;
    int m_nothingFoundHeight = -1; // the line's one-line height, as the template gives it
    bool m_caseSensitive = false;
    CSearchHistory m_history;
    TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> m_results;

    // Selects the row of `object` (clears the selection for null or when it has none); false when
    // it has none.
    bool selectObject(const MorvathStudio::ITemplateObject* object);
    void showInObjectsTree(MorvathStudio::ITemplateObject* object);
    // Whether the focus is in the name box's edit field.
    bool isNameFocused() const;
    // Shows or hides the line that says `text` found nothing.
    void showNothingFound(bool show, const TObj::CUnicodeString& text);
    void layout();
};

class CElementBrowserView : public Ostra::CSplitterWindow, public Ostra::CDocking {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(Ostra::CWindow* parent, Ostra::UINT id);
    // Shows `object` found by its name, its references in the trees.
    void ShowElement(MorvathStudio::ITemplateObject* object);
    // Collects the shown references again and repeats the search.
    void Refresh();
    // Refreshes now when the browser is shown, else when it is shown next.
    void RefreshIfShown();
    bool IsRefreshPending() const { return m_refreshPending; }
    CElementBrowserSearch& GetSearch() { return m_search; }
    CElementBrowserReferencesView& GetReferences() { return m_references; }

    void OnClose();
    void OnDestroy();
    void OnSetFocus(Ostra::CWindow* old);
    void OnShowWindow(bool show, Ostra::UINT status);

private:
    CElementBrowserSearch m_search;
    CElementBrowserReferencesView m_references;
    bool m_refreshPending = false;
};

// The objects tree of the open project; null without one.
CObjectTreePres* GetBrowsedObjectTree();
