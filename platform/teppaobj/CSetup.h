#pragma once
// Settings: one registry value each, with a section, a key, a default and a setup type. They
// are meant to be globals, so constructing one touches nothing; the value is read on demand.
//
//   const TObj::CSetup<int> LayoutScaleSetup(u"Shell\\ImageView", u"LayoutScale", 50);
//   int scale = LayoutScaleSetup.Get();
//
// A value that is absent or cannot be read as the setting's kind gives the default.
#include <cstdint>
#include <optional>
#include <type_traits>
#include <utility>

#include "teppaobj/CRect.h"
#include "teppaobj/CRegistry.h"
#include "teppaobj/CTabFrameInfo.h"
#include "teppaobj/Rational.h"
#include "teppaobj/WinDefs.h"

namespace TObj {

// ---- Text forms of the kinds ----
// A codec turns a value into the text stored in the registry and back; FromText answers false
// for text that is not a value of the kind.

template <class T, class = void>
struct CSetupCodec;

bool ParseSetupInteger(const CUnicodeString& text, int64_t& value);
bool ParseSetupUnsigned(const CUnicodeString& text, uint64_t& value);

// Integers: decimal.
template <class T>
struct CSetupCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    CUnicodeString ToText(T value) const
    {
        if constexpr (std::is_signed_v<T>) return CUnicodeString::FromInt(value);
        else return CUnicodeString::FromUInt(value);
    }
    bool FromText(const CUnicodeString& text, T& value) const
    {
        if constexpr (std::is_signed_v<T>) {
            int64_t v;
            if (!ParseSetupInteger(text, v) || !std::in_range<T>(v)) return false;
            value = static_cast<T>(v);
        } else {
            uint64_t v;
            if (!ParseSetupUnsigned(text, v) || !std::in_range<T>(v)) return false;
            value = static_cast<T>(v);
        }
        return true;
    }
};

// "true" or "false"; "1" and "0" are read as well.
template <>
struct CSetupCodec<bool> {
    CUnicodeString ToText(bool value) const;
    bool FromText(const CUnicodeString& text, bool& value) const;
};

// The shortest decimal text that reads back to the same number.
template <>
struct CSetupCodec<double> {
    CUnicodeString ToText(double value) const;
    bool FromText(const CUnicodeString& text, double& value) const;
};

template <>
struct CSetupCodec<CUnicodeString> {
    CUnicodeString ToText(const CUnicodeString& value) const { return value; }
    bool FromText(const CUnicodeString& text, CUnicodeString& value) const { value = text; return true; }
};

// "x,y".
template <>
struct CSetupCodec<CPoint> {
    CUnicodeString ToText(const CPoint& value) const;
    bool FromText(const CUnicodeString& text, CPoint& value) const;
};

// "left,top,right,bottom".
template <>
struct CSetupCodec<CRect> {
    CUnicodeString ToText(const CRect& value) const;
    bool FromText(const CUnicodeString& text, CRect& value) const;
};

// "n/d", or "n" for a whole number; a zero denominator does not read.
template <>
struct CSetupCodec<rational> {
    CUnicodeString ToText(const rational& value) const { return value.ToString(); }
    bool FromText(const CUnicodeString& text, rational& value) const;
};

// The record's own text form.
template <>
struct CSetupCodec<CTabFrameInfo> {
    CUnicodeString ToText(const CTabFrameInfo& value) const { return value.ToString(); }
    bool FromText(const CUnicodeString& text, CTabFrameInfo& value) const { return value.FromString(text); }
};

// Colours (COLORREF, 0x00BBGGRR) as "#RRGGBB".
struct CColorSetupCodec {
    CUnicodeString ToText(COLORREF value) const;
    bool FromText(const CUnicodeString& text, COLORREF& value) const;
};

// One name of an enumeration stored by name.
struct CEnumItem {
    const char* Name;
    int Value;
};

// Enumerations by the names of their table; names are matched without regard to case. Storing
// a value the table lacks is an internal error; reading an unknown name gives the default.
class CEnumSetupCodecBase {
public:
    CEnumSetupCodecBase(const CEnumItem* items, int count);
    CUnicodeString ToText(int value) const;
    bool FromText(const CUnicodeString& text, int& value) const;

private:
    const CEnumItem* m_items;
    int m_count;
};

template <class TEnum>
class CEnumSetupCodec : private CEnumSetupCodecBase {
public:
    CEnumSetupCodec(const CEnumItem* items, int count) : CEnumSetupCodecBase(items, count) {}
    CUnicodeString ToText(TEnum value) const { return CEnumSetupCodecBase::ToText(static_cast<int>(value)); }
    bool FromText(const CUnicodeString& text, TEnum& value) const
    {
        int v;
        if (!CEnumSetupCodecBase::FromText(text, v)) return false;
        value = static_cast<TEnum>(v);
        return true;
    }
};

// ---- The settings ----

class CSetupBase {
public:
    const CUnicodeString& GetSection() const { return m_section; }
    const CUnicodeString& GetKey() const { return m_key; }
    TSetupType GetSetupType() const { return m_type; }
    TSetupRegistryView GetRegistryView() const { return m_view; }

protected:
    CSetupBase(const CUnicodeString& section, const CUnicodeString& key, TSetupType type, TSetupRegistryView view);
    // The stored text; false when the registry holds no value.
    bool readText(CUnicodeString& text) const;
    // Stores the text at once; a failed write raises CFileException.
    void writeText(const CUnicodeString& text) const;

private:
    CUnicodeString m_section;
    CUnicodeString m_key;
    TSetupType m_type;
    TSetupRegistryView m_view;
};

