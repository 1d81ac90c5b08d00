// The objects tree's commands over the real layout model, with a recording pane standing in for
// the window: which commands apply, where new and pasted objects land, conversions, header and
// footer elements, deleting, and the menus the tree prepares.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProject.h"
#include "Project/CProject.h"
#include "ObjectsTreeSupport.h"
#include "Project/CObjectTreePres.h"
#include "Project/ObjectsTreeCommands.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using namespace ObjectsTreeCommands;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// The same numbers as the Windows message box answers, so a command that compares the handler's
// result with Yes or No understands them.
const int IDYES = 6, IDNO = 7;

// Answers every question with one answer and keeps the texts asked.
class CAnswering : public TObj::CMessageHandler {
public:
    explicit CAnswering(int answer) : Answer(answer) {}
    // The second argument is ignored, so a notice with a single button gets the same answer as a
    // question, and its text is recorded too.
    int ShowMessage(const CUnicodeString& text, unsigned) override
    {
        Asked.push_back(text);
        return Answer;
    }
    int Answer;
    std::vector<CUnicodeString> Asked;
};

// The pane and shell as the commands see them: a selection, a clipboard, a recording of the rows.
class CCommandHost : public IObjectsTreeCommandHost {
public:
    // The view is held by reference, so it must outlive the host.
    explicit CCommandHost(CRecordingTreeView& rows) : Rows(rows) {}

    CObjectTreePres* GetTreePresentation() const override { return Tree; }
    CTemplateObjectPres* GetSelectedPresentation() const override { return Selected; }
    CTemplateObjectPres* GetClipboard() const override { return Held; }
    bool IsClipboardCopy() const override { return Copy; }
    void SetClipboard(CTemplateObjectPres* node, bool copy) override
    {
        Held = node;
        Copy = copy;
    }
    // Selecting the new node here is what lets the tests pick up an added, pasted or converted
    // object from Selected right after Run.
    void ShowNewObject(CTemplateObjectPres* node) override
    {
        Selected = node;
        Shown.push_back(node);
    }
    bool IsTrainingMode() const override { return false; }
    void ReloadVisiblePages() override {}
    // Plays an open sheet that is editing one block: set Edited to a block and a command that
    // checks it before changing it is refused with a user exception.
    void CheckTableElementNotEdited(IBlock* block) override
    {
        if (block == Edited) throw TObj::CUserException();
    }
    CPageItems GetTargetPages() const override { return {}; }
    void FocusHypothesisView() override {}
    CUnicodeString ChooseTemplateFile() override { return TemplateFile; }
    // The count is recorded before the answer is returned, so a cancelled offer leaves an entry as
    // well. An empty list therefore means that the user was not asked at all.
    int ChooseLayoutAlternative(ITemplate* layout) override
    {
        AlternativesOffered.push_back(layout->GetAlternativeCount());
        return ChosenAlternative;
    }
    void CloseAllPropertySheets() override {}
    void ShowTrainedParameters(IElement* element, IElement*) override { Reviewed.push_back(element); }
    TObj::CArray<CPtr<ITemplateObject>> ChooseRelationReferences(IElement*) override { return References; }
    void ShowCreatedRelations(IElement* element, const TObj::CArray<CRelation>&) override { Reviewed.push_back(element); }
    void ShowCorrectedRelations(IElement* element, const TObj::CArray<CRelation>&) override { Reviewed.push_back(element); }
    // Keeps only the last call. The flag tells the statistics of one layout name from those of the
    // whole list.
    void ShowClassificationStatistics(CTemplateObjectPres* node, bool singleName) override
    {
        StatisticsOf = node;
        StatisticsOfOneName = singleName;
    }
    void ClearClipboard() override { Held = nullptr; }
    void RefreshAlternativeMarks() override {}
    void SelectNode(CTemplateObjectPres* node) override { Selected = node; }
    void InvalidateAll() override {}

    CRecordingTreeView& Rows;
    CObjectTreePres* Tree = nullptr;
    // The layout file an import takes, the alternative the user picks (-1: cancel) and how many
    // alternatives each offer listed.
    CUnicodeString TemplateFile;
    int ChosenAlternative = -1;
    std::vector<int> AlternativesOffered;
    CTemplateObjectPres* StatisticsOf = nullptr;
    bool StatisticsOfOneName = false;
    CPtr<CTemplateObjectPres> Selected;
    CPtr<CTemplateObjectPres> Held;
    bool Copy = false;
    IBlock* Edited = nullptr;
    std::vector<CTemplateObjectPres*> Shown;
    // The training dialogs opened, by element, and the references the user picks.
    std::vector<IElement*> Reviewed;
    TObj::CArray<CPtr<ITemplateObject>> References;
};

