#pragma once
// Which kinds of page data to delete from the selected pages: one check box per kind (image
// objects, matching result, reference layout and, in layout projects only, training data). The
// answer is a mask of the engine's page-data kinds, none chosen at first.
#include "ostra/CDialog.h"

class CDeletePageDataDialog : public Ostra::CDialog {
public:
    // Over the kind of the open project.
    explicit CDeletePageDataDialog(Ostra::CWindow* parent);
    CDeletePageDataDialog(Ostra::CWindow* parent, bool classifier);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    // After OK: the page-data kinds to delete.
    int GetKinds() const { return m_kinds; }

private:
    int m_kinds = 0;
    bool m_classifier;
};
