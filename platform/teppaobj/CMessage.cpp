/*
 * Keeps a process-wide table of texts by key and builds messages from it. Modules add their texts
 * in escaped form, and the first lookup of each one decodes it in place; texts set directly are
 * stored ready to use. A lookup tries the table, then the built-in texts, and the message falls
 * back to its key. One mutex guards the table, and the public functions take it while the internal
 * helpers expect it to be held.
 */
#include "teppaobj/CMessage.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "teppaobj/QuotedText.h"
#include "teppaobj/ResourceFile.h"

namespace TObj {

// These hold only their keys; the text is looked up at each use, so they can be built before any
// module is loaded.
const CError ERR_BAD_ARCHIVE("ERR_BAD_ARCHIVE");
const CError ERR_FILE("ERR_FILE");
const CError ERR_INTERNAL("ERR_INTERNAL");
const CError ERR_NO_MEMORY("ERR_NO_MEMORY");
const CError ERR_UNKNOWN_OBJECT("ERR_UNKNOWN_OBJECT");
const CError ERR_SYSTEM("ERR_SYSTEM");

namespace {

// A text as its module gives it (escaped UTF-8) until it is first looked up: a module holds
// thousands of texts and a start shows a few dozen of them.
struct CTextEntry {
    std::string escaped;
    CUnicodeString text;
    bool ready = false;

    // The first call changes the entry, so even a plain lookup needs the table's lock. The flag is
    // set last: if decoding throws, the escaped form is still there for the next call.
    const CUnicodeString& Text()
    {
        if (!ready) {
            text = UnescapeText(CUnicodeString::FromUtf8(escaped));
            escaped = std::string();
            ready = true;
        }
        return text;
    }
};

struct CResourceTable {
    std::mutex lock;
    std::vector<std::string> prefixes;
    std::unordered_map<std::string, CTextEntry> texts;
};



// Built on the first call, so static objects elsewhere can use it during start-up whatever their
// order of initialisation.
CResourceTable& table()
{
    static CResourceTable instance;
    return instance;
}

// The caller holds the lock. The text is taken literally, and marking it ready keeps Text() from
// replacing it with a decoded form.
void setText(const std::string& key, const CUnicodeString& text)
{
    CTextEntry& entry = table().texts[key];
    entry.text = text;
    entry.escaped = std::string();
    entry.ready = true;
}

// Texts the base library needs even when no resource module could be loaded.
const std::pair<const char*, const char16_t*> builtInTexts[] = {
    {"ERR_BAD_ARCHIVE", u"The data of \"%1\" is damaged or in an unknown format."},
    {"ERR_FILE", u"Cannot access the file \"%1\": %2."},
    {"ERR_INTERNAL", u"Internal error in %1, line %2."},
    {"ERR_NO_MEMORY", u"There is not enough memory to complete the operation."},
    {"ERR_UNKNOWN_OBJECT", u"The object \"%1\" is not available: its module is missing or cannot be loaded."},
    {"ERR_SYSTEM", u"The operating system reported an error: %1."},
};

// The caller holds the lock and must finish with the result before releasing it, since another
// thread could then replace or clear the entry. A built-in text sits in a per-thread buffer that
// the next built-in lookup on that thread overwrites.
const CUnicodeString* lookup(const std::string& key)
{
    auto& t = table();
    auto it = t.texts.find(key);
    if (it != t.texts.end()) return &it->second.Text();
    for (const auto& [k, v] : builtInTexts) {
        if (key == k) {
            static thread_local CUnicodeString text;
            text = v;
            return &text;
        }
    }
    return nullptr;
}

} // namespace

// Works in one pass over the text, so a "%1" inside a parameter is not expanded: "%1 of %2" with
// "3" and "%1" gives "3 of %1". Only one digit is read, so "%12" is parameter 1 followed by "2". A
// "%0" or a final "%" is copied unchanged.
CUnicodeString SubstituteParams(const CUnicodeString& text, const CUnicodeString* params, int count)
{
    const std::u16string& in = text.Str();
    std::u16string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); i++) {
        if (in[i] == u'%' && i + 1 < in.size()) {
            const char16_t next = in[i + 1];
            if (next >= u'1' && next <= u'9') {
                const int index = next - u'1';
                if (index < count) out += params[index].Str();
                i++;
                continue;
            }
            if (next == u'%') {
                out += u'%';
                i++;
                continue;
            }
        }
        out += in[i];
    }
    return CUnicodeString(std::move(out));
}

