#pragma once
// Reaching a modal dialog from the test while the program runs it: the dialog that holds the
// focus, and an action run on it once it is up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ostra/CPropertySheet.h"
#include "ostra/CWindow.h"
#include "ostra/testing/GuiTestSupport.h"

// The dialog of class T that holds the focus (or whose control does), else the latest shown
// one: a window manager may leave a window the program shows without the focus until the user
// clicks it. Null when there is none.
template <class T>
T* FocusedDialog()
{
    for (Ostra::CWindow* window = Ostra::CWindow::GetFocus(); window != nullptr; window = window->GetParent())
        if (auto* dialog = dynamic_cast<T*>(window)) return dialog;
    const std::vector<Ostra::CWindow*> shown = OstraTest::GetShownTopLevelWindows();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it)
        if (auto* dialog = dynamic_cast<T*>(*it)) return dialog;
    return nullptr;
}

// Runs `act` on the dialog of class T once it is up (tries for a while).
template <class T>
void WhenDialogIsUp(std::function<void(T&)> act, int attempts = 2000)
{
    OstraTest::RunSoon([act, attempts] {
        // Windows come up asynchronously: give each attempt a little time.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (T* dialog = FocusedDialog<T>()) act(*dialog);
        else if (attempts > 0) WhenDialogIsUp<T>(act, attempts - 1);
        else ADD_FAILURE() << "the dialog did not come up";
    });
}

// The page of class T in `sheet`, made the shown one; null, with a failure, when it has none.
template <class T>
T* ShowSheetPage(Ostra::CPropertySheet* sheet)
{
    for (int i = 0; sheet && i < sheet->GetPageCount(); i++)
        if (auto* page = dynamic_cast<T*>(sheet->GetPage(i))) {
            sheet->SetActivePage(i);
            OstraTest::ProcessEvents();
            return page;
        }
    ADD_FAILURE() << "no such page";
    return nullptr;
}

// Controls of a page that cross each other without one holding the other (a group box holds its
// boxes), or that reach outside the page.
inline std::vector<std::string> MisplacedControls(Ostra::CWindow* page)
{
    std::vector<std::string> found;
    const Ostra::CRect client = page->GetClientRect();
    std::vector<std::pair<Ostra::UINT, Ostra::CRect>> controls;
    for (int i = 0; i < page->GetChildCount(); i++) {
        Ostra::CWindow* child = page->GetChildAt(i);
        if (!child->IsWindowVisible()) continue;
        // Read in the page's own coordinates: a window manager may move the sheet meanwhile.
        const Ostra::CRect rect = child->GetRectInParent();
        if (rect.left < client.left || rect.top < client.top || rect.right > client.right || rect.bottom > client.bottom)
            found.push_back("outside: " + std::to_string(child->GetDlgCtrlId()));
        controls.emplace_back(child->GetDlgCtrlId(), rect);
    }
    auto holds = [](const Ostra::CRect& outer, const Ostra::CRect& inner) {
        return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right && outer.bottom >= inner.bottom;
    };
    for (size_t a = 0; a < controls.size(); a++)
        for (size_t b = a + 1; b < controls.size(); b++) {
            Ostra::CRect cut;
            const Ostra::CRect& ra = controls[a].second;
            const Ostra::CRect& rb = controls[b].second;
            if (cut.IntersectRect(ra, rb) && !holds(ra, rb) && !holds(rb, ra))
                found.push_back(std::to_string(static_cast<int>(controls[a].first)) + " crosses " +
                                std::to_string(static_cast<int>(controls[b].first)));
        }
    return found;
}
