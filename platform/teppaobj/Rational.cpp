/*
 * Does exact fraction arithmetic by computing in 128 bits and passing each result through
 * fromWide, which restores the reduced form with a positive denominator. Equality compares the
 * fields directly and Compare cross-multiplies, so both depend on that form. Products of two
 * 64-bit values, and the sum of two such products, fit in 128 bits.
 */
#include "teppaobj/Rational.h"

#include <cstdlib>
#include <limits>

#include "teppaobj/CException.h"

namespace TObj {

namespace {

// Euclid's algorithm on absolute values. With a = 0 it returns b, so a zero numerator reduces any
// denominator to 1.
__int128 gcd128(__int128 a, __int128 b)
{
    if (a < 0) a = -a;
    if (b < 0) b = -b;
    while (b != 0) {
        const __int128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

bool fits(__int128 v)
{
    return v >= std::numeric_limits<int64_t>::min() && v <= std::numeric_limits<int64_t>::max();
}

} // namespace

rational rational::fromWide(__int128 num, __int128 den)
{
    if (den == 0) TOBJ_INTERNAL_ERROR();
    // The sign moves to the numerator: 6/-4 becomes -6/4, then -3/2 after dividing by 2.
    if (den < 0) { num = -num; den = -den; }
    const __int128 g = gcd128(num, den);
    if (g > 1) { num /= g; den /= g; }
    if (num == 0) den = 1;
    // Tested after reducing, so a large intermediate result is accepted if its lowest terms fit.
    if (!fits(num) || !fits(den)) TOBJ_INTERNAL_ERROR();
    rational r;
    r.m_num = static_cast<int64_t>(num);
    r.m_den = static_cast<int64_t>(den);
    return r;
}

rational::rational(int64_t numerator, int64_t denominator)
{
    *this = fromWide(numerator, denominator);
}

rational& rational::operator+=(const rational& r)
{
    return *this = fromWide(static_cast<__int128>(m_num) * r.m_den + static_cast<__int128>(r.m_num) * m_den,
               static_cast<__int128>(m_den) * r.m_den);
}

rational& rational::operator-=(const rational& r)
{
    return *this = fromWide(static_cast<__int128>(m_num) * r.m_den - static_cast<__int128>(r.m_num) * m_den,
               static_cast<__int128>(m_den) * r.m_den);
}

rational& rational::operator*=(const rational& r)
{
    return *this = fromWide(static_cast<__int128>(m_num) * r.m_num, static_cast<__int128>(m_den) * r.m_den);
}

rational& rational::operator/=(const rational& r)
{
    if (r.m_num == 0) TOBJ_INTERNAL_ERROR();
    return *this = fromWide(static_cast<__int128>(m_num) * r.m_den, static_cast<__int128>(m_den) * r.m_num);
}

// Widened first, since negating the smallest int64_t would overflow before fromWide could reject
// it.
rational rational::operator-() const { return fromWide(-static_cast<__int128>(m_num), m_den); }

int rational::Compare(const rational& a, const rational& b)
{
    // Cross-multiplying keeps the order because denominators are positive: 1/3 against 2/5
    // compares 5 with 6.
    const __int128 left = static_cast<__int128>(a.m_num) * b.m_den;
    const __int128 right = static_cast<__int128>(b.m_num) * a.m_den;
    return left < right ? -1 : (left > right ? 1 : 0);
}

int64_t rational::Floor() const
{
    int64_t q = m_num / m_den;
    // Integer division truncates towards zero, so -7/2 gives -3 and needs the step down to -4.
    if ((m_num % m_den != 0) && m_num < 0) q--;
    return q;
}

int64_t rational::Ceil() const
{
    int64_t q = m_num / m_den;
    // Here only positive fractions need correcting: 7/2 gives 3, then 4.
    if ((m_num % m_den != 0) && m_num > 0) q++;
    return q;
}

int64_t rational::Round() const
{
    // Halves away from zero, computed without overflow in 128 bits.
    const __int128 twice = static_cast<__int128>(m_num) * 2;
    const __int128 den2 = static_cast<__int128>(m_den) * 2;
    // Adds half a unit away from zero before truncating: for -5/2, (-10 - 2) / 4 = -3.
    __int128 q = (twice + (m_num >= 0 ? m_den : -m_den)) / den2;
    if (!fits(q)) TOBJ_INTERNAL_ERROR();
    return static_cast<int64_t>(q);
}

int64_t rational::Scale(int64_t value) const
{
    const __int128 num = static_cast<__int128>(value) * m_num;
    const __int128 half = m_den / 2;
    // Negative products are rounded as positives and negated, so 5 and -5 scaled by 1/2 give 3 and
    // -3.
    const __int128 q = num >= 0 ? (num + half) / m_den : -((-num + half) / m_den);
    if (!fits(q)) TOBJ_INTERNAL_ERROR();
    return static_cast<int64_t>(q);
}

CUnicodeString rational::ToString() const
{
    if (m_den == 1) return CUnicodeString::FromInt(m_num);
    return CUnicodeString::FromInt(m_num) + u'/' + CUnicodeString::FromInt(m_den);
}

bool rational::FromString(const CUnicodeString& text, rational& value)
{
    const int slash = text.Find(u'/');
    int64_t num = 0, den = 1;
    if (slash < 0) {
        if (!text.ToInt64(num)) return false;
    } else if (!text.Left(slash).ToInt64(num) || !text.Mid(slash + 1).ToInt64(den) || den == 0) {
        return false;
    }
    // Parts that parse can still make a fraction that doesn't fit, such as the smallest int64_t
    // over -1; that counts as bad text.
    try {
        value = rational(num, den);
    } catch (const CInternalException&) {
        return false;
    }
    return true;
}

} // namespace TObj
