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
#include "Views/CObjectsTreeView.h"
#include "ostra/MessageBox.h"
#include "teppaobj/CException.h"

using namespace TObj;
using namespace Ostra;
using namespace MorvathStudio;

namespace {

// The objects tree's commands that ask before they destroy.
enum : int { ID_EDIT_CLEAR = 57632, ID_DELETE_CHILDREN = 40946, ID_CONVERT_TO_DATE = 40586, ID_EXPAND_PRESET = 40535,
    ID_COLLAPSE_PRESET = 40536 };

// The node of the objects tree named `name`, searched below `node`.
CTemplateObjectPres* findNode(CTemplateObjectPres* node, const CUnicodeString& name)
{
    if (node == nullptr) return nullptr;
    if (node->GetObject() != nullptr && node->GetObject()->GetName() == name) return node;
    for (int index = 0; index < node->GetChildCount(); index++)
        if (CTemplateObjectPres* found = findNode(node->GetChildPres(index), name)) return found;
    return nullptr;
}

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

    // A group of two texts and a block to put the tree's questions to; the view and the nodes
    // are looked up each time, as loading a layout may rebuild them.
    const auto treeRoot = [&]() -> CTemplateObjectPres* {
        CObjectsTreeView* view = frame->GetObjectsTreeView();
        return view && view->GetTreePresentation() ? view->GetTreePresentation()->GetRootPresentation() : nullptr;
    };
    ASSERT_NE(treeRoot(), nullptr);
    frame->GetObjectsTreeView()->ActivateTab();
    CTemplateObjectPres* root = treeRoot();
    ASSERT_GE(root->GetChildCount(), 2);
    CTemplateObjectPres* group = root->GetChildPres(1)->CreateChildElement(ET_And, u"Doomed", nullptr);
    group->CreateChildElement(ET_StaticText, u"DoomedFirst", nullptr);
    group->CreateChildElement(ET_StaticText, u"DoomedSecond", nullptr);
    CTemplateObjectPres* blocks = root->GetChildPres(0);
    const CUnicodeString blockName = blocks->CreateBlock(BT_Text, false, nullptr)->GetObject()->GetName();
    const int blockCount = blocks->GetChildCount();
    root->GetChildPres(1)->CreateChildElement(ET_And, u"Pair", nullptr, true);
    OstraTest::ProcessEvents();
    const auto node = [&](const CUnicodeString& name) {
        return findNode(treeRoot(), name);
    };
    const auto command = [&](CTemplateObjectPres* target, int id) {
        ASSERT_NE(target, nullptr);
        CObjectsTreeView* tree = frame->GetObjectsTreeView();
        tree->SetFocus();
        // No events run here: the escape for the question is already waiting in the queue.
        tree->SelectItem(target);
        ASSERT_EQ(tree->GetSelectedPresentation(), target);
        ASSERT_TRUE(tree->GetCommands().GetState(id).Enabled);
        tree->GetCommands().Run(id);
    };
    const auto childCount = [&](const CUnicodeString& name) {
        const CTemplateObjectPres* found = node(name);
        return found ? found->GetChildCount() : -1;
    };
    // An expanded key-value element: collapsing it deletes what expanding made.
    command(node(u"Pair"), ID_EXPAND_PRESET);
    const int pairParts = childCount(u"Pair");
    ASSERT_GT(pairParts, 0);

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
        {"delete an element", [&] { command(node(u"DoomedFirst"), ID_EDIT_CLEAR); },
            [&] { return node(u"DoomedFirst") != nullptr && childCount(u"Doomed") == 2; }},
        {"delete a block", [&] { command(node(blockName), ID_EDIT_CLEAR); },
            [&] { return node(blockName) != nullptr; }},
        {"delete an element's children", [&] { command(node(u"Doomed"), ID_DELETE_CHILDREN); },
            [&] { return childCount(u"Doomed") == 2; }},
        {"delete all blocks",
            [&] { command(treeRoot()->GetChildPres(0), ID_DELETE_CHILDREN); },
            [&] { return treeRoot()->GetChildPres(0)->GetChildCount() == blockCount; }},
        // Converting replaces the element by a new one of the other type.
        {"convert an element", [&] { command(node(u"DoomedSecond"), ID_CONVERT_TO_DATE); },
            [&] { return node(u"DoomedSecond") != nullptr && node(u"DoomedSecond")->GetElementType() == ET_StaticText; }},
        {"collapse an expanded key-value element", [&] { command(node(u"Pair"), ID_COLLAPSE_PRESET); },
            [&] { return childCount(u"Pair") == pairParts; }},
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
