#pragma once
// The languages whose month names dates are read in, and the reading of a month name.
#include <string>
#include <string_view>
#include <vector>

namespace MorvathStudio::Calendar {

struct CDateLanguage {
    int Id;                      // 16-bit language id
    const char16_t* Name;        // display name
    // Each month's names in small letters, forms parted by '|': the name and its forms in
    // dates ("7 maja", "7. toukokuuta").
    const char16_t* Months[12];
};

// Every date language, English first.
const std::vector<CDateLanguage>& DateLanguages();

// Whether dates of `language` (a language id; its primary language counts) read the month
// names of `names`: English names are read in every language.
bool ReadsNamesOf(int language, const CDateLanguage& names);

// A word as month names are compared: small letters, Latin letters without their accents
// (recognition loses them).
std::u16string FoldMonthWord(std::u16string_view word);

// The forms of month `month` (1..12) of `names`, folded.
std::vector<std::u16string> MonthForms(const CDateLanguage& names, int month);

// The month (1..12) a folded word names in `names`, as printed or shortened to 3 letters or
// more; 0 when none. A whole form wins over a shortening of another ("cerven", "cervenec").
int NamedMonth(std::u16string_view folded, const CDateLanguage& names);

// The language of the first word of `text` that names a month as printed or shortened:
// English when English reads it, else the first language that does; 0 when no word names
// a month.
int MonthLanguageOf(std::u16string_view text);

} // namespace MorvathStudio::Calendar
