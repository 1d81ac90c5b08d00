#pragma once
// A set of UTF-16 code units (alphabets, selections of characters). Kept as a bit per code
// unit, allocated on the first insertion, so empty sets cost nothing.
#include <cstdint>
#include <iterator>
#include <vector>

#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CUnicodeSet {
public:
    CUnicodeSet() = default;
    // The code units of `chars`.
    explicit CUnicodeSet(const CUnicodeString& chars) { Add(chars); }

    bool IsEmpty() const { return m_count == 0; }
    int Count() const { return m_count; }
    bool Has(char16_t ch) const { return !m_bits.empty() && (m_bits[ch >> 6] >> (ch & 63)) & 1; }
    bool HasAll(const CUnicodeString& chars) const;

    void Add(char16_t ch);
    // Adds first..last, both included; an empty range (first > last) adds nothing.
    void AddRange(char16_t first, char16_t last);
    void Add(const CUnicodeString& chars);
    void Remove(char16_t ch);
    void RemoveRange(char16_t first, char16_t last);
    void Empty();

    bool IsSubsetOf(const CUnicodeSet& other) const;
    bool Intersects(const CUnicodeSet& other) const;

    CUnicodeSet& operator|=(const CUnicodeSet& other);
    CUnicodeSet& operator&=(const CUnicodeSet& other);
    CUnicodeSet& operator-=(const CUnicodeSet& other);
    CUnicodeSet& operator^=(const CUnicodeSet& other);
    friend CUnicodeSet operator|(CUnicodeSet a, const CUnicodeSet& b) { return a |= b; }
    friend CUnicodeSet operator&(CUnicodeSet a, const CUnicodeSet& b) { return a &= b; }
    friend CUnicodeSet operator-(CUnicodeSet a, const CUnicodeSet& b) { return a -= b; }
    friend CUnicodeSet operator^(CUnicodeSet a, const CUnicodeSet& b) { return a ^= b; }
    friend bool operator==(const CUnicodeSet& a, const CUnicodeSet& b);

    // The members in ascending order, as text.
    CUnicodeString ToString() const;

    // Ascending iteration over the members.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = char16_t;
        using difference_type = std::ptrdiff_t;
        using pointer = const char16_t*;
        using reference = char16_t;
        const_iterator() = default;
        char16_t operator*() const { return static_cast<char16_t>(m_pos); }
        const_iterator& operator++() { m_pos = m_set->next(m_pos + 1); return *this; }
        const_iterator operator++(int) { const_iterator old = *this; ++*this; return old; }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.m_pos == b.m_pos; }

    private:
        friend class CUnicodeSet;
        const_iterator(const CUnicodeSet* set, int pos) : m_set(set), m_pos(pos) {}
        const CUnicodeSet* m_set = nullptr;
        int m_pos = 0x10000;
    };
    const_iterator begin() const { return const_iterator(this, next(0)); }
    const_iterator end() const { return const_iterator(this, 0x10000); }

private:
    static constexpr int Words = 0x10000 / 64;
    std::vector<uint64_t> m_bits; // empty or Words long
    int m_count = 0;

    // The first member at or after `from`, or 0x10000.
    int next(int from) const;
    void allocate() { if (m_bits.empty()) m_bits.assign(Words, 0); }
    void recount();
};

} // namespace TObj
