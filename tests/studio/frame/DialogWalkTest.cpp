// Every dialog and property page of the studio worked with the real mouse and keyboard, as a new
// user tries each control once: spin arrows both ways, check boxes and radio buttons, the next
// entry of each drop-down list, a digit typed into each edit, each push button that changes
// neither the project nor the disk. After each input the studio answers within a second, shows
// no error and leaves no window behind; Escape then closes the dialog, and the project open
// meanwhile is not marked changed.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PageMouseSupport.h"
#include "RealInputSupport.h"
#include "StudioDialogKeys.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/Controls.h"
#include "ostra/ResourceModule.h"

using namespace Ostra;

namespace {

// Push buttons the walk leaves alone, by their text (without the mnemonic mark and a trailing
// "..."): they end the dialog or change the project or the disk, which a walk that must leave
// everything as it found it cannot undo. The dialog is ended with Escape instead.
struct CSkippedButton {
    const char* text;
    const char* why;
};
const CSkippedButton SkippedButtons[] = {
    {"OK", "ends the dialog and keeps its changes"},
    {"Cancel", "ends the dialog; the walk ends it with Escape"},
    {"Close", "ends the dialog; the walk ends it with Escape"},
    {"Apply", "writes the page's changes into the project"},
    {"Delete", "deletes from the project"},
    {"Delete All", "deletes from the project"},
    {"Remove", "deletes from the project"},
    {"Export", "writes files"},
    {"Save", "writes files"},
    {"Save As", "writes files"},
    {"Finish", "ends the wizard and makes its project"},
    {"Create", "makes a project or file"},
    {"Train", "changes the project's trained data"},
    {"Replace", "changes the layout's code"},
    {"Replace All", "changes the layout's code"},
    {"Help", "opens the guide in the desktop's browser, a program of its own"},
};

std::string plainText(const TObj::CUnicodeString& text)
{
    std::string plain;
    for (char c : text.ToUtf8())
        if (c != '&') plain += c;
    while (!plain.empty() && (plain.back() == '.' || plain.back() == ' ')) plain.pop_back();
    return plain;
}

const CSkippedButton* skipped(const std::string& text)
{
    for (const CSkippedButton& skip : SkippedButtons)
        if (text == skip.text) return &skip;
    return nullptr;
}

class DialogWalkTest : public PageMouseFixture, public ::testing::WithParamInterface<int> {
protected:
    // The walk's dialogs and pages are shared out over this many tests, which run side by side.
    static constexpr int Parts = 4;

    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(std::filesystem::path(scratch.Folder().Path()) / "Invoices");
        Open();
        OstraTest::TakeMessages();
    }

    // The keys of `all` that fall to this part of the walk.
    static std::vector<std::string> share(const std::vector<std::string>& all)
    {
        std::vector<std::string> mine;
        for (size_t i = 0; i < all.size(); i++)
            if (static_cast<int>(i % Parts) == GetParam()) mine.push_back(all[i]);
        return mine;
    }

    // One input given to a control of the walked window: the studio answers, shows no error and
    // keeps its windows. False when the input ended the walked window, which stops its walk (what
    // comes next would reach the main window).
    bool input(const std::string& label, const std::vector<std::string>& args)
    {
        const std::vector<CWindow*> windows = OstraTest::GetShownTopLevelWindows();
        GiveInput(label, args);
        for (const TObj::CUnicodeString& message : OstraTest::TakeMessages()) ADD_FAILURE() << label << " showed: " << message.ToUtf8();
        const std::vector<CWindow*> now = OstraTest::GetShownTopLevelWindows();
        if (std::find(now.begin(), now.end(), m_walked) == now.end()) {
            ADD_FAILURE() << label << " ended the window";
            return false;
        }
        EXPECT_EQ(now.size(), windows.size()) << label << " left a window behind";
        return true;
    }
    bool clickAt(const std::string& label, CPoint at, const std::vector<std::string>& after = {})
    {
        std::vector<std::string> args{"mousemove", std::to_string(at.x), std::to_string(at.y), "sleep", "0.05", "click", "1"};
        args.insert(args.end(), after.begin(), after.end());
        return input(label, args);
    }

