#include "ado/CVariant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ado/CCallException.h"

namespace ADODB {

namespace {

// The const accessors return references, so a variant without an array needs an empty one that
// outlives the call.
const std::vector<uint8_t> noBytes;
const std::vector<CVariant> noItems;

const TObj::CTime oleEpoch(1899, 12, 30);
constexpr int64_t msPerDay = 86400000;

// The range of OLE dates: years 100 to 9999.
bool isValidOleDate(double value) { return std::isfinite(value) && value >= -657434.0 && value < 2958466.0; }

// Rounds half to even, as the variant conversions do.
double roundHalfEven(double value) { return std::nearbyint(value); }

bool parseInt(const TObj::CUnicodeString& text, int64_t& value) { return text.ToInt64(value); }

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM[:SS[.fff]]" (or with 'T'), "HH:MM[:SS]".
bool parseDate(const TObj::CUnicodeString& text, double& value)
{
    const std::string s = TObj::CUnicodeString(text).Trim().ToUtf8();
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, consumed = 0;
    double seconds = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed) == 3) {
        const char* rest = s.c_str() + consumed;
        if (*rest) {
            if (*rest != ' ' && *rest != 'T') return false;
            rest++;
            int n = 0;
            // The first %n records the end of the minutes and the second the end of the seconds,
            // if there are any. For "10:30:" n stays 5, where a colon stands instead of the end,
            // so the text is refused.
            if (std::sscanf(rest, "%2d:%2d%n:%lf%n", &hour, &minute, &n, &seconds, &n) < 2 || rest[n] != 0) return false;
        }
    } else {
        int n = 0;
        if (std::sscanf(s.c_str(), "%2d:%2d%n:%lf%n", &hour, &minute, &n, &seconds, &n) < 2 || s[static_cast<size_t>(n)] != 0)
            return false;
    }
    // Written as a negation so that NaN, which %lf can read, fails too and does not reach llround.
    if (!(seconds >= 0 && seconds < 60)) return false;
    try {
        // Seconds are added as a span, not passed to CheckedTime, which keeps the fraction and
        // lets rounding carry: 59.9999999 becomes 60000000 microseconds, the start of the next
        // minute.
        const int64_t us = std::llround(seconds * 1e6);
        value = TimeToOleDate(CheckedTime(year, month, day, hour, minute, 0, 0) + TObj::CTimeSpan::FromMicroseconds(us));
    } catch (const CCallException&) {
        // An impossible day such as 2023-02-30 makes CheckedTime throw an overflow; here it only
        // means that the text is no date, which ToDate reports as a type mismatch.
        return false;
    }
    return isValidOleDate(value);
}

TObj::CUnicodeString formatDate(double value)
{
    const TObj::CTime t = OleDateToTime(value);
    // A time of midnight is left out altogether, and milliseconds appear only when they are not
    // zero. The shorter formats ignore the arguments left over.
    const char* format = t.GetMillisecond() ? "%04d-%02d-%02d %02d:%02d:%02d.%03d"
        : t.GetHour() || t.GetMinute() || t.GetSecond() ? "%04d-%02d-%02d %02d:%02d:%02d" : "%04d-%02d-%02d";
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, t.GetYear(), t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond(),
        t.GetMillisecond());
    return TObj::CUnicodeString(buffer);
}

// Being noreturn, it can end a switch in a function that returns a value.
[[noreturn]] void mismatch() { ThrowCallException(CE_TypeMismatch); }

} // namespace

double TimeToOleDate(const TObj::CTime& time)
{
    const int64_t us = (time - oleEpoch).GetTotalMicroseconds();
    const int64_t dayUs = TObj::CTimeSpan::DayUs;
    // Rounds down, also before the epoch, so that the time of day left over is not negative.
    const int64_t days = us >= 0 ? us / dayUs : -((-us + dayUs - 1) / dayUs);
    const double timeOfDay = static_cast<double>(us - days * dayUs) / static_cast<double>(dayUs);
    // Before the epoch the fraction still counts forward in the day but carries the sign of the
    // whole: 18:00 on 1899-12-29 is day -1 and 0.75, hence -1.75.
    return days >= 0 ? static_cast<double>(days) + timeOfDay : static_cast<double>(days) - timeOfDay;
}

