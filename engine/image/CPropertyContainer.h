#pragma once
// Named integer and text values of an image, kept in the order they were first set.
#include <variant>
#include <vector>

#include "Image/IImage.h"

namespace Image {

class CPropertyContainer : public IPropertyContainer {
public:
    bool GetIntProperty(const TObj::CUnicodeString& name, int64_t& value) const override;
    bool GetStringProperty(const TObj::CUnicodeString& name, TObj::CUnicodeString& value) const override;
    void SetIntProperty(const TObj::CUnicodeString& name, int64_t value) override;
    void SetStringProperty(const TObj::CUnicodeString& name, const TObj::CUnicodeString& value) override;
    void RemoveProperty(const TObj::CUnicodeString& name) override;
    void GetPropertyNames(TObj::CArray<TObj::CUnicodeString>& names) const override;

    // A separate container with the same values.
    TObj::CPtr<CPropertyContainer> Copy() const;

private:
    using TValue = std::variant<int64_t, TObj::CUnicodeString>;
    struct CEntry {
        TObj::CUnicodeString name;
        TValue value;
    };
    std::vector<CEntry> m_entries;

    const CEntry* find(const TObj::CUnicodeString& name) const;
    void set(const TObj::CUnicodeString& name, TValue value);
};

} // namespace Image
