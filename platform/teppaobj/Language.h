#pragma once
// Interface languages. A language is known by its interface code (0 English, 1 German); the
// current one selects the texts of the resource modules that have several languages.
#include "teppaobj/CUnicodeString.h"

namespace TObj {

struct CLanguageInfo {
    int InterfaceCode;
    unsigned SystemLanguageId; // the Windows language id (LANGID)
    const char* IsoCode;       // ISO 639-1
    const char* Name;          // English name
};

int GetLanguageCount();
const CLanguageInfo& GetLanguageInfo(int index);
// The index of a known interface code, or -1.
int FindLanguageIndex(int interfaceCode);
int GetCurrentLanguageCode();
// An unknown code is an internal error; callers check with FindLanguageIndex first.
void SetCurrentLanguageCode(int interfaceCode);
// The Windows language id of an interface code; 0 (neutral) for an unknown code.
unsigned GetSystemLanguageIdFromInterfaceCode(int interfaceCode);

} // namespace TObj