TObj::CTime OleDateToTime(double oleDate)
{
    // Has to precede the cast, which is undefined for NaN and for values outside the integer's
    // range.
    if (!isValidOleDate(oleDate)) ThrowCallException(CE_Overflow);
    int64_t days = static_cast<int64_t>(std::trunc(oleDate));
    // Undoes the signed fraction: -1.75 gives day -1 and 64800000 ms, 18 hours forward from that
    // day's start.
    int64_t ms = std::llround(std::fabs(oleDate - static_cast<double>(days)) * msPerDay);
    // A fraction just short of a day can round to all 86400000 ms, which is midnight of the next
    // day.
    if (ms >= msPerDay) {
        days++;
        ms -= msPerDay;
    }
    return oleEpoch + TObj::CTimeSpan::FromMicroseconds(days * TObj::CTimeSpan::DayUs + ms * 1000);
}

TObj::CTime CheckedTime(int year, int month, int day, int hour, int minute, int second, int microsecond)
{
    static const int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month is tested before it indexes the table. The table allows February 29 days, so
    // common years are refused by a test of their own.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > monthDays[month - 1] ||
        (month == 2 && day == 29 && !leap) || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        microsecond < 0 || microsecond > 999999)
        ThrowCallException(CE_Overflow);
    return TObj::CTime(year, month, day, hour, minute, second, microsecond / 1000, microsecond % 1000);
}

// Unlike an empty variant, which converts to 0 or to empty text, a null one is a type mismatch in
// every conversion here; so is a missing one.
CVariant CVariant::Null()
{
    CVariant v;
    v.m_type = VT_NULL;
    return v;
}

CVariant CVariant::Missing()
{
    CVariant v;
    v.m_type = VT_ERROR;
    return v;
}

CVariant CVariant::FromInt64(int64_t value)
{
    CVariant v;
    v.m_type = VT_I8;
    v.m_int = value;
    return v;
}

CVariant CVariant::FromDate(double oleDate)
{
    CVariant v;
    v.m_type = VT_DATE;
    v.m_double = oleDate;
    return v;
}

CVariant CVariant::FromBytes(std::vector<uint8_t> bytes)
{
    CVariant v;
    v.m_type = VT_ARRAY_UI1;
    v.m_bytes = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    return v;
}

CVariant CVariant::FromArray(std::vector<CVariant> items)
{
    CVariant v;
    v.m_type = VT_ARRAY_VARIANT;
    v.m_items = std::make_shared<std::vector<CVariant>>(std::move(items));
    return v;
}

int64_t CVariant::ToInt64() const
{
    switch (m_type) {
    case VT_EMPTY: return 0;
    case VT_I4:
    case VT_I8: return m_int;
    case VT_BOOL: return m_int ? -1 : 0;
    case VT_R8:
    case VT_DATE: {
        // Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5
        // gives 4.
        const double r = roundHalfEven(m_double);
        // The upper bound is exclusive because 2 to the 63rd is a double but no int64_t; NaN fails
        // the test as well.
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) ThrowCallException(CE_Overflow);
        return static_cast<int64_t>(r);
    }
    case VT_BSTR: {
        int64_t value = 0;
        // Tried before the double, which holds whole numbers exactly only up to 2 to the 53rd and
        // would change the last digits of longer ones.
        if (parseInt(m_text, value)) return value;
        double d = 0;
        if (!m_text.ToDouble(d)) mismatch();
        return FromDate(d).ToInt64(); // the rounding and range of a double
    }
    default: mismatch();
    }
}

int32_t CVariant::ToInt32() const
{
    const int64_t value = ToInt64();
    // Checks the value after rounding: 2147483647.4 still fits, while 2147483647.5 rounds up and
    // overflows.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        ThrowCallException(CE_Overflow);
    return static_cast<int32_t>(value);
}