// A menu of plain ids; a popup put in is recorded with its entries.
class CPlainMenu : public IObjectsTreeMenu {
public:
    // The ids are taken by value, so a test can build several menus from one list without one
    // changing the next. An id of 0 is a separator.
    explicit CPlainMenu(std::vector<int> ids) : Ids(std::move(ids)) {}
    bool Contains(int id) const override { return std::find(Ids.begin(), Ids.end(), id) != Ids.end(); }
    void Remove(int id) override { Ids.erase(std::remove(Ids.begin(), Ids.end(), id), Ids.end()); }
    // Removes an entry together with the separator on the stated side. With 40397, 0, 41258, 0 and
    // `before` set, removing 41258 leaves 40397, 0. The entry must have a neighbour on that side,
    // as it is read without a bounds check.
    void RemoveWithSeparator(int id, bool before) override
    {
        auto at = std::find(Ids.begin(), Ids.end(), id);
        if (at == Ids.end()) return;
        auto neighbour = before ? at - 1 : at + 1;
        // If the neighbour is not a separator the assertion fails the test and returns from this
        // function, so nothing is erased.
        ASSERT_EQ(*neighbour, 0);
        // The separator can lie on either side, so min and max put the two iterators in order; the
        // + 1 makes the half-open range cover both entries.
        Ids.erase(std::min(at, neighbour), std::max(at, neighbour) + 1);
    }
    // The popup goes right after its placeholder, which stays in the list and must be present. The
    // entries are kept by kind, so a second popup of the same kind replaces the first in Popups.
    void InsertPopupAfter(int placeholder, int kind, const CUnicodeString&, const std::vector<CObjectsTreeMenuEntry>& entries) override
    {
        auto at = std::find(Ids.begin(), Ids.end(), placeholder);
        // A negative number marks the popup's place, so it cannot be mistaken for a command id or
        // for the separator 0.
        Ids.insert(at + 1, -100 - kind);
        Popups[kind] = entries;
    }
    std::vector<int> Ids;
    std::map<int, std::vector<CObjectsTreeMenuEntry>> Popups;
};

// Reduces the entries to their ids, separators included as 0, so that a whole popup can be
// compared with a plain list.
std::vector<int> idsOf(const std::vector<CObjectsTreeMenuEntry>& entries)
{
    std::vector<int> ids;
    for (const CObjectsTreeMenuEntry& entry : entries) ids.push_back(entry.Id);
    return ids;
}

class ObjectsTreeCommandsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The engine's modules have to be registered
    // before SetUp creates a template.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    // Builds a layout with at least one alternative, shows it in a tree and points the host at
    // that tree. Afterwards the root's child 0 is the blocks container and child 1, kept in
    // `layout`, is the first alternative.
    void SetUp() override
    {
        m_template = CreateEngineObject<ITemplate>(ON_Template);
        // Without an alternative the root would have no child 1 for `layout`, so an AND group is
        // created as one if the new template came without.
        if (m_template->GetAlternativeCount() == 0)
            dynamic_cast<ICompoundElement*>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        m_tree = new CTemplateTreePres(m_template);
        // The view is attached before a command runs, so that it records the rows which
        // ExpectRowsMatch later compares with the tree.
        m_tree->AttachView(&m_rows);
        m_host.Tree = m_tree;
        layout = m_tree->GetRootPresentation()->GetChildPres(1);
    }
    // Lets go of the nodes the host still refers to before the fixture's members are destroyed.
    void TearDown() override { m_host.Selected = nullptr; m_host.Held = nullptr; }

    // Changes the host's selection directly, without a command, and returns the node so that a
    // test can select and keep it in one step.
    CTemplateObjectPres* Select(CTemplateObjectPres* node)
    {
        m_host.Selected = node;
        return node;
    }
    // Asks for the state afresh on each call, so it reflects the selection and clipboard of that
    // moment.
    bool Enabled(int id) { return m_commands.GetState(id).Enabled; }
    // Runs a command with every question answered `answer`; the questions asked.
    std::vector<CUnicodeString> Run(int id, int answer = IDYES)
    {
        CAnswering answering(answer);
        // Declared after the handler and so destroyed before it: the switcher never outlives the
        // handler it points to.
        TObj::CMessageHandlerSwitcher on(&answering);
        m_commands.Run(id);
        return answering.Asked;
    }
    std::vector<CUnicodeString> Names(CTemplateObjectPres* parent)
    {
        std::vector<CUnicodeString> names;
        for (int i = 0; i < parent->GetChildCount(); i++) names.push_back(parent->GetChildPres(i)->GetText());
        return names;
    }

    // The order of these members matters. m_host binds to m_rows and m_commands to m_host, so each
    // has to come after the one it is built from.
    CPtr<ITemplate> m_template;
    CPtr<CTemplateTreePres> m_tree;
    CRecordingTreeView m_rows;
    CCommandHost m_host{m_rows};
    CObjectsTreeCommands m_commands{m_host};
    CTemplateObjectPres* layout = nullptr;
};

} // namespace