// A setting read from the registry each time it is asked for.
template <class T, class Codec = CSetupCodec<T>>
class CSetup : public CSetupBase {
public:
    CSetup(const CUnicodeString& section, const CUnicodeString& key, const T& defaultValue, TSetupType type = ST_User,
        TSetupRegistryView view = SRV_Default, Codec codec = Codec())
        : CSetupBase(section, key, type, view), m_default(defaultValue), m_codec(std::move(codec))
    {
    }

    // The stored value, or the default when there is none or it does not read.
    T Get() const
    {
        CUnicodeString text;
        T value;
        if (readText(text) && m_codec.FromText(text, value)) return value;
        return m_default;
    }
    void Set(const T& value) const { writeText(m_codec.ToText(value)); }
    const T& GetDefault() const { return m_default; }
    // Changes the value given when nothing usable is stored; the registry is not touched.
    void SetDefault(const T& value) { m_default = value; }
    // The value in its stored text form.
    CUnicodeString GetString() const { return m_codec.ToText(Get()); }
    // Stores a text as it is; one that does not read as the kind later gives the default.
    void SetString(const CUnicodeString& text) const { writeText(text); }

protected:
    const Codec& codec() const { return m_codec; }

private:
    T m_default;
    Codec m_codec;
};

// A setting read from the registry once and then kept; reads and writes of the kept value take
// the settings-cache lock. A write goes to the registry and the kept value together.
template <class T, class Codec = CSetupCodec<T>>
class CCacheSetup : public CSetupBase {
public:
    CCacheSetup(const CUnicodeString& section, const CUnicodeString& key, const T& defaultValue,
        TSetupType type = ST_User, TSetupRegistryView view = SRV_Default, Codec codec = Codec())
        : CSetupBase(section, key, type, view), m_default(defaultValue), m_codec(std::move(codec))
    {
    }

    T Get() const
    {
        CSettingsCacheLock lock;
        load();
        return *m_value;
    }
    void Set(const T& value) const
    {
        CSettingsCacheLock lock;
        writeText(m_codec.ToText(value));
        m_value = value;
        m_fromRegistry = true;
    }
    T GetDefault() const
    {
        CSettingsCacheLock lock;
        return m_default;
    }
    // Changes the default; a kept value that was the default follows it.
    void SetDefault(const T& value)
    {
        CSettingsCacheLock lock;
        m_default = value;
        if (m_value && !m_fromRegistry) m_value = value;
    }
    CUnicodeString GetString() const { return m_codec.ToText(Get()); }
    void SetString(const CUnicodeString& text) const
    {
        CSettingsCacheLock lock;
        writeText(text);
        T value;
        m_fromRegistry = m_codec.FromText(text, value);
        m_value = m_fromRegistry ? value : m_default;
    }

private:
    T m_default;
    Codec m_codec;
    mutable std::optional<T> m_value;
    mutable bool m_fromRegistry = false;

    void load() const
    {
        if (m_value) return;
        CUnicodeString text;
        T value;
        m_fromRegistry = readText(text) && m_codec.FromText(text, value);
        m_value = m_fromRegistry ? value : m_default;
    }
};

// A colour setting (COLORREF, 0x00BBGGRR).
class CSetupColor : public CSetup<COLORREF, CColorSetupCodec> {
public:
    CSetupColor(const CUnicodeString& section, const CUnicodeString& key, COLORREF defaultValue,
        TSetupType type = ST_User, TSetupRegistryView view = SRV_Default)
        : CSetup(section, key, defaultValue, type, view)
    {
    }
};

// An enumeration stored by the names of its table. The table must outlive the setting (a
// static array in practice).
template <class TEnum>
class CSetupEnum : public CSetup<TEnum, CEnumSetupCodec<TEnum>> {
public:
    CSetupEnum(const CUnicodeString& section, const CUnicodeString& key, TEnum defaultValue, const CEnumItem* items,
        int count, TSetupType type = ST_User, TSetupRegistryView view = SRV_Default)
        : CSetup<TEnum, CEnumSetupCodec<TEnum>>(
              section, key, defaultValue, type, view, CEnumSetupCodec<TEnum>(items, count))
    {
    }
    template <int N>
    CSetupEnum(const CUnicodeString& section, const CUnicodeString& key, TEnum defaultValue,
        const CEnumItem (&items)[N], TSetupType type = ST_User, TSetupRegistryView view = SRV_Default)
        : CSetupEnum(section, key, defaultValue, items, N, type, view)
    {
    }
};

template <class TEnum>
class CCacheSetupEnum : public CCacheSetup<TEnum, CEnumSetupCodec<TEnum>> {
public:
    CCacheSetupEnum(const CUnicodeString& section, const CUnicodeString& key, TEnum defaultValue,
        const CEnumItem* items, int count, TSetupType type = ST_User, TSetupRegistryView view = SRV_Default)
        : CCacheSetup<TEnum, CEnumSetupCodec<TEnum>>(
              section, key, defaultValue, type, view, CEnumSetupCodec<TEnum>(items, count))
    {
    }
    template <int N>
    CCacheSetupEnum(const CUnicodeString& section, const CUnicodeString& key, TEnum defaultValue,
        const CEnumItem (&items)[N], TSetupType type = ST_User, TSetupRegistryView view = SRV_Default)
        : CCacheSetupEnum(section, key, defaultValue, items, N, type, view)
    {
    }
};

} // namespace TObj
