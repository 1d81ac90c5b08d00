#pragma once
// The type page of a date element: the date, day, month and year formats it accepts, the
// language of month names, the separators, the range of dates and the gap allowed in a line.
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "ostra/CComboBox.h"
#include "ostra/Controls.h"
#include "teppaobj/CTime.h"

// The values of a date element the page edits.
struct CDateElementFields {
    int DateFormat = 0, DayFormat = 0, MonthFormat = 0, YearFormat = 0;
    int DateLanguage = 0;
    TObj::CUnicodeString Separators;
    TObj::CTime MinDate, MaxDate;
    int MaxGapInLine = 0;
};

class CDateGeneralPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CDateGeneralPP(CPresentationHolder* holder);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

private:
    void OnFormatClicked(Ostra::UINT) { OnControlChanged(); }
    void OnDateChanged(Ostra::UINT, Ostra::NMHDR*, Ostra::LRESULT*) { OnControlChanged(); }

    CDateElementFields m_values, m_written;
    Ostra::CComboBox m_languages;
    Ostra::CDateTimeCtrl m_minDate, m_maxDate;
    CUserUnitsEdit m_maxGap;
};

// The format check boxes of the date, day, month and year masks, shared with the date page of
// a key-value value: the control and the bit it stands for.
struct CMaskCheckBox {
    Ostra::UINT Id;
    int Bit;
};
inline constexpr CMaskCheckBox DateFormatBoxes[] = {{1172, 0x1}, {1174, 0x4}, {1176, 0x10}, {1177, 0x20}};
// Validation of the date and key-value date pages: some date format box is checked, and the
// maximum date is not before the minimum (failing on those controls with their messages).
void ValidateDateFormatAndRange(Ostra::CDataExchange* dx, Ostra::UINT minDateId, Ostra::UINT maxDateId);
