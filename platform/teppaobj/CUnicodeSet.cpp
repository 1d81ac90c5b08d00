/*
 * Set algebra over UTF-16 code units, held as a bitmap of 64-bit words plus a cached member count.
 * Emptiness tests read the count, so it must stay equal to the number of set bits: single
 * insertions and removals adjust it by one, while the whole-set operators rewrite the words and
 * then recount. An empty set may have no words at all, so the code tests for that or allocates
 * before it indexes the bitmap.
 */
#include "teppaobj/CUnicodeSet.h"

#include <bit>

namespace TObj {

bool CUnicodeSet::HasAll(const CUnicodeString& chars) const
{
    for (char16_t ch : chars.Str())
        if (!Has(ch)) return false;
    return true;
}

void CUnicodeSet::Add(char16_t ch)
{
    allocate();
    // The upper ten bits of the code unit pick the word and the lower six the bit: 0x0041 is 65,
    // so word 1, bit 1.
    uint64_t& word = m_bits[ch >> 6];
    const uint64_t bit = uint64_t(1) << (ch & 63);
    if (!(word & bit)) {
        word |= bit;
        m_count++;
    }
}

void CUnicodeSet::AddRange(char16_t first, char16_t last)
{
    // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and never pass a last
    // of 0xFFFF.
    for (int ch = first; ch <= last; ch++) Add(static_cast<char16_t>(ch));
}

void CUnicodeSet::Add(const CUnicodeString& chars)
{
    for (char16_t ch : chars.Str()) Add(ch);
}

void CUnicodeSet::Remove(char16_t ch)
{
    if (!Has(ch)) return;
    m_bits[ch >> 6] &= ~(uint64_t(1) << (ch & 63));
    m_count--;
}

void CUnicodeSet::RemoveRange(char16_t first, char16_t last)
{
    for (int ch = first; ch <= last; ch++) Remove(static_cast<char16_t>(ch));
}

void CUnicodeSet::Empty()
{
    m_bits.clear();
    m_count = 0;
}

bool CUnicodeSet::IsSubsetOf(const CUnicodeSet& other) const
{
    if (IsEmpty()) return true;
    // Past this test other has members too, so its words exist.
    if (other.m_count < m_count) return false;
    for (int i = 0; i < Words; i++)
        if (m_bits[i] & ~other.m_bits[i]) return false;
    return true;
}

bool CUnicodeSet::Intersects(const CUnicodeSet& other) const
{
    if (IsEmpty() || other.IsEmpty()) return false;
    for (int i = 0; i < Words; i++)
        if (m_bits[i] & other.m_bits[i]) return true;
    return false;
}

CUnicodeSet& CUnicodeSet::operator|=(const CUnicodeSet& other)
{
    if (other.IsEmpty()) return *this;
    allocate();
    for (int i = 0; i < Words; i++) m_bits[i] |= other.m_bits[i];
    recount();
    return *this;
}

CUnicodeSet& CUnicodeSet::operator&=(const CUnicodeSet& other)
{
    if (IsEmpty()) return *this;
    if (other.IsEmpty()) {
        Empty();
        return *this;
    }
    for (int i = 0; i < Words; i++) m_bits[i] &= other.m_bits[i];
    recount();
    return *this;
}

CUnicodeSet& CUnicodeSet::operator-=(const CUnicodeSet& other)
{
    if (IsEmpty() || other.IsEmpty()) return *this;
    for (int i = 0; i < Words; i++) m_bits[i] &= ~other.m_bits[i];
    recount();
    return *this;
}

CUnicodeSet& CUnicodeSet::operator^=(const CUnicodeSet& other)
{
    if (other.IsEmpty()) return *this;
    allocate();
    for (int i = 0; i < Words; i++) m_bits[i] ^= other.m_bits[i];
    recount();
    return *this;
}

bool operator==(const CUnicodeSet& a, const CUnicodeSet& b)
{
    if (a.m_count != b.m_count) return false;
    // A set emptied by Remove keeps its zeroed words while a new one has none, so empty sets are
    // equal whatever their vectors hold.
    return a.m_count == 0 || a.m_bits == b.m_bits;
}

CUnicodeString CUnicodeSet::ToString() const
{
    std::u16string text;
    text.reserve(static_cast<size_t>(m_count));
    for (char16_t ch : *this) text += ch;
    return CUnicodeString(std::move(text));
}

int CUnicodeSet::next(int from) const
{
    if (m_count == 0 || from >= 0x10000) return 0x10000;
    int word = from >> 6;
    // Masks off members below from: for 70, word 1 loses bits 0 to 5, so the first candidate is 64
    // + 6 = 70.
    uint64_t bits = m_bits[word] & (~uint64_t(0) << (from & 63));
    for (;;) {
        if (bits) return (word << 6) + std::countr_zero(bits);
        if (++word == Words) return 0x10000;
        bits = m_bits[word];
    }
}

void CUnicodeSet::recount()
{
    int count = 0;
    for (uint64_t word : m_bits) count += std::popcount(word);
    m_count = count;
    if (m_count == 0) m_bits.clear();
}

} // namespace TObj
