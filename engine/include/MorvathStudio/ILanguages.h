#pragma once
// Languages the engine knows: the text languages of pre-recognition ("PredefinedLanguages")
// and the languages of month names in dates ("Ellisar.SupportedDateLanguages").
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

// Kind of a predefined language.
enum TPredefinedLanguageKind {
    PLK_Natural = 0,     // a language of words
    PLK_Alphabet = 1,    // a set of letters without a dictionary
    PLK_Special = 2      // digits and other character sets
};

class IPredefinedLanguage : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetIdentifier() const = 0;       // "English", "Digits", ...
    virtual int GetKind() const = 0;                              // TPredefinedLanguageKind
};

class IPredefinedLanguageEntry : public virtual TObj::IObject {
public:
    virtual IPredefinedLanguage* GetLanguage() const = 0;
    virtual TObj::CUnicodeString GetDisplayName() const = 0;
    // Kept for old layouts but not offered for new ones.
    virtual bool IsHidden() const = 0;
};

class IPredefinedLanguages : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;                                                     // slot 0
    virtual IPredefinedLanguageEntry* GetEntry(int index) const = 0;                      // slot 1
    // The entry of the language with this identifier, or null.
    virtual IPredefinedLanguageEntry* GetLanguage(const TObj::CUnicodeString& identifier) const = 0; // slot 2
};

class ISupportedDateLanguageItem : public virtual TObj::IObject {
public:
    virtual int GetLanguageId() const = 0;                        // 16-bit language id
    virtual TObj::CUnicodeString GetDisplayName() const = 0;
};

class ISupportedDateLanguages : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;
    virtual ISupportedDateLanguageItem* GetLanguage(int index) const = 0;
};

} // namespace MorvathStudio
