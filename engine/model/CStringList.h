#pragma once
// A list of texts handed out as IStringList; used for languages, names, prefixes, keywords.
#include "MorvathStudio/ICollections.h"
#include "teppaobj/CArray.h"

class CStringList : public MorvathStudio::IStringList {
public:
    CStringList() = default;
    explicit CStringList(const TObj::CArray<TObj::CUnicodeString>& strings) : m_strings(strings) {}

    int GetCount() const override { return m_strings.Size(); }
    TObj::CUnicodeString GetString(int index) const override;

    const TObj::CArray<TObj::CUnicodeString>& Strings() const { return m_strings; }

private:
    TObj::CArray<TObj::CUnicodeString> m_strings;
};