CUnicodeString CMessage::UnicodeStr() const
{
    std::lock_guard guard(table().lock);
    const CUnicodeString* text = lookup(m_key);
    return text ? *text : CUnicodeString(m_key);
}

CUnicodeString CMessage::SubstParam(const CUnicodeString& p1) const
{
    return SubstituteParams(UnicodeStr(), &p1, 1);
}

CUnicodeString CMessage::SubstParam(const CUnicodeString& p1, const CUnicodeString& p2) const
{
    const CUnicodeString params[] = {p1, p2};
    return SubstituteParams(UnicodeStr(), params, 2);
}

CUnicodeString CMessage::SubstParam(const CUnicodeString& p1, const CUnicodeString& p2, const CUnicodeString& p3) const
{
    const CUnicodeString params[] = {p1, p2, p3};
    return SubstituteParams(UnicodeStr(), params, 3);
}

CUnicodeString CMessage::SubstParam(const CUnicodeString& p1, const CUnicodeString& p2, const CUnicodeString& p3,
    const CUnicodeString& p4) const
{
    const CUnicodeString params[] = {p1, p2, p3, p4};
    return SubstituteParams(UnicodeStr(), params, 4);
}

bool CMessage::IsDefined() const
{
    std::lock_guard guard(table().lock);
    return lookup(m_key) != nullptr;
}

CMessage CMessage::ForCount(long long count) const
{
    // Only exactly 1 looks for the singular; 0 and -1 keep the plain key. No lock is held here,
    // because IsDefined() takes the mutex, which is not recursive.
    if (count == 1) {
        CMessage one((m_key + "_ONE").c_str());
        if (one.IsDefined()) return one;
    }
    return *this;
}

void AddResourcePrefix(const char* prefix)
{
    std::lock_guard guard(table().lock);
    table().prefixes.emplace_back(prefix ? prefix : "");
}

// The base library reads the "[Texts]" sections of a module file; other sections belong to
// the UI framework (ResourceFile.h tells the format).
bool AddResourceModule(const CUnicodeString& path)
{
    std::ifstream in(path.ToUtf8(), std::ios::binary);
    if (!in) return false;
    std::stringstream content;
    content << in.rdbuf();
    // Texts are gathered without the lock and handed over together, so file reading does not hold
    // up lookups. Lines before the first section header are ignored, as inTexts starts false.
    std::vector<CEscapedText> loaded;
    bool inTexts = false;
    for (const CResourceLine& line : ReadResourceLines(content.str())) {
        if (line.Text[0] == '[') {
            inTexts = IsTextsSection(line.Text);
            continue;
        }
        CEscapedText text;
        if (inTexts && SplitTextLine(line.Text, text)) loaded.push_back(std::move(text));
    }
    AddEscapedResourceTexts(std::move(loaded));
    return true;
}

void AddResourceTexts(const std::map<std::string, CUnicodeString>& texts)
{
    std::lock_guard guard(table().lock);
    for (const auto& [key, text] : texts) setText(key, text);
}

void AddEscapedResourceTexts(std::vector<CEscapedText>&& texts)
{
    std::lock_guard guard(table().lock);
    auto& entries = table().texts;
    entries.reserve(entries.size() + texts.size());
    for (CEscapedText& text : texts) {
        CTextEntry& entry = entries[std::move(text.Key)];
        entry.escaped = std::move(text.Escaped);
        entry.text = CUnicodeString();
        // The key may already have a decoded text; resetting the flag makes the next lookup decode
        // the new one. The last text added for a key wins.
        entry.ready = false;
    }
}

void SetResourceText(const char* key, const CUnicodeString& text)
{
    std::lock_guard guard(table().lock);
    setText(key, text);
}

// The built-in texts are outside the table and can still be found afterwards.
void ClearResources()
{
    std::lock_guard guard(table().lock);
    table().texts.clear();
    table().prefixes.clear();
}

} // namespace TObj
