/*
 * Edits the type-specific settings of a date element through two copies of its values. The
 * constructor fills both copies from the element, DoDataExchange moves m_values to and from the
 * controls, and OnApply hands each field to the element along with its counterpart in m_written.
 * The four format masks are driven by one table, which supplies the check boxes, their tips and
 * the message for a group left empty. The check of date formats and range is a free function, so
 * that another page with its own pair of date pickers can call it.
 */
#include "Dialogs/Elements/CDateGeneralPP.h"

#include "Dialogs/Controls/ElementPageExchange.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IValueElements.h"
#include "Project/EngineAccess.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;
using namespace MorvathStudio;

namespace {
constexpr UINT IDC_DATE_LANGUAGE = 1185;
constexpr UINT IDC_MIN_DATE = 1186;
constexpr UINT IDC_MAX_DATE = 1187;
constexpr UINT IDC_DATE_SEPARATORS = 1188;
constexpr UINT IDC_MAX_GAP_IN_LINE = 1128;
constexpr UINT IDC_MONTH_AS_WORD = 1182;

// Ties one mask field of CDateElementFields to its check boxes. Mask is a pointer to member, so
// the same loop can serve all four fields; Tooltip and NoneChecked are message ids, not display
// text.
struct CFormatGroup {
    int CDateElementFields::*Mask;
    std::initializer_list<CMaskCheckBox> Boxes;
    const char* Tooltip;
    const char* NoneChecked;
};
// A box added here is exchanged, validated and given a tip without further code, but its id must
// also lie within the click range of the message map. The first row repeats DateFormatBoxes from
// the header, so the two must change together.
const CFormatGroup FormatGroups[] = {
    {&CDateElementFields::DateFormat, {{1172, 0x1}, {1174, 0x4}, {1176, 0x10}, {1177, 0x20}},
        "MSG_SH_PROPERTY_DATEFORMAT_TOOLTIP", "MSG_SH_NO_DATE_FORMAT"},
    {&CDateElementFields::DayFormat, {{1178, 0x1}, {1179, 0x2}}, "MSG_SH_PROPERTY_DAYFORMAT_TOOLTIP", "MSG_SH_NO_DAY_FORMAT"},
    {&CDateElementFields::MonthFormat, {{1180, 0x1}, {1181, 0x2}, {IDC_MONTH_AS_WORD, 0x4}},
        "MSG_SH_PROPERTY_MONTHFORMAT_TOOLTIP", "MSG_SH_NO_MONTH_FORMAT"},
    {&CDateElementFields::YearFormat, {{1183, 0x1}, {1184, 0x2}}, "MSG_SH_PROPERTY_YEARFORMAT_TOOLTIP", "MSG_SH_NO_YEAR_FORMAT"},
};

// Fetches the interface from the page's template object at each call; the page itself keeps no
// pointer to it.
IDateElement* dateOf(CTemplateObjectPP* page) { return EngineObjectAs<IDateElement>(page->GetTemplateObject()); }

bool anyChecked(CWindow* window, std::initializer_list<CMaskCheckBox> boxes)
{
    // Reads the controls and not the masks, so the answer reflects what is on screen now. Only
    // state 1 counts as checked, and an empty list gives false.
    for (const CMaskCheckBox& box : boxes)
        if (window->IsDlgButtonChecked(box.Id) == 1) return true;
    return false;
}
} // namespace

void ValidateDateFormatAndRange(CDataExchange* dx, UINT minDateId, UINT maxDateId)
{
    if (dx->GetStatus() != CDataExchange::Validate) return;
    CWindow* window = dx->GetWindow();
    // The boxes are listed one by one because anyChecked takes an initializer list, not an array.
    // An entry added to DateFormatBoxes has to be added here too, or checking it alone would still
    // fail.
    if (!anyChecked(window, {DateFormatBoxes[0], DateFormatBoxes[1], DateFormatBoxes[2], DateFormatBoxes[3]}))
        dx->Fail(CMessage("MSG_SH_NO_DATE_FORMAT").UnicodeStr(), DateFormatBoxes[0].Id);
    // The range is compared only when both pickers yield a date, so one without a date leaves the
    // range open. Equal dates pass: a minimum of 5 May with a maximum of 5 May is accepted, while
    // a maximum of 4 May fails on the maximum picker.
    CTime minDate, maxDate;
    if (GetPickerDate(window, minDateId, minDate) && GetPickerDate(window, maxDateId, maxDate) && maxDate < minDate)
        dx->Fail(CMessage("MSG_SH_MAX_TIME_LESS_THAN_MIN").UnicodeStr(), maxDateId);
}

