#pragma once
// Choosers of the type of an element or block made from a rectangle: the types the caller
// offers, with the pictures of the objects tree. The element-type chooser lists a white gap
// twice (horizontal and vertical) and carries the quality of the training in percent. OK needs a
// chosen row; a double click or Enter on a row chooses it.
#include <vector>

#include "Frame/CAlphaImageList.h"
#include "Project/TypeChoices.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"
#include "ostra/Controls.h"

// The list of a type chooser: one column, rows with pictures, the first row chosen.
class CTypeChoiceList : public Ostra::CListCtrl {
public:
    void Initialize(Ostra::CWindow* dialog);
    void AddRow(const TObj::CUnicodeString& text, int image);
    void SelectFirst();
    // The chosen row, -1 for none.
    int GetChosen() const;

private:
    CAlphaImageList m_images;
};

// A chooser over such a list: OK is enabled only while a row is chosen, validation without
// one fails silently, and activating a row runs OK.
class CTypeChoiceDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CTypeChoiceList& GetList() { return m_list; }
    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnItemActivate(Ostra::NMHDR* header, Ostra::LRESULT* result);

protected:
    // The chosen row's index; while validating, none fails the exchange on the list.
    int ExchangeChosen(Ostra::CDataExchange* dx);

private:
    CTypeChoiceList m_list;
};

class CSelectElementTypeDlg : public CTypeChoiceDialog {
public:
    // A quality outside 0..1 is an internal error.
    CSelectElementTypeDlg(Ostra::CWindow* parent, const TObj::CArray<int>& types, double quality);

    // After OK: the type, its orientation (a white gap's only) and the quality.
    int GetResultType() const { return m_resultType; }
    int GetResultOrientation() const { return m_resultOrientation; }
    double GetQuality() const { return m_quality; }
    const std::vector<CElementTypeRow>& GetRows() const { return m_rows; }
    Ostra::CSliderCtrl& GetSlider() { return m_slider; }

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;

private:
    std::vector<CElementTypeRow> m_rows;
    double m_quality;
    int m_resultType = 3;
    int m_resultOrientation = 0;
    Ostra::CSliderCtrl m_slider;
};
