#pragma once
// A progress callback that goes on and notes nothing, for tests that only look at results.
#include "MorvathStudio/IProgressCallback.h"

namespace MatcherTest {

class CQuietProgress : public MorvathStudio::IProgressCallback {
public:
    bool Continue() override { return true; }
    bool SetPercent(int) override { return true; }
    bool SetProgress(int, int) override { return true; }
    void OnPageProcessed(MorvathStudio::IPageItem*) override {}
    void ReportPagesError(const MorvathStudio::CPageItems&, const TObj::CUnicodeString&, bool) override {}
    void ReportPagesMessage(const MorvathStudio::CPageItems&, const TObj::CUnicodeString&) override {}
    void OnPageChanged(MorvathStudio::IPageItem*) override {}
    void OnPageDeleted(MorvathStudio::IPageItem*) override {}
};

} // namespace MatcherTest
