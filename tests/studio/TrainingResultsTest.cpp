// The review of training results without windows: the parameter table of each trainable type,
// the check list (changed-only view, header state, unchanged rows never checked), writing the
// checked rows into the element, and the relation results held as copies and found again by
// index or value. Each write marks the objects tree modified before it touches the element.
#include <gtest/gtest.h>

#include <functional>

#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/CPropertyRowList.h"
#include "Project/ElementParametersHandling.h"
#include "Project/RelationFormats.h"
#include "Project/TemplateAlternativeRows.h"
#include "Project/TemplateObjectRows.h"
#include "Project/TrainingResults.h"
#include "Shared/CShellSettings.h"
#include "StudioProjectSupport.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

constexpr int ANSWER_YES = 6, ANSWER_NO = 7;

// Counts the marks as the dialogs give them.
class CCountingTree : public CTemplateTreePres {
public:
    using CTemplateTreePres::CTemplateTreePres;
    void SetModified() override
    {
        Marks++;
        CTemplateTreePres::SetModified();
    }
    int Marks = 0;
};

// A simple model over fixed rows, to show the check list's own rules.
class CRow : public CChooseParameterValueListItem {
public:
    CRow(const char16_t* name, bool changed) : m_name(name), m_changed(changed) {}
    CUnicodeString GetName() const override { return m_name; }
    CUnicodeString GetNewText() const override { return m_changed ? u"new" : u"same"; }
    CUnicodeString GetOldText() const override { return u"same"; }
    bool IsChanged() const override { return m_changed; }

private:
    CUnicodeString m_name;
    bool m_changed;
};

class CRowsModel : public CChooseParameterValueModel {
public:
    std::vector<CRow*> Rows;
    std::set<const CChooseParameterValueListItem*> Relevant;
    std::vector<CChooseParameterValueListItem*> GetItems() const override { return {Rows.begin(), Rows.end()}; }
    bool IsRowRelevant(const CChooseParameterValueListItem* item) const override
    {
        return item->IsChanged() || Relevant.count(item) != 0;
    }
    CChooseParameterValueColumns GetColumns() const override { return {}; }
    bool Apply() override { return true; }
};

std::vector<CUnicodeString> shownNames(const CChooseParameterValueModel& model)
{
    std::vector<CUnicodeString> names;
    for (int row = 0; row < model.GetRowCount(); row++) names.push_back(model.GetRowItem(row)->GetName());
    return names;
}

class TrainingResultsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        SetShellSettings(&settings);
        layout = TObj::CreateObject<ITemplate>(ON_Template);
        if (layout->GetAlternativeCount() == 0) compound(layout)->CreateSubElement(ET_And, false, u"Layout", 0);
        tree = new CCountingTree(layout);
        root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    }
    void TearDown() override { SetShellSettings(nullptr); }
    static ICompoundElement* compound(ITemplate* t) { return dynamic_cast<ICompoundElement*>(t); }
    IElement* make(int type, const char16_t* name) { return root->CreateSubElement(type, false, name, -1); }
    // The engine's copy of an element, as training gives one.
    IElement* copyOf(IElement* element) { return root->CopySubElement(element, -1); }
    static void setParts(IElement* element, CArray<CAlphabetPart> parts)
    {
        dynamic_cast<ILetterChainElement*>(element)->SetAlphabetParts(parts);
    }
    static CArray<CAlphabetPart> partsOf(IElement* element)
    {
        const CPtr<IAlphabetParts> list = dynamic_cast<ILetterChainElement*>(element)->GetAlphabetParts();
        CArray<CAlphabetPart> parts;
        for (int i = 0; i < list->GetCount(); i++) parts.Add(*list->GetAt(i));
        return parts;
    }
    static CRelation relation(int type, IElement* reference, int offset, bool enabled = true)
    {
        CRelation r;
        r.Type = type;
        r.Reference = CElementReference(dynamic_cast<ITemplateObject*>(reference));
        r.Offset = offset;
        r.Enabled = enabled;
        return r;
    }
    static CArray<CRelation> relationsOf(IElement* element)
    {
        CArray<CRelation> relations;
        for (int i = 0; i < element->GetRelations()->GetCount(); i++) relations.Add(*element->GetRelations()->GetAt(i));
        return relations;
    }

    CScratchSettings scratch;
    CShellSettings settings;
    CPtr<ITemplate> layout;
    CPtr<CCountingTree> tree;
    ICompoundElement* root = nullptr;
};

} // namespace

