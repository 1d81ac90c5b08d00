/*
 * Passes progress counts, percents and page messages on to the active CBatchProcess and hands its
 * Continue answer back to the caller. The process is looked up afresh in each call, so the
 * listener keeps no pointer that could outlive it. With no active process the progress calls pump
 * messages instead, while page errors and messages are dropped.
 */
#include "Project/CProgressListener.h"

#include "Project/CBatchProcess.h"
#include "Project/PageListTexts.h"

bool ContinueActiveProcess()
{
    if (CBatchProcess* process = CBatchProcess::GetActive()) return process->Continue();
    return PumpBatchProcessMessages();
}

bool ReportPercentToActiveProcess(int percent)
{
    CBatchProcess* process = CBatchProcess::GetActive();
    if (process == nullptr) return PumpBatchProcessMessages();
    process->SetProgress(ClampProgressPercent(percent), 100);
    return process->Continue();
}

bool CProgressListener::Continue() { return ContinueActiveProcess(); }

bool CProgressListener::SetPercent(int percent) { return ReportPercentToActiveProcess(percent); }

bool CProgressListener::SetProgress(int done, int total)
{
    CBatchProcess* process = CBatchProcess::GetActive();
    if (process == nullptr) return PumpBatchProcessMessages();
    // Pages done also move the bar: pages analysed side by side report no percent of their own.
    if (NormalizeProgressCounts(done, total)) {
        // Counts that NormalizeProgressCounts refuses leave both progress values as they were, yet
        // the caller still learns whether to go on.
        process->SetStepProgress(done, total);
        process->SetProgress(done, total);
    }
    return process->Continue();
}

TObj::CUnicodeString FormatPagesLogLine(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
    const TObj::CUnicodeString& text)
{
    const TObj::CUnicodeString caption = FormatPagesCaption(pages, 90);
    // Pages without a caption give the text alone, with no leading blank.
    return caption.IsEmpty() ? text : caption + u" " + text;
}

void CProgressListener::ReportPagesError(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
    const TObj::CUnicodeString& text, bool warning)
{
    // The flag is true for an error; a warning passes false, just as ReportPagesMessage does.
    if (CBatchProcess* process = CBatchProcess::GetActive()) process->AddLogLine(FormatPagesLogLine(pages, text), !warning);
}

void CProgressListener::ReportPagesMessage(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
    const TObj::CUnicodeString& text)
{
    if (CBatchProcess* process = CBatchProcess::GetActive()) process->AddLogLine(FormatPagesLogLine(pages, text), false);
}
