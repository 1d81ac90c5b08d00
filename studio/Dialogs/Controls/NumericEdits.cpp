/*
 * Each typed character is judged by FilterNumericChar together with the edit's current text, and
 * is then passed on, replaced or dropped.
 */
#include "Dialogs/Controls/NumericEdits.h"

#include <clocale>

using namespace Ostra;

BEGIN_MESSAGE_MAP(CNumericEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

void CNumericEdit::OnChar(UINT ch, UINT repeat, UINT flags)
{
    // A code above 0xffff would be cut short by the cast to char16_t below, so it bypasses the
    // filter.
    if (IsReadOnly() || ch > 0xffff) {
        CEdit::OnChar(ch, repeat, flags);
        return;
    }
    const CCharFilterResult result = FilterNumericChar(m_kind, static_cast<char16_t>(ch), static_cast<int>(repeat),
        GetWindowText(), GetLocaleDecimalSeparator());
    switch (result.Action) {
    case CCharFilterResult::Default: CEdit::OnChar(ch, repeat, flags); break;
    case CCharFilterResult::Replace: ReplaceSel(result.Text, true); break;
    case CCharFilterResult::Ignore: break;
    }
}

char16_t GetLocaleDecimalSeparator()
{
    const lconv* conventions = std::localeconv();
    // The separator comes from the C runtime's current locale. A byte of 0x80 or more is refused
    // because its value need not be the same character in UTF-16.
    const char* point = conventions ? conventions->decimal_point : nullptr;
    // Separators of several bytes (none of the common locales) fall back to the point.
    if (point == nullptr || point[0] == 0 || point[1] != 0 || static_cast<unsigned char>(point[0]) >= 0x80) return u'.';
    return static_cast<char16_t>(point[0]);
}
