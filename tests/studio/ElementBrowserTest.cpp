// The element browser's search and reference collection over the real layout model.
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <vector>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ObjectsTreeSupport.h"
#include "Project/CObjectTreePres.h"
#include "Project/EngineAccess.h"
#include "Project/ElementBrowserSearch.h"
#include "Project/ElementReferences.h"
#include "Shared/CShellSettings.h"
#include "Shared/ColumnTextFit.h"
#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// A references tree pane that keeps its rows: the roots in order and each root's items.
class CReferencesRecorder : public IReferencesTreeView {
public:
    void DeleteItem(CTreeItem*) override {}
    void UpdateItem(CTreeItem*) override {}
    void InsertItem(CTreeItem* item, CTreeItem* after, bool) override
    {
        ASSERT_EQ(after, nullptr);
        ASSERT_NE(item->GetParent(), nullptr);
        Items[item->GetParent()].push_back(item);
    }
    void InsertItemBefore(CTreeItem*, CTreeItem*, bool) override { FAIL(); }
    void InsertRootItem(CTreeItem* item) override { Roots.push_back(item); }
    void SelectItem(CTreeItem*) override {}
    bool ExpandItem(CTreeItem*) override { return true; }
    bool CollapseItem(CTreeItem*) override { return true; }
    void RefreshAllItems() override {}
    void ClearRows() override
    {
        Roots.clear();
        Items.clear();
        ++Clears;
    }
    // "Root: item, item" per root.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (CTreeItem* root : Roots) {
            std::string line = root->GetText().ToUtf8() + ":";
            const auto found = Items.find(root);
            if (found != Items.end())
                for (CTreeItem* item : found->second) line += " [" + item->GetText().ToUtf8() + "]";
            texts.push_back(line);
        }
        return texts;
    }
    std::vector<CTreeItem*> Roots;
    std::map<CTreeItem*, std::vector<CTreeItem*>> Items;
    int Clears = 0;
};

class ElementBrowserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        // Relation texts carry offsets in the user's units.
        SetShellSettings(&m_settings);
        m_template = CreateEngineObject<ITemplate>(ON_Template);
        if (m_template->GetAlternativeCount() == 0) EngineObjectAs<ICompoundElement>(m_template.Ptr())->CreateSubElement(ET_And, false, u"Layout", 0);
        m_layout = m_template->GetAlternative(0);
        Header = add(m_layout, ET_And, u"Header");
        Amount = add(Header, ET_StaticText, u"Amount");
        Date = add(Header, ET_Date, u"Date");
        Total = add(m_layout, ET_StaticText, u"Total");
        KeyValue = EngineObjectAs<ITemplateObject>(EngineObjectAs<ICompoundElement>(m_layout)->CreateSubElement(ET_And, true, u"Sender", 1000));
        IPresetManager* preset = EngineObjectAs<IElement>(KeyValue)->GetPresetManager();
        if (preset != nullptr && preset->IsPresetApplicable()) preset->CollapsePreset();
        Items = add(m_layout, ET_Table, u"Items");
        auto* blocks = EngineObjectAs<IBlocks>(m_template->GetBlocks());
        TableBlock = EngineObjectAs<ITemplateObject>(blocks->CreateBlock(BT_Table, false, -1));
        TextBlock = EngineObjectAs<ITemplateObject>(blocks->CreateBlock(BT_Text, false, -1));
    }
    void TearDown() override { SetShellSettings(nullptr); }
    ITemplateObject* add(ITemplateObject* parent, int type, const char16_t* name)
    {
        return EngineObjectAs<ITemplateObject>(EngineObjectAs<ICompoundElement>(parent)->CreateSubElement(type, false, name, 1000));
    }
    static void relate(ITemplateObject* from, ITemplateObject* to, int type)
    {
        CRelation relation;
        relation.Type = type;
        relation.Reference = CElementReference(to);
        IRelations* relations = EngineObjectAs<IElement>(from)->GetRelations();
        relations->InsertAt(relations->GetCount(), relation);
    }
    static void code(ITemplateObject* element, const char16_t* text) { EngineObjectAs<IElement>(element)->GetPreSearchCode()->SetText(text); }
    CTemplateTreePres& Show()
    {
        m_tree = new CTemplateTreePres(m_template);
        m_tree->AttachView(&m_treeView);
        return *m_tree;
    }
    std::vector<std::string> Browse(ITemplateObject* object, bool from)
    {
        CReferencesRecorder view;
        CPtr<CElementBrowserReferencesPres> presentation = new CElementBrowserReferencesPres(m_tree, object, from);
        presentation->Build();
        presentation->Attach(&view, from);
        std::vector<std::string> texts = view.Texts();
        presentation->Detach();
        return texts;
    }

    CScratchSettings m_scratch;
    CShellSettings m_settings;
    CPtr<ITemplate> m_template;
    ITemplateObject* m_layout = nullptr;
    ITemplateObject *Header = nullptr, *Amount = nullptr, *Date = nullptr, *Total = nullptr, *KeyValue = nullptr, *Items = nullptr;
    ITemplateObject *TableBlock = nullptr, *TextBlock = nullptr;
    CPtr<CTemplateTreePres> m_tree;
    CRecordingTreeView m_treeView;
};