TEST(ParameterCheckList, OnlyChangedRowsAreCheckedAndTheHeaderTellsHowMany)
{
    CRow changed1(u"a", true), unchanged(u"b", false), changed2(u"c", true), quiet(u"d", false);
    CRowsModel model;
    model.Rows = {&changed1, &unchanged, &changed2, &quiet};
    model.Relevant = {&unchanged}; // some changed row depends on it
    model.Initialize();
    EXPECT_EQ(shownNames(model), (std::vector<CUnicodeString>{u"a", u"b", u"c"}));
    EXPECT_EQ(model.GetHeaderCheckState(), HCS_All);
    EXPECT_FALSE(model.SetRowChecked(1, true)); // an unchanged row has no box
    EXPECT_FALSE(model.IsRowChecked(1));

    model.SetRowChecked(0, false);
    EXPECT_EQ(model.GetHeaderCheckState(), HCS_Some);
    model.ClickCheckHeader(); // a mix: all checked
    EXPECT_EQ(model.GetHeaderCheckState(), HCS_All);
    model.ClickCheckHeader(); // all: none checked
    EXPECT_EQ(model.GetHeaderCheckState(), HCS_None);
    EXPECT_TRUE(model.GetCheckedItems().empty());

    // All rows and back: the same rows with the same checks, the added ones never checked.
    model.SetRowChecked(2, true);
    model.SetChangedOnly(false);
    EXPECT_EQ(shownNames(model), (std::vector<CUnicodeString>{u"a", u"b", u"c", u"d"}));
    EXPECT_FALSE(model.HasCheckBox(3));
    EXPECT_EQ(model.GetCheckedItems(), (std::vector<CChooseParameterValueListItem*>{&changed2}));
    model.SetChangedOnly(true);
    EXPECT_EQ(shownNames(model), (std::vector<CUnicodeString>{u"a", u"b", u"c"}));
    EXPECT_EQ(model.GetCheckedItems(), (std::vector<CChooseParameterValueListItem*>{&changed2}));

    CRowsModel nothing;
    nothing.Rows = {&unchanged, &quiet};
    nothing.Initialize();
    EXPECT_EQ(nothing.GetRowCount(), 0);
    EXPECT_EQ(nothing.GetHeaderCheckState(), HCS_None);
}

TEST_F(TrainingResultsTest, EveryTrainableTypeHasItsRowsAndOtherTypesAreFaults)
{
    const std::pair<int, int> counts[] = {{ET_StaticText, 16}, {ET_LetterChain, 11}, {ET_TextChain, 17}, {ET_Separator, 9},
        {ET_WhiteGap, 6}, {ET_Barcode, 2}, {ET_ImageObject, 5}};
    for (const auto& [type, count] : counts) {
        EXPECT_EQ(GetTrainableParameterCount(type), count) << type;
        IElement* element = make(type, u"Element");
        CTrainedParameterRows rows;
        BuildTrainedParameterRows(element, copyOf(element), rows);
        // An untrained copy changes nothing; a character string without parts has no part rows.
        EXPECT_EQ(static_cast<int>(rows.size()), type == ET_LetterChain ? count - 1 + partsOf(element).Size() : count) << type;
        for (const auto& row : rows) EXPECT_FALSE(row->IsChanged()) << type << " " << row->GetName().ToUtf8();
    }
    EXPECT_FALSE(IsTrainableElementType(ET_Date));
    EXPECT_THROW(GetTrainableParameterCount(ET_Date), TObj::CInternalException);
    IElement* date = make(ET_Date, u"Date");
    CTrainedParameterRows rows;
    EXPECT_THROW(BuildTrainedParameterRows(date, copyOf(date), rows), TObj::CInternalException);
    EXPECT_THROW(BuildTrainedParameterRows(make(ET_StaticText, u"T"), make(ET_Separator, u"S"), rows), TObj::CInternalException);
}

