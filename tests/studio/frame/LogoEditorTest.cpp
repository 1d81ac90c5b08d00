// The logo database editor in the studio's main frame, with the real mouse (xdotool): the sender's
// logo is cut from two pages into a new logo, its clusters are shown, the database goes to a
// "*.kmv" file and back, OK gives it to the layout and matching finds the logo. The editor also
// goes with its project, asking first when it has changes.
#include "../StudioProjectSupport.h"
#include "MainFrameFixture.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <filesystem>

#include "CommandIds.h"
#include "Dialogs/Editors/CLogoDatabaseEditor.h"
#include "Layout/CPagePresentation.h"
#include "Layout/CToolSet.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Image/IRegion.h"
#include "Project/CBatch.h"
#include "Project/CProject.h"
#include "Shared/DelayLoad.h"
#include "Views/CImageView.h"
#include "ostra/CDC.h"
#include "ostra/Controls.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using TObj::CUnicodeString;

namespace {

std::string str(int value) { return std::to_string(value); }

// Where the sample generator prints the sender's picture, in pixels of a 300 dpi page.
const CRect SenderPicture(150, 140, 520, 440);

// Answers the base library's questions in order (then with each box's default) and keeps them.
class CAnswers : public TObj::CMessageHandler {
public:
    explicit CAnswers(std::vector<int> answers) : m_answers(std::move(answers)), m_switch(this) {}
    int ShowMessage(const CUnicodeString& text, unsigned flags) override
    {
        Shown.push_back(text);
        if (m_next < m_answers.size()) return m_answers[m_next++];
        return GetDefaultReturnValue(flags);
    }
    std::vector<CUnicodeString> Shown;

private:
    std::vector<int> m_answers;
    size_t m_next = 0;
    TObj::CMessageHandlerSwitcher m_switch;
};

class LogoEditorTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(folder.Path() + "/Invoices");
    }

    CScratchFolder folder;
    MorvathStudio::ITemplate* Layout() { return frame->GetProject()->GetEngineProject()->GetTemplate(); }
    CLogoDatabaseEditor* OpenEditor()
    {
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_LOGO_DATABASE, 0));
        Settle();
        return frame->GetLogoDatabaseEditor();
    }
    CListBox& Logos(CLogoDatabaseEditor* editor) { return *static_cast<CListBox*>(editor->GetDlgItem(CLogoDatabaseEditor::IDC_LOGO_LIST)); }
    CPoint Screen(CPoint image) { return ImagePointOnScreen(view, image); }
    bool Xdotool(const std::vector<std::string>& args)
    {
        const bool done = runXdotool(args);
        Settle();
        return done;
    }
    bool Drag(CPoint from, CPoint to) { return Xdotool(DragPressAndMove(from, to)) && Xdotool(DragRelease); }
    // Clicks a control of a window with the real mouse.
    bool Click(CWindow* control)
    {
        CRect r = control->GetClientRect();
        CPoint at = r.CenterPoint();
        control->ClientToScreen(&at);
        return Xdotool({"mousemove", str(at.x), str(at.y), "sleep", "0.15", "click", "1", "sleep", "0.2"});
    }
    // The sender's picture (with some paper around it) cut from page `number`.
    void CutSenderLogo(int number)
    {
        view->GoToPage(number);
        Settle();
        ASSERT_EQ(view->GetCurrentPage(), view->GetPagePresentation(number - 1));
        const int dpi = 300;
        const CRect image = view->GetCurrentPage()->GetImageRect();
        const double scale = image.Width() / (8.27 * dpi);
        CRect around(int((SenderPicture.left - 20) * scale), int((SenderPicture.top - 20) * scale), int((SenderPicture.right + 20) * scale),
            int((SenderPicture.bottom + 20) * scale));
        ASSERT_TRUE(Drag(Screen(around.TopLeft()), Screen(around.BottomRight())));
    }
    // The box the matched layout of page `index` gives the element named `name`; empty for none.
    CRect MatchedBox(int index, const char16_t* name)
    {
        CBatch* batch = frame->GetProject()->GetBatch();
        MorvathStudio::IPage* page = batch->GetPageObject(batch->GetPageItem(index)->GetEnginePageItem())->GetEnginePage();
        MorvathStudio::IPageLayout* matched = page->GetMatchedLayout();
        if (!matched) return {};
        MorvathStudio::IBoxes* boxes = matched->GetElementBoxes();
        for (int i = 0; i < boxes->GetSize(); i++)
            if (boxes->GetAt(i)->GetTemplateObject() && boxes->GetAt(i)->GetTemplateObject()->GetName() == name)
                return boxes->GetAt(i)->GetRegion()->GetBoundingRect();
        return {};
    }
};

