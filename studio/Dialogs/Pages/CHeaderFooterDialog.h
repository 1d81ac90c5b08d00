#pragma once
// Whether the first pages of the selected pages' documents are header pages and their last
// pages footer pages. Each state is 0 (none), 1 (mixed: the box has a third state), 2 (all) or
// 3 (no page concerned: the box is disabled and the state kept).
#include "ostra/CDialog.h"
#include "ostra/Controls.h"

class CHeaderFooterDialog : public Ostra::CDialog {
public:
    CHeaderFooterDialog(Ostra::CWindow* parent, int header, int footer);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    // After OK: the states chosen.
    int GetHeaderState() const { return m_header; }
    int GetFooterState() const { return m_footer; }

private:
    int m_header;
    int m_footer;
    Ostra::CButton m_headerBox;
    Ostra::CButton m_footerBox;
};
