#pragma once
// Reaching a modal dialog from the test while the program runs it: the dialog that holds the
// focus, and an action run on it once it is up.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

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