TEST(ObjectsTreeCommandIds, EachCommandMakesItsTypeAndUnknownIdsAreFaults)
{
    // Several commands may lead to one type: 40163 (key-value), 40187 (plain group) and 40401
    // (convert to group) all give ET_And. What sets them apart is not in the returned type.
    const int elements[][2] = {{40163, ET_And}, {40187, ET_And}, {40401, ET_And}, {40188, ET_Or}, {40909, ET_FirstFound},
        {40915, ET_FirstFound}, {40154, ET_StaticText}, {40583, ET_StaticText}, {40159, ET_LetterChain},
        {40585, ET_TextChain}, {40156, ET_Separator}, {40592, ET_WhiteGap}, {40158, ET_Barcode}, {40591, ET_ImageObject},
        {40189, ET_Table}, {40586, ET_Date}, {40257, ET_Currency}, {40588, ET_Telephone}, {40540, ET_Logo},
        {40497, ET_Repeatable}, {40582, ET_Repeatable}, {40570, ET_Area}, {40593, ET_Area}};
    for (const auto& entry : elements) EXPECT_EQ(ElementCommandToType(entry[0]), entry[1]) << entry[0];
    const int blocks[][2] = {{40150, BT_Text}, {40151, BT_Barcode}, {40152, BT_Checkmark}, {40153, BT_Table},
        {40241, BT_Picture}, {40526, BT_Group}, {40530, BT_Group}, {40529, BT_CheckmarkGroup}, {40575, BT_Unrecognizable}};
    for (const auto& entry : blocks) EXPECT_EQ(BlockCommandToType(entry[0]), entry[1]) << entry[0];
    // Each call gets a command of the other family, 40150 being a block and 40154 an element. Such
    // a mix-up must throw and not fall back to some default type.
    EXPECT_THROW(ElementCommandToType(40150), TObj::CInternalException);
    EXPECT_THROW(BlockCommandToType(40154), TObj::CInternalException);
    // The alternatives' popup range belongs to the tree, its neighbours do not.
    EXPECT_TRUE(IsTreeCommand(40600));
    EXPECT_TRUE(IsTreeCommand(40900));
    EXPECT_FALSE(IsTreeCommand(40901));
    EXPECT_FALSE(IsTreeCommand(40034));
}

// Follows the place of a new element through each kind of selection. Run leaves the new element
// selected, so the next Run starts from it unless the test selects something else first.
TEST_F(ObjectsTreeCommandsTest, NewElementsGoAfterALeafOrIntoAGroupAndAreOptionalInAFirstFoundGroup)
{
    Select(layout);
    Run(40154);
    CTemplateObjectPres* title = m_host.Selected;
    ASSERT_EQ(title->GetParentPres(), layout);
    EXPECT_EQ(title->GetElementType(), ET_StaticText);
    EXPECT_FALSE(title->GetText().IsEmpty());
    // The title is still selected and is a leaf, so the date becomes its next sibling and the
    // layout holds title, date.
    Run(40162);
    CTemplateObjectPres* date = m_host.Selected;
    // With the title selected a new element goes right after it, before the date.
    Select(title);
    Run(40257);
    // The order is now title 0, currency 1, date 2. Appending at the end would have given the
    // currency index 2.
    EXPECT_EQ(layout->IndexOfChild(m_host.Selected), 1);
    EXPECT_EQ(layout->IndexOfChild(date), 2);
    EXPECT_NE(m_host.Selected->GetText(), title->GetText());

    Select(layout);
    Run(40909);
    CTemplateObjectPres* firstFound = m_host.Selected;
    Run(40159);
    CTemplateObjectPres* inside = m_host.Selected;
    EXPECT_EQ(inside->GetParentPres(), firstFound);
    // The purpose is set when an element is added directly into a selected first-found group.
    EXPECT_EQ(inside->GetElement()->GetPurpose(), EP_Optional);
    // Set away from the optional value on purpose: if adding the next element touched the existing
    // children, this one would turn optional again and the check below would fail.
    inside->GetElement()->SetPurpose(EP_Required);
    // A leaf inside the group gets a sibling whose purpose nobody changes.
    Run(40160);
    EXPECT_EQ(m_host.Selected->GetParentPres(), firstFound);
    EXPECT_EQ(inside->GetElement()->GetPurpose(), EP_Required);
    // A key-value element is an AND group with a preset; it is no group to add into.
    Select(layout);
    Run(40163);
    CTemplateObjectPres* keyValue = m_host.Selected;
    // The conversion manager is what tells a key-value element from a plain AND group, since both
    // have the type ET_And.
    EXPECT_NE(keyValue->GetElement()->GetConversionManager(), nullptr);
    Run(40154);
    EXPECT_EQ(m_host.Selected->GetParentPres(), layout);
    EXPECT_TRUE(m_template->IsModified());
    // Compares the rows the view recorded step by step with the tree as it stands, which catches a
    // change that reached the tree but not the view.
    m_rows.ExpectRowsMatch(m_tree->GetRootPresentation());
    // Adding needs an element selected; a logo is never added from the tree.
    Select(m_tree->GetRootPresentation());
    EXPECT_FALSE(Enabled(40154));
    Select(layout);
    EXPECT_FALSE(Enabled(40540));
}

