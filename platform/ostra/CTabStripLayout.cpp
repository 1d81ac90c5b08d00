#include "ostra/CTabStripLayout.h"

#include <algorithm>

#include "ostra/CTabFrameNode.h"
#include "teppaobj/CException.h"

namespace Ostra {

using TObj::CUnicodeString;

// Texts.

CUnicodeString CTabStripLayout::Abbreviate(const CUnicodeString& title, int k)
{
    const int m = title.Length();
    TOBJ_PRESUME(k > 0 && k < m);
    const int r = m - k;
    int i = m - 2;
    while (i >= 1 && title[i] != u'\\') i--;
    if (i < 1) return title.Left(k) + u"...";
    if (i >= r) return title.Left(i - r) + u"..." + title.Mid(i);
    if (i + 1 == r) return u"..." + title.Mid(i + 1);
    return u"..." + title.Mid(i + 1, k) + u"...";
}

int CTabStripLayout::FitText(const CUnicodeString& title, int width,
    const std::function<int(const CUnicodeString&)>& measure, CUnicodeString& shown)
{
    const int length = title.Length();
    const int titleWidth = measure(title);
    if (titleWidth < width || length < 2) {
        shown = title;
        return titleWidth;
    }
    int k = static_cast<int>(static_cast<long long>(length) * width / std::max(titleWidth, 1)) - 3;
    k = std::max(1, std::min(k, length - 1));
    shown = Abbreviate(title, k);
    if (measure(shown) > width) {
        while (k > 1 && measure(shown) > width) shown = Abbreviate(title, --k);
    } else {
        while (k < length - 1) {
            CUnicodeString longer = Abbreviate(title, k + 1);
            if (measure(longer) > width) break;
            shown = std::move(longer);
            k++;
        }
    }
    return measure(shown);
}

// Layout.

void CTabStripLayout::SetMetrics(const CMetrics& metrics, TMeasure measure)
{
    m_metrics = metrics;
    m_measure = std::move(measure);
}

int CTabStripLayout::margin() const
{
    return std::max(0, (m_metrics.captionHeight - m_metrics.charHeight) / 2);
}

void CTabStripLayout::Layout()
{
    TOBJ_PRESUME(m_measure != nullptr);
    const int h = m_metrics.charHeight;
    const int a = m_metrics.aveCharWidth;
    const int top = margin();
    const int height = GetHeight();
    m_close = CRect(m_clientWidth - 1 - h, top, m_clientWidth - 1, top + h);
    m_right = CRect(m_close.left - 3 - h, top, m_close.left - 3, top + h);
    m_left = CRect(m_right.left - 1 - h, top, m_right.left - 1, top + h);
    for (CTabStripTab& tab : tabs) tab.tabRect = tab.textRect = CRect();

    const int p = 2 * a;
    const int count = static_cast<int>(tabs.size());
    auto fit = [&](CTabStripTab& tab, int width, bool bold) {
        return FitText(tab.title, width, [&](const CUnicodeString& text) { return m_measure(text, bold); }, tab.shown);
    };
    if (m_singleTab && count > 0) {
        TOBJ_PRESUME(count == 1);
        m_firstVisible = m_lastVisible = 0;
        m_lastClipped = false;
        const int w = fit(tabs[0], m_clientWidth, emphasis);
        tabs[0].tabRect = CRect(0, 0, m_clientWidth, height);
        tabs[0].textRect = CRect(p, top, p + w, top + h);
        return;
    }
    const int limit = m_left.left - p;
    const int textWidth = std::max(20 * a, limit / std::max(count, 1) - 4 * a);
    m_lastVisible = count - 1;
    m_lastClipped = false;
    int x = 0;
    for (int i = m_firstVisible; i < count; i++) {
        CTabStripTab& tab = tabs[static_cast<size_t>(i)];
        const int w = fit(tab, textWidth, i == active && emphasis);
        tab.tabRect = CRect(x, 0, x + w + 2 * p, height);
        tab.textRect = CRect(x + p, top, x + p + w, top + h);
        if (tab.tabRect.right > limit) {
            tab.tabRect.right = limit;
            tab.textRect.right = std::min(tab.textRect.right, limit - 2 * m_metrics.borderWidth);
            if (tab.textRect.Width() < p) {
                m_lastVisible = i - 1;
                tab.tabRect = tab.textRect = CRect();
            } else {
                m_lastVisible = i;
                m_lastClipped = true;
            }
            break;
        }
        x = tab.tabRect.right;
    }
}

void CTabStripLayout::EnsureSelectedVisible()
{
    const int count = static_cast<int>(tabs.size());
    if (selected >= 0) m_firstVisible = std::min(m_firstVisible, selected);
    m_firstVisible = std::max(0, std::min(m_firstVisible, count - 1));
    Layout();
    while (m_firstVisible < selected && (selected > m_lastVisible || (selected == m_lastVisible && m_lastClipped))) {
        m_firstVisible++;
        Layout();
    }
    const auto lastFullyVisible = [&] { return m_lastVisible == count - 1 && !m_lastClipped; };
    while (m_firstVisible > 0 && lastFullyVisible()) {
        m_firstVisible--;
        Layout();
        if (!lastFullyVisible()) {
            m_firstVisible++;
            Layout();
            break;
        }
    }
}

void CTabStripLayout::ScrollLeft()
{
    TOBJ_PRESUME(m_firstVisible > 0);
    m_firstVisible--;
    Layout();
}

void CTabStripLayout::ScrollRight()
{
    TOBJ_PRESUME(m_firstVisible < static_cast<int>(tabs.size()) - 1);
    m_firstVisible++;
    Layout();
}

// Items.

int CTabStripLayout::HitTest(CPoint point) const
{
    // A single-tab strip draws no buttons, so none can be hit there.
    if (!m_singleTab) {
        if (m_left.PtInRect(point)) return HitScrollLeft;
        if (m_right.PtInRect(point)) return HitScrollRight;
        if (m_close.PtInRect(point)) return HitClose;
    }
    for (int i = std::max(m_firstVisible, 0); i <= m_lastVisible && i < static_cast<int>(tabs.size()); i++)
        if (tabs[static_cast<size_t>(i)].tabRect.PtInRect(point)) return i;
    return HitNone;
}

bool CTabStripLayout::IsEnabled(int item, bool closeAllowed) const
{
    const int last = static_cast<int>(tabs.size()) - 1;
    switch (item) {
    case HitClose: return selected >= 0 && closeAllowed;
    case HitScrollLeft: return m_firstVisible > 0;
    case HitScrollRight: return !(m_firstVisible == last || (m_lastVisible == last && !m_lastClipped));
    case HitNone: return false;
    default: return true;
    }
}

CRect CTabStripLayout::GetItemRect(int item) const
{
    switch (item) {
    case HitClose: return m_close;
    case HitScrollLeft: return m_left;
    case HitScrollRight: return m_right;
    case HitNone: return {};
    default: return item < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(item)].tabRect : CRect();
    }
}

