#pragma once
// The small dialog in the training pane that walks the batch while the user marks drafts: the
// pages on which the drafts of the navigation mode are not all marked, the way to the next or
// previous of them, the draft to mark and the "not found on this page" action. Going on can put
// the page left into the training set and predict the drafts on the page reached.
#include <functional>
#include <memory>
#include <vector>

#include "Dialogs/Controls/ListButtonImages.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

class ITrainingPane;

class CTrainingNavigationDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A child of the training pane, floating over its panes at the stored position; its caption
    // strip moves it. `onClose` closes it (Escape, the close command).
    bool Create(Ostra::CWindow* parent, ITrainingPane* view, std::function<void()> onClose);

    // The check boxes and the mode from the settings (after the training options changed).
    void RefreshFromSettings();
    // The draft names of both lists, references first; the selection follows the training view.
    void RefreshDraftList();
    void SyncDraftSelection();
    // The unmarked pages of the mode; the text and the buttons follow them.
    void UpdateUnmarkedPages();
    void GoToNextUnmarkedPage() { goToUnmarkedPage(true); }
    void GoToPreviousUnmarkedPage() { goToUnmarkedPage(false); }
    void ShowDetails(bool show);
    const MorvathStudio::CPageItems& GetUnmarkedPages() const { return m_unmarked; }
    // The page list and the dialog grow (or shrink, negative) by `height`; the controls below the
    // list move with its bottom.
    void GrowPageList(int height);
    // The tip shown over a control of the dialog (empty: none).
    TObj::CUnicodeString GetToolTipText(Ostra::UINT id) const;

    // Keeps the whole dialog inside `area` of its parent's client area (the whole client area
    // when it is taller than `area`): as wide as the template when there is room, narrower (down
    // to a width that still shows every control) when not, and at the position the user chose,
    // moved in as far as needed. Called when the parent's layout changes.
    void FitInto(const TObj::CRect& area);
    // Where the dialog goes, in the parent's client coordinates (kept inside the area).
    void MoveTo(const TObj::CPoint& corner);
    // Called whenever the dialog may have moved or changed its size, so that the parent lays
    // its panes out around it.
    void SetPlacementObserver(std::function<void()> observer) { m_placementObserver = std::move(observer); }
    // The height of the caption strip that moves the dialog.
    int GetCaptionHeight() const { return m_captionHeight; }
    // The narrowest client width at which no control is cut.
    int GetMinimumWidth() const;

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnIdleUpdate() override;
    void OnDestroy();
    void OnPaint();
    void OnLButtonDown(Ostra::UINT flags, TObj::CPoint point);
    void OnMouseMove(Ostra::UINT flags, TObj::CPoint point);
    void OnLButtonUp(Ostra::UINT flags, TObj::CPoint point);
    void OnCaptureChanged(Ostra::CWindow* window);
    void OnNotFound();
    void OnNext() { GoToNextUnmarkedPage(); }
    void OnPrevious() { GoToPreviousUnmarkedPage(); }
    void OnPredictChanged();
    void OnAddToTrainingSetChanged();
    void OnToggleDetails();
    void OnModeChanged();
    void OnDraftChanged();

private:
    // A control's place across the dialog as the template lays it out at its own width.
    struct CSpan {
        Ostra::UINT Id;
        int Left, Right, Top, Bottom;
    };

    ITrainingPane* m_view = nullptr;
    std::function<void()> m_onClose;
    Ostra::CComboBox m_drafts;
    Ostra::CComboBox m_modes;
    MorvathStudio::CPageItems m_unmarked;
    bool m_detailsShown = true;
    CListButtonImages m_images;
    // The details button's picture: more or less.
    CListButtonImages m_detailsImage;
    std::unique_ptr<Ostra::CToolTipCtrl> m_tips;
    // Lines of the page list as laid out now (the template has room for one).
    int m_pageLines = 1;
    int m_captionHeight = 0;
    // The client width of the template and its controls' spans at that width.
    int m_templateWidth = 0;
    std::vector<CSpan> m_spans;
    // The place the user chose; the dialog sits there when the parent has room.
    TObj::CPoint m_wanted;
    // The part of the parent the dialog stays in; empty: the whole client area.
    TObj::CRect m_area;
    std::function<void()> m_placementObserver;
    bool m_moving = false;
    // Where the caption was grabbed (screen) and where the dialog was then (parent).
    TObj::CPoint m_grab, m_grabbedAt;

    void createToolTips();
    // A tip's text, replaced only when it changes.
    void setTip(Ostra::UINT id, const TObj::CUnicodeString& text);
    void updateDraftTip();
    // The lines `text` takes in the page list, wrapped at its width.
    int pageListLines(const TObj::CUnicodeString& text);
    // The page list takes as many lines as its text needs at its width now.
    void fitPageListLines();
    // Makes room for the caption strip above the controls, and for controls taller than the
    // template's rows.
    void layoutRows();
    // The controls spread over a client width of `width`.
    void layoutWidth(int width);

    void goToUnmarkedPage(bool forward);
};
