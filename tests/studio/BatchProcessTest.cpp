/*
 * Checks the scope object that surrounds a long operation: what it asks of its dialog and wait
 * cursor, and in which order. Fake windows write each request as a short text into one shared
 * recorder, and the tests compare the joined texts with an expected line. The fixture installs the
 * fakes and fixed message texts before a test and takes the windows away afterwards. Tests empty
 * the recorder after a scope has begun when only the later calls matter. Message handlers are
 * stacked as well, to see which questions the scope keeps for itself and which pass through.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Project/CBatchProcess.h"
#include "Project/CPage.h"
#include "TestProgressListener.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/WinDefs.h"

using TObj::CUnicodeString;

namespace {

// Records what the scope asks of the windows, in order.
struct CRecorder {
    std::vector<std::string> calls;
    bool cancelAfter = false; // Continue answers false from the next call on
    // Set by the display's Continue and not reset there, so a cancelled operation stays cancelled.
    bool cancelled = false;
    bool failCreate = false;
    bool failFinish = false;
    void Add(const std::string& call) { calls.push_back(call); }
    std::string Joined() const
    {
        std::string text;
        // The separator goes in front of each entry but the first: "pump" and "pump" give
        // "pump|pump".
        for (const auto& c : calls) text += (text.empty() ? "" : "|") + c;
        return text;
    }
};

class CFakeDisplay : public IProcessDisplay {
public:
    explicit CFakeDisplay(CRecorder& r) : m_r(r) {}
    bool IsWindowAlive() const override { return true; }
    // Modal from creation until Finish, which is what ends this state.
    bool IsInModalState() const override { return !m_finished; }
    void SetProgressPercent(int p) override { m_r.Add("percent " + std::to_string(p)); }
    void SetItemPercent(int p) override { m_r.Add("item% " + std::to_string(p)); }
    void SetStepText(const CUnicodeString& t) override { m_r.Add("step " + t.ToUtf8()); }
    void SetItemText(const CUnicodeString& t) override { m_r.Add("item " + t.ToUtf8()); }
    void AddLogLine(const CUnicodeString& t, bool e) override { m_r.Add(std::string(e ? "error " : "log ") + t.ToUtf8()); }
    bool Continue() override
    {
        m_r.Add("continue");
        if (m_r.cancelAfter) m_r.cancelled = true;
        return !m_r.cancelled;
    }
    void Finish() override
    {
        m_r.Add("finish");
        m_finished = true;
        // Thrown only after the call is recorded and the modal state has ended, so a failing
        // finish still leaves its trace.
        if (m_r.failFinish) TObj::GenerateInternalError(__FILE__, __LINE__);
    }

private:
    CRecorder& m_r;
    bool m_finished = false;
};

// Construction and destruction are recorded, which makes the cursor's lifetime visible in the
// order of calls.
class CFakeCursor : public IWaitIndicator {
public:
    explicit CFakeCursor(CRecorder& r) : m_r(r) { m_r.Add("cursor on"); }
    ~CFakeCursor() override { m_r.Add("cursor off"); }

private:
    CRecorder& m_r;
};

class CFakeWindows : public IBatchProcessWindows {
public:
    explicit CFakeWindows(CRecorder& r) : m_r(r) {}
    std::unique_ptr<IProcessDisplay> CreateProcessDisplay(const CUnicodeString& caption, const CUnicodeString&,
        bool twoLevel) override
    {
        m_r.Add("dialog " + caption.ToUtf8() + (twoLevel ? " two-level" : " single"));
        // Fails after the request is recorded but before a display exists, so the scope's
        // constructor gets an exception instead of a dialog.
        if (m_r.failCreate) TObj::GenerateInternalError(__FILE__, __LINE__);
        return std::make_unique<CFakeDisplay>(m_r);
    }
    std::unique_ptr<IWaitIndicator> CreateWaitCursor(const CUnicodeString&) override
    {
        return std::make_unique<CFakeCursor>(m_r);
    }
    // Recorded so that tests can tell a report that only ran the message loop from one that
    // reached a display.
    bool PumpMessages() override
    {
        m_r.Add("pump");
        return true;
    }

private:
    CRecorder& m_r;
};

// Records the messages that still reach the handler in place before a scope.
class CCountingHandler : public TObj::CMessageHandler {
public:
    int shown = 0;
    int ShowMessage(const CUnicodeString&, unsigned) override
    {
        shown++;
        // Yes is an answer that the scope is not expected to give in these tests, so a question
        // that leaked to this handler would also show in its result.
        return IDYES;
    }
};

class BatchProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetBatchProcessWindows(&m_windows);
        TObj::SetResourceText("MSG_SH_PROCESS_PROGRESS", u"%1 done, %2 to go");
        TObj::SetResourceText("MSG_SH_FILE_PROCESS_PROGRESS", u"File %1: %2 done, %3 to go");
        TObj::SetResourceText("MSG_SH_ELEMENT_PROCESS_PROGRESS", u"Elements: %1 done, %2 to go");
        TObj::SetResourceText("MSG_SH_PAGE_PROCESS_PROGRESS", u"%1: %2 done, %3 to go");
    }
    // The installed pointer refers to a fixture member, so it has to be cleared before the fixture
    // is destroyed. The test without windows at the end also relies on none being left installed.
    void TearDown() override { SetBatchProcessWindows(nullptr); }
    // Declared before the windows, which keep a reference to it.
    CRecorder m_r;
    CFakeWindows m_windows{m_r};
};

} // namespace

TEST_F(BatchProcessTest, BeginsAndEndsInOrderAndOnlyOneScopeRunsAtATime)
{
    {
        CBatchProcess process(u"Match", TBatchProcessKind::Pages);
        EXPECT_EQ(CBatchProcess::GetActive(), &process);
        EXPECT_THROW(CBatchProcess(u"Again", TBatchProcessKind::Plain), TObj::CInternalException);
        // The refused scope did not take the active place.
        EXPECT_EQ(CBatchProcess::GetActive(), &process);
    }
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
    // The refused scope left no trace: there is no "dialog Again". The cursor ends before the
    // dialog finishes.
    EXPECT_EQ(m_r.Joined(), "dialog Match single|cursor on|cursor off|finish");
}

TEST_F(BatchProcessTest, FilesAlwaysGetTheTwoLevelDialog)
{
    { CBatchProcess process(u"Add", TBatchProcessKind::Files, {}, false); }
    { CBatchProcess process(u"Train", TBatchProcessKind::Elements, {}, true); }
    { CBatchProcess process(u"Save", TBatchProcessKind::Plain, {}, false); }
    // Each scope records four calls (dialog, cursor on, cursor off, finish), so the three dialogs
    // stand at 0, 4 and 8. Files gets two levels although false was passed; the other two kinds
    // follow the flag.
    EXPECT_EQ(m_r.calls[0], "dialog Add two-level");
    EXPECT_EQ(m_r.calls[4], "dialog Train two-level");
    EXPECT_EQ(m_r.calls[8], "dialog Save single");
}

TEST_F(BatchProcessTest, ProgressTextsAndPercentsFollowTheKind)
{
    {
        CBatchProcess process(u"Add", TBatchProcessKind::Files);
        m_r.calls.clear();
        process.SetItemProgress(1, 3, true, u"a.tif");
        process.SetProgress(2, 3);
        process.SetStepProgress(2, 3);
        // With false the item's text is left out: the expected line has no entry for b.tif.
        process.SetItemProgress(2, 3, false, u"b.tif");
        // Direct calls are strict: done above total, a total of zero and a negative count all
        // throw, and none of them adds an entry to the record.
        EXPECT_THROW(process.SetProgress(4, 3), TObj::CInternalException);
        EXPECT_THROW(process.SetStepProgress(0, 0), TObj::CInternalException);
        EXPECT_THROW(process.SetItemProgress(-1, 3, false, {}), TObj::CInternalException);
        // Large counts do not overflow on the way to a percent.
        process.SetProgress(30000000, 40000000);
    }
    // Percents are cut, not rounded: 2 of 3 is 66. For the large counts, 30000000 times 100 is
    // 3000000000, more than a 32-bit int holds, yet 75 must come out.
    EXPECT_EQ(m_r.Joined(), "item% 33|item File a.tif: 1 done, 2 to go|percent 66|step 2 done, 1 to go|item% 66|"
                            "percent 75|cursor off|finish");
    EXPECT_EQ(GetBatchProcessStepText(TBatchProcessKind::Elements, 1, 4), CUnicodeString("Elements: 1 done, 3 to go"));
    EXPECT_EQ(GetBatchProcessItemText(TBatchProcessKind::Elements, u"x", 1, 4), CUnicodeString());
    // A page line without the page's name has no stray colon in front.
    EXPECT_EQ(GetBatchProcessItemText(TBatchProcessKind::Pages, u"Invoice 3", 5, 9), CUnicodeString("Invoice 3: 5 done, 4 to go"));
    EXPECT_EQ(GetBatchProcessItemText(TBatchProcessKind::Pages, {}, 5, 9), CUnicodeString("5 done, 4 to go"));
    EXPECT_EQ(GetBatchProcessStepText(TBatchProcessKind::Plain, 1, 4), CUnicodeString());
    // The four kinds used in these tests have texts or an empty string; a value outside the
    // enumeration is an internal error.
    EXPECT_THROW(GetBatchProcessStepText(static_cast<TBatchProcessKind>(4), 1, 4), TObj::CInternalException);
}

TEST_F(BatchProcessTest, QuestionsDuringAnOperationAreLoggedAndGetTheSafeAnswer)
{
    CCountingHandler outer;
    // Installed before the scope begins, so the scope's own handler lies on top of it and must
    // give way to it again at the end.
    TObj::CMessageHandlerSwitcher outerSwitch(&outer);
    {
        CBatchProcess process(u"Match", TBatchProcessKind::Pages);
        struct Case {
            unsigned flags;
            int answer;
        };
        // The expected answer is the one that does not go ahead: Cancel where there is one,
        // otherwise No or Abort. OK is given only where it is the sole button.
        const Case cases[] = {
            {MB_OK, IDOK},
            {MB_OKCANCEL, IDCANCEL},
            {MB_YESNO | MB_ICONQUESTION, IDNO},
            {MB_YESNOCANCEL, IDCANCEL},
            {MB_RETRYCANCEL, IDCANCEL},
            {MB_ABORTRETRYIGNORE, IDABORT},
            {MB_YESNO | MB_DEFBUTTON2, IDNO},
        };
        for (const Case& c : cases) EXPECT_EQ(TObj::ShowMessage(u"Delete the pages?\r\nReally", c.flags), c.answer);
    }
    EXPECT_EQ(outer.shown, 0);
    // Entries 0 and 1 are the dialog and the cursor, so the first question is entry 2. It is
    // logged as an error with its line break unchanged.
    EXPECT_EQ(m_r.calls[2], "error Delete the pages?\r\nReally");
    // Once the operation ended, messages reach the handler that was there before.
    TObj::ShowMessage(u"after", MB_OK);
    EXPECT_EQ(outer.shown, 1);
}

TEST_F(BatchProcessTest, ADialogThatCannotBeMadeLeavesNoActiveScopeBehind)
{
    CCountingHandler outer;
    TObj::CMessageHandlerSwitcher outerSwitch(&outer);
    m_r.failCreate = true;
    // A constructor that throws gets no destructor call, so it must itself give back the active
    // place and the message handler. The next lines check both, and that a new scope can begin.
    EXPECT_THROW(CBatchProcess(u"Match", TBatchProcessKind::Pages), TObj::CInternalException);
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
    TObj::ShowMessage(u"still shown", MB_OK);
    EXPECT_EQ(outer.shown, 1);
    m_r.failCreate = false;
    CBatchProcess next(u"Next", TBatchProcessKind::Plain);
    EXPECT_EQ(CBatchProcess::GetActive(), &next);
}

TEST_F(BatchProcessTest, AFailureWhileFinishingIsShownAndDoesNotEscapeTheScope)
{
    CCountingHandler outer;
    TObj::CMessageHandlerSwitcher outerSwitch(&outer);
    m_r.failFinish = true;
    // Finish throws inside the scope's destructor. The error has to be caught there and shown, and
    // the count of 1 below proves that the earlier handler is already back in place by then.
    EXPECT_NO_THROW({ CBatchProcess process(u"Match", TBatchProcessKind::Pages); });
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
    EXPECT_EQ(outer.shown, 1);
    // Also while another exception unwinds through the scope.
    EXPECT_THROW(
        {
            CBatchProcess process(u"Match", TBatchProcessKind::Pages);
            TObj::GenerateCheck(TObj::CError("ERR_X"));
        },
        TObj::CCheckException);
    EXPECT_EQ(CBatchProcess::GetActive(), nullptr);
}

TEST_F(BatchProcessTest, EngineReportsReachTheScopeAndOutOfRangeValuesAreClampedOrIgnored)
{
    // Unlike direct calls on the scope, reports through the listener may carry bad numbers without
    // throwing.
    CTestProgressListener listener;
    // Without an operation a report only pumps the loop.
    EXPECT_TRUE(listener.SetProgress(5, 0));
    EXPECT_TRUE(listener.SetPercent(250));
    EXPECT_EQ(m_r.Joined(), "pump|pump");
    m_r.calls.clear();
    {
        CBatchProcess process(u"Match", TBatchProcessKind::Pages);
        m_r.calls.clear();
        EXPECT_TRUE(listener.SetPercent(150));
        EXPECT_TRUE(listener.SetPercent(-3));
        EXPECT_TRUE(listener.SetProgress(3, 0));  // says nothing: ignored
        EXPECT_TRUE(listener.SetProgress(7, 5));  // done beyond total: all done
        EXPECT_TRUE(listener.SetProgress(-2, 5)); // negative: none done
        m_r.cancelAfter = true;
        EXPECT_FALSE(listener.Continue());
        // After a cancel the percent is still shown, but the answer stays false.
        EXPECT_FALSE(listener.SetPercent(50));
    }
    // Each report ends with a "continue", whose answer is the report's return value. The report
    // with total 0 leaves nothing but that; 7 of 5 becomes "5 done, 0 to go" and 100 percent.
    EXPECT_EQ(m_r.Joined(), "percent 100|continue|percent 0|continue|continue|step 5 done, 0 to go|percent 100|continue|"
                            "step 0 done, 5 to go|percent 0|continue|continue|percent 50|continue|cursor off|finish");
}

TEST_F(BatchProcessTest, APageHearsItsAnalysisAndPassesItToTheOperation)
{
    TObj::CPtr<CPage> page(new CPage);
    VozeVuzeduva::IDocumentAnalyzerCallback& analysis = *page;
    EXPECT_FALSE(analysis.IsAborted());
    // Without an operation only the loop runs: nothing is shown or logged.
    EXPECT_TRUE(analysis.SetPercent(40));
    EXPECT_TRUE(analysis.Continue(1, 2));
    analysis.ReportMessage(u"nowhere");
    // Two pumps for three calls: the percent and the continue question run the loop, the message
    // does not.
    EXPECT_EQ(m_r.Joined(), "pump|pump");
    m_r.calls.clear();
    {
        CBatchProcess process(u"Classify", TBatchProcessKind::Pages);
        m_r.calls.clear();
        EXPECT_TRUE(analysis.SetPercent(140));
        analysis.ReportMessage(u"no words found");
        analysis.OnStage(1, 2, 3);
        m_r.cancelAfter = true;
        EXPECT_FALSE(analysis.Continue(3, 4));
    }
    // 140 is clamped to 100. The stage report adds no entry, and Continue(3, 4) asks for the
    // answer without showing its numbers.
    EXPECT_EQ(m_r.Joined(), "percent 100|continue|log no words found|continue|cursor off|finish");
}

// Uses no fixture, so no windows are installed. The scope must still accept progress and log lines
// without failing, and still answer questions itself, here with No.
TEST(BatchProcessWithoutWindows, CountsAndContinuesWithoutADisplay)
{
    CBatchProcess process(u"Match", TBatchProcessKind::Pages);
    EXPECT_FALSE(process.HasDisplay());
    EXPECT_TRUE(process.Continue());
    process.SetProgress(1, 2);
    process.AddLogLine(u"nowhere", true);
    EXPECT_EQ(TObj::ShowMessage(u"Go on?", MB_YESNO), IDNO);
}