TEST_F(LogoEditorTest, SamplesCutWithTheMouseFromTwoPagesFindTheLogo)
{
    settings.LayoutScaleType = LST_Width;
    Open();
    const int senderPages[] = {1, 2};
    CLogoDatabaseEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    // Out of the pages' way.
    CRect placed = editor->GetWindowRect();
    editor->MoveWindow(CRect(CPoint(1590 - placed.Width(), 990 - placed.Height()), placed.Size()));
    Settle();
    // The command again only brings it forward.
    EXPECT_EQ(OpenEditor(), editor);

    // The sample project's logo goes; a new one of that name is added through the name dialog.
    ASSERT_EQ(Logos(editor).GetCount(), 1);
    EXPECT_EQ(Logos(editor).GetText(0), u"Sender");
    ASSERT_TRUE(Click(editor->GetDlgItem(CLogoDatabaseEditor::IDC_DELETE_LOGO)));
    EXPECT_EQ(Logos(editor).GetCount(), 0);
    EXPECT_EQ(editor->GetClustersView().GetClusterCount(), 0);
    EXPECT_FALSE(editor->GetDlgItem(CLogoDatabaseEditor::IDC_COLLECT_SAMPLES)->IsWindowEnabled());
    // Typed into the name dialog once it is up (keys go to the window under the pointer); Return
    // closes it.
    OstraTest::RunSoon([] {
        runXdotool({"search", "--sync", "--onlyvisible", "--name", "^New Logo$", "mousemove", "--window", "%1", "150", "20", "sleep", "0.2", "click", "1",
            "sleep", "0.2", "windowfocus", "%1", "sleep", "0.2", "key", "--delay", "30", "S", "e", "n", "d", "e", "r", "Return"});
    });
    ASSERT_TRUE(Click(editor->GetDlgItem(CLogoDatabaseEditor::IDC_ADD_LOGO)));
    ASSERT_EQ(Logos(editor).GetCount(), 1);
    EXPECT_EQ(Logos(editor).GetText(0), u"Sender");
    ASSERT_NE(editor->GetSelectedLogo(), nullptr);

    // Take Samples, then the sender's picture cut from two pages.
    ASSERT_TRUE(Click(editor->GetDlgItem(CLogoDatabaseEditor::IDC_COLLECT_SAMPLES)));
    ASSERT_TRUE(editor->GetEdit().IsCollecting());
    for (int number : senderPages) {
        CutSenderLogo(number);
        // The first cut makes a cluster of one sample, counted in the singular.
        if (number != senderPages[0]) continue;
        ASSERT_EQ(editor->GetClustersView().GetClusterCount(), 1);
        EXPECT_EQ(editor->GetClustersView().GetCaption(0).ToUtf8().rfind("1 sample,", 0), 0u)
            << editor->GetClustersView().GetCaption(0).ToUtf8();
    }
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
    MorvathStudio::ILogo* logo = editor->GetSelectedLogo();
    const int clusterCount = logo->GetClusterCount();
    int samples = 0;
    for (int i = 0; i < logo->GetClusterCount(); i++) samples += logo->GetCluster(i)->GetCount();
    EXPECT_EQ(samples, 2);
    CLogoClustersView& clusters = editor->GetClustersView();
    ASSERT_EQ(clusters.GetClusterCount(), logo->GetClusterCount());
    EXPECT_EQ(clusters.GetSelected(), 0);
    // The thumbnail has the picture's size on the screen: about 1.2 inches wide.
    EXPECT_NEAR(clusters.GetLayout().GetThumbnail(0).Width(), 370 * GetScreenDpi() / 300, 0.25 * GetScreenDpi());
    // Each caption shows whole in its strip: the strip is as wide as the text in the caption font.
    {
        CClientDC dc(&clusters);
        dc.SelectObject(&clusters.GetCaptionFont());
        for (int i = 0; i < clusters.GetClusterCount(); i++) {
            const CSize text = dc.GetTextExtent(clusters.GetCaption(i));
            const CRect strip = clusters.GetLayout().GetCaption(i);
            EXPECT_LE(text.cx, strip.Width()) << clusters.GetCaption(i).ToUtf8();
            EXPECT_LE(text.cy, strip.Height()) << clusters.GetCaption(i).ToUtf8();
        }
    }
    // The caption's tool tip shows under the mouse.
    CPoint caption = clusters.GetLayout().GetCaption(0).CenterPoint();
    clusters.ClientToScreen(&caption);
    ASSERT_TRUE(Xdotool({"mousemove", str(caption.x), str(caption.y), "sleep", "0.3"}));
    EXPECT_EQ(clusters.GetHovered(), 0);
    EXPECT_EQ(clusters.GetToolTipText(), clusters.GetCaption(0));
    OstraTest::SaveScreenshot("logo-editor");
    // Pressed again, the button ends the request.
    ASSERT_TRUE(Click(editor->GetDlgItem(CLogoDatabaseEditor::IDC_COLLECT_SAMPLES)));
    EXPECT_FALSE(editor->GetEdit().IsCollecting());

    // To a file and back; saving over it asks first.
    const CUnicodeString file(folder.Path() + "/logos.kmv");
    ASSERT_TRUE(editor->SaveFile(file));
    {
        CAnswers answers({IDNO});
        EXPECT_FALSE(editor->SaveFile(file));
        EXPECT_EQ(answers.Shown.size(), 1u);
    }
    ASSERT_TRUE(Click(editor->GetDlgItem(CLogoDatabaseEditor::IDC_DELETE_LOGO)));
    ASSERT_EQ(Logos(editor).GetCount(), 0);
    editor->LoadFile(file);
    Settle();
    ASSERT_EQ(Logos(editor).GetCount(), 1);
    EXPECT_EQ(Logos(editor).GetText(0), u"Sender");
    EXPECT_EQ(editor->GetClustersView().GetClusterCount(), clusterCount);
    EXPECT_EQ(editor->GetClustersView().GetHovered(), -1);

    // OK: the layout has the logo, the project is changed and the editor gone.
    ASSERT_TRUE(Click(editor->GetDlgItem(IDOK)));
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), nullptr);
    EXPECT_TRUE(frame->GetProject()->IsModified());
    MorvathStudio::ILogoDatabase* logos = Layout()->GetLogoDatabase();
    ASSERT_EQ(logos->GetLogoCount(), 1);
    EXPECT_GE(logos->GetLogo(0)->GetClusterCount(), 1);

    frame->SendMessage(WM_COMMAND, MAKEWPARAM(ID_MATCH_LAYOUT, 0));
    Settle();
    for (int number : senderPages) {
        SCOPED_TRACE("page " + std::to_string(number));
        const CRect found = MatchedBox(number - 1, u"SenderLogo");
        ASSERT_FALSE(found.IsRectEmpty());
        // Where the picture is printed, give or take the scan's skew.
        EXPECT_NEAR(found.CenterPoint().x, SenderPicture.CenterPoint().x, 40);
        EXPECT_NEAR(found.CenterPoint().y, SenderPicture.CenterPoint().y, 40);
    }
    OstraTest::TakeMessages();
}