std::vector<CUnicodeString> namesOf(const TObj::CArray<CPtr<ITemplateObject>>& objects)
{
    std::vector<CUnicodeString> names;
    for (const auto& object : objects) {
        CUnicodeString name;
        object->GetFullName(name);
        names.push_back(name);
    }
    return names;
}

} // namespace

TEST_F(ElementBrowserTest, SearchFindsWholeDottedTailsWithTheCaseToggle)
{
    add(Header, ET_StaticText, u"Table");
    Show();
    CUnicodeString amount;
    Amount->GetFullName(amount);
    ASSERT_EQ(amount, u"Header.Amount");
    const struct {
        const char16_t* Text;
        bool CaseSensitive;
        bool Matches;
    } cases[] = {
        {u"Amount", true, true}, {u"Header.Amount", true, true}, {u"amount", false, true}, {u"header.AMOUNT", false, true},
        // Parts of a name, the head, and more than the name find nothing.
        {u"mount", true, false}, {u"mount", false, false}, {u"Header", true, false}, {u"er.Amount", true, false},
        {u".Amount", true, false}, {u"X.Header.Amount", true, false}, {u"amount", true, false}, {u"Amounts", false, false},
        {u"", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchesSearchText(*m_tree, c.Text, c.CaseSensitive, Amount), c.Matches)
            << "\"" << CUnicodeString(c.Text).ToUtf8() << "\" case " << c.CaseSensitive << " in " << amount.ToUtf8();
    // Objects without a node (the collapsed key-value element's parts) and non-elements never match.
    ITemplateObject* inner = KeyValue->GetItems()->GetItem(0);
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(m_tree->FindPresentation(inner), nullptr);
    CUnicodeString innerName;
    inner->GetFullName(innerName);
    EXPECT_FALSE(MatchesSearchText(*m_tree, innerName, false, inner));
    EXPECT_FALSE(MatchesSearchText(*m_tree, u"Blocks", false, m_template->GetBlocks()));
    EXPECT_FALSE(MatchesSearchText(*m_tree, u"Amount", false, nullptr));

    // The walk: depth first in the engine's order, blocks container first.
    const auto found = namesOf(SearchTemplateObjects(*m_tree, u"table", false));
    const std::vector<CUnicodeString> expected = {u"Table", u"Header.Table"};
    EXPECT_EQ(found, expected) << testing::PrintToString([&] {
        std::vector<std::string> utf8;
        for (const auto& name : found) utf8.push_back(name.ToUtf8());
        return utf8;
    }());
}

TEST(SearchHistory, SameTextTwiceLeavesOneEntryOnTop)
{
    CSearchHistory history;
    for (const char16_t* text : {u"Total", u"Date", u"total", u"Total"}) history.Add(text);
    const std::vector<CUnicodeString> texts(history.GetTexts().begin(), history.GetTexts().end());
    EXPECT_EQ(texts, (std::vector<CUnicodeString>{u"Total", u"total", u"Date"}));
}

// Each character 7 pixels wide; a column keeps 13 pixels around its text.
TEST(ColumnTextFit, LongNamesKeepTheirLongestFittingTailBehindDots)
{
    const auto measure = [](const CUnicodeString& s) { return 7 * s.Length(); };
    const CUnicodeString name = u"Header.Amount"; // 91 pixels
    struct Case {
        int width, maxLength;
        const char16_t* shown;
    };
    const Case cases[] = {
        {104, 260, u"Header.Amount"}, // just fits
        {103, 260, u"...er.Amount"},  // 90 pixels: dots (21) and 9 characters
        {103, 8, u"...mount"},        // the caller's buffer bounds the tail
        {76, 260, u"...Amount"},
        {75, 260, u"...mount"},
        {34, 260, u"..."},            // room for the dots alone
        {20, 260, u"..."},            // no room even for the dots
        {0, 260, u"..."},
        {-5, 260, u"..."},
        {103, 2, u"..."},             // a buffer too small for any tail
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitTextToColumn(name, c.width, c.maxLength, measure), CUnicodeString(c.shown)) << c.width << " " << c.maxLength;
    EXPECT_EQ(FitTextToColumn(CUnicodeString(), 0, 260, measure), CUnicodeString());
}

TEST_F(ElementBrowserTest, SettingsReferencesGroupUnderOneRootPerObjectInOrder)
{
    relate(Total, Amount, RT_LeftOf);
    relate(Total, Amount, RT_Above);
    relate(Total, Date, RT_Below);
    CNearestCondition nearest;
    nearest.Kind = NK_Element;
    nearest.Element = CElementReference(Date);
    nearest.Enabled = true;
    EngineObjectAs<IElement>(Total)->SetNearestCondition(nearest);
    IElementReferences* excluded = EngineObjectAs<IElement>(Total)->GetExcludedElements();
    excluded->InsertAt(0, CElementReference(Amount));
    // A relation to an inner part the tree does not show lands under its shown ancestor, before
    // the ancestor's own references.
    ITemplateObject* inner = KeyValue->GetItems()->GetItem(0);
    relate(Total, KeyValue, RT_RightOf);
    relate(Total, inner, RT_LeftOf);
    Show();

    const auto from = Browse(Total, true);
    ASSERT_EQ(from.size(), 3u);
    EXPECT_EQ(from[0].rfind("Header.Amount:", 0), 0u) << from[0];
    // Two relations and one exclusion to Amount: three items under one root.
    EXPECT_EQ(std::count(from[0].begin(), from[0].end(), '['), 3) << from[0];
    EXPECT_EQ(from[1].rfind("Header.Date:", 0), 0u) << from[1];
    EXPECT_EQ(std::count(from[1].begin(), from[1].end(), '['), 2) << from[1]; // relation and nearest
    EXPECT_EQ(from[2].rfind("Sender:", 0), 0u) << from[2];
    const std::string innerName = [&] {
        CUnicodeString name;
        inner->GetFullName(name);
        return name.ToUtf8();
    }();
    ASSERT_NE(from[2].find(innerName), std::string::npos) << from[2];
    EXPECT_LT(from[2].find(innerName), from[2].rfind("Sender]")) << from[2];

    // The other direction: Amount is referred to by Total alone.
    const auto to = Browse(Amount, false);
    ASSERT_EQ(to.size(), 1u);
    EXPECT_EQ(to[0].rfind("Total:", 0), 0u) << to[0];
    EXPECT_EQ(std::count(to[0].begin(), to[0].end(), '['), 3) << to[0];

    // A nearest condition that is off gives no item.
    nearest.Enabled = false;
    EngineObjectAs<IElement>(Total)->SetNearestCondition(nearest);
    const auto off = Browse(Total, true);
    EXPECT_EQ(std::count(off[1].begin(), off[1].end(), '['), 1) << off[1];
}

TEST_F(ElementBrowserTest, CodeNamesCountOncePerSectionAndBlocksOnlyForTheirTable)
{
    code(Total, u"Require(Header.Amount.Found)\nRequire(Header.Amount.Found)\nRequire(Header.Date.Found)");
    EngineObjectAs<IElement>(Total)->GetPostSearchCode()->SetText(u"Require(Header.Amount.Found)");
    auto* table = EngineObjectAs<ITableElement>(Items);
    table->SetTableBlock(EngineObjectAs<IBlock>(TableBlock));
    Show();

    const auto from = Browse(Total, true);
    ASSERT_EQ(from.size(), 2u);
    // Named twice in one section: one item; in two sections: two items.
    EXPECT_EQ(from[0].rfind("Header.Amount:", 0), 0u) << from[0];
    EXPECT_EQ(std::count(from[0].begin(), from[0].end(), '['), 2) << from[0];
    EXPECT_EQ(std::count(from[1].begin(), from[1].end(), '['), 1) << from[1];

    // The table element and its table block refer to each other as the same kind, both ways.
    const auto tableFrom = Browse(Items, true);
    ASSERT_EQ(tableFrom.size(), 1u);
    EXPECT_NE(tableFrom[0].find("MSG_SH_REFERENCE_TABLE_BLOCK"), std::string::npos) << tableFrom[0];
    const auto blockTo = Browse(TableBlock, false);
    ASSERT_EQ(blockTo.size(), 1u);
    EXPECT_EQ(blockTo[0].rfind("Items:", 0), 0u) << blockTo[0];
    // No other block type has references to it.
    EXPECT_TRUE(Browse(TextBlock, false).empty());

    // A root for a block made by something other than its own table element carries no
    // table-block item (and raises nothing).
    CReferencesRecorder view;
    CPtr<CElementBrowserReferencesPres> presentation = new CElementBrowserReferencesPres(m_tree, Total, true);
    CElementBrowserReferenceRoot* root = nullptr;
    EXPECT_NO_THROW(root = presentation->FindOrCreateRoot(TableBlock));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetItemCount(), 0);
}

