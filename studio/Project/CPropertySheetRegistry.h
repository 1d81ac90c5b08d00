#pragma once
// The modeless property sheets that are open, at most one per presentation (by the identity of
// its counted object), and where the next one opens. The main frame owns one; the rules live
// here so they are tested without windows.
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "teppaobj/CException.h"
#include "teppaobj/CRect.h"
#include "teppaobj/IObject.h"

template <class TSheet>
class CPropertySheetRegistry {
public:
    TSheet* Find(const TObj::IObject* object) const
    {
        for (const auto& entry : m_entries)
            if (entry.first == object) return entry.second;
        return nullptr;
    }
    // An object that already has a sheet is an internal error.
    void Register(const TObj::IObject* object, TSheet* sheet)
    {
        if (object == nullptr || sheet == nullptr || Find(object) != nullptr) TOBJ_INTERNAL_ERROR();
        m_entries.emplace_back(object, sheet);
    }
    // An object without a sheet is an internal error.
    void Unregister(const TObj::IObject* object)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->first == object) {
                m_entries.erase(it);
                return;
            }
        TOBJ_INTERNAL_ERROR();
    }
    // A sheet went away: its entry goes; nothing when it has none.
    void OnSheetDestroyed(const TSheet* sheet)
    {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second == sheet) {
                m_entries.erase(it);
                return;
            }
    }
    int GetCount() const { return static_cast<int>(m_entries.size()); }
    // The sheets whose object passes `filter` (all when it is empty), collected before anything
    // closes them, since closing a sheet removes its entry.
    std::vector<TSheet*> Collect(const std::function<bool(const TObj::IObject*)>& filter = {}) const
    {
        std::vector<TSheet*> sheets;
        for (const auto& entry : m_entries)
            if (!filter || filter(entry.first)) sheets.push_back(entry.second);
        return sheets;
    }
    // The objects in the order their sheets opened.
    std::vector<const TObj::IObject*> GetObjects() const
    {
        std::vector<const TObj::IObject*> objects;
        for (const auto& entry : m_entries) objects.push_back(entry.first);
        return objects;
    }

    // Where the last sheet opened; the next one cascades from there.
    TObj::CPoint LastPosition;

private:
    std::vector<std::pair<const TObj::IObject*, TSheet*>> m_entries;
};

// Where a new sheet opens when others are open: one caption height right of and below the last
// sheet's corner, when the sheet then still ends inside the frame; otherwise nothing (the sheet
// stays where the toolkit put it).
inline std::optional<TObj::CPoint> CascadeSheetPosition(const TObj::CRect& frame, int captionHeight,
    TObj::CSize sheetSize, TObj::CPoint lastPosition)
{
    const TObj::CPoint topLeft{lastPosition.x + captionHeight, lastPosition.y + captionHeight};
    const TObj::CPoint bottomRight{topLeft.x + sheetSize.cx, topLeft.y + sheetSize.cy};
    if (!frame.PtInRect(bottomRight)) return std::nullopt;
    return topLeft;
}