    // Every control of `dialog` (a dialog, or a page shown in a sheet) made from its template, in
    // the template's order; spin buttons get the edit before them as their buddy, as the studio's
    // dialogs give them, when the dialog has not bound them itself.
    void walkControls(CDialog& dialog)
    {
        const std::string& key = dialog.GetTemplateKey();
        const CDialogTemplate* t = FindDialogTemplate(key);
        ASSERT_NE(t, nullptr) << key;
        UINT previous = 0;
        for (const CControlTemplate& c : t->controls) {
            const UINT before = previous;
            previous = c.id;
            CWindow* control = c.id != 0 && c.id != 0xffff ? dialog.GetDlgItem(c.id) : nullptr;
            if (control == nullptr || !control->IsWindowVisible() || !control->IsWindowEnabled()) continue;
            const std::string label = key + " " + c.kind + " " + std::to_string(c.id) + " \"" + plainText(control->GetWindowText()) + "\"";
            const CRect r = control->GetWindowRect();
            if (c.kind == "check" || c.kind == "radio") {
                // The box or the mark, at the left, is what the hand aims at.
                const CPoint mark(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y);
                if (!clickAt(label + ": clicked", mark) || (c.kind == "check" && !clickAt(label + ": clicked again", mark))) return;
            } else if (c.kind == "pushcheck") {
                if (!clickAt(label + ": clicked", r.CenterPoint()) || !clickAt(label + ": clicked again", r.CenterPoint())) return;
            } else if (c.kind == "button") {
                const std::string text = plainText(control->GetWindowText());
                if (c.id == IDOK || c.id == IDCANCEL || skipped(text) != nullptr) continue;
                if (!clickAt(label + ": pressed", r.CenterPoint())) return;
            } else if (c.kind == "combo") {
                auto* combo = static_cast<CComboBox*>(control);
                const int count = combo->GetCount();
                if (count == 0) continue;
                const int was = combo->GetCurSel();
                // The list opens under the arrow at the right; the next entry is chosen by key.
                if (!clickAt(label + ": next entry", CPoint(r.right - 10, r.CenterPoint().y), {"sleep", "0.3", "key", "Down", "sleep", "0.1", "key", "Return"}))
                    return;
                if (was >= 0 && was + 1 < count) {
                    EXPECT_EQ(combo->GetCurSel(), was + 1) << label;
                }
            } else if (c.kind == "edit" || c.kind == "richedit") {
                if (!clickAt(label + ": typed into", r.CenterPoint(), {"type", "7"})) return;
            } else if (c.kind == "spin") {
                auto spin = std::make_unique<CSpinButtonCtrl>();
                const bool bound = spin->SubclassDlgItem(c.id, &dialog);
                if (bound) {
                    spin->SetBuddy(dialog.GetDlgItem(before));
                    spin->SetRange(0, 100);
                    spin->SetPos(50);
                }
                if (!clickAt(label + ": up arrow", SpinArrowPoint(control, true))) return;
                const int up = spin->GetPos();
                if (!clickAt(label + ": down arrow", SpinArrowPoint(control, false))) return;
                if (bound) {
                    EXPECT_EQ(up, 51) << label;
                    EXPECT_EQ(spin->GetPos(), 50) << label;
                    m_spins.push_back(std::move(spin));
                }
            }
            // Labels, frames, lists and pictures take no input of their own here.
        }
    }

    // Runs `window` modally, walks it with `walk` once it is shown, and ends it with Escape (a
    // window that stays is a failure, and is then ended directly).
    template <class TWindow>
    void walkModally(TWindow& window, const std::string& key, const std::function<void()>& walk)
    {
        bool walked = false;
        m_walked = &window;
        OstraTest::RunSoon([&] {
            EXPECT_TRUE(OstraTest::WaitForWindowSize(&window)) << key;
            walk();
            walked = true;
            const std::vector<CWindow*> shown = OstraTest::GetShownTopLevelWindows();
            if (std::find(shown.begin(), shown.end(), &window) == shown.end()) return;
            GiveInput(key + ": Escape", {"key", "Escape"});
            if (!OstraTest::WaitUntil([&] { return !window.IsWindowVisible(); }, 3000)) {
                CWindow* focus = CWindow::GetFocus();
                OstraTest::SaveScreenshot("walk-stayed-" + key);
                ADD_FAILURE() << key << " stayed open after Escape; the focus in " << (focus ? focus->GetDlgCtrlId() : 0u) << " " << (focus ? focus->GetClassName() : "none");
                window.EndDialog(IDCANCEL);
            }
        });
        window.DoModal();
        // The spin buttons bound here live as long as the dialog, as a dialog's own members do.
        m_spins.clear();
        EXPECT_TRUE(walked) << key;
        OstraTest::ProcessEvents();
        EXPECT_EQ(OstraTest::GetShownTopLevelWindows().size(), 1u) << key << " left a window behind";
        EXPECT_FALSE(frame->GetProject()->IsModified()) << key << " marked the project changed";
    }

    CWindow* m_walked = nullptr;
    std::vector<std::unique_ptr<CSpinButtonCtrl>> m_spins;
};

TEST_P(DialogWalkTest, EveryDialog)
{
    for (const std::string& key : share(StudioDialogKeys())) {
        CDialog dialog(key.c_str(), frame);
        walkModally(dialog, key, [&] { walkControls(dialog); });
    }
}

TEST_P(DialogWalkTest, EveryPropertyPage)
{
    for (const std::string& key : share(StudioPropertyPageKeys())) {
        CPropertyPage page(key.c_str());
        CPropertySheet sheet(u"Page", frame);
        sheet.AddPage(&page);
        walkModally(sheet, key, [&] { walkControls(page); });
    }
}

INSTANTIATE_TEST_SUITE_P(Part, DialogWalkTest, ::testing::Range(0, 4));

} // namespace
