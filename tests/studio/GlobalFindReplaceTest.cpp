// Finding and replacing in code sections: the arithmetic on texts, the walk over the real layout
// model, the row texts and stale results.
#include <gtest/gtest.h>

#include <vector>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "ObjectsTreeSupport.h"
#include "Project/CObjectTreePres.h"
#include "Project/EngineAccess.h"
#include "Project/GlobalFindReplace.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

std::vector<std::pair<int, int>> pairs(const TObj::CArray<CTextMatch>& matches)
{
    std::vector<std::pair<int, int>> out;
    for (const CTextMatch& m : matches) out.emplace_back(m.Position, m.Length);
    return out;
}

} // namespace

TEST(FindInText, OccurrencesNeverOverlapAndReplacementsMoveOn)
{
    const CUnicodeString aa = u"aa", a = u"a", empty, total = u"Sum";
    const struct {
        const char16_t* Text;
        const char16_t* Find;
        bool MatchCase;
        const CUnicodeString* Replace;
        std::vector<std::pair<int, int>> Matches;
        const char16_t* After;
    } cases[] = {
        {u"aaaa", u"aa", true, nullptr, {{0, 2}, {2, 2}}, u"aaaa"},
        {u"aXa", u"a", true, &aa, {{0, 2}, {3, 2}}, u"aaXaa"},
        // An empty replacement removes every occurrence, also those that meet once shortened.
        {u"aaa", u"a", true, &empty, {{0, 0}, {0, 0}, {0, 0}}, u""},
        {u"TOTAL total Total", u"Total", false, &total, {{0, 3}, {4, 3}, {8, 3}}, u"Sum Sum Sum"},
        {u"TOTAL total", u"Total", true, &total, {}, u"TOTAL total"},
        // Folding a capital dotted I must not lengthen the text: positions stay those of the text.
        {u"\u0130x = Total", u"total", false, &total, {{5, 3}}, u"\u0130x = Sum"},
    };
    for (const auto& c : cases) {
        CUnicodeString text = c.Text;
        EXPECT_EQ(pairs(FindInText(text, c.Find, c.MatchCase, c.Replace)), c.Matches) << CUnicodeString(c.Text).ToUtf8();
        EXPECT_EQ(text, CUnicodeString(c.After)) << CUnicodeString(c.Text).ToUtf8();
    }
    // An empty find text is refused: it would match everywhere and never move on.
    CUnicodeString text = u"abc";
    EXPECT_THROW(FindInText(text, empty, true, nullptr), TObj::CException);
}

TEST(SearchResultRow, NameShortenedFromTheLeftAndNeverCutAtNegativeLengths)
{
    const CUnicodeString name = u"Layout.Header.Amount";
    const CUnicodeString wide = FormatSearchResultRow(2, name, u"Pre", 7, 260);
    EXPECT_EQ(wide.ToUtf8(), "3: Layout.Header.Amount, Pre, MSG_SH_FOUND_POSITION");
    // head "3: " (3) + tail (", Pre, MSG_SH_FOUND_POSITION", 28) + 1 leaves room for 10.
    EXPECT_EQ(FormatSearchResultRow(2, name, u"Pre", 7, 42).ToUtf8(), "3: ....Amount, Pre, MSG_SH_FOUND_POSITION");
    for (int capacity : {-5, 0, 1, 2, 33, 34, 35, 36}) {
        CUnicodeString row;
        EXPECT_NO_THROW(row = FormatSearchResultRow(2, name, u"Pre", 7, capacity)) << capacity;
        EXPECT_LE(row.Length(), std::max(capacity - 1, 0)) << capacity;
    }
}

TEST(FindDialogResizing, IgnoresSizesBeforeInitialisingAndWhileMinimised)
{
    CFindDialogResizing sizing;
    EXPECT_FALSE(sizing.OnSize({400, 300}, false));
    sizing.Initialise({300, 200});
    EXPECT_FALSE(sizing.OnSize({0, 0}, true));
    EXPECT_FALSE(sizing.OnSize({500, 400}, true));
    // The minimised sizes were not remembered: the change counts from the last real one.
    const auto delta = sizing.OnSize({350, 260}, false);
    ASSERT_TRUE(delta);
    EXPECT_EQ(*delta, TObj::CSize(50, 60));
    EXPECT_EQ(sizing.GetLastSize(), TObj::CSize(350, 260));
}

namespace {

class GlobalSearchTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        m_template = CreateEngineObject<ITemplate>(ON_Template);
        auto* root = EngineObjectAs<ICompoundElement>(m_template.Ptr());
        while (m_template->GetAlternativeCount() < 3) root->CreateSubElement(ET_And, false, u"", 1000);
        m_layout = m_template->GetAlternative(0);
        Amount = add(m_layout, ET_StaticText, u"Amount");
        Group = add(m_layout, ET_Repeatable, u"Rows");
        Row = add(Group, ET_StaticText, u"Row");
        Block = EngineObjectAs<ITemplateObject>(EngineObjectAs<IBlocks>(m_template->GetBlocks())->CreateBlock(BT_Text, false, -1));
        m_tree = new CTemplateTreePres(m_template);
        m_tree->AttachView(&m_view);
    }
    ITemplateObject* add(ITemplateObject* parent, int type, const char16_t* name)
    {
        return EngineObjectAs<ITemplateObject>(EngineObjectAs<ICompoundElement>(parent)->CreateSubElement(type, false, name, 1000));
    }
    // Every section of the layout holds "Amount".
    void fillAll()
    {
        for (const CSearchSection& s : CollectSearchSections(m_tree->GetRoot(), SF_All)) s.Section->SetText(u"// Amount");
    }
    std::vector<std::pair<ITemplateObject*, int>> found(unsigned flags, ITemplateObject* root = nullptr)
    {
        std::vector<std::pair<ITemplateObject*, int>> out;
        for (const CSearchOccurrence& o : RunGlobalSearch(*m_tree, root ? root : m_tree->GetRoot(), flags, u"amount", false, nullptr, {}))
            out.emplace_back(o.Owner.Ptr(), o.Kind == SSK_RegionExpression ? 100 + o.Index : o.Kind);
        return out;
    }

    CPtr<ITemplate> m_template;
    ITemplateObject *m_layout = nullptr, *Amount = nullptr, *Group = nullptr, *Row = nullptr, *Block = nullptr;
    CPtr<CTemplateTreePres> m_tree;
    CRecordingTreeView m_view;
};

