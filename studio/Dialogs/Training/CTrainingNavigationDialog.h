#pragma once
// The small dialog in the training pane that walks the batch while the user marks drafts: the
// pages on which the drafts of the navigation mode are not all marked, the way to the next or
// previous of them, the draft to mark and the "not found on this page" action. Going on can put
// the page left into the training set and predict the drafts on the page reached.
#include <functional>
#include <memory>

#include "Dialogs/Controls/ListButtonImages.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

class CTrainingView;

class CTrainingNavigationDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // A child of the training pane; `onClose` closes it (Escape, the close command);
    // `onResized` tells the pane that the details were shown or hidden.
    bool Create(Ostra::CWindow* parent, CTrainingView* view, std::function<void()> onClose, std::function<void()> onResized);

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

    bool OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override;
    void OnIdleUpdate() override;
    void OnDestroy();
    void OnNotFound();
    void OnNext() { GoToNextUnmarkedPage(); }
    void OnPrevious() { GoToPreviousUnmarkedPage(); }
    void OnPredictChanged();
    void OnAddToTrainingSetChanged();
    void OnToggleDetails();
    void OnModeChanged();
    void OnDraftChanged();

private:
    CTrainingView* m_view = nullptr;
    std::function<void()> m_onClose;
    std::function<void()> m_onResized;
    Ostra::CComboBox m_drafts;
    Ostra::CComboBox m_modes;
    MorvathStudio::CPageItems m_unmarked;
    bool m_detailsShown = true;
    CListButtonImages m_images;
    std::unique_ptr<Ostra::CToolTipCtrl> m_tips;
    // Lines of the page list as laid out now (the template has room for one).
    int m_pageLines = 1;

    void createToolTips();
    // A tip's text, replaced only when it changes.
    void setTip(Ostra::UINT id, const TObj::CUnicodeString& text);
    void updateDraftTip();
    // The lines `text` takes in the page list, wrapped at its width.
    int pageListLines(const TObj::CUnicodeString& text);

    void goToUnmarkedPage(bool forward);
};