// Both ranges rely on the numbering of the controls: 1172 to 1184 spans the boxes of all four
// groups, and the two date pickers must keep adjacent ids. The separators and gap edits have no
// entry here.
BEGIN_MESSAGE_MAP(CDateGeneralPP, CTemplateObjectPP)
    ON_CONTROL_RANGE(BN_CLICKED, 1172, 1184, &CDateGeneralPP::OnFormatClicked)
    ON_CBN_SELCHANGE(IDC_DATE_LANGUAGE, &CTemplateObjectPP::OnControlChanged)
    ON_NOTIFY_RANGE(DTN_DATETIMECHANGE, IDC_MIN_DATE, IDC_MAX_DATE, &CDateGeneralPP::OnDateChanged)
END_MESSAGE_MAP()

CDateGeneralPP::CDateGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_DATE_GENERAL")
{
    const IDateElement* date = dateOf(this);
    m_values.DateFormat = date->GetDateFormat();
    m_values.DayFormat = date->GetDayFormat();
    m_values.MonthFormat = date->GetMonthFormat();
    m_values.YearFormat = date->GetYearFormat();
    m_values.DateLanguage = date->GetDateLanguage();
    date->GetDateSeparators(m_values.Separators);
    m_values.MinDate = date->GetMinDate();
    m_values.MaxDate = date->GetMaxDate();
    m_values.MaxGapInLine = date->GetMaxGapInLine();
    // The starting point for OnApply: until a control is saved into m_values, the two copies are
    // equal and there is nothing to write.
    m_written = m_values;
}

bool CDateGeneralPP::OnInitDialog()
{
    if (!m_languages.SubclassDlgItem(IDC_DATE_LANGUAGE, this) || !m_minDate.SubclassDlgItem(IDC_MIN_DATE, this) ||
        !m_maxDate.SubclassDlgItem(IDC_MAX_DATE, this) || !m_maxGap.SubclassDlgItem(IDC_MAX_GAP_IN_LINE, this))
        TOBJ_INTERNAL_ERROR();
    {
        // The list is filled before the base class initialises the page, because DDX_CBItemData
        // can select a language only if an item with that data already exists.
        auto languages = CreateEngineObject<ISupportedDateLanguages>(ON_SupportedDateLanguages);
        for (int i = 0; i < languages->GetCount(); i++) {
            const ISupportedDateLanguageItem* item = languages->GetLanguage(i);
            if (item == nullptr) TOBJ_INTERNAL_ERROR();
            // The data goes to the index AddString returns, not to i, since a sorted combo box may
            // place the text elsewhere. Only the low 16 bits of the id are kept, so 0x10409 would
            // be stored as 0x0409.
            m_languages.SetItemData(m_languages.AddString(item->GetDisplayName()), item->GetLanguageId() & 0xffff);
        }
    }
    const bool result = CTemplateObjectPP::OnInitDialog();
    for (const CFormatGroup& group : FormatGroups)
        for (const CMaskCheckBox& box : group.Boxes) AddToolTip(box.Id, group.Tooltip);
    AddToolTip(IDC_DATE_LANGUAGE, "MSG_SH_PROPERTY_DATELANGUAGE_TOOLTIP");
    AddToolTip(IDC_DATE_SEPARATORS, "MSG_SH_PROPERTY_DATESEPARATORS_TOOLTIP");
    AddToolTip(IDC_MIN_DATE, "MSG_SH_PROPERTY_MINDATE_TOOLTIP");
    AddToolTip(IDC_MAX_DATE, "MSG_SH_PROPERTY_MAXDATE_TOOLTIP");
    AddToolTip(IDC_MAX_GAP_IN_LINE, "MSG_SH_PROPERTY_MAXGAPINLINE_TOOLTIP");
    return result;
}