TEST_F(LogoEditorTest, TheEditorGoesWithItsProjectAskingFirst)
{
    Open();
    CLogoDatabaseEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->GetEdit().AddLogo(u"Stamp");
    // Cancel keeps the editor and the project.
    {
        CAnswers answers({IDCANCEL});
        EXPECT_THROW(frame->CloseProject(true), TObj::CUserException);
        EXPECT_EQ(answers.Shown.size(), 1u);
    }
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), editor);
    ASSERT_NE(frame->GetProject(), nullptr);

    // No drops the changes: the layout as saved comes back.
    {
        CAnswers answers({IDNO, IDNO});
        frame->CloseProject(true);
    }
    Settle();
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), nullptr);
    view = nullptr;
    Open();
    EXPECT_FALSE(Layout()->GetLogoDatabase()->IsNameUsed(u"Stamp"));

    // Yes gives them to the layout, which the project's own question then saves; opening the
    // project again (as loading a layout description does) closes the editor the same way.
    editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    editor->GetEdit().AddLogo(u"Stamp");
    {
        CAnswers answers({IDYES, IDYES});
        frame->CloseProject(true);
        EXPECT_EQ(answers.Shown.size(), 2u);
    }
    Settle();
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), nullptr);
    view = nullptr;
    Open();
    EXPECT_TRUE(Layout()->GetLogoDatabase()->IsNameUsed(u"Stamp"));
    // Without changes nothing is asked.
    ASSERT_NE(OpenEditor(), nullptr);
    {
        CAnswers answers({});
        frame->CloseProject(false);
        EXPECT_TRUE(answers.Shown.empty());
    }
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), nullptr);
}

