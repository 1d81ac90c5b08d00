// Every sheet of the sample project's objects (the layout, a block, one element of each kind),
// opened as a user does (a click on its row in the Layout pane, Alt+Enter), page by page, by the
// display server's real mouse: each check box clicked on and off (a radio button: the chosen one
// clicked again), then Apply; each page then only clicked through (a field focused and left, a
// list opened and closed on its entry), then OK. None of it may mark the project changed, and a
// copy saved then must hold what the file holds. One real change per kind of page (a check box
// clicked once, then Apply) must still mark it, and be saved.
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

#include "CommandIds.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "PageMouseSupport.h"
#include "ProjectFileRows.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "RealInputSupport.h"
#include "Views/CObjectsTreeView.h"
#include "WalkSupport.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

namespace {

// A kind of object with a sheet of its own, told by what its engine object is.
std::string kindOf(MorvathStudio::ITemplateObject* object)
{
    if (auto* element = dynamic_cast<MorvathStudio::IElement*>(object)) return "element " + std::to_string(element->GetElementType());
    if (dynamic_cast<MorvathStudio::IBlock*>(object) != nullptr) return "block";
    if (dynamic_cast<MorvathStudio::ITemplate*>(object) != nullptr) return "layout";
    return "object";
}

// The sheets are shared out between a few runs, each within the test runner's time.
constexpr unsigned Shares = 3;

class SheetsUnchanged : public PageMouseFixture, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        OpenSampleCopy(folder.Path() / "Invoices");
        Settle();
    }

    // The title says "*" exactly when `changed`, and a copy saved now differs from the file
    // exactly then.
    void expectProject(bool changed, const std::string& label)
    {
        Settle();
        CProject* project = frame->GetProject();
        ASSERT_NE(project, nullptr);
        const CUnicodeString title = CMainFrame::FormatTitle(true, project->GetEngineProject()->GetDescription(), changed,
            CMessage("MSG_SH_MORVATH_STUDIO").UnicodeStr());
        EXPECT_EQ(frame->GetWindowText().ToUtf8(), title.ToUtf8()) << label;
        EXPECT_EQ(SavedCopyDiffers(project, path.ToUtf8(), folder.Path() / "check"), changed)
            << label << (changed ? ": a copy saved holds what the file holds" : ": a copy saved differs from the file");
        expectNoInternalError(label);
    }

    // The object's row clicked in the Layout pane, then Alt+Enter; the sheet it opens, or null
    // when it has none.
    CPropertySheet* openSheet(CTemplateObjectPres* node, const std::string& label)
    {
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        const HTREEITEM item = tree->FindNode(node);
        tree->EnsureVisible(item);
        Settle();
        CRect r;
        if (!tree->GetItemRect(item, &r, true)) return nullptr;
        CPoint at(r.left + std::min(20, r.Width() / 2), r.CenterPoint().y);
        tree->ClientToScreen(&at);
        ClickAt(label + ": its row", at);
        const int before = frame->GetOpenPropertySheetCount();
        GiveInput(label + ": Alt+Enter", {"key", "alt+Return", "sleep", "0.3"});
        if (!OstraTest::WaitUntil([&] { return frame->GetOpenPropertySheetCount() > before; }, 3000)) return nullptr;
        CPropertySheet* sheet = nullptr;
        for (CWindow* window : OstraTest::GetShownTopLevelWindows())
            if (auto* shown = dynamic_cast<CPropertySheet*>(window)) sheet = shown;
        if (sheet != nullptr) {
            // Shown at its size, with the keyboard: the window manager has placed it.
            EXPECT_TRUE(OstraTest::WaitForWindowSize(sheet)) << label;
            WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
        }
        return sheet;
    }

    // The controls of the sheet's active page of the kinds named, as its template lists them,
    // shown and on.
    static std::vector<std::pair<std::string, CWindow*>> controls(CDialog* page, const std::set<std::string>& kinds)
    {
        std::vector<std::pair<std::string, CWindow*>> found;
        if (const CDialogTemplate* t = FindDialogTemplate(page->GetTemplateKey()))
            for (const CControlTemplate& control : t->controls) {
                CWindow* child = control.id != 0 && control.id != 0xffff ? page->GetDlgItem(control.id) : nullptr;
                if (child != nullptr && kinds.count(control.kind) && child->IsWindowVisible() && child->IsWindowEnabled())
                    found.emplace_back(control.kind, child);
            }
        return found;
    }

    // The box or the mark, at the left, is what the hand aims at.
    static CPoint markPoint(CWindow* mark)
    {
        const CRect r = mark->GetWindowRect();
        return CPoint(r.left + std::min(8, r.Width() / 2), r.CenterPoint().y);
    }

    void pressSheetButton(CPropertySheet* sheet, UINT id, const std::string& label)
    {
        CWindow* button = sheet->GetDlgItem(id);
        ASSERT_NE(button, nullptr) << label;
        // An Apply with nothing to apply is off, which is as good as pressed.
        if (!button->IsWindowEnabled()) return;
        ClickAt(label, button->GetWindowRect().CenterPoint());
        Settle();
    }

    // Every page of the sheet of `node`, as the file's head says.
    void walkSheet(CTemplateObjectPres* node, const std::string& name)
    {
        CPropertySheet* sheet = openSheet(node, name);
        if (sheet == nullptr) {
            fprintf(stderr, "%s: no sheet\n", name.c_str());
            return;
        }
        for (int index = 0; index < sheet->GetPageCount() && !HasFailure(); index++) {
            sheet->SetActivePage(index);
            Settle();
            auto* page = dynamic_cast<CDialog*>(sheet->GetActivePage());
            ASSERT_NE(page, nullptr);
            const std::string pageLabel = name + ", page " + std::to_string(index + 1) + " (" + page->GetTemplateKey() + ")";
            const auto marks = controls(page, {"check", "radio", "pushcheck"});
            fprintf(stderr, "%s: %zu marks\n", pageLabel.c_str(), marks.size());
            for (const auto& [kind, mark] : marks) {
                if (!mark->IsWindowVisible() || !mark->IsWindowEnabled()) continue;
                const std::string label = pageLabel + ", " + kind + " \"" + plainText(mark->GetWindowText()) + "\"";
                if (kind == "radio") {
                    if (!page->IsDlgButtonChecked(mark->GetDlgCtrlId())) continue;
                    ClickAt(label + ": the chosen one clicked again", markPoint(mark));
                } else {
                    const CPoint at = kind == "pushcheck" ? mark->GetWindowRect().CenterPoint() : markPoint(mark);
                    ClickAt(label + ": clicked on", at);
                    ClickAt(label + ": clicked off", at);
                }
                pressSheetButton(sheet, ID_APPLY_NOW, label + ": Apply");
                answers.Asked.clear();
                expectProject(false, label + ", then Apply");
                if (HasFailure()) return;
            }
            clickThrough(page, pageLabel);
            if (!changedKinds.count(page->GetTemplateKey())) realChange(sheet, page, pageLabel, marks);
        }
        if (HasFailure()) return;
        pressSheetButton(sheet, IDOK, name + ": OK");
        EXPECT_TRUE(OstraTest::WaitUntil([&] { return frame->GetOpenPropertySheetCount() == 0; }, 3000)) << name << ": OK left the sheet open";
        answers.Asked.clear();
        expectProject(false, name + ", its pages clicked through, then OK");
    }

    // A field focused and left, a list opened and closed on the entry it had: no change.
    void clickThrough(CDialog* page, const std::string& pageLabel)
    {
        for (const auto& [kind, control] : controls(page, {"edit", "combo"})) {
            const std::string label = pageLabel + ", " + kind + " " + std::to_string(control->GetDlgCtrlId());
            const CRect r = control->GetWindowRect();
            if (kind == "edit") {
                ClickAt(label + ": focused", r.CenterPoint());
                GiveInput(label + ": left", {"key", "Tab", "sleep", "0.1"});
            } else {
                ClickAt(label + ": opened", CPoint(r.right - 10, r.CenterPoint().y));
                GiveInput(label + ": closed", {"sleep", "0.3", "key", "Escape", "sleep", "0.2"});
            }
        }
    }

    // A real change: the first check box whose click is taken (a list it turns on moved to its
    // next entry, as a box that wants a choice with it needs), else the first radio button not
    // chosen, then Apply: the project is marked changed and a save writes it. Then saved, so that
    // the file is again what the project holds.
    void realChange(CPropertySheet* sheet, CDialog* page, const std::string& pageLabel, const std::vector<std::pair<std::string, CWindow*>>& marks)
    {
        std::vector<CWindow*> chosen;
        for (const auto& [kind, mark] : marks)
            if (kind == "radio" && page->IsDlgButtonChecked(mark->GetDlgCtrlId())) chosen.push_back(mark);
        for (const char* wanted : {"check", "radio"})
            for (const auto& [kind, mark] : marks) {
                if (kind != wanted || !mark->IsWindowVisible() || !mark->IsWindowEnabled()) continue;
                if (kind == "radio" && page->IsDlgButtonChecked(mark->GetDlgCtrlId())) continue;
                const std::string label = pageLabel + ", " + kind + " \"" + plainText(mark->GetWindowText()) + "\" clicked once";
                const auto listsBefore = controls(page, {"combo"});
                answers.Asked.clear();
                ClickAt(label, markPoint(mark));
                for (const auto& [list, combo] : controls(page, {"combo"}))
                    if (std::find(listsBefore.begin(), listsBefore.end(), std::make_pair(list, combo)) == listsBefore.end()) {
                        const CRect r = combo->GetWindowRect();
                        ClickAt(label + ": a list it turned on", CPoint(r.right - 10, r.CenterPoint().y));
                        GiveInput(label + ": the next entry", {"sleep", "0.3", "key", "Down", "sleep", "0.1", "key", "Return", "sleep", "0.2"});
                    }
                pressSheetButton(sheet, ID_APPLY_NOW, label + ": Apply");
                if (!answers.Asked.empty()) {
                    // Refused by a check of what the page holds: clicked back, and the next one tried.
                    fprintf(stderr, "%s: refused: \"%s\"\n", label.c_str(), answers.Asked.front().ToUtf8().c_str());
                    answers.Asked.clear();
                    if (kind == "check") ClickAt(label + ": back", markPoint(mark));
                    for (CWindow* was : chosen) ClickAt(label + ": the chosen one back", markPoint(was));
                    pressSheetButton(sheet, ID_APPLY_NOW, label + ": back, Apply");
                    answers.Asked.clear();
                    continue;
                }
                fprintf(stderr, "%s: a real change\n", label.c_str());
                expectProject(true, label + ", then Apply");
                frame->SendMessage(WM_COMMAND, ID_SAVE_PROJECT, 0);
                expectProject(false, label + ", then saved");
                changedKinds.insert(page->GetTemplateKey());
                return;
            }
    }

    StudioProjects::CScratchFolder folder;
    CRecordedAnswers answers{IDYES};
    // The kinds of page (by their template) a real change was made on.
    std::set<std::string> changedKinds;
};