TEST_F(ObjectsTreeCommandsTest, BlocksGoIntoTheirContainerAndACheckmarkGroupTakesOnlyCheckmarks)
{
    CTemplateObjectPres* blocks = Select(m_tree->GetRootPresentation()->GetChildPres(0));
    Run(40529);
    CTemplateObjectPres* group = m_host.Selected;
    ASSERT_EQ(group->GetParentPres(), blocks);
    EXPECT_EQ(group->GetBlockType(), BT_CheckmarkGroup);
    // With the checkmark group selected the group is the container, so a checkmark is offered and
    // a text block is not.
    EXPECT_TRUE(Enabled(40152));
    EXPECT_FALSE(Enabled(40150));
    Run(40152);
    EXPECT_EQ(m_host.Selected->GetParentPres(), group);
    // A checkmark inside the group adds beside itself: the group is still the container.
    EXPECT_FALSE(Enabled(40153));
    // Without going back to the container, the repeatable group would be aimed at the checkmark
    // group, which takes checkmarks only.
    Select(blocks);
    Run(40530);
    EXPECT_EQ(m_host.Selected->GetParentPres(), blocks);
    // The repeatable group's icon, with the mark of a block that has no source yet.
    EXPECT_EQ(m_host.Selected->GetIconBase(), 8 + 10);
    Select(layout);
    // Blocks need a selection on the blocks side of the tree; an alternative of the layout offers
    // none.
    EXPECT_FALSE(Enabled(40150));
}

TEST_F(ObjectsTreeCommandsTest, DeleteAsksFirstAndTheLastAlternativeStays)
{
    Select(layout);
    // With a single alternative both delete (57632) and cut (57635) are off, as either would take
    // the last one away. Copy (57634) removes nothing and stays on.
    EXPECT_FALSE(Enabled(57632));
    EXPECT_FALSE(Enabled(57635));
    EXPECT_TRUE(Enabled(57634));
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    Run(40162);
    Select(text);
    ASSERT_TRUE(Enabled(57632));
    // No (or Escape) keeps it.
    const auto asked = Run(57632, IDNO);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(layout->GetChildCount(), 2);
    Run(57632);
    EXPECT_EQ(layout->GetChildCount(), 1);
    EXPECT_EQ(m_host.Selected, layout->GetChildPres(0)) << "the next sibling is selected";
    // With a second alternative either may go.
    Run(40548);
    EXPECT_EQ(m_template->GetAlternativeCount(), 2);
    EXPECT_TRUE(Enabled(57632));
    Run(57632);
    EXPECT_EQ(m_template->GetAlternativeCount(), 1);
    m_rows.ExpectRowsMatch(m_tree->GetRootPresentation());
}

TEST_F(ObjectsTreeCommandsTest, DeletingAllChildrenStepsOverOnesThatStay)
{
    CTemplateObjectPres* blocks = Select(m_tree->GetRootPresentation()->GetChildPres(0));
    // The container is selected again on each turn, so the three blocks become siblings: text 0,
    // table 1, barcode 2.
    for (int id : {40150, 40153, 40151}) {
        Select(blocks);
        Run(id);
    }
    // A sheet edits the table block: its delete is refused, the walk goes past it and ends.
    m_host.Edited = dynamic_cast<IBlock*>(blocks->GetChildPres(1)->GetObject());
    Select(blocks);
    ASSERT_TRUE(Enabled(40946));
    Run(40946);
    ASSERT_EQ(blocks->GetChildCount(), 1);
    EXPECT_EQ(blocks->GetChildPres(0)->GetBlockType(), BT_Table);
    m_host.Edited = nullptr;
    Select(blocks);
    // The refusal is lifted, so the table surviving this run is due to the answer No alone.
    Run(40946, IDNO);
    EXPECT_EQ(blocks->GetChildCount(), 1);
    Run(40946);
    EXPECT_EQ(blocks->GetChildCount(), 0);
    EXPECT_FALSE(Enabled(40946));
}

TEST_F(ObjectsTreeCommandsTest, PasteGoesIntoThenAfterAndACutGoesOnce)
{
    Select(layout);
    Run(40187);
    CTemplateObjectPres* group = m_host.Selected;
    // Selected again so that the text lands beside the group; with the group selected it would go
    // inside.
    Select(layout);
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    Run(40162);
    CTemplateObjectPres* date = m_host.Selected;

    // Cut the text, paste on the group: it goes into the group and is no longer held.
    Select(text);
    Run(57635);
    // Cutting puts the node itself on the clipboard, and the Copy flag tells it from a copy.
    EXPECT_EQ(m_host.Held, text);
    EXPECT_FALSE(m_host.Copy);
    Select(group);
    EXPECT_TRUE(Enabled(57637));
    Run(57637);
    // A cut moves the same node object, so the old pointer is still good and now has the group as
    // its parent.
    EXPECT_EQ(text->GetParentPres(), group);
    // The clipboard is emptied after a cut is pasted, which also switches Paste off; a second
    // paste would otherwise insert the same node again.
    EXPECT_EQ(m_host.Held, nullptr);
    EXPECT_FALSE(Enabled(57637));

    // Copy the date, paste on a leaf: after it; the copy stays held and pastes again.
    Select(date);
    Run(57634);
    Select(text);
    Run(57637);
    EXPECT_EQ(group->GetChildCount(), 2);
    // The text is the group's child 0, so the pasted date comes right after it as child 1. It is a
    // new node, since the held one remains the original date.
    EXPECT_EQ(group->GetChildPres(1)->GetElementType(), ET_Date);
    EXPECT_EQ(m_host.Held, date);
    Run(57637);
    EXPECT_EQ(group->GetChildCount(), 3);

    m_rows.ExpectRowsMatch(m_tree->GetRootPresentation());
}

