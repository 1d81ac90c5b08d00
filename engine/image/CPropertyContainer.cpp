/*
 * Keeps named integer and string values in a plain list searched from the front. Writing goes
 * through set, which replaces an existing entry or appends a new one, so a name occurs once and
 * names are listed in the order they were first added.
 */
#include "CPropertyContainer.h"

#include <algorithm>

namespace Image {

// The pointer leads into the list itself and holds only until the list is next changed.
const CPropertyContainer::CEntry* CPropertyContainer::find(const TObj::CUnicodeString& name) const
{
    for (const CEntry& entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

void CPropertyContainer::set(const TObj::CUnicodeString& name, TValue value)
{
    for (CEntry& entry : m_entries)
        if (entry.name == name) {
            // The entry keeps its place but may change type: a string can replace an integer.
            entry.value = std::move(value);
            return;
        }
    m_entries.push_back({name, std::move(value)});
}

bool CPropertyContainer::GetIntProperty(const TObj::CUnicodeString& name, int64_t& value) const
{
    const CEntry* entry = find(name);
    // A value of the other type counts as missing, and the caller's variable is left as it was.
    if (!entry || !std::holds_alternative<int64_t>(entry->value))
        return false;
    value = std::get<int64_t>(entry->value);
    return true;
}

bool CPropertyContainer::GetStringProperty(const TObj::CUnicodeString& name, TObj::CUnicodeString& value) const
{
    const CEntry* entry = find(name);
    if (!entry || !std::holds_alternative<TObj::CUnicodeString>(entry->value))
        return false;
    value = std::get<TObj::CUnicodeString>(entry->value);
    return true;
}

void CPropertyContainer::SetIntProperty(const TObj::CUnicodeString& name, int64_t value)
{
    set(name, value);
}

void CPropertyContainer::SetStringProperty(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value)
{
    set(name, value);
}

void CPropertyContainer::RemoveProperty(const TObj::CUnicodeString& name)
{
    // Removing a name that is not there does nothing.
    std::erase_if(m_entries, [&](const CEntry& entry) { return entry.name == name; });
}

void CPropertyContainer::GetPropertyNames(TObj::CArray<TObj::CUnicodeString>& names) const
{
    names.DeleteAll();
    for (const CEntry& entry : m_entries)
        names.Add(entry.name);
}

TObj::CPtr<CPropertyContainer> CPropertyContainer::Copy() const
{
    TObj::CPtr<CPropertyContainer> copy(new CPropertyContainer);
    // The entries themselves are copied, so properties set or removed later on one container do
    // not show in the other.
    copy->m_entries = m_entries;
    return copy;
}

} // namespace Image
