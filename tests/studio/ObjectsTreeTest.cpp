// The objects tree's presentations over the real layout model, shown in a recording pane.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "ObjectsTreeSupport.h"
#include "Project/CObjectTreePres.h"
#include "Project/PresentationWindows.h"
#include "Project/TemplateObjectIcons.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Answers every question with one answer and counts them.
class CAnswering : public TObj::CMessageHandler {
public:
    explicit CAnswering(int answer) : m_answer(answer) {}
    int ShowMessage(const CUnicodeString&, unsigned) override
    {
        ++Asked;
        return m_answer;
    }
    int Asked = 0;

private:
    int m_answer;
};

// The results a Windows message box gives for Yes and No, handed to CAnswering as its fixed
// answer.
const int IDYES = 6, IDNO = 7;

// The frame's side as the presentations see it: a sheet open for one presentation, and a hook
// run when every sheet reloads.
struct CStandInWindows : IPresentationWindows {
    const TObj::IObject* Edited = nullptr;
    std::function<void()> OnReload;
    void ReloadAllPropertySheets() override
    {
        // Calling an empty std::function throws, so a test that sets no hook needs this check.
        if (OnReload) OnReload();
    }
    // Compares addresses, so a sheet counts as open for the one node a test puts in Edited; with
    // Edited left null the answer is false for every real node.
    bool HasPropertySheet(const TObj::IObject* presentation) const override { return presentation == Edited; }
    void ClosePropertySheet(const TObj::IObject*) override {}
    bool QueryCloseBlockDialogs() override { return true; }
    void RefreshBatchRows() override {}
    bool ShowsMatchingResult() const override { return false; }
    void LeaveMatchingResult() override {}
};

template <class T>
T* as(TObj::IObject* object)
{
    // A wrong type and a null input both give null here. EXPECT is used because ASSERT cannot
    // stand in a function that returns a value, so the failure is recorded and the caller goes on
    // with null.
    T* typed = dynamic_cast<T*>(object);
    EXPECT_NE(typed, nullptr);
    return typed;
}

ITemplateObject* addElement(ITemplateObject* parent, int type, const char16_t* name)
{
    // Position 1000 lies far beyond the child lists built here, and the tests count on the new
    // element landing last: A, B, C, D added in turn are expected at 0 to 3.
    return as<ITemplateObject>(as<ICompoundElement>(parent)->CreateSubElement(type, false, name, 1000));
}

class ObjectsTreeTest : public ::testing::Test {
protected:
    // Runs once, ahead of the first SetUp, which already creates engine objects.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        m_template = CreateEngineObject<ITemplate>(ON_Template);
        // Whether or not a new template brings an alternative of its own, each test starts with a
        // layout at index 0.
        if (m_template->GetAlternativeCount() == 0) as<ICompoundElement>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        m_layout = m_template->GetAlternative(0);
        m_root = as<ITemplateObject>(m_template.Ptr());
    }
    // Shows the layout in the recording pane.
    CTemplateTreePres& Show()
    {
        // Tests add their elements first and then call Show, so that the tree is made over a
        // finished template. NodeOf goes through m_tree and needs Show to have run.
        m_tree = new CTemplateTreePres(m_template);
        m_tree->AttachView(&m_view);
        return *m_tree;
    }
    CTemplateObjectPres* NodeOf(const ITemplateObject* object) { return m_tree->FindPresentation(object); }

    CPtr<ITemplate> m_template;
    ITemplateObject* m_layout = nullptr;
    ITemplateObject* m_root = nullptr;
    CPtr<CTemplateTreePres> m_tree;
    CRecordingTreeView m_view;
};

} // namespace

