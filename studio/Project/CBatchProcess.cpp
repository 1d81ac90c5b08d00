/*
 * Frames a long batch operation: while a CBatchProcess object lives, it shows progress, collects
 * messages and lets the user cancel. Its constructor registers it as the one active scope, asks
 * the installed windows object for a display and switches to its own message handler; the
 * destructor undoes this. The operation reports counts through the Set methods and polls Continue
 * between steps. With no windows object installed, or once the dialog is gone, the same calls
 * still work but show nothing.
 */
#include "Project/CBatchProcess.h"

#include "Project/DestructorWarning.h"
#include "teppaobj/Trace.h"
#include "teppaobj/WinDefs.h"

namespace {

// Null until SetBatchProcessWindows is called; users of it must handle that case. The object isn't
// deleted here, so it must outlive its use.
IBatchProcessWindows* g_windows = nullptr;
CBatchProcess* g_active = nullptr;

const TObj::CMessage MSG_SH_PROCESS_PROGRESS("MSG_SH_PROCESS_PROGRESS");
const TObj::CMessage MSG_SH_PAGE_PROCESS_PROGRESS("MSG_SH_PAGE_PROCESS_PROGRESS");
const TObj::CMessage MSG_SH_FILE_PROCESS_PROGRESS("MSG_SH_FILE_PROCESS_PROGRESS");
const TObj::CMessage MSG_SH_ELEMENT_PROCESS_PROGRESS("MSG_SH_ELEMENT_PROCESS_PROGRESS");

// The texts of each kind; null where the kind shows none.
struct CKindTexts {
    const TObj::CMessage* step;
    const TObj::CMessage* item;
};
// Indexed by the value of TBatchProcessKind, so rows must follow the order of the enum. A new row
// also needs the upper bound in kindTexts raised.
const CKindTexts KindTexts[] = {
    {&MSG_SH_PROCESS_PROGRESS, &MSG_SH_PAGE_PROCESS_PROGRESS},
    {&MSG_SH_PROCESS_PROGRESS, &MSG_SH_FILE_PROCESS_PROGRESS},
    {&MSG_SH_ELEMENT_PROCESS_PROGRESS, nullptr},
    {nullptr, nullptr},
};

const CKindTexts& kindTexts(TBatchProcessKind kind)
{
    const int index = static_cast<int>(kind);
    if (index < 0 || index > 3) TOBJ_INTERNAL_ERROR();
    return KindTexts[index];
}

// A zero total is refused because the percent calculations divide by it.
void checkCounts(int done, int total)
{
    if (done < 0 || total <= 0 || done > total) TOBJ_INTERNAL_ERROR();
}

TObj::CUnicodeString decimal(int value) { return TObj::CUnicodeString::FromInt(value); }

} // namespace

void SetBatchProcessWindows(IBatchProcessWindows* windows) { g_windows = windows; }
IBatchProcessWindows* GetBatchProcessWindows() { return g_windows; }
// Without windows there is nobody to cancel, so the answer is to go on.
bool PumpBatchProcessMessages() { return g_windows == nullptr || g_windows->PumpMessages(); }

int GetSafeMessageAnswer(unsigned flags)
{
    // By box type: MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL.
    static const int answers[] = {IDOK, IDCANCEL, IDABORT, IDCANCEL, IDNO, IDCANCEL};
    // The mask drops icon and button flags: MB_YESNO with an icon still gives 4, hence IDNO. Types
    // past the end of the table are answered with IDCANCEL.
    const unsigned type = flags & MB_TYPEMASK;
    return type < std::size(answers) ? answers[type] : IDCANCEL;
}

TObj::CUnicodeString GetBatchProcessStepText(TBatchProcessKind kind, int done, int total)
{
    const TObj::CMessage* step = kindTexts(kind).step;
    // The second number is what remains: 3 done of 10 puts 3 and 7 into the text.
    return step ? step->SubstParam(decimal(done), decimal(total - done)) : TObj::CUnicodeString();
}

TObj::CUnicodeString GetBatchProcessItemText(TBatchProcessKind kind, const TObj::CUnicodeString& name, int done,
    int total)
{
    const TObj::CMessage* item = kindTexts(kind).item;
    if (item == nullptr) return {};
    // Without a name the line would start with a stray ": ".
    if (name.Trimmed().IsEmpty()) return MSG_SH_PROCESS_PROGRESS.SubstParam(decimal(done), decimal(total - done));
    return item->SubstParam(name, decimal(done), decimal(total - done));
}

int ClampProgressPercent(int percent) { return percent < 0 ? 0 : percent > 100 ? 100 : percent; }

