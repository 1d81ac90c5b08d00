/*
 * Tells which month, and which language, a printed word stands for by comparing it with a fixed
 * table of names. Both sides go through the same folding, the table's forms when they are split up
 * and the text's words before they are compared, so case and Latin accents don't count. A text is
 * cut into words, each word is tried against the languages in table order, and the first hit
 * decides. The table is built once and only read after that.
 */
#include "MonthNames.h"

#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio::Calendar {

const std::vector<CDateLanguage>& DateLanguages()
{
    // Built at the first call and kept until the program ends, so references to its entries stay
    // valid. The order matters to MonthLanguageOf, where the earlier of two languages that share a
    // form wins: "mars" comes out as French, not Swedish or Norwegian. The forms keep their
    // accents here, as MonthForms folds them on the way out.
    static const std::vector<CDateLanguage> languages = {
        {0x0409, u"English", {u"january", u"february", u"march", u"april", u"may", u"june", u"july", u"august", u"september",
            u"october", u"november", u"december"}},
        {0x0407, u"German", {u"januar|j\u00e4nner", u"februar", u"m\u00e4rz|maerz", u"april", u"mai", u"juni", u"juli", u"august",
            u"september", u"oktober", u"november", u"dezember"}},
        {0x040C, u"French", {u"janvier", u"f\u00e9vrier", u"mars", u"avril", u"mai", u"juin", u"juillet", u"ao\u00fbt",
            u"septembre", u"octobre", u"novembre", u"d\u00e9cembre"}},
        {0x0C0A, u"Spanish", {u"enero", u"febrero", u"marzo", u"abril", u"mayo", u"junio", u"julio", u"agosto",
            u"septiembre|setiembre", u"octubre", u"noviembre", u"diciembre"}},
        {0x0410, u"Italian", {u"gennaio", u"febbraio", u"marzo", u"aprile", u"maggio", u"giugno", u"luglio", u"agosto",
            u"settembre", u"ottobre", u"novembre", u"dicembre"}},
        {0x0816, u"Portuguese", {u"janeiro", u"fevereiro", u"mar\u00e7o", u"abril", u"maio", u"junho", u"julho", u"agosto",
            u"setembro", u"outubro", u"novembro", u"dezembro"}},
        {0x0413, u"Dutch", {u"januari", u"februari", u"maart", u"april", u"mei", u"juni", u"juli", u"augustus", u"september",
            u"oktober", u"november", u"december"}},
        {0x0406, u"Danish", {u"januar", u"februar", u"marts", u"april", u"maj", u"juni", u"juli", u"august", u"september",
            u"oktober", u"november", u"december"}},
        {0x041D, u"Swedish", {u"januari", u"februari", u"mars", u"april", u"maj", u"juni", u"juli", u"augusti", u"september",
            u"oktober", u"november", u"december"}},
        {0x0414, u"Norwegian", {u"januar", u"februar", u"mars", u"april", u"mai", u"juni", u"juli", u"august", u"september",
            u"oktober", u"november", u"desember"}},
        {0x040B, u"Finnish", {u"tammikuu|tammikuuta", u"helmikuu|helmikuuta", u"maaliskuu|maaliskuuta", u"huhtikuu|huhtikuuta",
            u"toukokuu|toukokuuta", u"kes\u00e4kuu|kes\u00e4kuuta", u"hein\u00e4kuu|hein\u00e4kuuta", u"elokuu|elokuuta",
            u"syyskuu|syyskuuta", u"lokakuu|lokakuuta", u"marraskuu|marraskuuta", u"joulukuu|joulukuuta"}},
        {0x0415, u"Polish", {u"stycze\u0144|stycznia", u"luty|lutego", u"marzec|marca", u"kwiecie\u0144|kwietnia", u"maj|maja",
            u"czerwiec|czerwca", u"lipiec|lipca", u"sierpie\u0144|sierpnia", u"wrzesie\u0144|wrze\u015bnia",
            u"pa\u017adziernik|pa\u017adziernika", u"listopad|listopada", u"grudzie\u0144|grudnia"}},
        {0x0405, u"Czech", {u"leden|ledna", u"\u00fanor|\u00fanora", u"b\u0159ezen|b\u0159ezna", u"duben|dubna",
            u"kv\u011bten|kv\u011btna", u"\u010derven|\u010dervna", u"\u010dervenec|\u010dervence", u"srpen|srpna",
            u"z\u00e1\u0159\u00ed", u"\u0159\u00edjen|\u0159\u00edjna", u"listopad|listopadu", u"prosinec|prosince"}},
        {0x040E, u"Hungarian", {u"janu\u00e1r", u"febru\u00e1r", u"m\u00e1rcius", u"\u00e1prilis", u"m\u00e1jus", u"j\u00fanius",
            u"j\u00falius", u"augusztus", u"szeptember", u"okt\u00f3ber", u"november", u"december"}},
        {0x0419, u"Russian", {u"\u044f\u043d\u0432\u0430\u0440\u044c|\u044f\u043d\u0432\u0430\u0440\u044f",
            u"\u0444\u0435\u0432\u0440\u0430\u043b\u044c|\u0444\u0435\u0432\u0440\u0430\u043b\u044f",
            u"\u043c\u0430\u0440\u0442|\u043c\u0430\u0440\u0442\u0430",
            u"\u0430\u043f\u0440\u0435\u043b\u044c|\u0430\u043f\u0440\u0435\u043b\u044f", u"\u043c\u0430\u0439|\u043c\u0430\u044f",
            u"\u0438\u044e\u043d\u044c|\u0438\u044e\u043d\u044f", u"\u0438\u044e\u043b\u044c|\u0438\u044e\u043b\u044f",
            u"\u0430\u0432\u0433\u0443\u0441\u0442|\u0430\u0432\u0433\u0443\u0441\u0442\u0430",
            u"\u0441\u0435\u043d\u0442\u044f\u0431\u0440\u044c|\u0441\u0435\u043d\u0442\u044f\u0431\u0440\u044f",
            u"\u043e\u043a\u0442\u044f\u0431\u0440\u044c|\u043e\u043a\u0442\u044f\u0431\u0440\u044f",
            u"\u043d\u043e\u044f\u0431\u0440\u044c|\u043d\u043e\u044f\u0431\u0440\u044f",
            u"\u0434\u0435\u043a\u0430\u0431\u0440\u044c|\u0434\u0435\u043a\u0430\u0431\u0440\u044f"}},
        {0x0422, u"Ukrainian", {u"\u0441\u0456\u0447\u0435\u043d\u044c|\u0441\u0456\u0447\u043d\u044f",
            u"\u043b\u044e\u0442\u0438\u0439|\u043b\u044e\u0442\u043e\u0433\u043e",
            u"\u0431\u0435\u0440\u0435\u0437\u0435\u043d\u044c|\u0431\u0435\u0440\u0435\u0437\u043d\u044f",
            u"\u043a\u0432\u0456\u0442\u0435\u043d\u044c|\u043a\u0432\u0456\u0442\u043d\u044f",
            u"\u0442\u0440\u0430\u0432\u0435\u043d\u044c|\u0442\u0440\u0430\u0432\u043d\u044f",
            u"\u0447\u0435\u0440\u0432\u0435\u043d\u044c|\u0447\u0435\u0440\u0432\u043d\u044f",
            u"\u043b\u0438\u043f\u0435\u043d\u044c|\u043b\u0438\u043f\u043d\u044f",
            u"\u0441\u0435\u0440\u043f\u0435\u043d\u044c|\u0441\u0435\u0440\u043f\u043d\u044f",
            u"\u0432\u0435\u0440\u0435\u0441\u0435\u043d\u044c|\u0432\u0435\u0440\u0435\u0441\u043d\u044f",
            u"\u0436\u043e\u0432\u0442\u0435\u043d\u044c|\u0436\u043e\u0432\u0442\u043d\u044f",
            u"\u043b\u0438\u0441\u0442\u043e\u043f\u0430\u0434|\u043b\u0438\u0441\u0442\u043e\u043f\u0430\u0434\u0430",
            u"\u0433\u0440\u0443\u0434\u0435\u043d\u044c|\u0433\u0440\u0443\u0434\u043d\u044f"}},
    };
    return languages;
}

