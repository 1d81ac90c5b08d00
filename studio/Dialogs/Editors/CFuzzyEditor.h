#pragma once
// The fuzzy-interval editor: the four bounds, the steepness of each slope as a pair (distance
// from the plateau, quality there) and the graph, all kept consistent while any of them changes.
// Integer mode edits counts; distance mode edits lengths in dots shown in user units. The
// letter-chain page runs it modally in integer mode; the main frame shows one modeless
// instance in distance mode with the mode switch.
#include <memory>

#include "Dialogs/Editors/CFuzzyView.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "ostra/CDialog.h"
#include "ostra/CIcon.h"
#include "ostra/Controls.h"

class CFuzzyEditor : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CFuzzyEditor(bool integerMode, bool modeSwitchAllowed);

    // An invalid interval is an internal error.
    void SetInterval(const CFuzzyInterval& interval);
    CFuzzyInterval GetInterval() const { return m_interval; }
    bool IsIntegerMode() const { return m_integerMode; }
    // Binds the dialog to its template over the parent; then DoModal, or Create() for modeless.
    void Create(Ostra::CWindow* parent);
    using CDialog::Create;
    CFuzzyView& GetView() { return m_view; }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    // The free-standing editor closes its window on OK and Cancel; a modal one ends as usual.
    void OnOK() override;
    void OnCancel() override;
    void PostNcDestroy() override;
    // A modeless editor deletes itself when its window goes.
    void SetAutoDelete(bool autoDelete) { m_autoDelete = autoDelete; }

    void OnDestroy();
    void OnEditChange(Ostra::UINT id);
    void OnEditKillFocus(Ostra::UINT id);
    void OnModeChanged();
    void OnMoveLeft() { m_view.MoveLeft(); }
    void OnMoveRight() { m_view.MoveRight(); }
    void OnMoveUp() { m_view.MoveUp(); }
    void OnMoveDown() { m_view.MoveDown(); }
    void OnZoomIn() { m_view.ZoomIn(); }
    void OnZoomOut() { m_view.ZoomOut(); }
    void OnZoomRect();
    // With Ctrl held the wheel zooms the graph: away from the user in, towards the user out.
    Ostra::BOOL OnMouseWheel(Ostra::UINT flags, short delta, Ostra::CPoint point);
    void OnCenterInterval() { m_view.CenterInterval(); }

private:
    Ostra::CToolTipCtrl m_toolTip;
    Ostra::CButton m_viewButtons[8];   // left, right, up, down, zoom in, out, rectangle, centre
    Ostra::CIcon m_buttonIcons[8];
    std::unique_ptr<Ostra::CEdit> m_valueEdits[6];
    CFloatEdit m_qualityEdits[2];
    bool m_modeSwitchAllowed;
    CFuzzySlope m_slopes[2];   // left, right
    CFuzzyInterval m_interval;
    CFuzzyView m_view;
    bool m_integerMode;
    bool m_filling = false;
    bool m_autoDelete = false;

    Ostra::CButton& zoomRectButton();
    void makeValueEdits();
    void attachEdits();
    void detachEdits();
    void resetSlopes();
    void recomputeSlopes();
    void fillStatics();
    void fillControls();
    void fillSide(bool left);
    TObj::CUnicodeString valueText(int value) const;
    bool parseValue(const TObj::CUnicodeString& text, int& value) const;
    void exchangeValue(Ostra::CDataExchange* dx, Ostra::UINT id, int& value, int min);
    void onViewChanged();
    void onReadOut(double value, double quality);
};

// The default interval of a mode: {0, 5, 10, 15} counts or {0, 2000, 4000, 6000} dots.
CFuzzyInterval GetDefaultFuzzyInterval(bool integerMode);

// The free-standing editor of the main frame: one modeless instance in distance mode with the
// mode switch, focused when it is open already and made anew after it was closed.
CFuzzyEditor* ShowFuzzyEditorTool(Ostra::CWindow* parent);
// The open tool editor, or null.
CFuzzyEditor* GetFuzzyEditorTool();
