#pragma once
// The classification log pane: draws the lines of its CClassificationLog (one per line, indented
// by level, with the icon of the class tested or of the page's outcome), lets the user select
// lines with the mouse and the keys, copy them, export the log to a text file, and go from a
// line to its page and its class. During a run a timer repaints it every two seconds.
#include "Project/CClassificationLog.h"
#include "Views/CPaneView.h"
#include "ostra/CAccelTable.h"
#include "ostra/CFont.h"
#include "ostra/CImageList.h"
#include "ostra/CScrolling.h"

namespace Ostra {
class CCmdUI;
}

class CClassificationLogView : public CPaneView, public Ostra::CScrolling, public IClassificationLogDisplay {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CClassificationLogView();
    ~CClassificationLogView() override;
    bool Create(Ostra::CWindow* parent, const Ostra::CRect& rect, Ostra::UINT id);

    CClassificationLog& GetLog() { return m_log; }
    // Drops every line (the pane was closed, the project closes).
    void Clear() { m_log.Clear(); }

    int GetCaret() const { return m_caret; }
    int GetAnchor() const { return m_anchor; }
    int GetLineHeight() const { return m_lineHeight; }
    // Scrolls vertically just enough that the line is in view.
    void EnsureLineVisible(int line);
    // Selects the line, shows its class in the objects tree and its page.
    void ActivateLine(int index);
    void CopySelection();
    // Writes every line to `path` (the export command asks for the path first).
    void ExportLogTo(const TObj::CUnicodeString& path);

    // ---- IClassificationLogDisplay ----
    void RefreshLog() override;
    void OnLogCleared() override;
    void SetRefreshTimer(bool run) override;

    // The log's own keys: Ctrl+Enter tests the line's class on its page, and the edit keys.
    bool PreTranslateMessage(Ostra::MSG* msg) override;
    void OnPaint();
    bool OnEraseBkgnd(Ostra::CDC*) { return true; }
    void OnTimer(Ostra::UINT_PTR id);
    void OnSize(Ostra::UINT type, int cx, int cy);
    void OnLButtonDown(Ostra::UINT flags, Ostra::CPoint point);
    void OnLButtonDblClk(Ostra::UINT flags, Ostra::CPoint point);
    void OnContextMenu(Ostra::CWindow* window, Ostra::CPoint point);
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
    void OnCopy() { CopySelection(); }
    void OnUpdateCopy(Ostra::CCmdUI* ui);
    void OnExportLog();
    void OnUpdateExportLog(Ostra::CCmdUI* ui);
    void OnMatchNodeOnPage();
    void OnUpdateMatchNodeOnPage(Ostra::CCmdUI* ui);

private:
    int lineAt(Ostra::CPoint clientPoint) const;
    void selectByClick(int line, bool shift);
    int textStart(const CClassificationLogEntry& line) const;
    bool canMatchNodeOnPage() const;
    void goToLinePage(int page);

    CClassificationLog m_log;
    int m_caret = -1;
    int m_anchor = -1;
    int m_measured = -1;
    int m_widest = 0;
    int m_blankWidth = 4;
    int m_lineHeight = 16;
    Ostra::CFont m_font;
    Ostra::CImageList m_icons;
    Ostra::CAccelTable m_accelerators;
};