bool ReadsNamesOf(int language, const CDateLanguage& names)
{
    // The low ten bits of a language id are its primary language, the bits above them the regional
    // variant. Swiss German, 0x0807, gives 0x07 just as the table's 0x0407 does, so it reads the
    // German names; 0x09 is English.
    const int primary = names.Id & 0x3FF;
    return primary == 0x09 || primary == (language & 0x3FF);
}

std::u16string FoldMonthWord(std::u16string_view word)
{
    // Latin letters with accents the month names use, and the letter without.
    static const std::u16string_view accented = u"\u00e0\u00e1\u00e2\u00e3\u00e4\u00e5\u0105\u00e7\u010d\u00e8\u00e9\u00ea\u00eb\u011b\u0119"
                                                u"\u00ec\u00ed\u00ee\u00ef\u00f1\u0144\u00f2\u00f3\u00f4\u00f5\u00f6\u0151\u0159\u015b\u0161"
                                                u"\u00f9\u00fa\u00fb\u00fc\u016f\u0171\u00fd\u017a\u017c\u017e\u0142";
    // Paired with `accented` by position: the letter at index k there becomes the one at index k
    // here. A letter added to one must be added to the other at the same place, or the letters
    // after it fold wrongly.
    static const std::u16string_view plain = u"aaaaaaacceeeeeeiiiinnoooooorssuuuuuuyzzzl";
    // Lowering comes first because the table lists no capitals: "MÄRZ" becomes "märz" and then
    // "marz". Cyrillic letters change in case alone.
    std::u16string folded = TObj::CUnicodeString(word).Lower().Str();
    for (char16_t& c : folded)
        if (const size_t k = accented.find(c); k != accented.npos)
            c = plain[k];
    return folded;
}

