#pragma once
// Runs the New Project command and fills its dialog as a user would: the folder, the name and
// the kind (0 layout, 1 classifier), then OK. `shot` names a screenshot taken before OK; `check`
// sees the dialog as it came up. A refused creation keeps the dialog open for a correction: it is
// cancelled then.
#include <gtest/gtest.h>

#include <functional>

#include "CommandIds.h"
#include "Dialogs/Files/CCreateNewProjectDialog.h"
#include "Frame/CMainFrame.h"
#include "ostra/CComboBox.h"
#include "ostra/testing/GuiTestSupport.h"

inline void CreateProjectThroughDialog(CMainFrame* frame, const TObj::CUnicodeString& folder, const TObj::CUnicodeString& name,
    int kind, const char* shot = nullptr, const std::function<void(CCreateNewProjectDialog&)>& check = {})
{
    using namespace Ostra;
    bool filled = false;
    // Found among the shown modal windows, not by the keyboard focus: a window manager gives a
    // new window the focus only on input it takes for the user's.
    OstraTest::WhenDialogUp<CCreateNewProjectDialog>([&](CCreateNewProjectDialog* dialog) {
        if (check) check(*dialog);
        dialog->SetDlgItemText(IDC_NEW_PROJECT_FOLDER, folder);
        dialog->SetDlgItemText(IDC_NEW_PROJECT_NAME, name);
        dialog->GetKindCombo().SetCurSel(kind);
        if (shot) {
            EXPECT_FALSE(OstraTest::SaveScreenshot(shot).empty());
        }
        filled = true;
        const HWND window = dialog->GetSafeHwnd();
        OstraTest::ClickButton(dialog, IDOK);
        if (CWindow::IsWindow(window)) OstraTest::ClickButton(dialog, IDCANCEL);
    });
    OstraTest::ChooseMenuCommand(frame, ID_NEW_PROJECT);
    ASSERT_TRUE(filled) << "the new-project dialog did not come up";
}
