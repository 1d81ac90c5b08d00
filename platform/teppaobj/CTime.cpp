/*
 * Converts calendar fields to a count of microseconds from 1970-01-01 and back, and formats and
 * shifts such times. The count stands for local clock time without a zone, since GetCurrentTime
 * fills it from localtime_r, so a difference across a clock change is one of clock readings, not
 * of elapsed time. The getters and UnicodeFormat all split the count through fields(). A time for
 * which IsZero holds has no fields: using it there or in arithmetic is an internal error, while
 * formatting it gives an empty text.
 */
#include "teppaobj/CTime.h"

#include <sys/time.h>

#include <ctime>
#include <string>

#include "teppaobj/CException.h"

namespace TObj {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, for any year.
int64_t daysFromCivil(int64_t y, int m, int d)
{
    // Years are counted from March, so a leap day falls at the end and January and February belong
    // to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 gives
    // era -1 and yoe 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days. For 1970-01-01 the era is 4, yoe 369 and doy 306, so
    // doe is 135080 and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes the leap days out so that 365 divides evenly. On the last day of an era, doe 146096,
    // this is 145999 / 365 = 399; without the last term it would be 146000 and give year 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March = 0, so 10 and 11 are January and February, which belong to the next
    // calendar year.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// Rounds down where plain division rounds toward zero, so times before 1970 fall on the right day.
// One microsecond before 1970 is day -1 with 23:59:59.999999 left over.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

} // namespace

// The parts need not fit a clock and may be negative: 1 hour and -30 minutes make half an hour.
CTimeSpan::CTimeSpan(int64_t days, int hours, int minutes, int seconds)
    : m_us(days * DayUs + hours * HourUs + minutes * MinuteUs + seconds * SecondUs)
{
}

CTime::CTime(int year, int month, int day, int hour, int minute, int second, int millisecond, int microsecond)
{
    // The month is tested before daysInMonth uses it as an array index.
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour < 0 || hour > 23 ||
        minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 || millisecond > 999 ||
        microsecond < 0 || microsecond > 999)
        TOBJ_INTERNAL_ERROR();
    m_us = daysFromCivil(year, month, day) * CTimeSpan::DayUs + hour * CTimeSpan::HourUs +
        minute * CTimeSpan::MinuteUs + second * CTimeSpan::SecondUs + millisecond * int64_t(1000) + microsecond;
}

CTime CTime::GetCurrentTime()
{
    timeval now;
    ::gettimeofday(&now, nullptr);
    tm local;
    const time_t seconds = now.tv_sec;
    ::localtime_r(&seconds, &local);
    // The system may report a leap second as 60, which the constructor refuses, so it is held at
    // 59.
    return CTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
        local.tm_sec > 59 ? 59 : local.tm_sec, static_cast<int>(now.tv_usec / 1000),
        static_cast<int>(now.tv_usec % 1000));
}

CTime::CFields CTime::fields() const
{
    if (IsZero()) TOBJ_INTERNAL_ERROR();
    CFields f;
    const int64_t days = floorDiv(m_us, CTimeSpan::DayUs);
    int64_t rest = m_us - days * CTimeSpan::DayUs;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / CTimeSpan::HourUs);
    rest %= CTimeSpan::HourUs;
    f.minute = static_cast<int>(rest / CTimeSpan::MinuteUs);
    rest %= CTimeSpan::MinuteUs;
    f.second = static_cast<int>(rest / CTimeSpan::SecondUs);
    // Holds the whole fraction of the second, 0 to 999999, which GetMillisecond divides by 1000.
    f.microsecond = static_cast<int>(rest % CTimeSpan::SecondUs);
    // 1970-01-01 was a Thursday (day 4 counted from Sunday = 0).
    f.dayOfWeek = static_cast<int>(((days % 7) + 7 + 4) % 7);
    return f;
}

int CTime::GetYear() const { return fields().year; }
int CTime::GetMonth() const { return fields().month; }
int CTime::GetDay() const { return fields().day; }
int CTime::GetHour() const { return fields().hour; }
int CTime::GetMinute() const { return fields().minute; }
int CTime::GetSecond() const { return fields().second; }
int CTime::GetMillisecond() const { return fields().microsecond / 1000; }
// Counts from Sunday = 1 to Saturday = 7, one more than the field.
int CTime::GetDayOfWeek() const { return fields().dayOfWeek + 1; }

CUnicodeString CTime::UnicodeFormat(const CUnicodeString& format) const
{
    if (IsZero()) return {};
    const CFields f = fields();
    tm t{};
    t.tm_year = f.year - 1900;
    t.tm_mon = f.month - 1;
    t.tm_mday = f.day;
    t.tm_hour = f.hour;
    t.tm_min = f.minute;
    t.tm_sec = f.second;
    t.tm_wday = f.dayOfWeek;
    t.tm_yday = static_cast<int>(daysFromCivil(f.year, f.month, f.day) - daysFromCivil(f.year, 1, 1));
    // Negative means that it is not known whether summer time applies, as the count does not
    // record it.
    t.tm_isdst = -1;
    // A trailing blank tells an empty result apart from a buffer that is too small.
    const std::string pattern = format.ToUtf8() + " ";
    std::string buffer(pattern.size() * 4 + 64, '\0');
    for (;;) {
        const size_t n = std::strftime(buffer.data(), buffer.size(), pattern.c_str(), &t);
        if (n > 0) {
            // Drops the blank added to the pattern; n does not include the terminating null.
            buffer.resize(n - 1);
            return CUnicodeString::FromUtf8(buffer);
        }
        // Ends the doubling for a pattern that still yields nothing in a buffer of more than 1
        // MiB.
        if (buffer.size() > (1u << 20)) TOBJ_INTERNAL_ERROR();
        buffer.resize(buffer.size() * 2);
    }
}

CTime& CTime::operator+=(CTimeSpan span)
{
    if (IsZero()) TOBJ_INTERNAL_ERROR();
    m_us += span.GetTotalMicroseconds();
    return *this;
}

CTime& CTime::operator-=(CTimeSpan span)
{
    if (IsZero()) TOBJ_INTERNAL_ERROR();
    m_us -= span.GetTotalMicroseconds();
    return *this;
}

CTimeSpan operator-(const CTime& a, const CTime& b)
{
    if (a.IsZero() || b.IsZero()) TOBJ_INTERNAL_ERROR();
    // The result is negative when a is earlier than b.
    return CTimeSpan::FromMicroseconds(a.m_us - b.m_us);
}

} // namespace TObj
