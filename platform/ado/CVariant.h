#pragma once
// A value of the data-access object model: empty, NULL, the missing-argument marker, a number,
// a boolean, a text, a date, an array of bytes or an array of values. Conversions that cannot
// be made raise CCallException (type mismatch or overflow), never a wrong value.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "teppaobj/CTime.h"
#include "teppaobj/CUnicodeString.h"

namespace ADODB {

// Kinds of value, numbered as the variant types callers know.
enum TVarType : unsigned {
    VT_EMPTY = 0,
    VT_NULL = 1,
    VT_I4 = 3,
    VT_R8 = 5,
    VT_DATE = 7,
    VT_BSTR = 8,
    VT_ERROR = 10, // only as the missing-argument marker
    VT_BOOL = 11,
    VT_I8 = 20,
    VT_ARRAY_VARIANT = 0x200C,
    VT_ARRAY_UI1 = 0x2011,
};

class CVariant {
public:
    CVariant() = default;
    CVariant(int value) : m_type(VT_I4), m_int(value) {}
    CVariant(long value) = delete; // say which width is meant
    CVariant(double value) : m_type(VT_R8), m_double(value) {}
    CVariant(bool value) : m_type(VT_BOOL), m_int(value ? 1 : 0) {}
    CVariant(const TObj::CUnicodeString& text) : m_type(VT_BSTR), m_text(text) {}
    CVariant(const char16_t* text) : m_type(VT_BSTR), m_text(text) {}

    static CVariant Null();
    // The marker of an argument left out.
    static CVariant Missing();
    static CVariant FromInt64(int64_t value);
    // An OLE date: days since 30 December 1899 plus the fraction of the day.
    static CVariant FromDate(double oleDate);
    static CVariant FromBytes(std::vector<uint8_t> bytes);
    static CVariant FromArray(std::vector<CVariant> items);

    TVarType Type() const { return m_type; }
    bool IsNull() const { return m_type == VT_NULL; }
    bool IsEmpty() const { return m_type == VT_EMPTY; }
    bool IsMissing() const { return m_type == VT_ERROR; }

    // Conversions in the manner of the variant type change: texts are parsed as numbers,
    // numbers formatted as texts; NULL, empty (except to text) and arrays do not convert.
    int32_t ToInt32() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    bool ToBool() const;
    double ToDate() const;
    TObj::CUnicodeString ToText() const;

    // The bytes of a byte array (empty for other kinds).
    const std::vector<uint8_t>& Bytes() const;
    std::vector<uint8_t>& Bytes();
    // The items of an array of values (empty for other kinds).
    const std::vector<CVariant>& Items() const;

    // The memory the value keeps outside its own object, in bytes as the allocator hands them
    // out (AllocatedBytes): a text's characters, a byte array's block and its shared holder.
    size_t HeldBytes() const;

    friend bool operator==(const CVariant& a, const CVariant& b);

private:
    TVarType m_type = VT_EMPTY;
    int64_t m_int = 0;
    double m_double = 0;
    TObj::CUnicodeString m_text;
    std::shared_ptr<std::vector<uint8_t>> m_bytes;
    std::shared_ptr<std::vector<CVariant>> m_items;
};

// OLE dates: days since 30 December 1899 plus the fraction of the day; dates before it count
// their time of day forward from midnight. Nothing of a time is dropped on the way to an OLE
// date; the way back rounds to the millisecond (the precision a double keeps for any date of
// years 100 to 9999, the range of OLE dates; others raise CE_Overflow).
double TimeToOleDate(const TObj::CTime& time);
// What an allocation of `size` bytes takes of the heap: the allocator's header, rounded up to
// its unit, at least its smallest block.
constexpr size_t AllocatedBytes(size_t size) { return size == 0 ? 0 : std::max<size_t>(32, (size + 8 + 15) / 16 * 16); }
TObj::CTime OleDateToTime(double oleDate);
// A time from calendar fields that may be out of range (from text or a driver): CE_Overflow
// instead of an invalid time.
TObj::CTime CheckedTime(int year, int month, int day, int hour, int minute, int second, int microsecond);

} // namespace ADODB
