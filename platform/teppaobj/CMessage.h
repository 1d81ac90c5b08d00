#pragma once
// Texts by key. A key is looked up in the loaded resource modules; a missing module or key
// yields the key itself, so a program without its resources still shows something readable.
#include "teppaobj/CUnicodeString.h"

namespace TObj {

class CMessage {
public:
    explicit CMessage(const char* key) : m_key(key ? key : "") {}
    explicit CMessage(const CUnicodeString& key) : m_key(key.ToUtf8()) {}

    const std::string& Key() const { return m_key; }
    // The text of the key, or the key itself when no module defines it.
    CUnicodeString UnicodeStr() const;
    // Fills the numbered parameters %1..%4 positionally; the parameters are never interpreted.
    CUnicodeString SubstParam(const CUnicodeString& p1) const;
    CUnicodeString SubstParam(const CUnicodeString& p1, const CUnicodeString& p2) const;
    CUnicodeString SubstParam(const CUnicodeString& p1, const CUnicodeString& p2, const CUnicodeString& p3) const;
    CUnicodeString SubstParam(const CUnicodeString& p1, const CUnicodeString& p2, const CUnicodeString& p3,
        const CUnicodeString& p4) const;
    bool IsDefined() const;
    // The text that counts `count` things: the key's singular companion "<key>_ONE" for a count
    // of one, where a module defines it, else the key itself.
    CMessage ForCount(long long count) const;

private:
    std::string m_key;
};

// Error texts: the same lookup, for the "ERR_" family.
class CError : public CMessage {
public:
    using CMessage::CMessage;
};

// Fills %1..%9 in `text` with `params` (missing ones become empty); "%%" stays "%".
CUnicodeString SubstituteParams(const CUnicodeString& text, const CUnicodeString* params, int count);

// Resource prefixes name the modules' text families; modules are text tables read from files.
void AddResourcePrefix(const char* prefix);
// Loads a resource module file; returns false (and registers nothing) when it cannot be read.
bool AddResourceModule(const CUnicodeString& path);
// Adds or replaces one text directly (tests, built-in fallbacks).
void SetResourceText(const char* key, const CUnicodeString& text);
void ClearResources();

// Errors of the base library itself.
extern const CError ERR_BAD_ARCHIVE;    // "%1" is the archive's name
extern const CError ERR_FILE;           // %1 path, %2 system text
extern const CError ERR_INTERNAL;       // %1 file, %2 line
extern const CError ERR_NO_MEMORY;
extern const CError ERR_UNKNOWN_OBJECT; // %1 object name
extern const CError ERR_SYSTEM;         // %1 system text

} // namespace TObj