TEST_F(ObjectsTreeCommandsTest, PastePositions)
{
    Select(layout);
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    m_host.Held = text;
    m_host.Copy = false;
    // The blocks container takes no element: neither into nor after.
    CTemplateObjectPres* blocks = m_tree->GetRootPresentation()->GetChildPres(0);
    // The result -1 means that there is no place to paste. The clipboard was filled directly
    // above, without a cut, so the three calls differ in their target and last argument.
    EXPECT_EQ(GetPastePosition(text, blocks, false), -1);
    EXPECT_EQ(GetPastePosition(text, layout, false), TDP_Into);
    EXPECT_EQ(GetPastePosition(text, text, true), TDP_After);
}

TEST_F(ObjectsTreeCommandsTest, ConvertReplacesTheNodeInPlaceOnlyAfterTheEngineConverted)
{
    Select(layout);
    Run(40154);
    Run(40162);
    CTemplateObjectPres* date = m_host.Selected;
    const CUnicodeString name = date->GetText();
    EXPECT_FALSE(Enabled(40586)) << "a date does not convert to a date";
    ASSERT_TRUE(Enabled(40587));
    Run(40587, IDNO);
    // Declined, the very same node is still in place, not just one with equal content.
    EXPECT_EQ(layout->GetChildPres(1), date);
    Run(40587);
    // Read again from the layout because conversion puts a new node at the old index. `date` no
    // longer stands for the element in the tree; its name and the selection pass to the new node.
    CTemplateObjectPres* converted = layout->GetChildPres(1);
    EXPECT_NE(converted, date);
    EXPECT_EQ(converted->GetElementType(), ET_Currency);
    EXPECT_EQ(converted->GetText(), name);
    EXPECT_EQ(m_host.Selected, converted);

    // A refused conversion leaves the node where it was.
    m_host.Held = converted;
    EXPECT_THROW(m_commands.ConvertElement(converted, 12345), TObj::CException);
    EXPECT_EQ(layout->GetChildPres(1), converted);
    EXPECT_EQ(m_host.Held, converted);
    m_rows.ExpectRowsMatch(m_tree->GetRootPresentation());
    // An alternative never converts.
    Select(layout);
    EXPECT_FALSE(Enabled(40583));
}

TEST_F(ObjectsTreeCommandsTest, HeaderAndFooterElements)
{
    Select(layout);
    Run(40187);
    CTemplateObjectPres* group = m_host.Selected;
    // An ordinary group takes the name first, so the header created below has to find another one.
    // Its name alone does not make it a header: the command is still enabled.
    group->GetObject()->SetName(u"Header");
    Select(group);
    ASSERT_TRUE(Enabled(40396));
    Run(40396);
    CTemplateObjectPres* header = m_host.Selected;
    // The header goes to the front, ahead of the selected group, whose index moves up by one.
    EXPECT_EQ(layout->IndexOfChild(header), 0);
    EXPECT_TRUE(header->IsHeaderElement());
    EXPECT_EQ(header->GetText(), CUnicodeString(u"Header1")) << "the name in use gets a number";
    EXPECT_TRUE(header->GetElement()->GetUseAbsoluteSearchArea());
    // An alternative has one header at most, so the command is off once there is one; the footer
    // command below behaves in the same way.
    EXPECT_FALSE(Enabled(40396));
    Run(40397);
    CTemplateObjectPres* footer = m_host.Selected;
    // The footer follows the header directly, so the order is header 0, footer 1, group 2.
    EXPECT_EQ(layout->IndexOfChild(footer), 1);
    EXPECT_TRUE(footer->IsFooterElement());
    EXPECT_EQ(footer->GetText(), CUnicodeString(u"Footer"));
    EXPECT_FALSE(Enabled(40397));
    // The lookup starts from a sibling, not from the header itself. The flag picks the role: false
    // for the header, true for the footer.
    EXPECT_EQ(GetHeaderFooterElement(group->GetObject(), false), header->GetObject());
    EXPECT_EQ(GetHeaderFooterElement(group->GetObject(), true), footer->GetObject());

    // A name check that refuses every name ends, with an error.
    int tries = 0;
    // The comma expression counts the call and then refuses the name. The search must be bounded,
    // or this call would never return; more than one try shows that numbered names were attempted.
    EXPECT_THROW(MakeRoleName(u"Header", [&](const CUnicodeString&) { return ++tries, false; }), TObj::CCheckException);
    EXPECT_GT(tries, 1);
    // The check accepts nothing but Footer2, so the search has to go past the plain name and keep
    // counting.
    EXPECT_EQ(MakeRoleName(u"Footer", [](const CUnicodeString& n) { return n == CUnicodeString(u"Footer2"); }),
        CUnicodeString(u"Footer2"));
}

