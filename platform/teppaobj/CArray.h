/*
 * Wraps std::vector in two arrays with int sizes and indexes: one holds values, the other owns
 * objects through pointers. Indexing, inserting and deleting check their positions and raise an
 * internal error on a bad one. Adding goes through grow first, which reserves capacity by the
 * shared growth rule before the vector stores the item. A reallocation invalidates pointers,
 * references and iterators into either array's storage, though objects owned by the pointer array
 * stay where they are.
 */
#pragma once
// Growable arrays. Growth is by the larger of the need, half the capacity and 8, so that
// appending stays amortised constant and small arrays don't reallocate on every add.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "teppaobj/CException.h"

namespace TObj {

// Holds its items by value, so copying the array copies each item.
template <class T>
class CArray {
public:
    CArray() = default;
    CArray(std::initializer_list<T> items) : m_items(items) {}

    int Size() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    int Capacity() const { return static_cast<int>(m_items.capacity()); }

    const T& operator[](int i) const { checkIndex(i); return m_items[static_cast<size_t>(i)]; }
    T& operator[](int i) { checkIndex(i); return m_items[static_cast<size_t>(i)]; }
    // On an empty array the index is -1, so the check raises the internal error before back() is
    // reached.
    const T& Last() const { checkIndex(Size() - 1); return m_items.back(); }
    T& Last() { checkIndex(Size() - 1); return m_items.back(); }
    const T* GetPtr() const { return m_items.data(); }
    T* GetPtr() { return m_items.data(); }

    // An item of this very array (or the array itself) is copied before the array grows: growing
    // moves the items and frees the old storage the argument lives in.
    void Add(const T& item)
    {
        // With spare capacity push_back leaves the storage in place, so the reference stays good
        // and no copy is needed. The temporary lies outside the array, so the second call goes
        // straight on.
        if (isOwnItem(item) && Size() == Capacity()) return Add(T(item));
        grow(Size() + 1);
        m_items.push_back(item);
    }
    void Add(T&& item)
    {
        // The item's old slot stays in the array, holding whatever a move leaves behind.
        if (isOwnItem(item) && Size() == Capacity()) return Add(T(std::move(item)));
        grow(Size() + 1);
        m_items.push_back(std::move(item));
    }
    void Add(const CArray& other)
    {
        // std::vector does not allow inserting a range of its own items into itself, so the array
        // is appended from a copy.
        if (&other == this) return Add(CArray(other));
        grow(Size() + other.Size());
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    void InsertAt(int index, const T& item)
    {
        // An index equal to Size() is allowed and appends.
        if (index < 0 || index > Size()) TOBJ_INTERNAL_ERROR();
        // Inserting shifts the items even without growing: an own item is always copied first.
        if (isOwnItem(item)) return InsertAt(index, T(item));
        grow(Size() + 1);
        m_items.insert(m_items.begin() + index, item);
    }
    void InsertAt(int index, T&& item)
    {
        if (index < 0 || index > Size()) TOBJ_INTERNAL_ERROR();
        if (isOwnItem(item)) {
            // Moved out before the shift, while the reference still names the right item. The
            // local lies outside the array, so the second call takes the path below.
            T copy(std::move(item));
            return InsertAt(index, std::move(copy));
        }
        grow(Size() + 1);
        m_items.insert(m_items.begin() + index, std::move(item));
    }
    void DeleteAt(int index, int count = 1)
    {
        // Comparing count with Size() - index avoids the overflow that index + count could have.
        // With 5 items and index 3, a count of 2 passes and 3 fails; a count of 0 deletes nothing.
        if (count < 0 || index < 0 || index > Size() || count > Size() - index) TOBJ_INTERNAL_ERROR();
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void DeleteLast() { DeleteAt(Size() - 1); }
    // Keeps the capacity for reuse, whereas FreeBuffer also gives the memory back by swapping with
    // an empty vector.
    void DeleteAll() { m_items.clear(); }
    void FreeBuffer() { std::vector<T>().swap(m_items); }
    // Added items are value-initialised, so numbers start at 0. Shrinking destroys the tail but
    // keeps the capacity.
    void SetSize(int size) { if (size < 0) TOBJ_INTERNAL_ERROR(); grow(size); m_items.resize(static_cast<size_t>(size)); }
    // Only ever raises the capacity; a smaller or negative request does nothing.
    void SetBufferSize(int capacity) { if (capacity > Capacity()) m_items.reserve(static_cast<size_t>(capacity)); }
    // Index of the first equal item, or -1.
    int Find(const T& item, int from = 0) const
    {
        // A negative start counts as 0, and a start past the end finds nothing.
        for (int i = std::max(from, 0); i < Size(); i++)
            if (m_items[static_cast<size_t>(i)] == item) return i;
        return -1;
    }
    bool Has(const T& item) const { return Find(item) >= 0; }
    // Equal items may change their relative order, and less must be a strict ordering that returns
    // false for equal items.
    template <class Less>
    void QuickSort(Less less) { std::sort(m_items.begin(), m_items.end(), less); }
    void CopyTo(CArray& dest) const { dest.m_items = m_items; }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }
    std::vector<T>& Vector() { return m_items; }
    const std::vector<T>& Vector() const { return m_items; }

    friend bool operator==(const CArray& a, const CArray& b) { return a.m_items == b.m_items; }

private:
    std::vector<T> m_items;

    void checkIndex(int i) const { if (i < 0 || i >= Size()) TOBJ_INTERNAL_ERROR(); }
    bool isOwnItem(const T& item) const
    {
        // std::less orders pointers even when they belong to different objects, which the built-in
        // comparison does not guarantee.
        const std::less<const T*> before;
        const T* p = std::addressof(item);
        return !m_items.empty() && !before(p, m_items.data()) && before(p, m_items.data() + m_items.size());
    }
    void grow(int need)
    {
        const int capacity = Capacity();
        if (need <= capacity) return;
        // Adding one at a time, the capacity requested goes from 0 to 8, then to 12 at the ninth
        // item and 18 at the thirteenth.
        m_items.reserve(static_cast<size_t>(std::max({need, capacity + capacity / 2, 8})));
    }
};

// Array that owns the objects its pointers point to; grows like CArray.
template <class T>
class CPointerArray {
public:
    CPointerArray() = default;
    // A copy would leave two arrays deleting the same objects; moving hands the ownership over.
    CPointerArray(const CPointerArray&) = delete;
    CPointerArray& operator=(const CPointerArray&) = delete;
    CPointerArray(CPointerArray&&) noexcept = default;
    CPointerArray& operator=(CPointerArray&&) noexcept = default;