double CVariant::ToDouble() const
{
    switch (m_type) {
    case VT_EMPTY: return 0;
    case VT_I4:
    case VT_I8: return static_cast<double>(m_int);
    case VT_BOOL: return m_int ? -1.0 : 0.0;
    case VT_R8:
    case VT_DATE: return m_double;
    case VT_BSTR: {
        double d = 0;
        if (!m_text.ToDouble(d)) mismatch();
        return d;
    }
    default: mismatch();
    }
}

bool CVariant::ToBool() const
{
    // Only the two words are special, in either case and with blanks around them; other text has
    // to be a number, where zero is false.
    if (m_type == VT_BSTR) {
        if (m_text.Trimmed().EqualsNoCase(u"true")) return true;
        if (m_text.Trimmed().EqualsNoCase(u"false")) return false;
    }
    return ToDouble() != 0;
}

double CVariant::ToDate() const
{
    double value = 0;
    // Text must be written as a date: "45000" is a mismatch, although the number 45000 is taken as
    // a day count. An empty variant gives 0, the epoch.
    if (m_type == VT_BSTR) {
        if (!parseDate(m_text, value)) mismatch();
        return value;
    }
    value = ToDouble();
    if (!isValidOleDate(value)) ThrowCallException(CE_Overflow);
    return value;
}

size_t CVariant::HeldBytes() const
{
    // The holder of a shared array is one block with its counts; the array's own block follows.
    constexpr size_t sharedHolder = AllocatedBytes(sizeof(std::vector<uint8_t>) + 16);
    size_t held = 0;
    // A short text stays inside the string object; a longer one has a block of its capacity.
    static const size_t inside = std::u16string().capacity();
    if (m_text.Str().capacity() > inside) held += AllocatedBytes((m_text.Str().capacity() + 1) * sizeof(char16_t));
    if (m_bytes) held += sharedHolder + AllocatedBytes(m_bytes->capacity());
    if (m_items) {
        held += sharedHolder + AllocatedBytes(m_items->capacity() * sizeof(CVariant));
        // The items' own size is already in the capacity above, so this adds only what they hold
        // outside themselves. An array shared by several variants is counted in full for each.
        for (const CVariant& item : *m_items) held += item.HeldBytes();
    }
    return held;
}

TObj::CUnicodeString CVariant::ToText() const
{
    switch (m_type) {
    case VT_EMPTY: return {};
    case VT_I4:
    case VT_I8: return TObj::CUnicodeString::FromInt(m_int);
    case VT_R8: return TObj::CUnicodeString::FromDouble(m_double);
    case VT_BOOL: return m_int ? u"True" : u"False";
    case VT_DATE: return formatDate(m_double);
    case VT_BSTR: return m_text;
    default: mismatch();
    }
}

const std::vector<uint8_t>& CVariant::Bytes() const { return m_bytes ? *m_bytes : noBytes; }

std::vector<uint8_t>& CVariant::Bytes()
{
    if (m_type != VT_ARRAY_UI1) mismatch();
    // Copies the block before it is written to while another variant shares it, so that the other
    // keeps its bytes. Fetch the reference anew for each change: one kept from before the block
    // became shared would write into both.
    if (m_bytes.use_count() > 1) m_bytes = std::make_shared<std::vector<uint8_t>>(*m_bytes);
    return *m_bytes;
}

const std::vector<CVariant>& CVariant::Items() const { return m_items ? *m_items : noItems; }

bool operator==(const CVariant& a, const CVariant& b)
{
    // No conversion takes place: a VT_I4 of 1 and a VT_I8 of 1 are unequal.
    if (a.m_type != b.m_type) return false;
    switch (a.m_type) {
    case VT_I4:
    case VT_I8:
    case VT_BOOL: return a.m_int == b.m_int;
    case VT_R8:
    case VT_DATE: return a.m_double == b.m_double;
    case VT_BSTR: return a.m_text == b.m_text;
    case VT_ARRAY_UI1: return a.Bytes() == b.Bytes();
    case VT_ARRAY_VARIANT: return a.Items() == b.Items();
    // Null and missing variants carry nothing but their type, so equal types are enough.
    default: return true;
    }
}

} // namespace ADODB