TEST_F(ObjectsTreeCommandsTest, MakingAGroupTheHeaderConvertsItUnlessDeclined)
{
    Select(layout);
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    Select(layout);
    Run(40909);
    // A first-found group at the second place cannot be the header; first it can.
    CTemplateObjectPres* group = m_host.Selected;
    EXPECT_FALSE(Enabled(40399));
    EXPECT_FALSE(Enabled(40400)) << "second only after a header";
    // Deleting the text moves the group from index 1 to index 0, the place that lets it become the
    // header.
    Select(text);
    Run(57632);
    Select(group);
    ASSERT_TRUE(Enabled(40399));
    Run(40399, IDNO);
    EXPECT_EQ(layout->GetChildPres(0), group);
    // Answering No must leave both the type and the role as they were; changing one without the
    // other would be a half-done conversion.
    EXPECT_EQ(group->GetElementType(), ET_FirstFound);
    EXPECT_FALSE(group->IsHeaderElement());
    Run(40399);
    // A header has to be an AND group, so the first-found group is converted too. The node is
    // fetched again by index because a conversion may replace it.
    CTemplateObjectPres* header = layout->GetChildPres(0);
    EXPECT_EQ(header->GetElementType(), ET_And);
    EXPECT_TRUE(header->IsHeaderElement());
    // Converting the header to a group takes only its role.
    Select(header);
    ASSERT_TRUE(Enabled(40401));
    Run(40401);
    EXPECT_FALSE(layout->GetChildPres(0)->IsHeaderElement());
    EXPECT_EQ(layout->GetChildPres(0)->GetElementType(), ET_And);
}

TEST_F(ObjectsTreeCommandsTest, KeyValueElementsExpandAndCollapse)
{
    Select(layout);
    Run(40163);
    CTemplateObjectPres* keyValue = m_host.Selected;
    // Expand (40535) is offered while the element has no children and collapse (40536) once it has
    // them, so the two never apply together here.
    EXPECT_TRUE(Enabled(40535));
    EXPECT_FALSE(Enabled(40536));
    EXPECT_EQ(keyValue->GetChildCount(), 0);
    Run(40535);
    EXPECT_GT(keyValue->GetChildCount(), 0);
    EXPECT_TRUE(Enabled(40536));
    // Collapsing drops the children and therefore asks first; No keeps them.
    Run(40536, IDNO);
    EXPECT_GT(keyValue->GetChildCount(), 0);
    Run(40536);
    EXPECT_EQ(keyValue->GetChildCount(), 0);
    EXPECT_TRUE(Enabled(40535));
    m_rows.ExpectRowsMatch(m_tree->GetRootPresentation());
}

TEST_F(ObjectsTreeCommandsTest, SwitchingOffIsNotOfferedBelowASwitchedOffObject)
{
    Select(layout);
    Run(40187);
    CTemplateObjectPres* group = m_host.Selected;
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    Select(group);
    // One command does both jobs: its text says what the next run will do, so it changes after
    // each run.
    EXPECT_EQ(m_commands.GetState(40249).Text, CUnicodeString(TObj::CMessage("MSG_SH_DISABLE").UnicodeStr()));
    Run(40249);
    EXPECT_TRUE(group->GetObject()->IsDisabled());
    EXPECT_EQ(m_commands.GetState(40249).Text, CUnicodeString(TObj::CMessage("MSG_SH_ENABLE").UnicodeStr()));
    Select(text);
    // The text is inside the switched-off group, so its own switch is unavailable until the group
    // is switched on again.
    EXPECT_FALSE(Enabled(40249));
    Select(group);
    Run(40249);
    EXPECT_FALSE(group->GetObject()->IsDisabled());
}

TEST_F(ObjectsTreeCommandsTest, TheMatchingAlternativeIsChosenAndCheckedWithinTheAlternativesThatExist)
{
    Select(layout);
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    Run(40548);
    ASSERT_EQ(m_template->GetAlternativeCount(), 2);
    Select(text);
    // The choice falls on the alternative that contains the selected element, here the first one,
    // index 0.
    Run(40557);
    EXPECT_EQ(m_template->GetMatchingAlternative(), 0);
    // In the popup 40600 stands for none and 40601 + index for an alternative, so index 0 ticks
    // 40601 and 40602 further down chooses index 1.
    EXPECT_EQ(m_commands.GetState(40601).Check, 1);
    EXPECT_EQ(m_commands.GetState(40600).Check, 0);
    Run(40557);
    EXPECT_EQ(m_template->GetMatchingAlternative(), -1) << "choosing it again chooses none";
    Run(40602);
    EXPECT_EQ(m_template->GetMatchingAlternative(), 1);
    Run(40600);
    EXPECT_EQ(m_template->GetMatchingAlternative(), -1);
    // 40603 would be index 2, but with two alternatives the last is 1. The id is still within the
    // tree's popup range, so the command has to check the count itself.
    EXPECT_THROW(m_commands.Run(40603), TObj::CInternalException);
    // The classification statistics are a layout name's, not an element's.
    EXPECT_FALSE(Enabled(1641));
}