void CDateGeneralPP::DoDataExchange(CDataExchange* dx)
{
    CTemplateObjectPP::DoDataExchange(dx);
    // Each box carries one bit of the field its group points to. A MonthFormat of 0x5, for
    // example, stands for boxes 1180 and 1182 checked and 1181 clear.
    for (const CFormatGroup& group : FormatGroups)
        for (const CMaskCheckBox& box : group.Boxes) DdxMaskBit(dx, box.Id, m_values.*group.Mask, box.Bit);
    DDX_CBItemData(dx, IDC_DATE_LANGUAGE, m_values.DateLanguage);
    DDX_Text(dx, IDC_DATE_SEPARATORS, m_values.Separators, 1);
    DdxDateTime(dx, IDC_MIN_DATE, m_values.MinDate);
    DdxDateTime(dx, IDC_MAX_DATE, m_values.MaxDate);
    // These checks look at several controls together, so they run only on validation and after the
    // single fields have been exchanged. A failing group is reported on its first box.
    if (dx->GetStatus() == CDataExchange::Validate) {
        for (const CFormatGroup& group : FormatGroups)
            if (!anyChecked(this, group.Boxes)) dx->Fail(CMessage(group.NoneChecked).UnicodeStr(), group.Boxes.begin()->Id);
        ValidateDateFormatAndRange(dx, IDC_MIN_DATE, IDC_MAX_DATE);
    }
    DDX_UserUnits(dx, IDC_MAX_GAP_IN_LINE, m_values.MaxGapInLine, 0, INT32_MAX);
}

void CDateGeneralPP::DoUpdateUI()
{
    CTemplateObjectPP::DoUpdateUI();
    // A read-only page keeps the state it has, and the window test covers a call that comes before
    // OnInitDialog has attached the combo box.
    if (IsReadOnly() || m_languages.GetSafeHwnd() == nullptr) return;
    // Month names are read only when months may be written as words.
    m_languages.EnableWindow(IsDlgButtonChecked(IDC_MONTH_AS_WORD) == 1);
}

bool CDateGeneralPP::OnApply()
{
    // When the base class refuses, no setter has run yet and the element keeps its values.
    if (!CTemplateObjectPP::OnApply()) return false;
    IDateElement* date = dateOf(this);
    // Each call pairs the last known value with the edited one, and the lambda is the only route
    // to the setter. A new field needs a line here as well as in the constructor and
    // DoDataExchange.
    WriteIfChanged(m_written.DateFormat, m_values.DateFormat, [&](int v) { date->SetDateFormat(v); });
    WriteIfChanged(m_written.DayFormat, m_values.DayFormat, [&](int v) { date->SetDayFormat(v); });
    WriteIfChanged(m_written.MonthFormat, m_values.MonthFormat, [&](int v) { date->SetMonthFormat(v); });
    WriteIfChanged(m_written.YearFormat, m_values.YearFormat, [&](int v) { date->SetYearFormat(v); });
    WriteIfChanged(m_written.DateLanguage, m_values.DateLanguage, [&](int v) { date->SetDateLanguage(v); });
    WriteIfChanged(m_written.Separators, m_values.Separators, [&](const CUnicodeString& v) { date->SetDateSeparators(v); });
    WriteIfChanged(m_written.MinDate, m_values.MinDate, [&](const CTime& v) { date->SetMinDate(v); });
    WriteIfChanged(m_written.MaxDate, m_values.MaxDate, [&](const CTime& v) { date->SetMaxDate(v); });
    WriteIfChanged(m_written.MaxGapInLine, m_values.MaxGapInLine, [&](int v) { date->SetMaxGapInLine(v); });
    return true;
}
