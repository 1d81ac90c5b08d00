#pragma once
// Asks for the number of one of the batch's pages.
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "teppaobj/CArray.h"

class CPageNumberDialog : public Ostra::CDialog {
public:
    // pageNumbers: the existing numbers (not empty; kept by reference, so it must outlive the dialog).
    CPageNumberDialog(const TObj::CArray<int>& pageNumbers, int pageNumber);
    // Binds the dialog to its template over the main frame; then run it with DoModal.
    void Create();

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    int GetPageNumber() const { return m_pageNumber; }

private:
    const TObj::CArray<int>& m_pageNumbers;
    int m_pageNumber;
    int m_largest = INT32_MIN;
    Ostra::CEdit m_edit;
};