// The engine makes a new list of the objects a code section or an object's settings name for each
// read: browsing and checking a reference let it go, or every look keeps one.
TEST_F(ElementBrowserTest, NamedObjectsReadForBrowsingAreLetGo)
{
    code(Total, u"Require(Header.Amount.Found)\nRequire(Header.Date.Found)");
    relate(Date, Amount, RT_LeftOf);
    Show();
    CPtr<CElementBrowserReferencesPres> shown = new CElementBrowserReferencesPres(m_tree, Amount, false);
    shown->Build();
    CElementBrowserReferenceItem* inCode = nullptr;
    for (int r = 0; r < shown->GetRootCount(); r++)
        for (int i = 0; i < shown->GetRoot(r)->GetItemCount(); i++)
            if (shown->GetRoot(r)->GetItem(i)->GetReferringObject() == Total) inCode = shown->GetRoot(r)->GetItem(i);
    ASSERT_NE(inCode, nullptr);
    CUnicodeString message;
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"references from", [&] { Browse(Total, true); }},
        {"references to", [&] { Browse(Amount, false); }},
        {"validity", [&] { inCode->CheckValidity(message); }},
    };
    for (const auto& [reader, read] : readers) EXPECT_LT(HeapGrowthOf(read), 16 * 1024) << reader;
}

