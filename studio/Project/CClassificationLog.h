#pragma once
// The lines of the classification log, kept apart from the pane that draws them. The engine
// reports through it while it classifies: the lines of a page (the classes tested, the automatic
// classifier's verdict) wait until the page is done, and then go in below a header line that
// tells the page's result and reference class. Training and tree initialisation write plain lines.
#include <functional>
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// One line of the log.
struct CClassificationLogEntry {
    int Icon = -1;   // index into the log's icons, -1 for none
    TObj::CUnicodeString Text;
    int Depth = 0;   // indentation level
    TObj::CPtr<MorvathStudio::IClassificationNode> Node;  // the class the line is about, or null
    int Page = -1;   // page number the line belongs to, -1 for none
};

// What the log asks of the window that shows it.
class IClassificationLogDisplay {
public:
    virtual ~IClassificationLogDisplay() = default;
    // Lines were added or dropped: measure, scroll to the last line and repaint now.
    virtual void RefreshLog() = 0;
    // Every line went: the selection and scroll state go too.
    virtual void OnLogCleared() = 0;
    // The refresh timer (id 1) of a run: starts it (2000 ms) or stops it.
    virtual void SetRefreshTimer(bool run) = 0;
};

// Icons of the log's lines.
enum TClassificationLogIcon {
    CLI_UniqueInProject = 0,
    CLI_UniqueInTree = 1,
    CLI_NotUnique = 2,
    CLI_Succeeded = 3,
    CLI_Several = 4,
    CLI_Wrong = 5,
    CLI_NotClassified = 6
};

struct CClassificationRunStatistics;

class CClassificationLog : public MorvathStudio::IClassificationCallback {
public:
    static constexpr int FlushTimerId = 1;

    void SetDisplay(IClassificationLogDisplay* display) { m_display = display; }
    // The batch the page numbers of the lines belong to (null: none).
    void SetEngineBatch(MorvathStudio::IBatch* batch);
    // How a page number is looked up (for lists of pages that are no batch).
    using TPageFinder = std::function<MorvathStudio::IPageItem*(int pageNumber)>;
    void SetPageFinder(TPageFinder finder) { m_findPage = std::move(finder); }

    const std::vector<CClassificationLogEntry>& GetLines() const { return m_lines; }
    int GetLineCount() const { return static_cast<int>(m_lines.size()); }
    const CClassificationLogEntry& GetLine(int index) const;
    int GetPendingCount() const { return static_cast<int>(m_pending.size()); }
    int GetCurrentPage() const { return m_currentPage; }
    bool IsTimerRunning() const { return m_timerRunning; }

    // Drops every line and the lines waiting for their page; no page is current afterwards.
    void Clear();
    // The page the following callback lines belong to; the lines of the page before are written
    // out when the page changes.
    void SetCurrentPage(int page);
    // Appends a plain top-level line (writing out the current page's lines first).
    void AddLine(const TObj::CUnicodeString& text, bool refresh);
    // The statistics block of a classification run: the four outcomes of the pages with a
    // reference class, as parts of those pages, then how many pages had none.
    void AddStatistics(const CClassificationRunStatistics& stats);
    // Starts the display's refresh timer.
    void StartFlushTimer();
    // Stops a timer; for the refresh timer the waiting lines are written out and shown first.
    void StopFlushTimer(int timerId);
    // Ends a run that did not reach its end: the waiting lines are written when that can be done,
    // dropped otherwise, the timer stops and no page stays current. Never raises.
    void AbandonRun() noexcept;
    // Writes the header of the current page and its waiting lines; nothing without waiting lines.
    void FlushPageLines();
    // One line per reference class of the pages: "name": pages 1, 3-5.
    void AddPagesByReference(const MorvathStudio::CPageItems& pages);

    // Lines from `first` to `last` (both included, any order) as text: a tab per level, the
    // text, CR LF after each.
    TObj::CUnicodeString GetLinesText(int first, int last) const;
    // The lines of the exported file: the export time, then one per line.
    TObj::CArray<TObj::CUnicodeString> GetExportLines(const TObj::CUnicodeString& exportTime) const;

    // ---- IClassificationCallback ----
    void NodeChecked(MorvathStudio::IClassificationNode* node, bool matched) override;
    void AutoClassified(bool matched, const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& names) override;
    void PageText(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages, const TObj::CUnicodeString& text) override;

    // Icon of a class line by its uniqueness (2, 1, 0); others are an internal error.
    static int GetUniquenessIconIndex(int uniqueness);
    // Icon of a page header by TClassificationOutcome; -1 for outcome 0.
    static int GetOutcomeLogIconIndex(int outcome);
    // The number of classification nodes above `node` up to the first object of another type.
    static int GetClassificationNodeDepth(const MorvathStudio::ITemplateObject* node);

private:
    void refresh();
    void addPageGroupLine(const MorvathStudio::CPageItems& run);

    std::vector<CClassificationLogEntry> m_lines;
    std::vector<CClassificationLogEntry> m_pending;
    int m_currentPage = -1;
    bool m_timerRunning = false;
    IClassificationLogDisplay* m_display = nullptr;
    TPageFinder m_findPage;
};

// How the pages of a classification run came out, as the log's statistics count them. A page
// without a reference class is neither right nor wrong: it is counted apart.
struct CClassificationRunStatistics {
    int Unique = 0;         // the reference class is the only class found
    int Several = 0;        // the reference class is among two or more classes found
    int Wrong = 0;          // classes found, the reference not among them
    int NotClassified = 0;  // a reference class, and no class found
    int NoReference = 0;    // no reference class to compare with
    // The pages with a reference class, which the four outcomes share.
    int Total() const { return Unique + Several + Wrong + NotClassified; }
    void AddPage(const MorvathStudio::ITemplateObject* reference,
        const TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>>& results);
};
