/*
 * Holds the fixed table of interface languages and the current language code shared by the whole
 * process. The setter takes no code outside the table, so the current code stays one that
 * FindLanguageIndex can find.
 */
#include "teppaobj/Language.h"

#include <atomic>

#include "teppaobj/CException.h"

namespace TObj {

namespace {

// Index and interface code are separate numbers, even where they coincide; convert with
// FindLanguageIndex.
const CLanguageInfo languages[] = {
    {0, 0x0409, "en", "English"},
    {1, 0x0407, "de", "German"},
};

// The start value must be a code of the table.
std::atomic<int> currentCode{0};

} // namespace

int GetLanguageCount() { return static_cast<int>(std::size(languages)); }

const CLanguageInfo& GetLanguageInfo(int index)
{
    if (index < 0 || index >= GetLanguageCount()) TOBJ_INTERNAL_ERROR();
    return languages[index];
}

int FindLanguageIndex(int interfaceCode)
{
    for (int i = 0; i < GetLanguageCount(); i++)
        if (languages[i].InterfaceCode == interfaceCode) return i;
    return -1;
}

int GetCurrentLanguageCode() { return currentCode.load(); }

void SetCurrentLanguageCode(int interfaceCode)
{
    if (FindLanguageIndex(interfaceCode) < 0) TOBJ_INTERNAL_ERROR();
    currentCode.store(interfaceCode);
}

unsigned GetSystemLanguageIdFromInterfaceCode(int interfaceCode)
{
    const int index = FindLanguageIndex(interfaceCode);
    return index < 0 ? 0u : languages[index].SystemLanguageId;
}

} // namespace TObj
