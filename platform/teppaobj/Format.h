#pragma once
// printf-style formatting with checked arguments. The conversions d i u o x X c s f F e E g G a A
// and %% are understood, with flags, width and precision ("*" takes them from the arguments);
// length modifiers (l, ll, h, z, ...) are accepted and ignored, since each argument carries its
// own type. A conversion that does not fit its argument, a missing argument or an unknown
// conversion is an internal error. Texts given as arguments are never read as formats.
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CFormatArg {
public:
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    CFormatArg(T value) : m_value(static_cast<int64_t>(value)) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T> && !std::is_same_v<T, bool>, int> = 0>
    CFormatArg(T value) : m_value(static_cast<uint64_t>(value)) {}
    CFormatArg(bool value) : m_value(static_cast<int64_t>(value)) {}
    CFormatArg(char16_t value) : m_value(static_cast<uint64_t>(value)) {}
    CFormatArg(double value) : m_value(value) {}
    CFormatArg(const CUnicodeString& value) : m_value(value) {}
    CFormatArg(const char16_t* value) : m_value(CUnicodeString(value)) {}
    CFormatArg(const char* utf8) : m_value(CUnicodeString(utf8)) {}

    const std::variant<int64_t, uint64_t, double, CUnicodeString>& Value() const { return m_value; }

private:
    std::variant<int64_t, uint64_t, double, CUnicodeString> m_value;
};

CUnicodeString FormatArgs(const CUnicodeString& format, const CFormatArg* args, int count);

template <class... TArgs>
CUnicodeString Format(const CUnicodeString& format, const TArgs&... args)
{
    if constexpr (sizeof...(TArgs) == 0) {
        return FormatArgs(format, nullptr, 0);
    } else {
        const CFormatArg list[] = {CFormatArg(args)...};
        return FormatArgs(format, list, static_cast<int>(sizeof...(TArgs)));
    }
}

} // namespace TObj
