#pragma once
// Calendar time. A CTime is a date and time of the proleptic Gregorian calendar without a time
// zone (the wall-clock time it was made from), in microseconds; CTimeSpan is a signed duration.
// The empty time ZeroTime stands for "no time" (a NULL date in a database).
#include <cstdint>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CTimeSpan {
public:
    constexpr CTimeSpan() = default;
    CTimeSpan(int64_t days, int hours, int minutes, int seconds);
    static constexpr CTimeSpan FromMicroseconds(int64_t us) { CTimeSpan s; s.m_us = us; return s; }

    // Whole parts, truncated toward zero: days, then the hours, minutes and seconds left over.
    int64_t GetDays() const { return m_us / DayUs; }
    int GetHours() const { return static_cast<int>(m_us / HourUs % 24); }
    int GetMinutes() const { return static_cast<int>(m_us / MinuteUs % 60); }
    int GetSeconds() const { return static_cast<int>(m_us / SecondUs % 60); }
    int64_t GetTotalHours() const { return m_us / HourUs; }
    int64_t GetTotalMinutes() const { return m_us / MinuteUs; }
    int64_t GetTotalSeconds() const { return m_us / SecondUs; }
    int64_t GetTotalMicroseconds() const { return m_us; }

    CTimeSpan& operator+=(CTimeSpan other) { m_us += other.m_us; return *this; }
    CTimeSpan& operator-=(CTimeSpan other) { m_us -= other.m_us; return *this; }
    friend CTimeSpan operator+(CTimeSpan a, CTimeSpan b) { return a += b; }
    friend CTimeSpan operator-(CTimeSpan a, CTimeSpan b) { return a -= b; }
    CTimeSpan operator-() const { return FromMicroseconds(-m_us); }
    friend auto operator<=>(const CTimeSpan&, const CTimeSpan&) = default;

    static constexpr int64_t SecondUs = 1000000;
    static constexpr int64_t MinuteUs = 60 * SecondUs;
    static constexpr int64_t HourUs = 60 * MinuteUs;
    static constexpr int64_t DayUs = 24 * HourUs;

private:
    int64_t m_us = 0;
};

class CTime {
public:
    // The empty time.
    constexpr CTime() = default;
    // A date and time; fields out of range (month 13, second 60, ...) are an internal error.
    CTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
        int microsecond = 0);

    // The current local wall-clock time.
    static CTime GetCurrentTime();

    bool IsZero() const { return m_us == EmptyValue; }

    // Fields of a time that is not empty (an empty one is an internal error).
    int GetYear() const;
    int GetMonth() const;     // 1..12
    int GetDay() const;       // 1..31
    int GetHour() const;      // 0..23
    int GetMinute() const;
    int GetSecond() const;
    int GetMillisecond() const;
    int GetDayOfWeek() const; // 1 Sunday .. 7 Saturday

    // strftime-style format ("%d.%m.%Y", "%H:%M:%S", "%c", ...) in the C library's current
    // locale; the empty time gives an empty text.
    CUnicodeString UnicodeFormat(const CUnicodeString& format) const;

    // Arithmetic on the empty time is an internal error.
    CTime& operator+=(CTimeSpan span);
    CTime& operator-=(CTimeSpan span);
    friend CTime operator+(CTime t, CTimeSpan s) { return t += s; }
    friend CTime operator-(CTime t, CTimeSpan s) { return t -= s; }
    friend CTimeSpan operator-(const CTime& a, const CTime& b);
    // The empty time orders before every other time.
    friend auto operator<=>(const CTime&, const CTime&) = default;

private:
    static constexpr int64_t EmptyValue = INT64_MIN;
    int64_t m_us = EmptyValue; // microseconds since 1970-01-01 00:00:00 of the calendar

    struct CFields {
        int year, month, day, hour, minute, second, microsecond, dayOfWeek;
    };
    CFields fields() const;
};

// The empty time.
inline constexpr CTime ZeroTime{};

} // namespace TObj