TEST_F(ObjectsTreeCommandsTest, MenusGetThePopupsThatApplyAndLoseWhatDoesNot)
{
    Select(layout);
    Run(40154);
    CTemplateObjectPres* text = m_host.Selected;
    // An element's menu in plain ids, with 0 for a separator. Both blocks below start from this
    // same list, so what is gone afterwards was removed by PrepareMenu.
    const std::vector<int> elementMenu = {40034, 40396, 40397, 0, 41258, 0, 40946, 0, 40557, 41257, 40556, 0, 41292, 0, 40564, 0, 40149};
    {
        // One alternative: no alternatives popup, no choosing; a leaf converts to leaf types
        // only and has no children to delete.
        CPlainMenu menu(elementMenu);
        m_commands.PrepareMenu(menu);
        EXPECT_FALSE(menu.Contains(40557));
        EXPECT_TRUE(menu.Contains(41257));
        EXPECT_FALSE(menu.Contains(40946));
        EXPECT_FALSE(menu.Contains(41258));
        const std::vector<int> convert = idsOf(menu.Popups[PK_Convert]);
        // The element is a static text itself, so the popup lists its own type as well; a
        // conversion that does not apply is switched off by its state and not left out.
        EXPECT_EQ(convert.front(), 40583);
        EXPECT_EQ(std::count(convert.begin(), convert.end(), 40399), 0);
        EXPECT_EQ(std::count(convert.begin(), convert.end(), 40593), 1);
        EXPECT_EQ(idsOf(menu.Popups[PK_Train]), (std::vector<int>{41264, 41270, 41273}));
    }
    Run(40548);
    {
        // Two alternatives, the alternative itself selected: popup with none and both; no
        // convert or train popup for an alternative.
        Select(layout);
        CPlainMenu menu(elementMenu);
        m_commands.PrepareMenu(menu);
        EXPECT_TRUE(menu.Contains(40557));
        EXPECT_FALSE(menu.Contains(41257));
        EXPECT_EQ(idsOf(menu.Popups[PK_Alternatives]), (std::vector<int>{40600, 0, 40601, 40602}));
        EXPECT_TRUE(menu.Contains(41258));
        // Looked up with count because operator[] on the map would create an empty popup and hide
        // that none was inserted.
        EXPECT_EQ(menu.Popups.count(PK_Train), 0u);
        EXPECT_FALSE(menu.Contains(41292));
        EXPECT_TRUE(menu.Contains(40946));
    }
    // A group directly in an alternative may become its header or footer.
    Select(text);
    // The text is a leaf directly in the alternative, so the new group becomes its sibling there,
    // which the header and footer entries depend on.
    Run(40187);
    const std::vector<int> group = idsOf(GetConvertEntries(m_host.Selected));
    EXPECT_EQ(std::vector<int>(group.begin(), group.begin() + 4), (std::vector<int>{40399, 40400, 0, 40401}));
}

TEST_F(ObjectsTreeCommandsTest, AClassifierAddsClassesAndNamesAndDeletingAClassesChildrenKeepsItsLayout)
{
    CPtr<IClassificationTree> classifier = CreateEngineObject<IClassificationTree>(ON_ClassificationTree);
    CRecordingTreeView rows;
    CPtr<CClassificationTreePres> tree = new CClassificationTreePres(classifier);
    tree->AttachView(&rows);
    // The commands read the tree from the host, so replacing it here turns the same command object
    // to the classifier.
    m_host.Tree = tree;
    CTemplateObjectPres* root = tree->GetRootPresentation();
    Select(root);
    Run(40541);
    CTemplateObjectPres* top = m_host.Selected;
    ASSERT_EQ(top->GetParentPres(), root);
    Run(40541);
    Select(top);
    Run(40541);
    // The class created just before went into `top` because it was still selected; the last one
    // needed `top` selected again. With the layout that makes 3.
    EXPECT_EQ(top->GetChildCount(), 3) << "its layout and two classes";
    // Names: after the selected name, or last with the list selected.
    CTemplateObjectPres* names = Select(root->GetChildPres(0));
    Run(40542);
    CTemplateObjectPres* first = m_host.Selected;
    Select(names);
    Run(40542);
    Select(first);
    Run(40542);
    // There were two names, and the first was selected, so the third is put between them at index
    // 1 and not at the end.
    EXPECT_EQ(names->IndexOfChild(m_host.Selected), 1);
    // The statistics are those of one name, or of the whole list; a class has none.
    for (CTemplateObjectPres* node : std::initializer_list<CTemplateObjectPres*>{m_host.Selected, names}) {
        Select(node);
        Run(1641);
        EXPECT_EQ(m_host.StatisticsOf, node);
        EXPECT_EQ(m_host.StatisticsOfOneName, node != names);
    }
    Select(top);
    EXPECT_FALSE(Enabled(1641));
    // Layout-only commands have no place in a classifier.
    EXPECT_FALSE(Enabled(40548));
    EXPECT_FALSE(Enabled(40568));

    Select(top);
    ASSERT_TRUE(Enabled(40946));
    Run(40946);
    ASSERT_EQ(top->GetChildCount(), 1);
    EXPECT_EQ(top->GetChildPres(0)->GetObjectType(), TOT_Element);
    // The layout remains but cannot be deleted this way, so the command must be off although the
    // class still has a child.
    EXPECT_FALSE(Enabled(40946));
    EXPECT_TRUE(classifier->IsModified());
    rows.ExpectRowsMatch(root);
    // The selected node belongs to the local tree, and TearDown runs only after the locals are
    // gone. The selection is therefore dropped here and the view detached while `rows` still
    // exists.
    m_host.Selected = nullptr;
    tree->DetachView();
}

