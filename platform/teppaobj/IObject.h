#pragma once
// Counted objects: every shared object carries an atomic reference count and deletes itself
// when the last counted pointer lets go.
#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

namespace TObj {

[[noreturn]] void GenerateInternalError(const char* file, int line);

class IObject {
public:
    IObject() = default;
    IObject(const IObject&) : m_refCount(0) {}
    IObject& operator=(const IObject&) { return *this; }
    virtual ~IObject() = default;

    void AddRef() const { m_refCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() const
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }
    long RefCount() const { return m_refCount.load(std::memory_order_relaxed); }

private:
    mutable std::atomic<long> m_refCount{0};
};

// Counted pointer. Interfaces derive virtually from IObject so that one object implementing
// several interfaces keeps one count.
template <class T>
class CPtr {
public:
    CPtr() = default;
    CPtr(std::nullptr_t) {}
    CPtr(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }
    CPtr(const CPtr& other) : CPtr(other.m_p) {}
    CPtr(CPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    CPtr(const CPtr<U>& other) : CPtr(other.Ptr()) {}
    ~CPtr() { if (m_p) m_p->Release(); }

    CPtr& operator=(const CPtr& other) { CPtr(other).Swap(*this); return *this; }
    CPtr& operator=(CPtr&& other) noexcept { CPtr(std::move(other)).Swap(*this); return *this; }
    CPtr& operator=(T* p) { CPtr(p).Swap(*this); return *this; }
    CPtr& operator=(std::nullptr_t) { Release(); return *this; }

    T* Ptr() const { return m_p; }
    T* operator->() const { if (!m_p) GenerateInternalError(__FILE__, __LINE__); return m_p; }
    T& operator*() const { if (!m_p) GenerateInternalError(__FILE__, __LINE__); return *m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool IsNull() const { return m_p == nullptr; }
    void Release() { if (m_p) { std::exchange(m_p, nullptr)->Release(); } }
    void Swap(CPtr& other) noexcept { std::swap(m_p, other.m_p); }

private:
    T* m_p = nullptr;
};

// Checked casts: a failed cast of a non-null pointer is a broken internal rule.
template <class To, class From>
To* CheckedCast(From* from)
{
    if (!from)
        return nullptr;
    To* to = dynamic_cast<To*>(from);
    if (!to)
        GenerateInternalError(__FILE__, __LINE__);
    return to;
}

template <class To, class From>
CPtr<To> CheckedCast(const CPtr<From>& from)
{
    return CPtr<To>(CheckedCast<To>(from.Ptr()));
}

// Cast that must succeed and must not be null.
template <class To, class From>
CPtr<To> CheckedNonNullCast(const CPtr<From>& from)
{
    if (!from)
        GenerateInternalError(__FILE__, __LINE__);
    return CheckedCast<To>(from);
}

// Sole owner of an object without a count.
template <class T>
class CPtrOwner {
public:
    CPtrOwner() = default;
    CPtrOwner(T* p) : m_p(p) {}
    CPtrOwner(CPtrOwner&&) noexcept = default;
    CPtrOwner& operator=(CPtrOwner&&) noexcept = default;
    CPtrOwner& operator=(T* p) { m_p.reset(p); return *this; }

    T* Ptr() const { return m_p.get(); }
    T* operator->() const { if (!m_p) GenerateInternalError(__FILE__, __LINE__); return m_p.get(); }
    T& operator*() const { if (!m_p) GenerateInternalError(__FILE__, __LINE__); return *m_p; }
    operator T*() const { return m_p.get(); }
    explicit operator bool() const { return m_p != nullptr; }
    bool IsNull() const { return m_p == nullptr; }
    T* Detach() { return m_p.release(); }
    void Reset(T* p = nullptr) { m_p.reset(p); }

private:
    std::unique_ptr<T> m_p;
};

} // namespace TObj