TEST_F(TrainingResultsTest, ANewSearchTextIsCheckedItsSourceStaysRelevantAndOnlyCheckedRowsAreWritten)
{
    IElement* title = make(ET_StaticText, u"Title");
    IElement* trained = copyOf(title);
    dynamic_cast<IStaticTextElement*>(trained)->SetText(u"INVOICE");
    dynamic_cast<IStaticTextElement*>(trained)->SetMatchCase(!dynamic_cast<IStaticTextElement*>(title)->GetMatchCase());
    CTrainedElementParametersList list(title, trained, tree);
    list.Initialize();
    const CUnicodeString text = TObj::CMessage("MSG_SH_PROPERTY_TEXT").UnicodeStr();
    const CUnicodeString source = TObj::CMessage("MSG_SH_PROPERTY_SEARCH_TEXT_TYPE").UnicodeStr();
    const CUnicodeString matchCase = TObj::CMessage("MSG_SH_PROPERTY_MATCH_CASE").UnicodeStr();
    // The source's row is unchanged but the text depends on it; dependents are indented.
    EXPECT_EQ(shownNames(list), (std::vector<CUnicodeString>{source, MakeParameterNameIndent(1) + text, matchCase}));
    EXPECT_FALSE(list.HasCheckBox(0));
    EXPECT_EQ(list.GetRowItem(1)->GetNewText(), CUnicodeString(u"INVOICE"));

    list.SetRowChecked(2, false);
    {
        CRecordedAnswers no(ANSWER_NO);
        TObj::CMessageHandlerSwitcher on(&no);
        EXPECT_FALSE(list.Apply());
        EXPECT_EQ(no.Asked.size(), 1u);
    }
    EXPECT_EQ(tree->Marks, 0);
    CUnicodeString written;
    dynamic_cast<IStaticTextElement*>(title)->GetText(written);
    EXPECT_NE(written, CUnicodeString(u"INVOICE"));

    CRecordedAnswers yes(ANSWER_YES);
    TObj::CMessageHandlerSwitcher on(&yes);
    EXPECT_TRUE(list.Apply());
    EXPECT_EQ(tree->Marks, 1);
    dynamic_cast<IStaticTextElement*>(title)->GetText(written);
    EXPECT_EQ(written, CUnicodeString(u"INVOICE"));
    EXPECT_NE(dynamic_cast<IStaticTextElement*>(title)->GetMatchCase(), dynamic_cast<IStaticTextElement*>(trained)->GetMatchCase());
}

