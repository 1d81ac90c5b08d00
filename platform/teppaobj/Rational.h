#pragma once
// Exact fraction of 64-bit integers, always reduced with a positive denominator.
// A zero denominator and results that don't fit in 64 bits raise an internal error.
#include <cstdint>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

class rational {
public:
    constexpr rational() = default;
    rational(int64_t value) : m_num(value), m_den(1) {}
    rational(int64_t numerator, int64_t denominator);

    int64_t Numerator() const { return m_num; }
    int64_t Denominator() const { return m_den; }

    rational& operator+=(const rational& r);
    rational& operator-=(const rational& r);
    rational& operator*=(const rational& r);
    rational& operator/=(const rational& r);
    friend rational operator+(rational a, const rational& b) { return a += b; }
    friend rational operator-(rational a, const rational& b) { return a -= b; }
    friend rational operator*(rational a, const rational& b) { return a *= b; }
    friend rational operator/(rational a, const rational& b) { return a /= b; }
    rational operator-() const;

    friend bool operator==(const rational& a, const rational& b) { return a.m_num == b.m_num && a.m_den == b.m_den; }
    friend bool operator<(const rational& a, const rational& b) { return Compare(a, b) < 0; }
    friend bool operator>(const rational& a, const rational& b) { return Compare(a, b) > 0; }
    friend bool operator<=(const rational& a, const rational& b) { return Compare(a, b) <= 0; }
    friend bool operator>=(const rational& a, const rational& b) { return Compare(a, b) >= 0; }
    static int Compare(const rational& a, const rational& b);

    double ToDouble() const { return static_cast<double>(m_num) / static_cast<double>(m_den); }
    // Rounds to the nearest integer, halves away from zero.
    int64_t Round() const;
    int64_t Floor() const;
    int64_t Ceil() const;
    // Multiplies an integer by this fraction, rounding to the nearest.
    int64_t Scale(int64_t value) const;
    // "n/d", or "n" when the denominator is 1.
    CUnicodeString ToString() const;
    // Reads the form ToString writes; false on bad text or a zero denominator.
    static bool FromString(const CUnicodeString& text, rational& value);

private:
    int64_t m_num = 0;
    int64_t m_den = 1;

    static rational fromWide(__int128 num, __int128 den);
};

} // namespace TObj