    int Size() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    T* operator[](int i) const { checkIndex(i); return m_items[static_cast<size_t>(i)].get(); }
    T* Last() const { checkIndex(Size() - 1); return m_items.back().get(); }
    // Takes ownership.
    void Add(T* item) { grow(Size() + 1); m_items.emplace_back(item); }
    void InsertAt(int index, T* item)
    {
        // A bad index throws before ownership passes, so the caller still has to free the item.
        if (index < 0 || index > Size()) TOBJ_INTERNAL_ERROR();
        grow(Size() + 1);
        m_items.emplace(m_items.begin() + index, item);
    }
    void DeleteAt(int index, int count = 1)
    {
        if (count < 0 || index < 0 || index > Size() || count > Size() - index) TOBJ_INTERNAL_ERROR();
        // Erasing the slots also deletes the objects they own.
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void DeleteAll() { m_items.clear(); }
    // Gives up ownership of one item and removes it from the array.
    T* DetachAt(int index)
    {
        checkIndex(index);
        // Released first, so the erase below destroys an empty slot and not the object, which the
        // caller now owns.
        T* item = m_items[static_cast<size_t>(index)].release();
        m_items.erase(m_items.begin() + index);
        return item;
    }
    int Find(const T* item) const
    {
        // Compares addresses, not contents.
        for (int i = 0; i < Size(); i++)
            if (m_items[static_cast<size_t>(i)].get() == item) return i;
        return -1;
    }

private:
    // Each slot deletes its object, so an object may be held in one slot only.
    std::vector<std::unique_ptr<T>> m_items;

    void checkIndex(int i) const { if (i < 0 || i >= Size()) TOBJ_INTERNAL_ERROR(); }
    void grow(int need)
    {
        const int capacity = static_cast<int>(m_items.capacity());
        if (need <= capacity) return;
        m_items.reserve(static_cast<size_t>(std::max({need, capacity + capacity / 2, 8})));
    }
};

} // namespace TObj