TEST_F(LogoEditorTest, EscapeAsksBeforeNewLogosAreLost)
{
    Open();
    // The editor takes the keyboard when it opens: Escape with nothing to lose closes it unasked.
    ASSERT_NE(OpenEditor(), nullptr);
    {
        CAnswers answers({});
        ASSERT_TRUE(Xdotool({"key", "Escape"}));
        EXPECT_TRUE(answers.Shown.empty());
    }
    EXPECT_EQ(frame->GetLogoDatabaseEditor(), nullptr);

    // With a new logo: Cancel goes back to the editor, Yes gives the logo to the layout, No
    // throws the next one away.
    struct {
        int Answer;
        const char16_t* Logo;
        bool EditorStays;
        bool InLayout;
    } cases[] = {{IDCANCEL, u"Stamp", true, false}, {IDYES, u"Stamp", false, true}, {IDNO, u"Seal", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Answer);
        CLogoDatabaseEditor* editor = OpenEditor();
        ASSERT_NE(editor, nullptr);
        if (!Layout()->GetLogoDatabase()->IsNameUsed(c.Logo) && !editor->GetEdit().GetDatabase()->IsNameUsed(c.Logo))
            editor->GetEdit().AddLogo(c.Logo);
        ASSERT_TRUE(editor->IsModified());
        {
            CAnswers answers({c.Answer});
            ASSERT_TRUE(Xdotool({"key", "Escape"}));
            EXPECT_EQ(answers.Shown.size(), 1u);
        }
        EXPECT_EQ(frame->GetLogoDatabaseEditor() != nullptr, c.EditorStays);
        EXPECT_EQ(Layout()->GetLogoDatabase()->IsNameUsed(c.Logo), c.InLayout);
    }
}

TEST_F(LogoEditorTest, NamesAreCheckedAndTheOnlyLogoGoesCleanly)
{
    Open();
    CLogoDatabaseEditor* editor = OpenEditor();
    ASSERT_NE(editor, nullptr);
    MorvathStudio::ILogoDatabase* database = editor->GetEdit().GetDatabase();
    // Added behind the list's back, so that only the sample's own logo is listed.
    editor->GetEdit().AddLogo(u"Stamp");
    // Keeping a logo's own name is allowed; another logo's name is refused with a word.
    struct {
        const char16_t* initial;
        const char16_t* typed;
        bool accepted;
    } cases[] = {{u"Sender", u"Sender", true}, {u"Sender", u"  Stamp ", false}, {u"", u"   ", false}, {u"", u" Seal ", true}};
    for (const auto& c : cases) {
        CLogoNameRequestDialog dialog(editor, CUnicodeString(c.initial), database);
        std::vector<CUnicodeString> refusals;
        OstraTest::RunSoon([&] {
            dialog.GetDlgItem(CLogoNameRequestDialog::IDC_LOGO_NAME_EDIT)->SetWindowText(CUnicodeString(c.typed));
            OstraTest::ClickButton(&dialog, IDOK);
            // A refused name is said and the dialog stays.
            refusals = OstraTest::TakeMessages();
            if (!refusals.empty()) OstraTest::ClickButton(&dialog, IDCANCEL);
        });
        const int result = dialog.DoModal();
        EXPECT_EQ(result == IDOK, c.accepted) << CUnicodeString(c.typed).ToUtf8();
        EXPECT_EQ(refusals.empty(), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dialog.GetName(), CUnicodeString(c.typed).Trimmed());
        } else if (!refusals.empty() && CUnicodeString(c.typed).Trimmed() == u"Stamp") {
            EXPECT_EQ(refusals[0], TObj::CMessage("MSG_SH_LOGO_NAME_ALREADY_EXISTS").UnicodeStr());
        }
    }

    // Collecting for the only logo, which is then deleted: the request ends and the button is
    // released, the view is empty and the page tool is the default one again.
    CListBox& logos = Logos(editor);
    ASSERT_EQ(logos.GetCount(), 1);
    ASSERT_EQ(logos.GetCurSel(), 0);
    OstraTest::ClickButton(editor, CLogoDatabaseEditor::IDC_COLLECT_SAMPLES);
    ASSERT_TRUE(editor->GetEdit().IsCollecting());
    EXPECT_EQ(view->GetCurrentToolId(), static_cast<int>(TOOL_LOGO_SAMPLE));
    OstraTest::ClickButton(editor, CLogoDatabaseEditor::IDC_DELETE_LOGO);
    Settle();
    EXPECT_FALSE(editor->GetEdit().IsCollecting());
    EXPECT_EQ(static_cast<CButton*>(editor->GetDlgItem(CLogoDatabaseEditor::IDC_COLLECT_SAMPLES))->GetCheck(), 0);
    EXPECT_NE(view->GetCurrentToolId(), static_cast<int>(TOOL_LOGO_SAMPLE));
    EXPECT_EQ(logos.GetCount(), 0);
    EXPECT_EQ(editor->GetClustersView().GetClusterCount(), 0);
    EXPECT_EQ(editor->GetClustersView().GetSelected(), -1);
    EXPECT_TRUE(OstraTest::TakeMessages().empty());
}

} // namespace