TEST_F(ObjectsTreeTest, EveryKindShowsItsIconAndTheRowsFollowTheNodes)
{
    // Icon is the final index with the purpose already added: ET_Or 42 is 22 + 20 and
    // ET_FirstFound 62 is 22 + 40, so these two share the base 22, while ET_Area 76 is 36 + 40.
    struct CKind {
        int Type;
        int Purpose;
        int Icon;
    };
    // Element kinds and their icons: optional, required (+20) and stop (+40).
    const CKind kinds[] = {{ET_And, EP_Optional, 21}, {ET_Or, EP_Required, 42}, {ET_FirstFound, EP_Stop, 62},
        {ET_StaticText, EP_Required, 43}, {ET_LetterChain, EP_Optional, 27}, {ET_TextChain, EP_Optional, 28},
        {ET_Separator, EP_Optional, 24}, {ET_WhiteGap, EP_Optional, 25}, {ET_Barcode, EP_Optional, 26},
        {ET_ImageObject, EP_Optional, 29}, {ET_Table, EP_Optional, 32}, {ET_Date, EP_Optional, 30},
        {ET_Currency, EP_Optional, 34}, {ET_Telephone, EP_Optional, 33}, {ET_Logo, EP_Optional, 29},
        {ET_Repeatable, EP_Optional, 39}, {ET_Area, EP_Stop, 76}};
    // Keeps the order of kinds, and later lines pick from it by position: 3 is the static text, 10
    // the table, 15 the repeatable element. A kind inserted ahead of these would shift them.
    std::vector<ITemplateObject*> elements;
    for (const CKind& kind : kinds) {
        ITemplateObject* element = addElement(m_layout, kind.Type, u"");
        as<IElement>(element)->SetPurpose(kind.Purpose);
        elements.push_back(element);
    }
    // Blocks by kind, with a source in the only alternative so that none gets the no-source mark.
    auto* blocks = as<IBlocks>(m_template->GetBlocks());
    const int blockIcons[][2] = {{BT_Text, 1}, {BT_Barcode, 2}, {BT_Checkmark, 3}, {BT_CheckmarkGroup, 9},
        {BT_Picture, 4}, {BT_Table, 5}, {BT_Group, 7}, {BT_Unrecognizable, 6}};
    std::vector<ITemplateObject*> blockObjects;
    for (const auto& block : blockIcons) {
        IBlock* made = blocks->CreateBlock(block[0], false, -1);
        // Source 0 belongs to the alternative from SetUp. Without it the icon would gain the 10
        // that the next test checks.
        made->GetAlternativeSource(0)->SetSourceElementUsed(true);
        made->GetAlternativeSource(0)->SetSourceElement(CElementReference(elements[3]));
        blockObjects.push_back(as<ITemplateObject>(made));
    }
    // The second argument makes the difference here: base 8 is expected below, against 7 for the
    // plain BT_Group in the table.
    IBlock* repeatable = blocks->CreateBlock(BT_Group, true, -1);
    repeatable->GetAlternativeSource(0)->SetSourceElementUsed(true);
    repeatable->GetAlternativeSource(0)->SetSourceElement(CElementReference(elements[15]));

    Show();
    CTemplateObjectPres* root = m_tree->GetRootPresentation();
    EXPECT_EQ(root->GetImage(), TemplateObjectIcons::Template);
    // The blocks container takes row 0 under the template and the alternatives follow, so
    // alternative 0 is at row 1.
    EXPECT_EQ(root->GetChildPres(0)->GetObject(), m_template->GetBlocks());
    EXPECT_EQ(root->GetChildPres(0)->GetImage(), TemplateObjectIcons::BlocksContainer);
    EXPECT_EQ(root->GetChildPres(1)->GetObject(), m_layout);
    for (size_t i = 0; i < std::size(kinds); i++) EXPECT_EQ(NodeOf(elements[i])->GetImage(), kinds[i].Icon) << "element kind " << kinds[i].Type;
    for (size_t i = 0; i < blockObjects.size(); i++) EXPECT_EQ(NodeOf(blockObjects[i])->GetImage(), blockIcons[i][1]) << "block kind " << blockIcons[i][0];
    EXPECT_EQ(NodeOf(as<ITemplateObject>(repeatable))->GetIconBase(), 8);
    EXPECT_EQ(NodeOf(elements[10])->GetChildCount(), 0);
    m_view.ExpectRowsMatch(root);
    // The one top-level row is the template itself, and it must also be the first row the tree
    // asked the pane to expand.
    EXPECT_EQ(m_view.RowsUnder(nullptr).size(), 1u);
    EXPECT_EQ(m_view.Expanded.front(), root);
    EXPECT_EQ(m_view.Tree, m_tree.Ptr());

    // Marks: errors add 87, switched off 174, both 261.
    CTemplateObjectPres* text = NodeOf(elements[3]);
    // This name is expected to count as an error: 43 + 87 = 130. Switched off as well, the icon is
    // 43 + 261 = 304, where 261 is 87 + 174; after the rename it is 43 + 174 = 217, so each mark
    // comes and goes without the other.
    elements[3]->SetName(u"1 not a name");
    EXPECT_EQ(text->GetImage(), 43 + 87);
    elements[3]->SetDisabled(true);
    EXPECT_EQ(text->GetImage(), 43 + 261);
    elements[3]->SetName(u"Title");
    EXPECT_EQ(text->GetImage(), 43 + 174);
    EXPECT_EQ(text->GetText(), CUnicodeString(u"Title"));

    // A header shows 37 with its own purpose, a footer 38 (the footer mark wins).
    ITemplateObject* header = addElement(elements[0], ET_StaticText, u"Head");
    as<IElement>(header)->SetHeaderElement(true);
    // Asked of the object and not of a node, as the header was added after Show. The header base
    // 37 takes the place of the static text's 23, and the 20 comes from the required purpose a new
    // element starts with.
    EXPECT_EQ(GetTemplateObjectIconIndex(header), 37 + 20);
}