TEST_F(TrainingResultsTest, AlphabetPartsAreRowsOfTheirOwnFoundByTheirLetters)
{
    IElement* number = make(ET_LetterChain, u"Number");
    setParts(number, {{u"0123456789", 0.5}, {u"ABC", 0.3}, {u"xyz", 0.2}});
    IElement* trained = copyOf(number);
    // Two parts dropped, one with a new share, one new part, one kept alike elsewhere.
    setParts(trained, {{u"xyz", 0.6}, {u"-", 0.1}});
    CTrainedParameterRows rows;
    MakeAlphabetPartRows(number, trained, rows);
    ASSERT_EQ(rows.size(), 4u);
    const CUnicodeString notUsed = TObj::CMessage("MSG_SH_PROPERTY_NOT_USED").UnicodeStr();
    EXPECT_EQ(rows[0]->GetNewText(), notUsed);
    EXPECT_EQ(rows[0]->GetDependencies(), 1u);
    EXPECT_EQ(rows[2]->GetOldText(), CUnicodeString(u"20%"));
    EXPECT_EQ(rows[2]->GetNewText(), CUnicodeString(u"60%"));
    EXPECT_EQ(rows[2]->GetDependencies(), 3u | (1u << 16));
    EXPECT_EQ(rows[3]->GetOldText(), notUsed);
    EXPECT_EQ(rows[3]->GetDependencies(), 2u << 16);

    // Applied one by one, each row finds its part by letters although earlier rows moved them.
    std::vector<const CTrainedElementParameterPres*> all;
    for (const auto& row : rows) all.push_back(row.get());
    ApplyCheckedTrainedParameters(number, trained, all);
    EXPECT_EQ(partsOf(number), (CArray<CAlphabetPart>{{u"xyz", 0.6}, {u"-", 0.1}}));

    // Equal shares print alike: an unchanged row.
    IElement* same = make(ET_LetterChain, u"Same");
    setParts(same, {{u"0123456789", 0.5}});
    rows.clear();
    MakeAlphabetPartRows(same, copyOf(same), rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_FALSE(rows[0]->IsChanged());
}

// The engine makes a new list of a letter chain's alphabet parts for each read: each reader lets
// it go, or every look at the element's properties or its training results keeps one.
TEST_F(TrainingResultsTest, AlphabetPartsReadForRowsAndChecksAreLetGo)
{
    IElement* number = make(ET_LetterChain, u"Number");
    setParts(number, {{u"0123456789", 0.5}, {u"ABCDEFGHIJKLM", 0.3}});
    IElement* trained = copyOf(number);
    CTrainedElementParametersList list(number, trained, tree);
    list.Initialize();
    const std::pair<const char*, std::function<void()>> readers[] = {
        {"property rows", [&] {
             CPropertyRowList rows;
             FillElementPropertyRows(rows, dynamic_cast<ITemplateObject*>(number), true);
         }},
        {"trained rows", [&] {
             CTrainedParameterRows rows;
             MakeAlphabetPartRows(number, trained, rows);
         }},
        {"training check", [&] { EXPECT_TRUE(list.CheckNewAlphabetParts()); }},
    };
    for (const auto& [reader, read] : readers) EXPECT_LT(HeapGrowthOf(read), 16 * 1024) << reader;
}

TEST_F(TrainingResultsTest, AddingAPartThatSharesLettersWithAKeptPartIsRefused)
{
    IElement* number = make(ET_LetterChain, u"Number");
    setParts(number, {{u"0123456789", 0.5}});
    IElement* trained = copyOf(number);
    setParts(trained, {{u"0123", 0.9}});
    CTrainedElementParametersList list(number, trained, tree);
    list.Initialize();
    // Row of the old part (dropped by training) unchecked: it is kept; the new part is checked.
    int dropped = -1;
    for (int row = 0; row < list.GetRowCount(); row++)
        if (list.GetRowItem(row)->GetNewText() == TObj::CMessage("MSG_SH_PROPERTY_NOT_USED").UnicodeStr()) dropped = row;
    ASSERT_GE(dropped, 0);
    list.SetRowChecked(dropped, false);
    CRecordedAnswers yes(ANSWER_YES);
    TObj::CMessageHandlerSwitcher on(&yes);
    EXPECT_FALSE(list.Apply());
    ASSERT_EQ(yes.Asked.size(), 1u);
    EXPECT_EQ(yes.Asked[0], TObj::CError("ERR_KVT_LETTER_SETS_INTERSECTED").SubstParam(u"0123456789", u"0123"));
    EXPECT_EQ(partsOf(number), (CArray<CAlphabetPart>{{u"0123456789", 0.5}}));
    EXPECT_EQ(tree->Marks, 0);
}

TEST_F(TrainingResultsTest, TheTreeIsMarkedBeforeTheFirstRowSoAFailingRowLeavesItMarked)
{
    IElement* number = make(ET_LetterChain, u"Number");
    setParts(number, {{u"0123456789", 0.5}});
    IElement* trained = copyOf(number);
    setParts(trained, {{u"0123456789", 0.8}});
    CTrainedElementParametersList list(number, trained, tree);
    list.Initialize();
    ASSERT_EQ(list.GetCheckedItems().size(), 1u);
    // The part goes away behind the dialog's back: writing its row fails.
    setParts(number, {{u"ABC", 1.0}});
    CRecordedAnswers yes(ANSWER_YES);
    TObj::CMessageHandlerSwitcher on(&yes);
    EXPECT_THROW(list.Apply(), TObj::CInternalException);
    EXPECT_EQ(tree->Marks, 1);
}

TEST_F(TrainingResultsTest, CorrectedOffsetsAreWrittenIntoTheRightRelationsWhateverMovedMeanwhile)
{
    IElement* total = make(ET_LetterChain, u"Total");
    IElement* title = make(ET_StaticText, u"Title");
    IElement* label = make(ET_StaticText, u"Label");
    IElement* group = make(ET_Repeatable, u"Items");
    IElement* inside = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_LetterChain, false, u"Amount", -1);
    IRelations* relations = total->GetRelations();
    relations->InsertAt(0, relation(RT_Below, title, 100));
    relations->InsertAt(1, relation(RT_Above, label, 900, false));
    relations->InsertAt(2, relation(RT_RightOf, label, 50));
    relations->InsertAt(3, relation(RT_LeftOf, inside, 300));

    const CArray<CRelation> correctable = CollectCorrectableRelations(total);
    ASSERT_EQ(correctable.Size(), 2); // not the disabled one, not the one into the repeatable group
    CArray<CRelation> corrected = correctable;
    corrected[0].Offset = 140;
    corrected[1].Offset = 70;
    CTrainedElementRelationsList list(total, corrected, tree);
    list.Initialize();
    // The relation into the repeatable group is listed, unchanged.
    ASSERT_EQ(list.GetRelationCount(), 3);
    EXPECT_FALSE(list.GetRelationRow(2)->IsChanged());
    EXPECT_EQ(list.GetRowCount(), 2);
    // Unchecked, a selected row shows its old offset.
    list.SetRowChecked(0, false);
    EXPECT_EQ(list.GetRelationRow(0)->MakeShownRelation(list.IsRowChecked(0)).Offset, 100);
    list.SetRowChecked(0, true);

    // A relation inserted in front moves every index; each row is found by value.
    relations->InsertAt(0, relation(RT_Above, title, 5));
    list.ApplyCheckedRows();
    EXPECT_EQ(tree->Marks, 1);
    const CArray<CRelation> now = relationsOf(total);
    ASSERT_EQ(now.Size(), 5);
    EXPECT_EQ(now[0].Offset, 5);
    EXPECT_EQ(now[1].Type, RT_Below);
    EXPECT_EQ(now[1].Offset, 140);
    EXPECT_EQ(now[2].Offset, 900);
    EXPECT_FALSE(now[2].Enabled);
    EXPECT_EQ(now[3].Type, RT_RightOf);
    EXPECT_EQ(now[3].Offset, 70);
    EXPECT_EQ(now[4].Offset, 300);
}

