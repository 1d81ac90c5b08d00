#include "ostra/testing/WidgetTestSupport.h"

#include "ostra/CMenu.h"
#include "ostra/CWindow.h"
#include "ostra/internal/Native.h"
#include "ostra/internal/NativeDataTransfer.h"
#include "ostra/internal/OstraWxMore.h"
#include "teppaobj/CException.h"

namespace OstraTest {

using namespace Ostra;

bool ClickHeaderColumn(CWindow* header, int column)
{
    auto* h = dynamic_cast<wxHeaderCtrl*>(Native(header));
    if (h == nullptr) return false;
    wxHeaderCtrlEvent e(wxEVT_HEADER_CLICK, h->GetId());
    e.SetEventObject(h);
    e.SetColumn(column);
    return h->GetEventHandler()->ProcessEvent(e);
}

TObj::CUnicodeString GetToolTipText(CWindow* window)
{
    wxWindow* w = Native(window);
    return w ? FromWx(w->GetToolTipText()) : TObj::CUnicodeString();
}

bool TypeCharRefused(CWindow* target, char16_t ch)
{
    wxWindow* w = Native(target);
    if (w == nullptr) return false;
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = ch < 0x80 ? static_cast<int>(ch) : static_cast<int>(WXK_NONE);
    e.m_uniChar = ch;
    e.SetEventObject(w);
    e.SetId(w->GetId());
    return w->GetEventHandler()->ProcessEvent(e);
}

void TypeText(CWindow* target, const TObj::CUnicodeString& text)
{
    wxWindow* w = Native(target);
    if (w == nullptr) return;
    for (int i = 0; i < text.Length(); i++) {
        const char16_t ch = text[i];
        const int code = ch < 0x80 ? static_cast<int>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch) : static_cast<int>(WXK_NONE);
        // A key press carries the key (upper case for letters), the character the character.
        auto makeEvent = [&](wxEventType type) {
            wxKeyEvent e(type);
            e.m_keyCode = type == wxEVT_CHAR && ch < 0x80 ? static_cast<int>(ch) : code;
            e.m_uniChar = ch;
            e.SetShiftDown(ch >= 'A' && ch <= 'Z');
            e.SetEventObject(w);
            e.SetId(w->GetId());
            return e;
        };
        wxKeyEvent down = makeEvent(wxEVT_KEY_DOWN);
        w->GetEventHandler()->ProcessEvent(down);
        wxKeyEvent typed = makeEvent(wxEVT_CHAR);
        w->GetEventHandler()->ProcessEvent(typed);
    }
}

void TypeKeys(const std::vector<UINT>& keys)
{
    wxUIActionSimulator sim;
    for (UINT vk : keys) {
        sim.Char(WxKeyFromVirtualKey(vk));
        wxYield();
        wxMilliSleep(30);
    }
    wxYield();
}

void TypeKeysSoon(std::vector<UINT> keys)
{
    // A timer rather than an idle call: a popup's loop may not let idle time come.
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, keys](wxTimerEvent&) {
        TypeKeys(keys);
        timer->Stop();
        wxTheApp->CallAfter([timer] { delete timer; });
    });
    timer->StartOnce(300);
}

void WhenPopupMenuShown(std::function<void()> action, unsigned timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, deadline, action = std::move(action)](wxTimerEvent&) {
        const bool shown = CMenu::IsPopupMenuShown();
        if (!shown && std::chrono::steady_clock::now() < deadline) return;
        timer->Stop();
        // The action may run a loop that deletes the timer, and this handler with it.
        const std::function<void()> run = action;
        wxTheApp->CallAfter([timer] { delete timer; });
        if (!shown) {
            ADD_FAILURE() << "no popup menu came";
            return;
        }
        try {
            run();
        } catch (const TObj::CException& e) {
            TObj::Warning(e);
        }
    });
    timer->Start(50);
}

void RunOnTimer(unsigned milliseconds, std::function<void()> action)
{
    auto* timer = new wxTimer;
    timer->Bind(wxEVT_TIMER, [timer, action = std::move(action)](wxTimerEvent&) {
        timer->Stop();
        // The action may run a loop that deletes the timer, and this handler with it.
        const std::function<void()> run = action;
        wxTheApp->CallAfter([timer] { delete timer; });
        try {
            run();
        } catch (const TObj::CException& e) {
            TObj::Warning(e);
        }
    });
    timer->StartOnce(static_cast<int>(milliseconds));
}

bool DropData(CWindow* target, COleDataSource& source, CPoint point, uint32_t effect)
{
    return SimulateDrop(target, source, point, effect);
}

} // namespace OstraTest
