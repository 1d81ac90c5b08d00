#pragma once
// Progress of the analysis of one page, reported to the page that asked for it. The studio
// implements it; the engine calls it synchronously on the calling thread.
#include "teppaobj/CUnicodeString.h"

namespace VozeVuzeduva {

class IDocumentAnalyzerCallback {
public:
    virtual ~IDocumentAnalyzerCallback() = default;
    // Whether the analysis was stopped from outside before it began.
    virtual bool IsAborted() = 0;
    // Progress as `done` of `total` steps; answers whether to go on.
    virtual bool Continue(int done, int total) = 0;
    virtual bool SetPercent(int percent) = 0;
    virtual void ReportMessage(const TObj::CUnicodeString& text) = 0;
    // The analysis entered stage `stage` of `stages` on page `page`.
    virtual void OnStage(int page, int stage, int stages) = 0;
};

} // namespace VozeVuzeduva
