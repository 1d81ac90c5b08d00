#pragma once
// Hash map and hash set of the base library: thin, ordered-by-nothing wrappers whose
// lookups answer with a pointer (null when absent) instead of throwing.
#include <unordered_map>
#include <unordered_set>

namespace TObj {

template <class K, class V, class H = std::hash<K>>
class CMap {
public:
    int Size() const { return static_cast<int>(m_map.size()); }
    bool IsEmpty() const { return m_map.empty(); }
    void Set(const K& key, const V& value) { m_map[key] = value; }
    // Inserts a default value when the key is absent.
    V& GetOrCreate(const K& key) { return m_map[key]; }
    const V* Lookup(const K& key) const { auto it = m_map.find(key); return it == m_map.end() ? nullptr : &it->second; }
    V* Lookup(const K& key) { auto it = m_map.find(key); return it == m_map.end() ? nullptr : &it->second; }
    V Get(const K& key, const V& fallback = V()) const { const V* v = Lookup(key); return v ? *v : fallback; }
    bool Has(const K& key) const { return m_map.count(key) != 0; }
    bool Delete(const K& key) { return m_map.erase(key) != 0; }
    void DeleteAll() { m_map.clear(); }
    auto begin() { return m_map.begin(); }
    auto end() { return m_map.end(); }
    auto begin() const { return m_map.begin(); }
    auto end() const { return m_map.end(); }

private:
    std::unordered_map<K, V, H> m_map;
};

template <class K, class H = std::hash<K>>
class CHashTable {
public:
    int Size() const { return static_cast<int>(m_set.size()); }
    bool IsEmpty() const { return m_set.empty(); }
    // Returns true when the key was not there yet.
    bool Add(const K& key) { return m_set.insert(key).second; }
    bool Has(const K& key) const { return m_set.count(key) != 0; }
    bool Delete(const K& key) { return m_set.erase(key) != 0; }
    void DeleteAll() { m_set.clear(); }
    auto begin() const { return m_set.begin(); }
    auto end() const { return m_set.end(); }

private:
    std::unordered_set<K, H> m_set;
};

} // namespace TObj
