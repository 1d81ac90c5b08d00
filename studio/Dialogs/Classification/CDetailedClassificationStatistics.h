#pragma once
// How the pages of one layout name, or of all layout names, came out of classification: the
// counts of each outcome as parts of the whole, and below them the list of pages classified
// otherwise than their reference.
#include "Dialogs/Classification/CClassificationResultsView.h"
#include "Project/CTemplateObjectPres.h"
#include "ostra/CDialog.h"

class CDetailedClassificationStatistics : public Ostra::CDialog {
public:
    // For one layout name (`singleName`) or for the layout-name list.
    CDetailedClassificationStatistics(CTemplateObjectPres* presentation, bool singleName);
    // Binds the template over `parent` and makes the results list; then run DoModal.
    void Create(Ostra::CWindow* parent);
    bool OnInitDialog() override;

    CClassificationResultsView& GetResultsView() { return m_results; }
    // The texts of the count lines, in the order shown.
    const TObj::CArray<TObj::CUnicodeString>& GetLineTexts() const { return m_lines; }

private:
    TObj::CPtr<CTemplateObjectPres> m_presentation;
    bool m_singleName;
    CClassificationResultsView m_results;
    TObj::CArray<TObj::CUnicodeString> m_lines;
};
