/*
 * Builds, copies, compares and stores a tree of tab frames. In the text form each node writes its
 * kind and one more token, the window ids of a leaf or the ratio of a split, and a split is
 * followed by its first and then its second child. The kind alone tells a reader whether children
 * follow, so no counts or brackets are needed. appendText and read mirror each other and have to
 * change together.
 */
#include "teppaobj/CTabFrameInfo.h"

#include <climits>

namespace TObj {

namespace {

// Real layouts nest a few levels; a deeper stored text is damage, and reading it must not
// exhaust the stack.
const int maxDepth = 64;

// The text up to the next "*", moving past it; false when there is no "*".
bool readToken(const CUnicodeString& text, int& pos, CUnicodeString& token)
{
    // Two stars in a row give an empty token, which is how a leaf without windows is stored
    // ("0**").
    const int end = text.Find(u'*', pos);
    if (end < 0) return false;
    token = text.Mid(pos, end - pos);
    pos = end + 1;
    return true;
}

// An unsigned decimal number; ids above INT_MAX keep their bits, as they were written.
bool readId(CUnicodeString part, int& id)
{
    part.Trim();
    // An empty part is refused, so a list such as "0;;1" does not read.
    if (part.IsEmpty()) return false;
    unsigned long long value = 0;
    for (int i = 0; i < part.Length(); i++) {
        const char16_t ch = part[i];
        if (ch < u'0' || ch > u'9') return false;
        value = value * 10 + static_cast<unsigned>(ch - u'0');
        // Checking after each digit keeps value small enough that the next step cannot overflow 64
        // bits. 4294967295 still passes and becomes the id -1, which appendText writes as
        // 4294967295 again.
        if (value > UINT_MAX) return false;
    }
    id = static_cast<int>(static_cast<unsigned>(value));
    return true;
}

} // namespace

CTabFrameInfo::CTabFrameInfo(const CTabFrameInfo& other)
    : m_kind(other.m_kind), m_windowIds(other.m_windowIds), m_ratio(other.m_ratio)
{
    // Must come before the copying, which tests only m_first and then dereferences both children.
    other.checkShape();
    if (other.m_first) {
        m_first = std::make_unique<CTabFrameInfo>(*other.m_first);
        m_second = std::make_unique<CTabFrameInfo>(*other.m_second);
    }
}

CTabFrameInfo& CTabFrameInfo::operator=(const CTabFrameInfo& other)
{
    if (this != &other) {
        // The copy is complete before anything here is replaced. This also allows assigning a
        // node's own descendant to it, since the move destroys the old children and `other` with
        // them.
        CTabFrameInfo copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CTabFrameInfo CTabFrameInfo::Leaf(const CArray<int>& windowIds)
{
    CTabFrameInfo info;
    info.m_windowIds = windowIds;
    return info;
}

CTabFrameInfo CTabFrameInfo::Split(int kind, const rational& ratio, CTabFrameInfo first, CTabFrameInfo second)
{
    TOBJ_PRESUME(kind != K_Tabs);
    CTabFrameInfo info;
    info.m_kind = kind;
    info.m_ratio = ratio;
    // The children were taken by value, so a caller that moves its records in avoids copying whole
    // subtrees.
    info.m_first = std::make_unique<CTabFrameInfo>(std::move(first));
    info.m_second = std::make_unique<CTabFrameInfo>(std::move(second));
    return info;
}

void CTabFrameInfo::Clear()
{
    m_kind = K_Tabs;
    m_windowIds.DeleteAll();
    m_ratio = rational(1);
    m_first.reset();
    m_second.reset();
}

void CTabFrameInfo::SetLeaf(const CArray<int>& windowIds)
{
    Clear();
    m_windowIds = windowIds;
}

void CTabFrameInfo::SetSplit(int kind, const rational& ratio)
{
    TOBJ_PRESUME(kind != K_Tabs);
    Clear();
    m_kind = kind;
    m_ratio = ratio;
    m_first = std::make_unique<CTabFrameInfo>();
    m_second = std::make_unique<CTabFrameInfo>();
}

void CTabFrameInfo::checkShape() const
{
    // The rule the tree code relies on: a leaf has no children, and a node of any other kind has
    // both.
    if (m_kind == K_Tabs) {
        TOBJ_PRESUME(!m_first && !m_second);
    } else {
        TOBJ_PRESUME(m_first && m_second);
    }
}

CUnicodeString CTabFrameInfo::ToString() const
{
    CUnicodeString out;
    appendText(out);
    return out;
}

void CTabFrameInfo::appendText(CUnicodeString& out) const
{
    checkShape();
    out += CUnicodeString::FromInt(m_kind);
    out += u'*';
    if (m_kind == K_Tabs) {
        for (int i = 0; i < m_windowIds.Size(); i++) {
            if (i > 0) out += u';';
            out += CUnicodeString::FromUInt(static_cast<unsigned>(m_windowIds[i]));
        }
        out += u'*';
        return;
    }
    out += m_ratio.ToString();
    out += u'*';
    // A column split at 1/2 with window 0 on one side and windows 1 and 2 on the other becomes
    // "2*1/2*0*0*0*1;2*".
    m_first->appendText(out);
    m_second->appendText(out);
}

bool CTabFrameInfo::FromString(const CUnicodeString& text)
{
    // Reading fills a separate record, because read changes its node as it goes and may fail
    // halfway through the tree.
    CTabFrameInfo result;
    int pos = 0;
    if (!result.read(text, pos, 0)) return false;
    *this = std::move(result);
    return true;
}

bool CTabFrameInfo::read(const CUnicodeString& text, int& pos, int depth)
{
    // The root has depth 0, so up to 65 levels are accepted.
    if (depth > maxDepth) return false;
    CUnicodeString token;
    if (!readToken(text, pos, token) || !token.ToInt(m_kind)) return false;
    if (!readToken(text, pos, token)) return false;
    if (m_kind == K_Tabs) {
        // An empty list has to be handled here, because readId would refuse the empty part.
        if (token.IsEmpty()) return true;
        for (int start = 0;;) {
            const int end = token.Find(u';', start);
            int id;
            if (!readId(token.Mid(start, end < 0 ? -1 : end - start), id)) return false;
            m_windowIds.Add(id);
            if (end < 0) return true;
            start = end + 1;
        }
    }
    // Any kind but K_Tabs gets children here, even an unknown one, which keeps the shape
    // checkShape expects. Below, the first child must be read before the second, since both
    // advance the same pos.
    m_first = std::make_unique<CTabFrameInfo>();
    m_second = std::make_unique<CTabFrameInfo>();
    // A split's ratio is the first pane's share: anything outside 0 to 1 is damage.
    return rational::FromString(token, m_ratio) && m_ratio >= rational(0) && m_ratio <= rational(1) &&
        m_first->read(text, pos, depth + 1) && m_second->read(text, pos, depth + 1);
}

bool operator==(const CTabFrameInfo& a, const CTabFrameInfo& b)
{
    if (a.m_kind != b.m_kind || !(a.m_windowIds == b.m_windowIds) || !(a.m_ratio == b.m_ratio)) return false;
    // Testing m_first is enough, because a node has either both children or none.
    if (!a.m_first || !b.m_first) return !a.m_first && !b.m_first;
    return *a.m_first == *b.m_first && *a.m_second == *b.m_second;
}

} // namespace TObj