TEST_F(ObjectsTreeCommandsTest, ALayoutImportedIntoAClassBringsTheAlternativeTheUserChooses)
{
    StudioProjects::CScratchFolder folder;
    const CUnicodeString three = StudioProjects::MakeLayoutProject(folder, "three.zqm", {u"Invoice", u"CreditNote", u"Reminder"});
    const CUnicodeString one = StudioProjects::MakeLayoutProject(folder, "one.zqm", {u"Letter"});

    CProject project;
    project.Open(folder.File("classes.wvk"), true, false, nullptr);
    SetCurrentProject(&project);
    CRecordingTreeView rows;
    project.AttachObjectsTreeView(&rows);
    m_host.Tree = project.GetObjectTree();
    CTemplateObjectPres* root = project.GetObjectTree()->GetRootPresentation();
    Select(root);
    Run(40541);
    CTemplateObjectPres* top = m_host.Selected;
    auto* node = EngineObjectAs<IClassificationNode>(top->GetObject());
    // Asks the node for its layout on every call, because an import may put another template in
    // place and a kept pointer would show the old one.
    auto classLayout = [&] {
        auto* layout = EngineObjectAs<ITemplate>(node->GetTemplate());
        std::vector<CUnicodeString> names;
        for (int i = 0; i < layout->GetAlternativeCount(); i++) names.push_back(layout->GetAlternative(i)->GetName());
        return names;
    };
    const std::vector<CUnicodeString> before = classLayout();

    // The cases run in this order on one class, each starting from the result of the one before.
    // Cancel comes first because it expects the layout the class was created with.
    const struct {
        const CUnicodeString* File;
        int Chosen;
        std::vector<int> Offered;
        std::vector<CUnicodeString> Alternatives;
    } cases[] = {
        // Cancel keeps the class's layout.
        {&three, -1, {3}, before},
        {&three, 1, {3}, {u"CreditNote"}},
        {&three, 2, {3}, {u"Reminder"}},
        // A single alternative needs no choice.
        {&one, -1, {}, {u"Letter"}},
    };
    for (const auto& c : cases) {
        m_host.TemplateFile = *c.File;
        m_host.ChosenAlternative = c.Chosen;
        // Cleared for each case, so the comparison covers the offers of this import alone.
        m_host.AlternativesOffered.clear();
        Select(top);
        ASSERT_TRUE(Enabled(40580));
        Run(40580);
        // For the file with one alternative the list must be empty: the import goes through
        // although the prepared answer is -1, because nobody is asked.
        EXPECT_EQ(m_host.AlternativesOffered, c.Offered) << c.File->ToUtf8() << " " << c.Chosen;
        EXPECT_EQ(classLayout(), c.Alternatives) << c.File->ToUtf8() << " " << c.Chosen;
        // The class's layout node shows the layout that is there now.
        ASSERT_GE(top->GetChildCount(), 1);
        EXPECT_EQ(top->GetChildPres(0)->GetObject(), EngineObjectAs<ITemplate>(node->GetTemplate())->GetAlternative(0));
        rows.ExpectRowsMatch(root);
    }
    // The host lets go of the project's tree before the project closes, and the global pointer is
    // reset before the local project goes out of scope.
    m_host.Selected = nullptr;
    m_host.Tree = nullptr;
    project.Close(nullptr);
    SetCurrentProject(nullptr);
}

TEST_F(ObjectsTreeCommandsTest, TrainingAppliesToTrainableElementsAndRelationsToElementsOutsideRepeatableGroups)
{
    // Adds an element into a group and returns its node, relying on the command to leave the new
    // element selected.
    auto add = [&](CTemplateObjectPres* parent, int id) {
        Select(parent);
        Run(id);
        return m_host.Selected.Ptr();
    };
    CTemplateObjectPres* title = add(layout, 40154);
    CTemplateObjectPres* date = add(layout, 40162);
    CTemplateObjectPres* items = add(layout, 40497);
    CTemplateObjectPres* amount = add(items, 40159);
    // The two abilities are independent. A date takes relations but has no parameters to train,
    // while the amount has parameters but no relations because it is inside the repeatable group.
    // That group and the alternative have neither.
    const struct {
        CTemplateObjectPres* Node;
        bool Parameters, Relations;
    } cases[] = {{title, true, true}, {date, false, true}, {items, false, false}, {amount, true, false}, {layout, false, false}};
    for (const auto& c : cases) {
        Select(c.Node);
        EXPECT_EQ(Enabled(41264), c.Parameters) << c.Node->GetText().ToUtf8();
        EXPECT_EQ(Enabled(41270), c.Relations) << c.Node->GetText().ToUtf8();
        EXPECT_EQ(Enabled(41273), c.Relations) << c.Node->GetText().ToUtf8();
    }
    // A switched-off element is not trained.
    title->GetObject()->SetDisabled(true);
    Select(title);
    EXPECT_FALSE(Enabled(41264));
    EXPECT_FALSE(Enabled(41270));
}
