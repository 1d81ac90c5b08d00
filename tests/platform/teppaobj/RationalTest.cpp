/*
 * Checks that a rational is kept reduced with a positive denominator, and that results too large
 * for 64 bits throw CInternalException.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "teppaobj/TObj.h"

using TObj::rational;

TEST(Rational, ReducesAndKeepsDenominatorPositive)
{
    const rational r(6, -4);
    EXPECT_EQ(r.Numerator(), -3);
    EXPECT_EQ(r.Denominator(), 2);
    EXPECT_EQ(rational(0, -7), rational(0));
    EXPECT_THROW(rational(1, 0), TObj::CInternalException);
    EXPECT_THROW(rational(1) / rational(0), TObj::CInternalException);
}

TEST(Rational, ArithmeticAtThe64BitEdges)
{
    const int64_t max = std::numeric_limits<int64_t>::max();
    // Cross products overflow 64 bits but the reduced result fits.
    EXPECT_EQ(rational(max, 3) * rational(3, max), rational(1));
    // Multiplying the denominators would give max * max, far beyond 64 bits, though the sum 2/max
    // fits. The comparison below has the same problem with its cross products.
    EXPECT_EQ(rational(1, max) + rational(1, max), rational(2, max));
    EXPECT_LT(rational(max - 1, max), rational(max, max - 1));
    // Results that cannot be held are refused, not wrapped.
    EXPECT_THROW(rational(max) + rational(1), TObj::CInternalException);
    EXPECT_THROW(rational(max) * rational(2), TObj::CInternalException);
    // The reduced denominator would be 2 * max, so a tiny value can be refused too.
    EXPECT_THROW(rational(1, max) * rational(1, 2), TObj::CInternalException);
}

TEST(Rational, RoundingAndText)
{
    // Halves round away from zero, so -5/2 becomes -3.
    EXPECT_EQ(rational(5, 2).Round(), 3);
    EXPECT_EQ(rational(-5, 2).Round(), -3);
    EXPECT_EQ(rational(-5, 2).Floor(), -3);
    EXPECT_EQ(rational(-5, 2).Ceil(), -2);
    EXPECT_EQ(rational(3, 4).Scale(1000), 750);
    // Scale rounds its product to the nearest integer: -2/3 gives -1.
    EXPECT_EQ(rational(2, 3).Scale(-1), -1);
    EXPECT_EQ(rational(3, 4).ToString(), TObj::CUnicodeString(u"3/4"));
    rational parsed;
    EXPECT_TRUE(rational::FromString(u"-6/8", parsed));
    EXPECT_EQ(parsed, rational(-3, 4));
    // Unreadable text returns false, even a zero denominator, for which the constructor throws.
    EXPECT_FALSE(rational::FromString(u"1/0", parsed));
    EXPECT_FALSE(rational::FromString(u"1/x", parsed));
}