TEST_F(TrainingResultsTest, ChosenRelationsAreWrittenUncheckedExistingOnesGoAndTheTreeIsMarked)
{
    IElement* total = make(ET_LetterChain, u"Total");
    IElement* title = make(ET_StaticText, u"Title");
    IElement* label = make(ET_StaticText, u"Label");
    IRelations* relations = total->GetRelations();
    relations->InsertAt(0, relation(RT_Below, title, 100));
    relations->InsertAt(1, relation(RT_RightOf, label, 40, false));
    relations->InsertAt(2, relation(RT_LeftOf, title, 700));

    // The engine proposes a relation equal to the disabled one, and a new one.
    CCreatedRelationsChoice choice(total, {relation(RT_RightOf, label, 40, false), relation(RT_Above, title, 20, false)});
    ASSERT_EQ(choice.GetReferenceElements().Size(), 2);
    EXPECT_EQ(choice.GetReferenceElements()[0].Ptr(), dynamic_cast<ITemplateObject*>(label));
    EXPECT_EQ(choice.GetExisting().Size(), 2); // the enabled relations to label or title
    EXPECT_TRUE(choice.GetCreated()[1].Enabled);  // proposals start checked
    EXPECT_EQ(choice.GetCreatedOf(dynamic_cast<ITemplateObject*>(title)).Size(), 1);

    // The user unchecks the existing relation below the title.
    CArray<CRelation> rows = choice.GetExistingOf(dynamic_cast<ITemplateObject*>(title));
    rows[0].Enabled = false;
    choice.TakeEnabledFlags(rows, false);
    choice.Apply(tree);
    EXPECT_EQ(tree->Marks, 1);
    const CArray<CRelation> now = relationsOf(total);
    ASSERT_EQ(now.Size(), 3);
    EXPECT_EQ(now[0].Type, RT_RightOf);
    EXPECT_TRUE(now[0].Enabled); // enabled, not added twice
    EXPECT_EQ(now[1].Type, RT_LeftOf);
    EXPECT_EQ(now[2].Type, RT_Above);
    EXPECT_THROW(CCreatedRelationsChoice(total, {}), TObj::CInternalException);
}

TEST_F(TrainingResultsTest, ANewAlternativeNameIsCheckedThroughTheTemplateEvenWithoutAlternatives)
{
    CPtr<ITemplate> empty = TObj::CreateObject<ITemplate>(ON_Template);
    while (empty->GetAlternativeCount() > 0) empty->GetAlternative(0)->Delete();
    CUnicodeString error;
    EXPECT_TRUE(CheckNewAlternativeName(empty, u"Invoices", error));
    EXPECT_FALSE(CheckNewAlternativeName(empty, u"2 bad", error));
    EXPECT_FALSE(error.IsEmpty());

    // Against existing alternatives: exactly a name is an overwrite; only in letter case, taken.
    EXPECT_EQ(FindAlternativeNamed(layout, u"Layout"), 0);
    EXPECT_EQ(FindAlternativeNamed(layout, u"layout"), -1);
    EXPECT_FALSE(CheckNewAlternativeName(layout, u"LAYOUT", error));
    EXPECT_TRUE(CheckNewAlternativeName(layout, u"Second", error));

    const CPtr<CTemplateAlternativeElement> row(new CTemplateAlternativeElement(layout->GetAlternative(0), 0));
    dynamic_cast<IElement*>(layout->GetAlternative(0))->SetComment(u"a\r\nb");
    EXPECT_EQ(row->GetColumnText(0), CUnicodeString(u"Layout"));
    EXPECT_EQ(row->GetColumnText(1), CUnicodeString(u"a\\ b"));
}
