#pragma once
// Asks how often the element before the caret of a regular expression repeats: a minimum and
// a maximum count, each given or not (a check box beside each). After OK a count not given is -1.
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

class CRepeatsDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CRepeatsDialog(Ostra::CWindow* parent = nullptr);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    void OnMinimumGiven();
    void OnMaximumGiven();
    // Typed counts outside a spin's range are pulled back to the nearest bound.
    void OnMinimumUpdate() { clampTyped(m_minimumSpin, MinimumLowest); }
    void OnMaximumUpdate() { clampTyped(m_maximumSpin, MaximumLowest); }

    static constexpr int MinimumLowest = 0, MaximumLowest = 1, HighestCount = 10000;

    int m_minimum = 1;
    int m_maximum = 1;

private:
    Ostra::CSpinButtonCtrl m_minimumSpin, m_maximumSpin;
    bool m_minimumGiven = false, m_maximumGiven = false;

    void clampTyped(Ostra::CSpinButtonCtrl& spin, int lowest);
    void enablePair(Ostra::UINT editId, Ostra::UINT spinId, bool enable);
};
