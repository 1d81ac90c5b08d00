#pragma once
// Intrusive doubly linked list: the links live in the nodes, so a node is in at most one list
// at a time and moves between lists without allocation. The list owns its nodes and deletes
// them when it is emptied or destroyed (give node classes a virtual destructor when the list
// holds derived kinds).
//     class CShape : public CListNode<CShape, CList<CShape>> { ... };
//     CList<CShape> shapes;
// A list may also hold a kind derived from the node class: CList<CDerivedShape>.
#include "teppaobj/CException.h"

namespace TObj {

class CListBase;

// The links of a node, shared by every node kind.
class CListLink {
public:
    CListLink() = default;
    // A copied node starts outside any list.
    CListLink(const CListLink&) {}
    CListLink& operator=(const CListLink&) { return *this; }

    bool IsInList() const { return m_owner != nullptr; }

private:
    friend class CListBase;
    CListLink* m_next = nullptr;
    CListLink* m_prev = nullptr;
    CListBase* m_owner = nullptr;

protected:
    CListLink* nextLink() const { return m_next; }
    CListLink* prevLink() const { return m_prev; }
    CListBase* owner() const { return m_owner; }
    ~CListLink() = default;
};

template <class TNode, class TList>
class CListNode : public CListLink {
public:
    TNode* Next() const { return static_cast<TNode*>(nextLink()); }
    TNode* Prev() const { return static_cast<TNode*>(prevLink()); }
    // The list that holds the node (null when none); valid when that list is a TList.
    TList* GetList() const { return static_cast<TList*>(owner()); }

protected:
    ~CListNode() = default;
};

// The untyped part of every list.
class CListBase {
public:
    CListBase() = default;
    CListBase(const CListBase&) = delete;
    CListBase& operator=(const CListBase&) = delete;

    bool IsEmpty() const { return m_first == nullptr; }
    int Count() const { return m_count; }

protected:
    CListLink* m_first = nullptr;
    CListLink* m_last = nullptr;
    int m_count = 0;

    // `after` null inserts at the front. The node must not be in a list; `after` must be in this one.
    void link(CListLink* node, CListLink* after)
    {
        if (!node || node->m_owner || (after && after->m_owner != this)) TOBJ_INTERNAL_ERROR();
        CListLink* before = after ? after->m_next : m_first;
        node->m_prev = after;
        node->m_next = before;
        (after ? after->m_next : m_first) = node;
        (before ? before->m_prev : m_last) = node;
        node->m_owner = this;
        m_count++;
    }
    void unlink(CListLink* node)
    {
        if (!node || node->m_owner != this) TOBJ_INTERNAL_ERROR();
        (node->m_prev ? node->m_prev->m_next : m_first) = node->m_next;
        (node->m_next ? node->m_next->m_prev : m_last) = node->m_prev;
        node->m_next = node->m_prev = nullptr;
        node->m_owner = nullptr;
        m_count--;
    }
    static CListLink* nextOf(const CListLink* node) { return node->m_next; }
    static CListLink* prevOf(const CListLink* node) { return node->m_prev; }
    bool owns(const CListLink* node) const { return node->m_owner == this; }
};

template <class T>
class CList : public CListBase {
public:
    CList() = default;
    ~CList() { DeleteAll(); }

    T* First() const { return static_cast<T*>(m_first); }
    T* Last() const { return static_cast<T*>(m_last); }
    // Each takes ownership of a node that is in no list.
    void AddFirst(T* node) { link(node, nullptr); }
    void AddLast(T* node) { link(node, m_last); }
    void InsertAfter(T* after, T* node) { link(node, after); }
    void InsertBefore(T* before, T* node)
    {
        if (!before || !owns(before)) TOBJ_INTERNAL_ERROR();
        link(node, prevOf(before));
    }
    bool Contains(const T* node) const { return node && owns(node); }
    // Takes the node out of the list; the caller owns it again.
    T* Detach(T* node) { unlink(node); return node; }
    void Delete(T* node) { delete Detach(node); }
    void DeleteAll()
    {
        while (m_last) Delete(Last());
    }
    int IndexOf(const T* node) const
    {
        int index = 0;
        for (const CListLink* p = m_first; p; p = nextOf(p), index++)
            if (p == node) return index;
        return -1;
    }
    T* GetAt(int index) const
    {
        if (index < 0 || index >= m_count) TOBJ_INTERNAL_ERROR();
        CListLink* p = m_first;
        while (index-- > 0) p = nextOf(p);
        return static_cast<T*>(p);
    }
};

} // namespace TObj