TEST_F(ElementBrowserTest, BlockSourceAndTableFooterReferences)
{
    auto* block = EngineObjectAs<IBlock>(TextBlock);
    block->GetAlternativeSource(0)->SetSourceElementUsed(true);
    block->GetAlternativeSource(0)->SetSourceElement(CElementReference(Total));
    auto* table = EngineObjectAs<ITableElement>(Items);
    table->SetSearchFooter(true);
    table->SetIsFooterElement(true);
    table->SetFooterElement(CElementReference(Total));
    Show();
    const auto to = Browse(Total, false);
    ASSERT_EQ(to.size(), 2u);
    // The alternative walk comes before the blocks.
    EXPECT_EQ(to[0].rfind("Items: [MSG_SH_REFERENCE_BROWSER_TABLEFOOTER", 0), 0u) << to[0];
    EXPECT_NE(to[1].find("MSG_SH_REFERENCE_BROWSER_SOURCE_HYPOTHESIS"), std::string::npos) << to[1];
}

TEST_F(ElementBrowserTest, ValidityNamesTheReferringObjectFirstThenTheReference)
{
    relate(Total, Amount, RT_LeftOf);
    relate(Date, Amount, RT_LeftOf);
    Show();
    CPtr<CElementBrowserReferencesPres> presentation = new CElementBrowserReferencesPres(m_tree, Amount, false);
    presentation->Build();
    ASSERT_EQ(presentation->GetRootCount(), 2);
    CElementBrowserReferenceItem* byDate = presentation->GetRoot(0)->GetItem(0);
    CElementBrowserReferenceItem* byTotal = presentation->GetRoot(1)->GetItem(0);
    ASSERT_EQ(byTotal->GetReferringObject(), Total);
    CUnicodeString message = u"untouched";
    EXPECT_TRUE(byTotal->CheckValidity(message));
    EXPECT_EQ(message, u"untouched");

    // The reference removed: it no longer exists.
    EngineObjectAs<IElement>(Total)->GetRelations()->RemoveAll();
    EXPECT_FALSE(byTotal->CheckValidity(message));
    EXPECT_EQ(message.ToUtf8().rfind("MSG_SH_REFERENCE_NOT_EXIST", 0), 0u) << message.ToUtf8();

    // Both sides deleted: the referring one is named.
    TObj::SetResourceText("MSG_SH_OBJECT_IS_DELETED", u"%1 is gone");
    Amount->Delete();
    Date->Delete();
    EXPECT_FALSE(byDate->CheckValidity(message));
    EXPECT_NE(message.ToUtf8().find("Date"), std::string::npos) << message.ToUtf8();
    EXPECT_EQ(message.ToUtf8().find("Amount"), std::string::npos) << message.ToUtf8();
    TObj::ClearResources();
}

