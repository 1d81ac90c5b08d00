// F1 on the real keyboard in each kind of property sheet, on every one of its tabs, opens the
// user guide at the user's part about that tab: a section of the user's chapters whose heading
// or text names the tab, not the developers' notes on file formats.
#include "../StudioProjectSupport.h"
#include "PageMouseSupport.h"
#include "XdotoolSupport.h"

#include <cstdlib>
#include <filesystem>

#include "CommandIds.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "Project/CObjectTreePres.h"
#include "Project/CProject.h"
#include "ostra/CHtmlHelp.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/ResourceModule.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;

namespace {

// The text a tab shows: the page's own title, else its template's caption, without the
// mnemonic marks.
std::string TabTitle(CPropertyPage* page)
{
    TObj::CUnicodeString title = page->GetTitle();
    if (title.IsEmpty())
        if (const CDialogTemplate* t = FindDialogTemplate(page->GetTemplateKey())) title = t->caption.Resolve();
    std::string text;
    for (char c : title.ToUtf8())
        if (c != '&') text += c;
    return text;
}

std::string Lower(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

class GuideSheetHelpTest : public PageMouseFixture {
protected:
    void SetUp() override
    {
        PageMouseFixture::SetUp();
        CopySample(folder.Path() / "Invoices");
        Open();
        const char* bin = std::getenv("PRAXEL_BIN_DIR");
        ASSERT_NE(bin, nullptr);
        const TObj::CUnicodeString file = TObj::FileSystem::MergePath(TObj::CUnicodeString(bin), u"PraxelStudio0.html");
        help.SetHelpFile(file);
        const std::vector<uint8_t> bytes = TObj::CFile::ReadBytes(file);
        guide.assign(bytes.begin(), bytes.end());
        prefix = CHtmlHelp::FileUrl(file.ToUtf8(), {});
        CHtmlHelp::SetLauncher([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override
    {
        CHtmlHelp::SetLauncher({});
        PageMouseFixture::TearDown();
    }

    // F1 on every tab of `sheet`, each landing in the user's part at the tab's section.
    void ExpectEachTabLandsOnItsPart(CPropertySheet* sheet)
    {
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(OstraTest::WaitForWindowSize(sheet));
        for (int i = 0; i < sheet->GetPageCount(); i++) {
            const std::string tab = TabTitle(sheet->GetPage(i));
            SCOPED_TRACE(sheet->GetWindowText().ToUtf8() + ", tab " + tab);
            ASSERT_TRUE(sheet->SetActivePage(i));
            Settle();
            WaitForKeyboardIn(sheet->GetWindowText().ToUtf8());
            opened.clear();
            EXPECT_TRUE(runXdotool({"key", "F1"}));
            Settle();
            ASSERT_EQ(opened.size(), 1u);
            ASSERT_EQ(opened[0].rfind(prefix + "#", 0), 0u) << opened[0];
            ExpectAboutTab(opened[0].substr(prefix.size() + 1), tab);
        }
    }
    // The guide places `topic` at a heading of the user's chapters whose title, or the text
    // before the next heading, names `tab`.
    void ExpectAboutTab(const std::string& topic, const std::string& tab)
    {
        const size_t mark = guide.find("<span id=\"" + topic + "\"></span>");
        ASSERT_NE(mark, std::string::npos) << topic << " is not in the guide";
        const size_t heading = guide.rfind("<h", mark);
        ASSERT_NE(heading, std::string::npos);
        const size_t id = guide.find("id=\"", heading) + 4;
        const std::string section = guide.substr(id, guide.find('"', id) - id);
        EXPECT_EQ(section.rfind("guide-", 0), 0u) << topic << " lands in " << section << ", outside the user's chapters";
        const size_t end = guide.find("</h", mark);
        const size_t next = guide.find("<h", end);
        const std::string title = guide.substr(mark, end - mark);
        const std::string body = guide.substr(end, next - end);
        EXPECT_TRUE(Lower(title).find(Lower(tab)) != std::string::npos || body.find("<strong>" + tab + "</strong>") != std::string::npos)
            << topic << " lands in " << section << ", which does not name the tab " << tab;
    }
    // The sheet of the element of that name in the layout.
    CPropertySheet* ElementSheet(const char16_t* name)
    {
        MorvathStudio::ITemplateObjects* children = frame->GetProject()->GetEngineProject()->GetTemplate()->GetAlternative(0)->GetChildren();
        for (int i = 0; i < children->GetCount(); i++)
            if (children->GetItem(i)->GetName() == TObj::CUnicodeString(name))
                return frame->ShowPropertiesDialog(frame->GetProject()->GetObjectTree()->FindPresentation(children->GetItem(i)));
        return nullptr;
    }
    void Close(CPropertySheet* sheet)
    {
        OstraTest::ClickButton(sheet, IDCANCEL);
        Settle();
    }

    StudioProjects::CScratchFolder folder;
    CHtmlHelp help;
    std::vector<std::string> opened;
    std::string guide;
    std::string prefix;
};

TEST_F(GuideSheetHelpTest, F1OnEveryTabOfEachKindOfSheetLandsOnTheUsersPartAboutIt)
{
    // Elements of each kind the sample has (its table has a chapter of its own).
    for (const char16_t* name : {u"InvoiceNumber", u"NumberLabel", u"InvoiceDate", u"Total", u"Code", u"SenderLogo"}) {
        CPropertySheet* sheet = ElementSheet(name);
        ASSERT_NE(sheet, nullptr) << TObj::CUnicodeString(name).ToUtf8();
        ExpectEachTabLandsOnItsPart(sheet);
        Close(sheet);
    }
    // The layout, the project and a page.
    CProject* project = frame->GetProject();
    for (CPropertyPresentation* shown : std::initializer_list<CPropertyPresentation*>{
             project->GetObjectTree()->GetRootPresentation(), project->GetBatch(), project->GetBatch()->GetCurrentPage()}) {
        CPropertySheet* sheet = frame->ShowPropertiesDialog(shown);
        ExpectEachTabLandsOnItsPart(sheet);
        if (sheet) Close(sheet);
    }
    // The options, a modal sheet.
    bool up = false;
    OstraTest::WhenModalUp([&](CWindow* dialog) {
        up = true;
        auto* sheet = dynamic_cast<CPropertySheet*>(dialog);
        ExpectEachTabLandsOnItsPart(sheet);
        if (auto* modal = dynamic_cast<CModalFrame*>(dialog)) modal->CloseDialog(IDCANCEL);
        return true;
    });
    OstraTest::ChooseMenuCommand(frame, ID_OPTIONS);
    EXPECT_TRUE(up);
}