TEST_F(ObjectsTreeTest, BlockWithoutSourceIsMarkedUnlessTheMatchingAlternativeHasOne)
{
    // Becomes alternative 1, behind the layout, which stays alternative 0.
    ITemplateObject* second = as<ITemplateObject>(as<ICompoundElement>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Second", 1000));
    ITemplateObject* anchor = addElement(m_layout, ET_StaticText, u"Anchor");
    auto* blocks = as<IBlocks>(m_template->GetBlocks());
    IBlock* block = blocks->CreateBlock(BT_Text, false, -1);
    auto* object = as<ITemplateObject>(block);
    // Sourced in the first alternative only.
    block->GetAlternativeSource(0)->SetSourceElementUsed(true);
    block->GetAlternativeSource(0)->SetSourceElement(CElementReference(anchor));
    // Alternative 1 has no source, so the block is marked: 1 + 10 = 11. Once alternative 0 is set
    // as the matching one, its source is enough and the icon falls back to 1; -1 takes that choice
    // away again.
    EXPECT_EQ(GetBlockIconIndex(object), 1 + 10);
    m_template->SetMatchingAlternative(0);
    EXPECT_EQ(GetBlockIconIndex(object), 1);
    m_template->SetMatchingAlternative(-1);
    // A switched-off alternative without a source does not count.
    second->SetDisabled(true);
    EXPECT_EQ(GetBlockIconIndex(object), 1);
    // Alternative 1 is put back in use for the checks below, which ask about it by index.
    second->SetDisabled(false);
    // A region expression equal to the default text is no source.
    IBlockAlternativeSource* source = block->GetAlternativeSource(1);
    // With the element source off, the region expression decides. The block's own default text
    // must read as no source, while an expression naming the anchor must read as one.
    source->SetSourceElementUsed(false);
    source->GetRegionExpression()->SetText(block->GetDefaultRegionExpression(false));
    EXPECT_FALSE(IsBlockUsedInAlternative(1, object));
    source->GetRegionExpression()->SetText(u"Layout.Anchor.Rect");
    EXPECT_TRUE(IsBlockUsedInAlternative(1, object));
    // Plain groups and checkmark groups never miss a source; a deleted block always does.
    EXPECT_TRUE(IsBlockUsedInAlternative(1, as<ITemplateObject>(blocks->CreateBlock(BT_Group, false, -1))));
    // Like the group above, this block is given no source in alternative 1, so the true answer
    // comes from its kind.
    EXPECT_TRUE(IsBlockUsedInAlternative(1, as<ITemplateObject>(blocks->CreateBlock(BT_CheckmarkGroup, false, -1))));
    // Holds the block through Delete, because the last check still asks about it.
    const CPtr<ITemplateObject> keep(object);
    object->Delete();
    EXPECT_FALSE(IsBlockSourceDefined(object));
}

TEST_F(ObjectsTreeTest, MoveToKeepsRowsAndNodesInStepAndNeverEntersItsOwnSubtree)
{
    // The group's children will be A, B, C, D and Inner at 0 to 4, and the positions below count
    // from that order.
    ITemplateObject* group = addElement(m_layout, ET_And, u"Group");
    std::vector<ITemplateObject*> items;
    for (const char16_t* name : {u"A", u"B", u"C", u"D"}) items.push_back(addElement(group, ET_StaticText, name));
    ITemplateObject* inner = addElement(items[1] == nullptr ? group : group, ET_Or, u"Inner");
    Show();
    CTemplateObjectPres* parent = NodeOf(group);
    CTemplateObjectPres* b = NodeOf(items[1]);
    // B leaves slot 1 and the slots behind it close up by one, so target 3 becomes 2 and the order
    // is A, C, B, D, Inner.
    b->MoveTo(parent, 3); // counted before the move: lands at 2
    EXPECT_EQ(parent->IndexOfChild(b), 2);
    CTemplateObjectPres* d = NodeOf(items[3]);
    // A move towards the front needs no such correction, as the slot D leaves lies behind the
    // target: 3 to 1 gives A, D, C, B, Inner.
    d->MoveTo(parent, 1);
    EXPECT_EQ(parent->IndexOfChild(d), 1);
    m_view.ExpectRowsMatch(m_tree->GetRootPresentation());
    // Into another parent, then past the end and into its own subtree: refused, nothing changed.
    NodeOf(items[0])->MoveTo(NodeOf(inner), 0);
    EXPECT_EQ(NodeOf(inner)->GetChildPres(0), NodeOf(items[0]));
    // Inner is a child of the group, so this move would make the group its own ancestor.
    EXPECT_THROW(parent->MoveTo(NodeOf(inner), 0), TObj::CException);
    EXPECT_THROW(b->MoveTo(parent, parent->GetChildCount() + 1), TObj::CException);
    EXPECT_EQ(NodeOf(group)->GetParentPres(), NodeOf(m_layout));
    // The pane is compared as well, since a refusal raised after the rows had changed would leave
    // the nodes right and the rows wrong.
    m_view.ExpectRowsMatch(m_tree->GetRootPresentation());
}

TEST_F(ObjectsTreeTest, DeleteKeepsTheNodeAliveUntilItIsDone)
{
    // The node is current, so its destruction clears the current presentation: while the sheets
    // reload (the last step of a delete) it must still be current.
    CStandInWindows windows;
    CCurrentPresentation owner;
    SetCurrentPresentationOwner(&owner);
    SetPresentationWindows(&windows);
    ITemplateObject* element = addElement(m_layout, ET_StaticText, u"Gone");
    Show();
    CTemplateObjectPres* node = NodeOf(element);
    owner.Set(node, false);
    bool aliveWhileReloading = false;
    // The hook compares the address and does not read through node, so it works whether or not the
    // node still exists when it runs.
    windows.OnReload = [&] { aliveWhileReloading = owner.GetCurrentPresentation() == node; };
    node->Delete();
    EXPECT_TRUE(aliveWhileReloading);
    // The cleared owner shows that the node was destroyed by the time Delete returned, so node
    // must not be used from here on.
    EXPECT_EQ(owner.GetCurrentPresentation(), nullptr);
    EXPECT_TRUE(element->IsDeleted());
    EXPECT_EQ(NodeOf(element), nullptr);
    m_view.ExpectRowsMatch(m_tree->GetRootPresentation());
    // Both setters were given the address of a local object, so they are reset before windows and
    // owner go out of scope.
    SetPresentationWindows(nullptr);
    SetCurrentPresentationOwner(nullptr);
}

TEST_F(ObjectsTreeTest, ContentCreationPlacesNodesWhereTheEngineDoes)
{
    ITemplateObject* first = addElement(m_layout, ET_StaticText, u"First");
    addElement(m_layout, ET_StaticText, u"Last");
    Show();
    CTemplateObjectPres* layout = NodeOf(m_layout);
    // The third argument names the sibling to follow: First, Last becomes First, When, Last. With
    // null, as for Code below, the new node goes to the end, which is then slot 3.
    CElementPres* after = layout->CreateChildElement(ET_Date, u"When", NodeOf(first));
    EXPECT_EQ(layout->IndexOfChild(after), 1);
    // The engine's own list is checked at the same index, which catches a node placed right over
    // an element placed elsewhere.
    EXPECT_EQ(m_layout->GetItems()->GetItem(1), after->GetObject());
    CElementPres* end = layout->CreateChildElement(ET_Barcode, u"Code", nullptr);
    EXPECT_EQ(layout->IndexOfChild(end), 3);
    // A barcode takes no children. The count on the next line shows that the refusal leaves no
    // element behind in the engine either.
    EXPECT_THROW(end->CreateChildElement(ET_Date, u"Inside", nullptr), TObj::CCheckException);
    EXPECT_EQ(end->GetObject()->GetItems()->GetCount(), 0);
    CTemplateObjectPres* blocks = m_tree->GetRootPresentation()->GetChildPres(0);
    CBlockPres* a = blocks->CreateBlock(BT_Text, false, nullptr);
    blocks->CreateBlock(BT_Picture, false, nullptr);
    // Created last but told to follow a, so the order is a, b, picture and b stands at 1.
    CBlockPres* b = blocks->CreateBlock(BT_Barcode, false, a);
    EXPECT_EQ(blocks->IndexOfChild(b), 1);
    EXPECT_EQ(m_template->GetBlocks()->GetItems()->GetItem(1), b->GetObject());
    m_view.ExpectRowsMatch(m_tree->GetRootPresentation());
}

TEST_F(ObjectsTreeTest, VersionStopsAtTheLargestValue)
{
    Show();
    // 2147483647 is the largest 32-bit signed value, and adding one to it would overflow. The
    // middle case shows that the limit itself can be reached: 2147483646 rises and gives true. At
    // the limit the call must give false and leave the value as it is.
    const struct {
        int Before;
        bool Raised;
        int After;
    } cases[] = {{0, true, 1}, {2147483646, true, 2147483647}, {2147483647, false, 2147483647}};
    for (const auto& c : cases) {
        m_template->SetVersion(c.Before);
        EXPECT_EQ(m_tree->IncrementVersion(), c.Raised) << c.Before;
        EXPECT_EQ(m_template->GetVersion(), c.After) << c.Before;
    }
}

TEST_F(ObjectsTreeTest, FailedBuildSelectsTheFirstErrorAndSaysSo)
{
    ITemplateObject* second = as<ITemplateObject>(as<ICompoundElement>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Second", 1000));
    ITemplateObject* off = addElement(second, ET_And, u"Off");
    ITemplateObject* bad = addElement(off, ET_StaticText, u"Bad");
    // off is in error, switched off and the parent of bad, so a search that turned back at
    // switched-off objects would miss bad.
    off->SetName(u"9off");
    off->SetDisabled(true);
    bad->SetName(u"9bad");
    // A switched-off object with errors is passed over; what lies below it is found.
    EXPECT_EQ(CObjectTreePres::FindFirstError(m_root), bad);
    Show();
    // The failed build is expected to do three things: select the node of the first error, bring
    // the tab forward once, and throw.
    EXPECT_THROW(m_tree->BuildOrFail(), TObj::CCheckException);
    EXPECT_EQ(m_view.Selected, NodeOf(bad));
    EXPECT_EQ(m_view.Activations, 1);
    // Both names are made valid, although just bad was reported; off stays switched off.
    bad->SetName(u"Good");
    off->SetName(u"Off");
    EXPECT_NO_THROW(m_tree->BuildOrFail());
    EXPECT_TRUE(m_tree->IsBuilt());
}

TEST_F(ObjectsTreeTest, BuildFailingWithoutAFlaggedObjectStillTellsTheUser)
{
    // The engine may refuse a build without flagging an object: the user hears of it anyway.
    struct CRefusingTree : CTemplateTreePres {
        using CTemplateTreePres::CTemplateTreePres;
        // Forces the failure path whatever the engine did. No object in this template is given an
        // error, so the tree has nothing to point the user to.
        bool IsBuilt() const override { return false; }
    };
    // Show is not used because it would make the plain tree class; this one is attached by hand to
    // the same pane.
    CPtr<CRefusingTree> tree = new CRefusingTree(m_template);
    tree->AttachView(&m_view);
    // A try block instead of EXPECT_THROW, because the text of the exception is checked;
    // ADD_FAILURE is reached when nothing is thrown.
    try {
        tree->BuildOrFail();
        ADD_FAILURE() << "no error";
    } catch (const TObj::CCheckException& e) {
        EXPECT_NE(e.GetText().ToUtf8().find("CANT_BUILD_TEMPLATE"), std::string::npos) << e.GetText().ToUtf8();
    }
    // With no object to select, the pane is not brought forward.
    EXPECT_EQ(m_view.Activations, 0);
}

TEST_F(ObjectsTreeTest, ExportWritesResourcesBesideTheFileAndNeverLosesAnOldOne)
{
    StudioProjects::CScratchFolder folder;
    // Gives the exporter a list of resource paths, the folder they are relative to, and a save
    // that writes nothing but notes that it was called.
    struct CExport : IExportObject {
        TObj::CArray<CExportResource> Files;
        CUnicodeString Base;
        bool Saved = false;
        void GetResourceFiles(TObj::CArray<CExportResource>& files) const override { files = Files; }
        CUnicodeString GetBaseFolder() const override { return Base; }
        void SaveToPath(const CUnicodeString&) override { Saved = true; }
    };
    // The second using-declaration lets the test call ExportWithResources. The function is static,
    // so the calls below need no tree object.
    struct CExporter : CTemplateTreePres {
        using CTemplateTreePres::CTemplateTreePres;
        using CObjectTreePres::ExportWithResources;
    };
    std::filesystem::create_directories(folder.Path() / "src" / "other");
    std::ofstream(folder.Path() / "src" / "words.txt") << "new words";
    std::ofstream(folder.Path() / "src" / "other" / "words.txt") << "other words";
    CPtr<CExport> exported = new CExport;
    exported->Base = folder.File("src");
    exported->Files.Add({u"words.txt", false});
    // This file is not created in src: the export is expected to write an empty file in its place.
    exported->Files.Add({u"missing.txt", false});
    const CUnicodeString path = folder.File("out/layout.bxr");
    // Resources go into a folder beside the target and named after it, so layout.bxr gets
    // layoutRes. It is filled beforehand to give words.txt something to replace.
    std::filesystem::create_directories(folder.Path() / "out" / "layoutRes");
    std::ofstream(folder.Path() / "out" / "layoutRes" / "words.txt") << "old words";
    {
        // Asked and answered No: the old file stays, the others are still written.
        CAnswering no(IDNO);
        // Declared after the handler, the switcher is destroyed first at the closing brace, so it
        // does not outlive the handler it points to.
        TObj::CMessageHandlerSwitcher answering(&no);
        // The last argument turns on the question before an existing file is replaced. Of the two
        // resources just words.txt is in the folder already, so one question is expected.
        CExporter::ExportWithResources(exported, path, true);
        EXPECT_EQ(no.Asked, 1);
    }
    // A file that cannot be opened reads as an empty string, just like an empty file, so
    // missing.txt is checked through exists and file_size instead.
    const auto read = [](const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(read(folder.Path() / "out" / "layoutRes" / "words.txt"), "old words");
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "out" / "layoutRes" / "missing.txt"));
    EXPECT_EQ(std::filesystem::file_size(folder.Path() / "out" / "layoutRes" / "missing.txt"), 0u);
    // Declining one resource does not cancel the export: the main file is still saved.
    EXPECT_TRUE(exported->Saved);
    // A source that cannot be read: warned, and the old file is kept whole.
    {
        CAnswering ok(1);
        TObj::CMessageHandlerSwitcher answering(&ok);
        // The list is now unreadable.txt and missing.txt. With the question turned off, the one
        // message expected is the warning for the unreadable source; the absent one brings none.
        exported->Files[0].Path = u"unreadable.txt";
        std::ofstream(folder.Path() / "src" / "unreadable.txt") << "x";
        // The rights are taken away after the content is written, since the stream could not open
        // the file otherwise.
        std::filesystem::permissions(folder.Path() / "src" / "unreadable.txt", std::filesystem::perms::none);
        std::ofstream(folder.Path() / "out" / "layoutRes" / "unreadable.txt") << "kept";
        CExporter::ExportWithResources(exported, path, false);
        std::filesystem::permissions(folder.Path() / "src" / "unreadable.txt", std::filesystem::perms::owner_all);
        if (::geteuid() != 0) {
            EXPECT_EQ(ok.Asked, 1); // root reads any file
        }
        // As root the source can be read, so the old file is replaced without a question and the
        // copy holds x.
        EXPECT_EQ(read(folder.Path() / "out" / "layoutRes" / "unreadable.txt"), ::geteuid() != 0 ? "kept" : "x");
    }
    // Two resources of one name: refused before anything is written.
    exported->Saved = false;
    exported->Files.DeleteAll();
    exported->Files.Add({u"words.txt", false});
    // Subfolders are not kept in the target, so both paths would land on layoutRes/words.txt.
    exported->Files.Add({u"other/words.txt", false});
    const CUnicodeString second = folder.File("clash/layout.bxr");
    EXPECT_THROW(CExporter::ExportWithResources(exported, second, false), TObj::CCheckException);
    // The test does not create clash itself, so its absence shows that the collision is found
    // before the exporter makes a folder.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "clash"));
    EXPECT_FALSE(exported->Saved);
    // The real layout export: built first, then written with its folder.
    Show();
    m_tree->BuildOrFail();
    std::filesystem::create_directories(folder.Path() / "real");
    m_tree->Export(folder.File("real/layout.bxr"), false);
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "real" / "layout.bxr"));
}