std::vector<std::u16string> MonthForms(const CDateLanguage& names, int month)
{
    std::vector<std::u16string> forms;
    // `month` indexes the array directly, so it has to be 1..12.
    const std::u16string_view all(names.Months[month - 1]);
    for (size_t start = 0; start <= all.size();) {
        // The last form has no '|' after it, so `find` gives npos and the end of the text is taken
        // instead. For "maj|maja", 8 units long, `start` goes 0, 4, 9, and 9 ends the loop.
        const size_t end = std::min(all.find(u'|', start), all.size());
        forms.push_back(FoldMonthWord(all.substr(start, end - start)));
        start = end + 1;
    }
    return forms;
}

int NamedMonth(std::u16string_view folded, const CDateLanguage& names)
{
    // The first month in calendar order that the word shortens, kept aside while the search for a
    // whole form goes on. French "jui" begins both "juin" and "juillet" and gives 6; "juil" gives
    // 7.
    int shortened = 0;
    for (int m = 1; m <= 12; m++)
        for (const std::u16string& form : MonthForms(names, m)) {
            if (folded == form)
                return m;
            // Two letters are too few: in English "ma" names nothing, while "mar" gives 3.
            if (!shortened && folded.size() >= 3 && folded.size() < form.size() && form.compare(0, folded.size(), folded) == 0)
                shortened = m;
        }
    return shortened;
}

int MonthLanguageOf(std::u16string_view text)
{
    // A letter is a character whose small and capital forms differ, which takes in Cyrillic and
    // accented Latin and leaves out digits, points and spaces. In "7. toukokuuta 2024" the one
    // word is thus "toukokuuta".
    auto letter = [](char16_t c) { return TObj::CUnicodeString(std::u16string(1, c)).Lower() != TObj::CUnicodeString(std::u16string(1, c)).Upper(); };
    for (size_t i = 0; i < text.size();) {
        if (!letter(text[i])) {
            i++;
            continue;
        }
        size_t j = i;
        while (j < text.size() && letter(text[j]))
            j++;
        const std::u16string word = FoldMonthWord(text.substr(i, j - i));
        // English comes first and takes shortenings too: "januar" begins "january", so it gives
        // 0x0409, while "januari" fits no language before Dutch and gives 0x0413.
        for (const CDateLanguage& names : DateLanguages())
            if (NamedMonth(word, names))
                return names.Id;
        i = j;
    }
    return 0;
}

} // namespace MorvathStudio::Calendar
