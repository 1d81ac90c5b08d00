#pragma once
// The stored arrangement of a tabbed frame: a tree whose leaves list the windows sharing a tab
// list and whose inner nodes split their frame in two at a ratio. Kept as a setting in a text
// form of "*"-ended tokens ("0*0;1*" is a leaf holding the windows 0 and 1).
#include <memory>

#include "teppaobj/CArray.h"
#include "teppaobj/Rational.h"

namespace TObj {

class CTabFrameInfo {
public:
    enum TKind {
        K_Tabs = 0,        // a leaf: a frame with tabs
        K_SplitRows = 1,   // split with one pane above the other
        K_SplitColumns = 2 // split with the panes side by side
    };

    // A leaf with no windows and the ratio 1/1.
    CTabFrameInfo() = default;
    // Copies the whole tree; a split without both children is an internal error.
    CTabFrameInfo(const CTabFrameInfo& other);
    CTabFrameInfo& operator=(const CTabFrameInfo& other);
    CTabFrameInfo(CTabFrameInfo&&) noexcept = default;
    CTabFrameInfo& operator=(CTabFrameInfo&&) noexcept = default;

    static CTabFrameInfo Leaf(const CArray<int>& windowIds);
    static CTabFrameInfo Split(int kind, const rational& ratio, CTabFrameInfo first, CTabFrameInfo second);

    // Kinds other than 0 to 2 can be read from a stored text; whoever builds frames rejects them.
    int GetKind() const { return m_kind; }
    bool IsLeaf() const { return m_kind == K_Tabs; }
    // The dialog control ids of a leaf's windows, in tab order.
    const CArray<int>& GetWindowIds() const { return m_windowIds; }
    CArray<int>& WindowIds() { return m_windowIds; }
    // The first pane's share of a split.
    const rational& GetRatio() const { return m_ratio; }
    void SetRatio(const rational& ratio) { m_ratio = ratio; }
    // The sub-frame records of a split; null in a leaf.
    CTabFrameInfo* GetFirst() const { return m_first.get(); }
    CTabFrameInfo* GetSecond() const { return m_second.get(); }

    // Back to a new record: a leaf with no windows, ratio 1/1, no children.
    void Clear();
    // Makes this a leaf holding the windows.
    void SetLeaf(const CArray<int>& windowIds);
    // Makes this a split of the kind and ratio, with two new leaf children to fill in.
    void SetSplit(int kind, const rational& ratio);

    // The text form; a split without both children is an internal error.
    CUnicodeString ToString() const;
    // Reads the text form; false (and this record unchanged) when it cannot be read.
    // Characters after the last record are ignored.
    bool FromString(const CUnicodeString& text);

    friend bool operator==(const CTabFrameInfo& a, const CTabFrameInfo& b);

private:
    int m_kind = K_Tabs;
    CArray<int> m_windowIds;
    rational m_ratio{1};
    std::unique_ptr<CTabFrameInfo> m_first;
    std::unique_ptr<CTabFrameInfo> m_second;

    void checkShape() const;
    void appendText(CUnicodeString& out) const;
    bool read(const CUnicodeString& text, int& pos, int depth);
};

} // namespace TObj