TEST_F(ObjectsTreeTest, DropRulesOfElementsAndBlocks)
{
    // Head and Foot are the group's two children in that order, so the slot after Head is also the
    // slot before Foot.
    ITemplateObject* group = addElement(m_layout, ET_And, u"Group");
    ITemplateObject* head = addElement(group, ET_StaticText, u"Head");
    ITemplateObject* foot = addElement(group, ET_StaticText, u"Foot");
    ITemplateObject* plain = addElement(m_layout, ET_StaticText, u"Plain");
    ITemplateObject* optional = addElement(m_layout, ET_And, u"OptionalGroup");
    as<IElement>(head)->SetHeaderElement(true);
    as<IElement>(foot)->SetFooterElement(true);
    // Elements start as required, so the plain group needs no such call to serve as the required
    // one.
    as<IElement>(optional)->SetPurpose(EP_Optional);
    auto* blocks = as<IBlocks>(m_template->GetBlocks());
    auto* checks = as<ITemplateObject>(blocks->CreateBlock(BT_CheckmarkGroup, false, -1));
    auto* text = as<ITemplateObject>(blocks->CreateBlock(BT_Text, false, -1));
    // Created through checks, so its container is the checkmark group, while the text block stays
    // in the top container.
    auto* mark = as<ITemplateObject>(as<IBlocks>(checks)->CreateBlock(BT_Checkmark, false, -1));
    auto* outer = as<ITemplateObject>(blocks->CreateBlock(BT_Group, false, -1));
    auto* nested = as<ITemplateObject>(as<IBlocks>(outer)->CreateBlock(BT_Group, false, -1));
    Show();
    // Before and After mean a slot beside Target, in the target's parent; Into means a slot among
    // its children. Copy lifts the own-subtree rule, because the copy is a new object, but not the
    // header and footer rule: the group after Head is refused both ways.
    const struct {
        ITemplateObject *Dragged, *Target;
        int Position;
        bool Copy, Allowed;
        const char* Why;
    } cases[] = {
        {plain, head, TDP_Before, false, false, "before a header"},
        {plain, head, TDP_After, false, false, "between a header and the footer after it"},
        {plain, foot, TDP_Before, false, false, "before a footer"},
        {plain, foot, TDP_After, false, true, "after a footer"},
        {plain, group, TDP_Into, false, true, "into a group"},
        {group, head, TDP_After, false, false, "a group into its own subtree"},
        {group, head, TDP_After, true, false, "a copy beside the header still breaks the pair"},
        {plain, m_layout, TDP_After, false, false, "only an AND group becomes an alternative"},
        {group, m_layout, TDP_After, false, true, "an AND group beside an alternative"},
        {group, m_root, TDP_Into, true, true, "a required AND group copied onto the template"},
        {optional, m_root, TDP_Into, true, false, "an optional group copied onto the template"},
        {group, m_root, TDP_Into, false, false, "moving onto the template"},
        {text, checks, TDP_Into, false, false, "a text block into a checkmark group"},
        {mark, text, TDP_After, false, true, "a checkmark beside blocks of another container"},
        {text, mark, TDP_Before, false, false, "a text block beside a checkmark in its group"},
        {outer, nested, TDP_Into, false, false, "a group block into its own subtree"},
        {outer, nested, TDP_Into, true, true, "a copy of it may go there"},
        {text, plain, TDP_After, false, false, "a block beside an element"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectsTreeRules::CanDrop(NodeOf(c.Dragged), NodeOf(c.Target), c.Position, c.Copy), c.Allowed) << c.Why;
}

TEST_F(ObjectsTreeTest, DropIntoFirstFoundChangesOnlyTheElementThatLanded)
{
    ITemplateObject* firstFound = addElement(m_layout, ET_FirstFound, u"Either");
    ITemplateObject* dragged = addElement(m_layout, ET_StaticText, u"Dragged");
    Show();
    // A copy: the copy becomes optional there, the original keeps its purpose.
    ObjectsTreeRules::Drop(NodeOf(dragged), NodeOf(firstFound), TDP_Into, true, m_view);
    // ASSERT, because the next line takes child 0.
    ASSERT_EQ(NodeOf(firstFound)->GetChildCount(), 1);
    EXPECT_EQ(NodeOf(firstFound)->GetChildPres(0)->GetElement()->GetPurpose(), EP_Optional);
    EXPECT_EQ(as<IElement>(dragged)->GetPurpose(), EP_Required);
    // A move the user gives up changes nothing, not even the modified mark.
    ITemplateObject* alternative = as<ITemplateObject>(as<ICompoundElement>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Second", 1000));
    // A new tree and pane over the same template, made once the alternative exists. The pane's
    // counters start at zero, so the ClipboardClears of 1 below belongs to the declined move
    // alone.
    CPtr<CTemplateTreePres> tree = new CTemplateTreePres(m_template);
    CRecordingTreeView view;
    tree->AttachView(&view);
    // Built before the mark is read, so that nothing the build changes can be taken for an effect
    // of the drop.
    m_template->Build(-1);
    const bool wasModified = m_template->IsModified();
    {
        CAnswering no(IDNO);
        TObj::CMessageHandlerSwitcher answering(&no);
        ObjectsTreeRules::Drop(tree->FindPresentation(alternative), tree->FindPresentation(firstFound), TDP_Into, false, view);
        EXPECT_EQ(no.Asked, 1);
    }
    // The parent of the blocks container is the template, so this says that the alternative still
    // sits where it was.
    EXPECT_EQ(alternative->GetParent(), m_template->GetBlocks()->GetParent());
    EXPECT_EQ(as<IElement>(alternative)->GetPurpose(), EP_Required);
    // The clipboard is cleared even though the move was declined.
    EXPECT_EQ(view.ClipboardClears, 1);
    EXPECT_EQ(m_template->IsModified(), wasModified);
    // Moved in after a Yes: it lands optional and the rows follow.
    {
        CAnswering yes(IDYES);
        TObj::CMessageHandlerSwitcher answering(&yes);
        ObjectsTreeRules::Drop(tree->FindPresentation(dragged), tree->FindPresentation(firstFound), TDP_Into, false, view);
    }
    EXPECT_EQ(dragged->GetParent(), firstFound);
    EXPECT_EQ(as<IElement>(dragged)->GetPurpose(), EP_Optional);
    // Compared in view, the pane attached to this tree; m_view belongs to the fixture's tree.
    view.ExpectRowsMatch(tree->GetRootPresentation());
}

TEST_F(ObjectsTreeTest, ClassifierShowsNamesFirstAndEachClassItsLayoutFirst)
{
    CPtr<IClassificationTree> tree = CreateEngineObject<IClassificationTree>(ON_ClassificationTree);
    // Position 0 counts classes, while the rows put another node first: top is shown at row 1
    // under the root, after the names, and child at row 1 under top, after its layout.
    IClassificationNode* top = tree->GetRootNode()->CreateChildNode(0);
    IClassificationNode* child = top->CreateChildNode(0);
    auto* names = as<IClassificationPraxelNames>(tree->GetPraxelNames());
    IClassificationPraxelName* name = names->CreateName(-1);
    // Needed for the icon check below, where 86 stands for a name checked by the tree.
    name->SetCheckByTree(true);
    CPtr<CClassificationTreePres> presentation = new CClassificationTreePres(tree);
    presentation->AttachView(&m_view);
    CTemplateObjectPres* root = presentation->GetRootPresentation();
    ASSERT_EQ(root->GetChildCount(), 2);
    EXPECT_EQ(root->GetChildPres(0)->GetObject(), tree->GetPraxelNames());
    CTemplateObjectPres* topNode = root->GetChildPres(1);
    EXPECT_EQ(topNode->GetObject(), as<ITemplateObject>(top));
    ASSERT_EQ(topNode->GetChildCount(), 2);
    EXPECT_EQ(topNode->GetChildPres(0)->GetObjectType(), TOT_Element); // the class's layout
    EXPECT_EQ(topNode->GetChildPres(1)->GetObject(), as<ITemplateObject>(child));
    // Counts top and child, but not the root node.
    EXPECT_EQ(presentation->CountClassificationNodes(), 2);
    // Layout-name icons: checked by the tree shows 86 only in the automatic-and-tree mode.
    CTemplateObjectPres* nameNode = root->GetChildPres(0)->GetChildPres(0);
    const int modes[][2] = {{CM_Auto, 84}, {CM_Tree, 84}, {CM_AutoAndTree, 86}};
    for (const auto& mode : modes) {
        // The mode is changed on the engine tree after the nodes exist, so the icon has to follow
        // the change.
        tree->SetClassificationMode(mode[0]);
        EXPECT_EQ(nameNode->GetIconBase(), mode[1]) << mode[0];
    }
    EXPECT_FALSE(topNode->GetChildPres(0)->HasHeaderElement());
    // A class added after the first lands after it, below the layout row.
    CClassificationNodePres* added = root->CreateClassificationNode(top);
    // The names are at 0, top at 1 and the new class at 2.
    EXPECT_EQ(root->IndexOfChild(added), 2);
    // Replacing a class's layout: a refusal by the engine leaves the layout's node in place.
    auto* topPres = dynamic_cast<CClassificationNodePres*>(topNode);
    CTemplateObjectPres* layoutNode = topNode->GetChildPres(0);
    // A null template is refused. Comparing the node's address afterwards shows that the old
    // layout node was not replaced before the refusal.
    EXPECT_THROW(topPres->SetClassificationNodeTemplate(nullptr, -1), TObj::CException);
    EXPECT_EQ(topNode->GetChildPres(0), layoutNode);
    CPtr<ITemplate> source = CreateEngineObject<ITemplate>(ON_Template);
    topPres->SetClassificationNodeTemplate(source, -1);
    EXPECT_NE(topNode->GetChildPres(0), layoutNode);
    // Looked up through the class and not through source, so the check also holds if the class
    // keeps a copy of the template.
    EXPECT_EQ(topNode->GetChildPres(0)->GetObject(), as<ITemplate>(top->GetTemplate())->GetAlternative(0));
    m_view.ExpectRowsMatch(root);
    // Classes cannot move into their own subtree but can be copied there.
    EXPECT_FALSE(ObjectsTreeRules::CanDrop(topNode, topNode->GetChildPres(1), TDP_Into, false));
    EXPECT_TRUE(ObjectsTreeRules::CanDrop(topNode, topNode->GetChildPres(1), TDP_Into, true));
    // The class leaves the root for top, whose rows become layout, added, child. The engine's item
    // list counts the layout too, so index 1 fits both checks.
    ObjectsTreeRules::Drop(added, topNode->GetChildPres(1), TDP_Before, false, m_view);
    EXPECT_EQ(topNode->GetChildPres(1), added);
    EXPECT_EQ(as<ITemplateObject>(top)->GetItems()->GetItem(1), added->GetObject());
    m_view.ExpectRowsMatch(root);
}

TEST(TreeDropPosition, HalvesOrThirdsOfTheRow)
{
    // The row starts at 100 and is 16 high. Without children it splits in half: 7 is before, 8
    // after. With children it splits in thirds, near 5.3 and 10.7: 5 is before, 6 and 10 are into,
    // 11 is after. A point above the row, such as -3, counts as before.
    const struct {
        int Y;
        bool Children;
        int Position;
    } cases[] = {{0, false, TDP_Before}, {7, false, TDP_Before}, {8, false, TDP_After}, {15, false, TDP_After},
        {-3, true, TDP_Before}, {5, true, TDP_Before}, {6, true, TDP_Into}, {10, true, TDP_Into}, {11, true, TDP_After}};
    for (const auto& c : cases) EXPECT_EQ(GetTreeDropPosition(100 + c.Y, 100, 16, c.Children), c.Position) << c.Y;
}

TEST_F(ObjectsTreeTest, ImportAsNewAlternativesAttachesTheirNodesAtTheEnd)
{
    CPtr<ITemplate> source = CreateEngineObject<ITemplate>(ON_Template);
    auto* compound = as<ICompoundElement>(source.Ptr());
    while (source->GetAlternativeCount() < 2) compound->CreateSubElement(ET_And, false, u"", 1000);
    // One child in the first imported alternative lets the test see that contents come along with
    // it.
    addElement(source->GetAlternative(0), ET_Date, u"When");
    Show();
    // This is 2, the blocks container and the alternative from SetUp, so the first imported
    // alternative is expected at row 2 and as alternative 1 of the template.
    const int before = m_tree->GetRootPresentation()->GetChildCount();
    CUnicodeString message;
    // With -1 the alternatives of the source are added behind the existing ones.
    m_tree->ImportTemplate(source, -1, message);
    CTemplateObjectPres* root = m_tree->GetRootPresentation();
    ASSERT_EQ(root->GetChildCount(), before + 2);
    EXPECT_EQ(root->GetChildPres(before)->GetObject(), m_template->GetAlternative(1));
    EXPECT_EQ(root->GetChildPres(before)->GetChildCount(), 1);
    EXPECT_TRUE(m_template->IsModified());
    m_view.ExpectRowsMatch(root);
}

TEST_F(ObjectsTreeTest, ClassifierInTreeModeWithClassesButNoNamesIsRefusedForTheNames)
{
    CPtr<IClassificationTree> tree = CreateEngineObject<IClassificationTree>(ON_ClassificationTree);
    tree->SetClassificationMode(CM_Tree);
    tree->GetRootNode()->CreateChildNode(0);
    CPtr<CClassificationTreePres> presentation = new CClassificationTreePres(tree);
    struct CRecording : TObj::CMessageHandler {
        // The texts are kept, not just counted, because the test has to tell which reason for the
        // refusal was shown.
        std::vector<std::string> Texts;
        int ShowMessage(const CUnicodeString& text, unsigned) override
        {
            Texts.push_back(text.ToUtf8());
            return 1;
        }
    } shown;
    TObj::CMessageHandlerSwitcher recording(&shown);
    EXPECT_FALSE(presentation->CheckCanUseClassifier(u"Prefix"));
    // One refusal must give one message; ASSERT, because Texts[0] is read next.
    ASSERT_EQ(shown.Texts.size(), 1u);
    // With a start of 0, rfind can match at the front alone, so this checks that the text starts
    // with the caller's prefix and a space.
    EXPECT_EQ(shown.Texts[0].rfind("Prefix ", 0), 0u);
    EXPECT_NE(shown.Texts[0].find("WITHOUT_PXNAMES"), std::string::npos);
    // Added through the engine and not through the presentation; the next check must still see the
    // name.
    as<IClassificationPraxelNames>(tree->GetPraxelNames())->CreateName(-1);
    EXPECT_TRUE(presentation->CheckCanUseClassifier(u"Prefix"));
}

TEST_F(ObjectsTreeTest, WhatEachKindOfNodeAllowsAndItsContextMenu)
{
    ITemplateObject* group = addElement(m_layout, ET_Or, u"Either");
    ITemplateObject* text = addElement(m_layout, ET_StaticText, u"Text");
    auto* blocks = as<IBlocks>(m_template->GetBlocks());
    ITemplateObject* checks = as<ITemplateObject>(blocks->CreateBlock(BT_CheckmarkGroup, false, -1));
    ITemplateObject* block = as<ITemplateObject>(blocks->CreateBlock(BT_Text, false, -1));
    Show();
    // Menu ids go by family: both blocks share 246, the layout and its elements share 337, and the
    // blocks container has 156. The template's 169 is also what a null node gets.
    const struct {
        ITemplateObject* Object;
        bool Drag, Children, Label;
        int Menu;
    } cases[] = {
        {m_root, false, true, true, 169},
        {m_template->GetBlocks(), false, false, false, 156},
        {block, true, false, true, 246},
        {checks, true, true, true, 246},
        {m_layout, true, true, true, 337},
        {group, true, true, true, 337},
        {text, true, false, true, 337},
    };
    for (const auto& c : cases) {
        CTemplateObjectPres* node = NodeOf(c.Object);
        // Puts the node's text into each failure message, since the same four checks serve all the
        // cases.
        SCOPED_TRACE(node->GetText().ToUtf8());
        EXPECT_EQ(ObjectsTreeRules::CanDrag(node), c.Drag);
        EXPECT_EQ(ObjectsTreeRules::CanHaveChildren(node), c.Children);
        EXPECT_EQ(ObjectsTreeRules::CanEditLabel(node), c.Label);
        EXPECT_EQ(ObjectsTreeRules::GetContextMenuId(node), c.Menu);
    }
    EXPECT_EQ(ObjectsTreeRules::GetContextMenuId(nullptr), 169);
    // While a property sheet edits a node its label stays.
    CStandInWindows windows;
    // With the address of this node in Edited, HasPropertySheet answers true for it and false for
    // the group.
    windows.Edited = NodeOf(text);
    SetPresentationWindows(&windows);
    EXPECT_FALSE(ObjectsTreeRules::CanEditLabel(NodeOf(text)));
    EXPECT_TRUE(ObjectsTreeRules::CanEditLabel(NodeOf(group)));
    // windows is a local object, so its address must not stay registered after the test.
    SetPresentationWindows(nullptr);
}

TEST_F(ObjectsTreeTest, PresetChildrenShowOnceExpandedAndHeaderFooterQueries)
{
    auto* layout = as<ICompoundElement>(m_layout);
    // addElement passes false as the second argument; here it is true, and the test needs this
    // element to have a preset manager.
    ITemplateObject* keyValue = as<ITemplateObject>(layout->CreateSubElement(ET_And, true, u"KeyValue", 1000));
    ITemplateObject* group = addElement(m_layout, ET_And, u"Group");
    ITemplateObject* single = addElement(m_layout, ET_And, u"Single");
    addElement(group, ET_StaticText, u"Text");
    ITemplateObject* footer = addElement(group, ET_StaticText, u"Footer");
    addElement(single, ET_StaticText, u"Only");
    as<IElement>(footer)->SetFooterElement(true);
    Show();
    CTemplateObjectPres* node = NodeOf(keyValue);
    IPresetManager* preset = as<IElement>(keyValue)->GetPresetManager();
    ASSERT_NE(preset, nullptr);
    // The test wants to start from the collapsed state, and collapses only where the preset says
    // it is applicable.
    if (preset->IsPresetApplicable()) preset->CollapsePreset();
    // The child nodes are dropped and made again from the element as it is now, so the counts
    // before and after ExpandPreset each reflect the state of the preset at that moment.
    node->DeleteChildren();
    node->CreateChildren();
    EXPECT_EQ(node->GetChildCount(), 0);
    preset->ExpandPreset();
    node->DeleteChildren();
    node->CreateChildren();
    // How many children the preset has is up to the engine, so more than none is enough.
    EXPECT_GT(node->GetChildCount(), 0);
    m_view.ExpectRowsMatch(m_tree->GetRootPresentation());
    // A footer as the second item counts; a single plain item is neither.
    EXPECT_TRUE(NodeOf(group)->HasFooterElement());
    EXPECT_FALSE(NodeOf(group)->HasHeaderElement());
    EXPECT_FALSE(NodeOf(single)->HasFooterElement());
    // The indexes just outside the range, -1 and the count itself, give null and do not throw.
    EXPECT_EQ(NodeOf(group)->GetChild(-1), nullptr);
    EXPECT_EQ(NodeOf(group)->GetChild(NodeOf(group)->GetChildCount()), nullptr);
}