std::vector<CTabStripTip> CTabStripLayout::GetTips() const
{
    std::vector<CTabStripTip> tips;
    for (int i = std::max(m_firstVisible, 0); i <= m_lastVisible && i < static_cast<int>(tabs.size()); i++) {
        const CTabStripTab& tab = tabs[static_cast<size_t>(i)];
        if (tab.shown != tab.title || (i == m_lastVisible && m_lastClipped))
            tips.push_back({static_cast<UINT>(i + 1), tab.tabRect, tab.title, nullptr});
    }
    if (m_singleTab) return tips;
    const UINT base = static_cast<UINT>(m_lastVisible);
    tips.push_back({base + 2, m_left, {}, "MSG_OSTRA_TMHTT_LEFTARROW"});
    tips.push_back({base + 3, m_right, {}, "MSG_OSTRA_TMHTT_RIGHTARROW"});
    tips.push_back({base + 4, m_close, {}, "MSG_OSTRA_TMHTT_CLOSEBUTTON"});
    return tips;
}

// Dropping tabs.

namespace TabDrop {

namespace {

bool passable(const CTabFrameNode* node) { return !node->IsTop() && !(node->GetStyle() & TMF_NO_DRAG); }

bool isAncestorOrSelf(const CTabFrameNode* ancestor, const CTabFrameNode* node)
{
    for (; node; node = node->IsTop() ? nullptr : node->GetParent())
        if (node == ancestor) return true;
    return false;
}

} // namespace

bool CanMove(const CTabFrameNode* source, const CTabFrameNode* target)
{
    if (!source || !target) return false;
    const CTabFrameNode* common = source;
    while (!isAncestorOrSelf(common, target)) {
        if (!passable(common)) return false;
        common = common->GetParent();
    }
    if (common->GetStyle() & TMF_NO_DRAG) return false;
    for (const CTabFrameNode* node = target; node != common; node = node->GetParent())
        if (!passable(node)) return false;
    return true;
}

CTabDropTarget Find(CTabFrameNode* source, int tab, CTabFrameNode* target, const CTabStripLayout& targetStrip,
    bool overStrip, CPoint stripPoint, const CRect& stripClient, const CRect& workArea, CPoint cursor)
{
    CTabDropTarget drop;
    if (!source || source->IsSplit() || tab < 0 || tab >= source->GetTabCount()) return drop;
    if (!target || target->IsSplit() || !CanMove(source, target)) return drop;
    drop.source = source;
    drop.tab = tab;
    drop.target = target;
    const bool ownOnlyTab = source == target && source->GetTabCount() == 1;
    if (!overStrip && target->GetTabCount() > 0 && !ownOnlyTab && workArea.PtInRect(cursor)) {
        const int left = cursor.x - workArea.left, right = workArea.right - cursor.x;
        const int top = cursor.y - workArea.top, bottom = workArea.bottom - cursor.y;
        const int dh = std::min(left, right), dv = std::min(top, bottom);
        if (dh * 8 < workArea.Width() && dh < dv) {
            drop.kind = CTabDropTarget::Split;
            drop.sideBySide = true;
            drop.newSecond = right < left;
            return drop;
        }
        if (dv * 8 < workArea.Height() && dv < dh) {
            drop.kind = CTabDropTarget::Split;
            drop.sideBySide = false;
            drop.newSecond = bottom < top;
            return drop;
        }
    }
    if (overStrip) {
        if (!stripClient.PtInRect(stripPoint)) return CTabDropTarget();
        const int hit = targetStrip.HitTest(stripPoint);
        if (hit >= 0 && targetStrip.IsTabVisible(hit)) drop.position = hit;
        else if (targetStrip.GetLastVisible() >= 0) drop.position = targetStrip.GetLastVisible() + 1;
    }
    if (target == source && (drop.position < 0 || target->GetTabCount() < 2)) return CTabDropTarget();
    drop.kind = CTabDropTarget::Insert;
    return drop;
}

CRect FeedbackRect(const CTabDropTarget& drop, const CTabStripLayout& targetStrip, const CRect& stripRect,
    const CRect& workArea, int barWidth)
{
    switch (drop.kind) {
    case CTabDropTarget::Split: {
        CRect half = workArea;
        if (drop.sideBySide) {
            const int middle = workArea.left + workArea.Width() / 2;
            (drop.newSecond ? half.left : half.right) = middle;
        } else {
            const int middle = workArea.top + workArea.Height() / 2;
            (drop.newSecond ? half.top : half.bottom) = middle;
        }
        return half;
    }
    case CTabDropTarget::Insert: {
        if (drop.position < 0) return workArea;
        const int first = targetStrip.GetFirstVisible(), last = targetStrip.GetLastVisible();
        if (last < 0 || drop.position < first || drop.position > last + 1) return {};
        const CTabStripTab& edgeTab = targetStrip.tabs[static_cast<size_t>(std::min(drop.position, last))];
        const int x = stripRect.left + (drop.position <= last ? edgeTab.tabRect.left : edgeTab.tabRect.right);
        const int left = std::max(stripRect.left, x - barWidth / 2);
        return CRect(left, stripRect.top, left + barWidth, stripRect.bottom);
    }
    default: return {};
    }
}

CWindow* Apply(const CTabDropTarget& drop)
{
    CTabFrameNode* const source = drop.source;
    CTabFrameNode* const target = drop.target;
    switch (drop.kind) {
    case CTabDropTarget::Insert: {
        if (target == source) {
            const int position = drop.position > drop.tab ? drop.position - 1 : drop.position;
            if (position == drop.tab) return nullptr;
            source->SetActiveChildIndex(-1);
            CWindow* const window = source->RemoveChildAt(drop.tab);
            source->InsertChild(window, position);
            source->ActivateChild(window);
            return window;
        }
        CWindow* const window = source->RemoveChildAt(drop.tab);
        target->InsertChild(window, drop.position);
        target->ActivateChild(window);
        return window;
    }
    case CTabDropTarget::Split: {
        CWindow* const window = source->RemoveChildAt(drop.tab);
        target->Split(drop.sideBySide, TObj::rational(-1), 0);
        target->GetSecondPane()->AddChild(window);
        if (!drop.newSecond) target->Interchange();
        target->ActivateChild(window);
        return window;
    }
    default: TOBJ_INTERNAL_ERROR();
    }
}

} // namespace TabDrop

} // namespace Ostra
