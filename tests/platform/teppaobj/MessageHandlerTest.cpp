/*
 * Checks the default answers to message boxes and the replacement of the current message handler
 * for the length of a scope. A recording handler keeps the texts it is shown, which tells which
 * handler each message reached.
 */
#include <gtest/gtest.h>

#include "teppaobj/TObj.h"

using namespace TObj;

namespace {

class CRecordingHandler : public CMessageHandler {
public:
    int ShowMessage(const CUnicodeString& text, unsigned flags) override
    {
        m_texts += text + u";";
        return GetDefaultReturnValue(flags);
    }
    CUnicodeString m_texts;
};

} // namespace

TEST(MessageHandler, DefaultAnswers)
{
    // MB_DEFBUTTON2 and 3 pick the second or third button of the set, so the second of MB_YESNO
    // answers IDNO.
    const struct {
        unsigned flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK}, {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO}, {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY}, {MB_RETRYCANCEL, IDRETRY}, {0xE, IDOK},
    };
    for (const auto& c : cases) EXPECT_EQ(CMessageHandler::GetDefaultReturnValue(c.flags), c.answer) << c.flags;
}

TEST(MessageHandler, SwitcherBeginsLateAndRestores)
{
    CMessageHandler* const before = GetCurrentMessageHandler();
    CRecordingHandler outer, inner;
    {
        CMessageHandlerSwitcher first(&outer);
        // With false the switcher stays inactive until Begin, so "one" still reaches the outer
        // handler.
        CMessageHandlerSwitcher second(&inner, false);
        EXPECT_FALSE(second.IsActive());
        MessageBoxW(u"one", MB_OK);
        second.Begin();
        EXPECT_THROW(second.Begin(), CInternalException);
        EXPECT_EQ(MessageBoxW(u"two", MB_YESNO | MB_DEFBUTTON2), IDNO);
        second.End();
        ShowMessage(u"three", MB_OK);
    }
    // After End the outer handler was current again, and the end of the scope brought back the one
    // from before.
    EXPECT_EQ(outer.m_texts, CUnicodeString(u"one;three;"));
    EXPECT_EQ(inner.m_texts, CUnicodeString(u"two;"));
    EXPECT_EQ(GetCurrentMessageHandler(), before);
}
