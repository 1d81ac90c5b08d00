/*
 * Builds calendar times from known dates and checks them through the field getters, the
 * strftime-like formatter and the differences that yield CTimeSpan values. The same moments pass
 * through several routes, so an error in the day count shows up in the weekday, the day of the
 * year and the spans alike. The last test sets the empty time apart from real dates and requires
 * an exception for impossible fields.
 */
#include <gtest/gtest.h>

#include "teppaobj/TObj.h"

using namespace TObj;

TEST(CTime, FieldsAndFormats)
{
    // Weekdays run from 1 for Sunday to 7 for Saturday: 30 December 1899 was a Saturday, hence 7.
    // The rows lie on both sides of 1970 and include the leap day of 2000, a century year that has
    // one because 400 divides it.
    const struct {
        CTime time;
        int year, month, day, hour, minute, second, dayOfWeek;
        const char16_t* format;
        const char16_t* text;
    } cases[] = {
        {CTime(1899, 12, 30, 0, 0, 0, 0, 0), 1899, 12, 30, 0, 0, 0, 7, u"%d.%m.%Y", u"30.12.1899"},
        {CTime(2000, 2, 29, 23, 59, 58), 2000, 2, 29, 23, 59, 58, 3, u"%d-%m-%Y, %H:%M:%S", u"29-02-2000, 23:59:58"},
        {CTime(1970, 1, 1), 1970, 1, 1, 0, 0, 0, 5, u"%Y%m%d %j", u"19700101 001"},
        {CTime(1969, 12, 31, 12), 1969, 12, 31, 12, 0, 0, 4, u"%a %b %e", u"Wed Dec 31"},
        {CTime(2026, 12, 31, 1, 2, 3), 2026, 12, 31, 1, 2, 3, 5, u"%j", u"365"},
    };
    for (const auto& c : cases) {
        const CUnicodeString expected(c.text);
        EXPECT_EQ(c.time.GetYear(), c.year) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetMonth(), c.month) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetDay(), c.day) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetHour(), c.hour) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetMinute(), c.minute) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetSecond(), c.second) << expected.ToUtf8();
        EXPECT_EQ(c.time.GetDayOfWeek(), c.dayOfWeek) << expected.ToUtf8();
        EXPECT_EQ(c.time.UnicodeFormat(c.format), expected);
    }
    // The layout of %c depends on the locale, so only the year and the clock time are looked for.
    const CUnicodeString full = CTime(2024, 3, 5, 6, 7, 8).UnicodeFormat(u"%c");
    EXPECT_NE(full.Find(u"2024"), -1);
    EXPECT_NE(full.Find(u"06:07:08"), -1);
    EXPECT_EQ(CTime(2024, 3, 5).UnicodeFormat(u""), CUnicodeString());
}

TEST(CTime, SpansAndArithmetic)
{
    const CTime epoch(1899, 12, 30, 0, 0, 0, 0, 0);
    // The day number of 1 January 1970 in the date format of spreadsheets and databases.
    EXPECT_EQ((CTime(1970, 1, 1) - epoch).GetDays(), 25569);

    const CTimeSpan span = CTime(2024, 3, 1, 6, 30, 15) - CTime(2024, 2, 28);
    EXPECT_EQ(span.GetDays(), 2); // 2024 is a leap year
    EXPECT_EQ(span.GetHours(), 6);
    EXPECT_EQ(span.GetMinutes(), 30);
    EXPECT_EQ(span.GetSeconds(), 15);
    EXPECT_EQ(span.GetTotalSeconds(), 2 * 86400 + 6 * 3600 + 30 * 60 + 15);

    // The span is -196215 seconds. Dividing by 86400 gives -2 days, where rounding down would give
    // -3, and the remainder carries the same sign, giving -6 hours.
    const CTimeSpan back = -span; // parts of a negative span are truncated toward zero
    EXPECT_EQ(back.GetDays(), -2);
    EXPECT_EQ(back.GetHours(), -6);

    CTime t = epoch + CTimeSpan(45000, 12, 0, 0);
    EXPECT_EQ(t.UnicodeFormat(u"%d.%m.%Y %H"), CUnicodeString(u"15.03.2023 12"));
    // Taking 13 hours from 12:00 crosses midnight, so the date has to step back a day as well.
    t -= CTimeSpan(0, 13, 0, 0);
    EXPECT_EQ(t.UnicodeFormat(u"%d.%m.%Y %H"), CUnicodeString(u"14.03.2023 23"));
    EXPECT_LT(epoch, t);
}

TEST(CTime, EmptyTimeAndBadFields)
{
    EXPECT_TRUE(ZeroTime.IsZero());
    EXPECT_TRUE(CTime().IsZero());
    EXPECT_FALSE(CTime(1970, 1, 1).IsZero());
    // Formatting is the lenient operation on an empty time and gives an empty text; arithmetic and
    // the field getters throw.
    EXPECT_EQ(ZeroTime.UnicodeFormat(u"%Y"), CUnicodeString());
    EXPECT_LT(ZeroTime, CTime(1, 1, 1));
    EXPECT_THROW(ZeroTime + CTimeSpan(1, 0, 0, 0), CInternalException);
    EXPECT_THROW(CTime(2024, 1, 1) - ZeroTime, CInternalException);
    EXPECT_THROW(ZeroTime.GetYear(), CInternalException);

    // Each row has one field out of range. 1900 is no leap year, since 100 divides it but 400 does
    // not, and second 60 is refused, so leap seconds cannot be expressed.
    const int bad[][6] = {{2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0}, {2024, 13, 1, 0, 0, 0},
        {2024, 4, 31, 0, 0, 0}, {2024, 1, 0, 0, 0, 0}, {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0},
        {2024, 1, 1, 0, 0, 60}};
    for (const auto& f : bad)
        EXPECT_THROW(CTime(f[0], f[1], f[2], f[3], f[4], f[5]), CInternalException) << f[0] << "-" << f[1] << "-" << f[2];

    const CTime now = CTime::GetCurrentTime();
    EXPECT_GE(now.GetYear(), 2024);
}