// Counts SetModified calls and may fail a section's write.
struct CCountingTree : CTemplateTreePres {
    using CTemplateTreePres::CTemplateTreePres;
    void SetModified() override { ++Modified; }
    int Modified = 0;
};

} // namespace

TEST_F(GlobalSearchTest, WalkCoversEverySectionKindInOrderAndSkipsSwitchedOffSubtrees)
{
    fillAll();
    using V = std::vector<std::pair<ITemplateObject*, int>>;
    ITemplateObject* second = m_template->GetAlternative(1);
    ITemplateObject* third = m_template->GetAlternative(2);
    // Blocks container first (one region expression per alternative), then each alternative's
    // elements, an object before its children.
    EXPECT_EQ(found(SF_All), (V{{Block, 100}, {Block, 101}, {Block, 102}, {m_layout, 1}, {m_layout, 2}, {m_layout, 5}, {Amount, 1},
                                  {Amount, 2}, {Amount, 5}, {Group, 1}, {Group, 2}, {Group, 3}, {Group, 4}, {Group, 5}, {Group, 6},
                                  {Row, 1}, {Row, 2}, {Row, 5}, {second, 1}, {second, 2}, {second, 5}, {third, 1}, {third, 2}, {third, 5}}));
    // Only the external-variables flag: a repeatable group gives kinds 5 and 6.
    EXPECT_EQ(found(SF_ExternalVariables, Group), (V{{Group, 5}, {Group, 6}, {Row, 5}}));
    // A group switched off hides its own sections and those below it.
    Group->SetDisabled(true);
    EXPECT_EQ(found(SF_PreSearch), (V{{m_layout, 1}, {Amount, 1}, {second, 1}, {third, 1}}));
}

TEST_F(GlobalSearchTest, ReplaceAllWritesEachSectionAndMarksModifiedEvenWhenAWriteFails)
{
    CPtr<CCountingTree> counting = new CCountingTree(m_template);
    EngineObjectAs<IElement>(Amount)->GetPreSearchCode()->SetText(u"Require(Rows.Found) // rows ROWS");
    const CUnicodeString replacement = u"Lines";
    int seen = 0;
    const auto occurrences =
        RunGlobalSearch(*counting, Amount, SF_PreSearch, u"rows", false, &replacement, [&](const CSearchOccurrence&) { ++seen; });
    EXPECT_EQ(occurrences.Size(), 3);
    EXPECT_EQ(seen, 3);
    EXPECT_EQ(EngineObjectAs<IElement>(Amount)->GetPreSearchCode()->GetText(), CUnicodeString(u"Require(Lines.Found) // Lines Lines"));
    EXPECT_EQ(counting->Modified, 1);

    // A failure after the first section was written still marks the layout modified, then goes on.
    EngineObjectAs<IElement>(Row)->GetPreSearchCode()->SetText(u"lines");
    counting->Modified = 0;
    EXPECT_THROW(RunGlobalSearch(*counting, m_layout, SF_PreSearch, u"lines", false, &replacement,
                     [&](const CSearchOccurrence& o) {
                         if (o.Owner.Ptr() == Row) TObj::GenerateInternalError(__FILE__, __LINE__);
                     }),
        TObj::CException);
    EXPECT_EQ(counting->Modified, 1);
}

TEST_F(GlobalSearchTest, StaleResultsResolveToNothingAndSelectionsClamp)
{
    EngineObjectAs<IElement>(Row)->GetPostSearchCode()->SetText(u"x = Amount + Amount");
    const auto occurrences = RunGlobalSearch(*m_tree, m_tree->GetRoot(), SF_All, u"Amount", true, nullptr, {});
    ASSERT_EQ(occurrences.Size(), 2);
    auto target = ResolveSearchResult(*m_tree, occurrences[1]);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->Node, m_tree->FindPresentation(Row));
    EXPECT_EQ(std::make_pair(target->Start, target->End), std::make_pair(13, 19));

    // The text shortened since: the selection stays inside it.
    EngineObjectAs<IElement>(Row)->GetPostSearchCode()->SetText(u"x = Amount");
    target = ResolveSearchResult(*m_tree, occurrences[1]);
    ASSERT_TRUE(target);
    EXPECT_EQ(std::make_pair(target->Start, target->End), std::make_pair(10, 10));

    // Converted (the old element is deleted) or deleted: nothing to go to, and the search root
    // falls back to the tree's root.
    EngineObjectAs<IElement>(Row)->ConvertTo(ET_Date);
    EXPECT_FALSE(ResolveSearchResult(*m_tree, occurrences[0]));
    EXPECT_EQ(EffectiveSearchRoot(*m_tree, Row), m_tree->GetRoot());
    EXPECT_EQ(EffectiveSearchRoot(*m_tree, Group), Group);
    EXPECT_EQ(EffectiveSearchRoot(*m_tree, nullptr), m_tree->GetRoot());
}
