/*
 * Builds two fixed lists of languages and answers queries about them. The text languages come from
 * the table in this file, the date languages from the calendar's month name data, so the two lists
 * are extended in different places. Both are filled in their constructors and then just read.
 * Lookups return pointers to objects that the lists hold, so a caller must not outlive the list
 * with them.
 */
#include "CLanguages.h"

#include "MonthNames.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

namespace {

// One object plays both roles, the list entry and the language it stands for, so neither can exist
// without the other.
class CLanguage : public IPredefinedLanguage, public IPredefinedLanguageEntry {
public:
    CLanguage(const char16_t* identifier, const char16_t* displayName, int kind, bool hidden)
        : m_identifier(identifier), m_displayName(displayName), m_kind(kind), m_hidden(hidden)
    {
    }
    CUnicodeString GetIdentifier() const override { return m_identifier; }
    int GetKind() const override { return m_kind; }
    // Returns this same object under its other interface. The cast is needed because the method is
    // const while the result is not.
    IPredefinedLanguage* GetLanguage() const override { return const_cast<CLanguage*>(this); }
    CUnicodeString GetDisplayName() const override { return m_displayName; }
    bool IsHidden() const override { return m_hidden; }

private:
    CUnicodeString m_identifier;
    CUnicodeString m_displayName;
    int m_kind;
    bool m_hidden;
};

// The text languages the pre-recognition reads, as the recognizer names them.
const struct {
    // GetLanguage compares this exactly, case included, and stops at the first match, so
    // identifiers should stay unique. The order of the rows is the order of the indexes.
    const char16_t* Identifier;
    const char16_t* DisplayName;
    int Kind;
    // A hidden language still counts in GetCount and is found by its identifier; it is up to the
    // caller to read the flag and leave it out.
    bool Hidden;
} Languages[] = {
    {u"English", u"English", PLK_Natural, false},
    {u"German", u"German", PLK_Natural, false},
    {u"French", u"French", PLK_Natural, false},
    {u"Spanish", u"Spanish", PLK_Natural, false},
    {u"Italian", u"Italian", PLK_Natural, false},
    {u"Portuguese", u"Portuguese", PLK_Natural, false},
    {u"Dutch", u"Dutch", PLK_Natural, false},
    {u"Danish", u"Danish", PLK_Natural, false},
    {u"Swedish", u"Swedish", PLK_Natural, false},
    {u"Norwegian", u"Norwegian", PLK_Natural, false},
    {u"Finnish", u"Finnish", PLK_Natural, false},
    {u"Polish", u"Polish", PLK_Natural, false},
    {u"Czech", u"Czech", PLK_Natural, false},
    {u"Hungarian", u"Hungarian", PLK_Natural, false},
    {u"Russian", u"Russian", PLK_Natural, false},
    {u"Ukrainian", u"Ukrainian", PLK_Natural, false},
    {u"Greek", u"Greek", PLK_Natural, false},
    {u"Turkish", u"Turkish", PLK_Natural, false},
    {u"Latin", u"Latin alphabet", PLK_Alphabet, false},
    {u"Cyrillic", u"Cyrillic alphabet", PLK_Alphabet, false},
    {u"Digits", u"Digits", PLK_Special, false},
    {u"OldEnglish", u"English (old dictionary)", PLK_Natural, true},
};

// Wraps a record of the calendar's type of the same name, which is why that one is written with
// its namespace below.
class CDateLanguage : public ISupportedDateLanguageItem {
public:
    CDateLanguage(int id, const char16_t* name) : m_id(id), m_name(name) {}
    int GetLanguageId() const override { return m_id; }
    CUnicodeString GetDisplayName() const override { return m_name; }

private:
    int m_id;
    CUnicodeString m_name;
};

} // namespace

CPredefinedLanguages::CPredefinedLanguages()
{
    // Copies the rows in table order, so index 0 is English.
    for (const auto& language : Languages)
        m_entries.Add(TObj::CPtr<IPredefinedLanguageEntry>(
            new CLanguage(language.Identifier, language.DisplayName, language.Kind, language.Hidden)));
}

IPredefinedLanguageEntry* CPredefinedLanguages::GetEntry(int index) const
{
    // The index must be below GetCount; a negative one is refused as well.
    TOBJ_PRESUME(index >= 0 && index < m_entries.Size());
    return m_entries[index];
}

// Searches from the start and returns null for an unknown identifier, unlike GetEntry, which
// demands a valid index. Callers have to check the result.
IPredefinedLanguageEntry* CPredefinedLanguages::GetLanguage(const CUnicodeString& identifier) const
{
    for (const auto& entry : m_entries)
        if (entry->GetLanguage()->GetIdentifier() == identifier) return entry;
    return nullptr;
}

CSupportedDateLanguages::CSupportedDateLanguages()
{
    // The languages the matcher knows the month names of.
    for (const Calendar::CDateLanguage& language : Calendar::DateLanguages())
        m_items.Add(TObj::CPtr<ISupportedDateLanguageItem>(new CDateLanguage(language.Id, language.Name)));
}

// Takes a position in the list, not the value of GetLanguageId.
ISupportedDateLanguageItem* CSupportedDateLanguages::GetLanguage(int index) const
{
    TOBJ_PRESUME(index >= 0 && index < m_items.Size());
    return m_items[index];
}
