#pragma once
// The studio's side of the engine's progress callback: reports reach the running long
// operation (CBatchProcess), whose Continue pumps the message loop and answers false once the
// user cancelled. Without a running operation a report only pumps the loop. The main frame, the
// batch and the template adjuster derive from it and say what a processed, changed or deleted
// page means to them.
#include "MorvathStudio/IProgressCallback.h"

class CProgressListener : public MorvathStudio::IProgressCallback {
public:
    bool Continue() override;
    // Out-of-range reports of the engine are clamped or ignored: a wrong count must not end the
    // user's operation with an internal error from inside the engine.
    bool SetPercent(int percent) override;
    bool SetProgress(int done, int total) override;
    void ReportPagesError(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
        const TObj::CUnicodeString& text, bool warning) override;
    void ReportPagesMessage(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
        const TObj::CUnicodeString& text) override;
};

// What every progress report of the engine asks: whether the running operation goes on (false
// once the user cancelled); without one the message loop runs once.
bool ContinueActiveProcess();
// A percent reported by the engine: the running operation's bar shows it (kept within 0..100),
// then the same question as ContinueActiveProcess.
bool ReportPercentToActiveProcess(int percent);

// The log line of a page message: the pages' caption (cut at 90 characters), a blank, the text.
TObj::CUnicodeString FormatPagesLogLine(const TObj::CArray<TObj::CPtr<MorvathStudio::IPageItem>>& pages,
    const TObj::CUnicodeString& text);