TEST_P(SheetsUnchanged, ClickedWithoutAChange)
{
    CMessageHandlerSwitcher answering(&answers);
    CObjectsTreeView* tree = frame->GetObjectsTreeView();
    ASSERT_NE(tree, nullptr);
    tree->ActivateTab();
    Settle();
    // The objects in the pane's order, one of each kind.
    std::vector<CTemplateObjectPres*> nodes{tree->GetTreePresentation()->GetRootPresentation()};
    std::map<std::string, CTemplateObjectPres*> firstOfKind;
    std::vector<std::string> kinds;
    for (size_t i = 0; i < nodes.size(); i++) {
        tree->ExpandItem(nodes[i]);
        for (int child = 0; child < nodes[i]->GetChildCount(); child++) nodes.push_back(nodes[i]->GetChildPres(child));
        const std::string kind = kindOf(nodes[i]->GetObject());
        if (firstOfKind.emplace(kind, nodes[i]).second) kinds.push_back(kind);
    }
    fprintf(stderr, "%zu objects, %zu kinds\n", nodes.size(), kinds.size());
    ASSERT_GE(kinds.size(), 4u);
    for (size_t k = GetParam(); k < kinds.size() && !HasFailure(); k += Shares) {
        CTemplateObjectPres* node = firstOfKind[kinds[k]];
        walkSheet(node, "\"" + node->GetText().ToUtf8() + "\" (" + kinds[k] + ")");
    }
}

INSTANTIATE_TEST_SUITE_P(Share, SheetsUnchanged, ::testing::Range(0u, Shares));

} // namespace
