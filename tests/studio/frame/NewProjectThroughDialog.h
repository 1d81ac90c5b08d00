#pragma once
// Runs the New Project command and fills its dialog as a user would: the folder, the name and
// the kind (0 layout, 1 classifier), then OK. `shot` names a screenshot taken before OK; `check`
// sees the dialog as it came up. A refused creation keeps the dialog open for a correction: it is
// cancelled then.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CommandIds.h"
#include "Dialogs/Files/CCreateNewProjectDialog.h"
#include "Frame/CMainFrame.h"
#include "ostra/CComboBox.h"
#include "ostra/testing/GuiTestSupport.h"

inline void CreateProjectThroughDialog(CMainFrame* frame, const TObj::CUnicodeString& folder, const TObj::CUnicodeString& name,
    int kind, const char* shot = nullptr, const std::function<void(CCreateNewProjectDialog&)>& check = {})
{
    using namespace Ostra;
    // Found among the shown modal windows, not by the keyboard focus: a window manager gives a
    // new window the focus only on input it takes for the user's. The search works on copies and
    // ends with this call, so that a dialog that never came leaves nothing to act on a later one.
    struct CSearch {
        bool Over = false;
        bool Filled = false;
    };
    auto search = std::make_shared<CSearch>();
    const std::string screenshot = shot ? shot : "";
    OstraTest::RunUntil(
        [search, folder, name, kind, screenshot, check] {
            if (search->Over) return true;
            CCreateNewProjectDialog* dialog = nullptr;
            for (CWindow* shown : OstraTest::GetShownTopLevelWindows())
                if (auto* d = dynamic_cast<CCreateNewProjectDialog*>(shown); d && d->IsModal()) dialog = d;
            if (dialog == nullptr) return false;
            search->Over = true;
            OstraTest::RunTestStep([&] {
                if (check) check(*dialog);
                dialog->SetDlgItemText(IDC_NEW_PROJECT_FOLDER, folder);
                dialog->SetDlgItemText(IDC_NEW_PROJECT_NAME, name);
                dialog->GetKindCombo().SetCurSel(kind);
                if (!screenshot.empty()) {
                    EXPECT_FALSE(OstraTest::SaveScreenshot(screenshot).empty());
                }
                search->Filled = true;
                const HWND window = dialog->GetSafeHwnd();
                OstraTest::ClickButton(dialog, IDOK);
                if (CWindow::IsWindow(window)) OstraTest::ClickButton(dialog, IDCANCEL);
            });
            return true;
        },
        20, 30000);
    OstraTest::ChooseMenuCommand(frame, ID_NEW_PROJECT);
    search->Over = true;
    ASSERT_TRUE(search->Filled) << "the new-project dialog did not come up";
}
