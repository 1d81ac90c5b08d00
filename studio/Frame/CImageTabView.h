#pragma once
// The right pane while it shows the page: the image view with, below it, the hypothesis view and
// the classification log side by side, and the element browser at the bottom. The views are
// arranged by fixed rules at the stored ratios; no tab of this frame can be dragged.
#include "Shared/ImageTabRatios.h"
#include "Views/CClassificationLogView.h"
#include "Views/CHypothesisView.h"
#include "Views/CImageView.h"
#include "ostra/CTabbedMdiFrame.h"

class CMainSplitter;

class CImageTabView : public Ostra::CTabbedMdiFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    bool Create(CMainSplitter* owner, const Ostra::CRect& rect);

    void ShowImageView(bool show);
    void ShowHypothesisView(bool show);
    void ShowClassificationLogView(bool show);
    void ShowElementBrowser(bool show);
    bool IsImageViewShown() const { return ContainsChild(&m_imageView); }
    bool IsHypothesisViewShown() const { return ContainsChild(&m_hypothesisView); }
    bool IsClassificationLogShown() const { return ContainsChild(&m_logView); }
    bool IsElementBrowserShown() const;

    CImageView& GetImageView() { return m_imageView; }
    CHypothesisView& GetHypothesisView() { return m_hypothesisView; }
    CClassificationLogView& GetClassificationLogView() { return m_logView; }

    // Stores the splits as they stand into the ratio settings.
    void SaveRatios();

    Ostra::LRESULT OnCloseTab(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnCloseTabLater(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    Ostra::LRESULT OnHasFocus(Ostra::WPARAM wParam, Ostra::LPARAM lParam);
    void OnDestroy();

private:
    Ostra::CWindow* browser() const;
    CImageTabRatios ratios() const;
    Ostra::CTabbedMdiFrame* frameOf(Ostra::CWindow* window);
    // Empty sub-frames go now, not at idle: the rules below rely on the shape that is left.
    void remove(Ostra::CWindow* window);
    // Splits the frame, which must hold one window, and puts `window` into the new lower pane.
    void splitBelow(const TObj::rational& ratio, Ostra::CWindow* window);
    void addImage();
    void addHypotheses();
    void addLog();
    void addBrowser();
    void removeImage();
    void removeHypotheses();
    void removeLog();
    void removeBrowser();
    void rearrangeBrowser();
    void lockTabs();
    // A show operation: nothing when the state matches, else the add or the remove, then no tab
    // of the pane can be dragged.
    void change(bool show, bool shown, void (CImageTabView::*add)(), void (CImageTabView::*remove)());

    CMainSplitter* m_owner = nullptr;
    CImageView m_imageView;
    CHypothesisView m_hypothesisView;
    CClassificationLogView m_logView;
};
