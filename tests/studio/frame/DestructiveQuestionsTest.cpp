// Every question of the studio whose Yes destroys something, left with Escape and with the close
// button through the real message box: what it would have destroyed is still there.
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "CommandIds.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ITemplate.h"
#include "ProjectFrameFixture.h"
#include "Views/CBatchView.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace Ostra;

namespace {

// Questions go to the real box, as in the program; plain notices are only recorded, so that a
// notice after the question does not wait for a click.
class CRealQuestions : public CMessageHandler {
public:
    int ShowMessage(const CUnicodeString& text, unsigned flags) override
    {
        const unsigned type = flags & MB_TYPEMASK;
        if (type == MB_YESNO || type == MB_YESNOCANCEL || type == MB_OKCANCEL) {
            Questions++;
            return Ostra::MessageBox(nullptr, text, {}, flags);
        }
        return IDOK;
    }
    int Questions = 0;
};

std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class DestructiveQuestionsTest : public ProjectFrameFixture {
protected:
    CUnicodeString OpenSampleCopy()
    {
        const std::filesystem::path sample(SAMPLE_PROJECT);
        std::filesystem::copy(sample.parent_path(), folder.Path() / "Invoices", std::filesystem::copy_options::recursive);
        const CUnicodeString path((folder.Path() / "Invoices" / sample.filename()).string());
        frame->OpenProject(path, false, true);
        return path;
    }
    StudioProjects::CScratchFolder folder;
};

TEST_F(DestructiveQuestionsTest, EscapeOrTheCloseButtonKeepsWhatYesWouldDestroy)
{
    OpenSampleCopy();
    ASSERT_NE(frame->GetProject(), nullptr);
    MorvathStudio::ITemplate* layout = frame->GetProject()->GetEngineProject()->GetTemplate();
    ASSERT_NE(layout, nullptr);
    const std::filesystem::path exported = folder.Path() / "Invoices.bxr";
    std::ofstream(exported) << "kept";
    const std::filesystem::path description = folder.Path() / "More.txt";
    std::ofstream(description) << "PraxelLayout 1\nTemplate \"More\" {\n  Alternative \"Extra\" {\n    Element Date \"When\" {\n"
                                  "    }\n  }\n}\n";

    int alternatives = layout->GetAlternativeCount();
    // Each question: how it is asked, and whether what it would destroy is still there.
    const struct {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> kept;
    } questions[] = {
        {"delete pages from the batch",
            [&] {
                CBatchView* list = frame->GetBatchView();
                list->SelectItem(list->GetItemAt(0));
                list->SendMessage(WM_COMMAND, ID_BATCH_DELETE, 0);
            },
            [&] { return frame->GetProject()->GetBatch()->GetPageItemCount() == 6; }},
        {"replace an exported layout",
            [&] { EXPECT_FALSE(frame->ExportObjectTree(CUnicodeString(exported.string()), 0)); },
            [&] { return readFile(exported) == "kept"; }},
        // No replaces nothing: the loaded alternative comes in beside the layout's own.
        {"replace the layout by a loaded description",
            [&] { frame->LoadTemplateFromFile(CUnicodeString(description.string()), 1); },
            [&] {
                MorvathStudio::ITemplate* loaded = frame->GetProject()->GetEngineProject()->GetTemplate();
                const bool kept = loaded->GetAlternativeCount() == alternatives + 1;
                alternatives = loaded->GetAlternativeCount();
                return kept;
            }},
    };
    ASSERT_EQ(frame->GetProject()->GetBatch()->GetPageItemCount(), 6);
    CRealQuestions real;
    CMessageHandlerSwitcher useRealBoxes(&real);
    for (bool closeButton : {false, true}) {
        for (const auto& question : questions) {
            SCOPED_TRACE(std::string(question.name) + (closeButton ? ", close button" : ", Escape"));
            const int asked = real.Questions;
            CUnicodeString shown;
            OstraTest::EscapeNextMessageBox(&shown, closeButton);
            question.ask();
            OstraTest::ProcessEvents();
            EXPECT_EQ(real.Questions, asked + 1);
            EXPECT_FALSE(shown.IsEmpty());
            EXPECT_TRUE(question.kept());
        }
    }
}

} // namespace