TEST_F(ElementBrowserTest, CacheKeepsFiveAndForgetsDeletedObjects)
{
    ITemplateObject* objects[] = {Header, Amount, Date, Total, Items, KeyValue};
    Show();
    CReferencesRecorder view;
    CElementBrowserReferencesCache cache(&view, true);
    cache.ShowReferencesOf(m_tree, Header);
    // Held here, so that a presentation made later cannot take its address.
    CPtr<CElementBrowserReferencesPres> first = cache.GetCurrent();
    for (int i = 1; i < 5; i++) cache.ShowReferencesOf(m_tree, objects[i]);
    // After four others the first one comes back from the cache ...
    cache.ShowReferencesOf(m_tree, Header);
    EXPECT_EQ(cache.GetCurrent(), first.Ptr());
    EXPECT_EQ(cache.GetCachedCount(), 5);
    // ... after five others it is collected again.
    for (int i = 1; i < 6; i++) cache.ShowReferencesOf(m_tree, objects[i]);
    cache.ShowReferencesOf(m_tree, Header);
    EXPECT_NE(cache.GetCurrent(), first.Ptr());

    // A deleted object empties the tree and leaves the cache.
    cache.ShowReferencesOf(m_tree, Date);
    const int cached = cache.GetCachedCount();
    Date->Delete();
    cache.ShowReferencesOf(m_tree, Date);
    EXPECT_EQ(cache.GetCurrent(), nullptr);
    EXPECT_EQ(cache.GetCachedCount(), cached - 1);
    EXPECT_TRUE(view.Roots.empty());
    EXPECT_THROW(cache.ShowReferencesOf(m_tree, nullptr), TObj::CException);
}
