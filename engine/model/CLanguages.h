/*
 * Declares two read-only lists whose contents are set once, on construction. Entries are reached
 * by index, and text languages by identifier too. The lists keep their entries in CPtr, while
 * callers receive plain pointers.
 */
#pragma once
// The languages the engine knows: text languages of pre-recognition and languages of month
// names in dates.
#include "MorvathStudio/ILanguages.h"
#include "teppaobj/CArray.h"

class CPredefinedLanguages : public MorvathStudio::IPredefinedLanguages {
public:
    CPredefinedLanguages();
    int GetCount() const override { return m_entries.Size(); }
    MorvathStudio::IPredefinedLanguageEntry* GetEntry(int index) const override;
    MorvathStudio::IPredefinedLanguageEntry* GetLanguage(const TObj::CUnicodeString& identifier) const override;

private:
    // Never changed after the constructor, so indexes stay valid for the life of the list.
    TObj::CArray<TObj::CPtr<MorvathStudio::IPredefinedLanguageEntry>> m_entries;
};

class CSupportedDateLanguages : public MorvathStudio::ISupportedDateLanguages {
public:
    CSupportedDateLanguages();
    int GetCount() const override { return m_items.Size(); }
    MorvathStudio::ISupportedDateLanguageItem* GetLanguage(int index) const override;

private:
    TObj::CArray<TObj::CPtr<MorvathStudio::ISupportedDateLanguageItem>> m_items;
};