// The lenient counterpart of checkCounts: 12 of 10 becomes 10 of 10. A total of 0 or less returns
// false and leaves both values untouched.
bool NormalizeProgressCounts(int& done, int& total)
{
    if (total <= 0) return false;
    if (done < 0) done = 0;
    if (done > total) done = total;
    return true;
}

// ---- message handler

CBatchProcessMessageHandler::CBatchProcessMessageHandler() : m_previous(TObj::GetCurrentMessageHandler()) {}

void CBatchProcessMessageHandler::SetOwner(CBatchProcess* owner)
{
    if (m_owner != nullptr) TOBJ_INTERNAL_ERROR();
    m_owner = owner;
}

int CBatchProcessMessageHandler::ShowMessage(const TObj::CUnicodeString& text, unsigned flags)
{
    // Nobody is there to answer while the operation runs: the question and its answer go into
    // the log, which keeps the dialog open at the end so that the user reads them.
    // A message only to be read (no answer to choose) tells of something that went wrong.
    if (m_owner != nullptr && m_owner->HasDisplay()) m_owner->AddLogLine(text, (flags & MB_TYPEMASK) == MB_OK);
    return GetSafeMessageAnswer(flags);
}

// ---- scope

CBatchProcess::CBatchProcess(const TObj::CUnicodeString& caption, TBatchProcessKind kind,
    const TObj::CUnicodeString& comment, bool twoLevel)
    : m_kind(kind), m_switcher(&m_handler, false)
{
    // Called for its range check alone. A bad kind throws here, before anything is registered that
    // would need undoing.
    kindTexts(kind);
    // Scopes can't be nested: the first must be destroyed before another begins.
    if (g_active != nullptr) TOBJ_INTERNAL_ERROR();
    g_active = this;
    try {
        if (g_windows != nullptr)
            m_display = g_windows->CreateProcessDisplay(caption, comment, twoLevel || kind == TBatchProcessKind::Files);
        m_handler.SetOwner(this);
        m_switcher.Begin();
        if (g_windows != nullptr) m_waitCursor = g_windows->CreateWaitCursor(caption);
    } catch (...) {
        // The destructor does not run for a scope that failed to begin.
        if (m_switcher.IsActive()) m_switcher.End();
        g_active = nullptr;
        throw;
    }
}

// The previous message handler comes back first, so anything reported while the dialog finishes no
// longer goes into this scope's log.
CBatchProcess::~CBatchProcess()
{
    if (m_switcher.IsActive()) m_switcher.End();
    if (m_display && m_display->IsWindowAlive() && m_display->IsInModalState()) {
        // The wait cursor goes before Finish, since the dialog may stay open there for the user to
        // read the log.
        m_waitCursor.reset();
        try {
            m_display->Finish();
        } catch (const TObj::CException& e) {
            // The operation itself is over; what went wrong at its end is shown, not thrown.
            WarnWithoutThrowing(e);
        } catch (...) {
            TObj::Trace(u"CBatchProcess: the progress dialog failed to end");
        }
    }
    if (g_active == this) g_active = nullptr;
}

CBatchProcess* CBatchProcess::GetActive() { return g_active; }

bool CBatchProcess::HasDisplay() const { return m_display && m_display->IsWindowAlive(); }

// False means the operation should stop. If the dialog has gone, messages are still pumped so that
// the windows stay responsive.
bool CBatchProcess::Continue()
{
    if (HasDisplay()) return m_display->Continue();
    return PumpBatchProcessMessages();
}

void CBatchProcess::SetProgress(int done, int total)
{
    checkCounts(done, total);
    if (!HasDisplay()) return;
    // Multiplying in 64 bits keeps done * 100 from overflowing int, which it would from about 21.5
    // million. The result rounds down: 1 of 3 gives 33.
    m_display->SetProgressPercent(static_cast<int>(static_cast<int64_t>(done) * 100 / total));
}

void CBatchProcess::SetStepProgress(int done, int total)
{
    checkCounts(done, total);
    if (!HasDisplay()) return;
    m_display->SetStepText(GetBatchProcessStepText(m_kind, done, total));
}

// Counts are checked even when nothing is displayed, so a wrong call fails in either case. With
// showText false the percent moves and the text already shown stays.
void CBatchProcess::SetItemProgress(int done, int total, bool showText, const TObj::CUnicodeString& name)
{
    checkCounts(done, total);
    if (!HasDisplay()) return;
    m_display->SetItemPercent(static_cast<int>(static_cast<int64_t>(done) * 100 / total));
    if (showText) m_display->SetItemText(GetBatchProcessItemText(m_kind, name, done, total));
}

// Without a live dialog the line is dropped.
void CBatchProcess::AddLogLine(const TObj::CUnicodeString& text, bool isError)
{
    if (HasDisplay()) m_display->AddLogLine(text, isError);
}
