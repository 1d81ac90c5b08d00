#include "ado/CVariant.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "ado/CCallException.h"

namespace ADODB {

namespace {

const std::vector<uint8_t> noBytes;
const std::vector<CVariant> noItems;

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

const int64_t oleEpochDays = daysFromCivil(1899, 12, 30);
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
    CDateFields f;
    int consumed = 0;
    char sep = 0;
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%n", &f.year, &f.month, &f.day, &consumed) == 3) {
        const char* rest = s.c_str() + consumed;
        if (*rest) {
            sep = *rest;
            if (sep != ' ' && sep != 'T') return false;
            rest++;
            int n = 0;
            double seconds = 0;
            const int got = std::sscanf(rest, "%2d:%2d%n:%lf%n", &f.hour, &f.minute, &n, &seconds, &n);
            if (got < 2 || rest[n] != 0) return false;
            f.second = static_cast<int>(seconds);
            f.millisecond = static_cast<int>(std::lround((seconds - f.second) * 1000));
            if (f.millisecond == 1000) { f.second++; f.millisecond = 0; }
        }
    } else {
        int n = 0;
        if (std::sscanf(s.c_str(), "%2d:%2d:%2d%n", &f.hour, &f.minute, &f.second, &n) != 3 || s[n] != 0) return false;
    }
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > 31 || f.hour > 23 || f.minute > 59 || f.second > 59)
        return false;
    value = DateFieldsToOleDate(f);
    return isValidOleDate(value);
}

TObj::CUnicodeString formatDate(double value)
{
    const CDateFields f = OleDateToDateFields(value);
    char buffer[48];
    if (f.hour == 0 && f.minute == 0 && f.second == 0 && f.millisecond == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", f.year, f.month, f.day);
    else if (f.millisecond == 0)
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute, f.second);
    else
        std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d.%03d", f.year, f.month, f.day, f.hour, f.minute,
            f.second, f.millisecond);
    return TObj::CUnicodeString(buffer);
}

[[noreturn]] void mismatch() { ThrowCallException(CE_TypeMismatch); }

} // namespace

double DateFieldsToOleDate(const CDateFields& f)
{
    const int64_t days = daysFromCivil(f.year, f.month, f.day) - oleEpochDays;
    const int64_t ms = ((static_cast<int64_t>(f.hour) * 60 + f.minute) * 60 + f.second) * 1000 + f.millisecond;
    const double fraction = static_cast<double>(ms) / msPerDay;
    return days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
}

CDateFields OleDateToDateFields(double oleDate)
{
    if (!isValidOleDate(oleDate)) ThrowCallException(CE_Overflow);
    int64_t days = static_cast<int64_t>(std::trunc(oleDate));
    int64_t ms = std::llround(std::fabs(oleDate - static_cast<double>(days)) * msPerDay);
    if (ms >= msPerDay) {
        days++;
        ms -= msPerDay;
    }
    CDateFields f;
    civilFromDays(days + oleEpochDays, f.year, f.month, f.day);
    f.millisecond = static_cast<int>(ms % 1000);
    f.second = static_cast<int>(ms / 1000 % 60);
    f.minute = static_cast<int>(ms / 60000 % 60);
    f.hour = static_cast<int>(ms / 3600000);
    return f;
}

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
        const double r = roundHalfEven(m_double);
        if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) ThrowCallException(CE_Overflow);
        return static_cast<int64_t>(r);
    }
    case VT_BSTR: {
        int64_t value = 0;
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
    if (m_type == VT_BSTR) {
        if (m_text.Trimmed().EqualsNoCase(u"true")) return true;
        if (m_text.Trimmed().EqualsNoCase(u"false")) return false;
    }
    return ToDouble() != 0;
}

double CVariant::ToDate() const
{
    double value = 0;
    if (m_type == VT_BSTR) {
        if (!parseDate(m_text, value)) mismatch();
        return value;
    }
    value = ToDouble();
    if (!isValidOleDate(value)) ThrowCallException(CE_Overflow);
    return value;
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
    if (m_bytes.use_count() > 1) m_bytes = std::make_shared<std::vector<uint8_t>>(*m_bytes);
    return *m_bytes;
}

const std::vector<CVariant>& CVariant::Items() const { return m_items ? *m_items : noItems; }

bool operator==(const CVariant& a, const CVariant& b)
{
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
    default: return true;
    }
}

} // namespace ADODB
