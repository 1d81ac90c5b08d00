// Rules of the layout model that the studio relies on: names, indices of create, move and copy,
// conversions, references into repeatable groups, and change notification.
#include "CBlock.h"
#include "CClassification.h"
#include "CElement.h"
#include "CPreRecognitionParams.h"
#include "CTemplate.h"
#include "MorvathStudio/ITableElement.h"
#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IKeyValueManager.h"
#include "MorvathStudio/ITextElements.h"
#include "MorvathStudio/Types.h"

#include <gtest/gtest.h>

#include <utility>

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

// Counts finished changes; the other two notifications are deliberately left empty. The counter
// runs on until a test sets it back to 0, so tests that check for an exact number reset it right
// before the change they measure.
class CCountingSink : public IGenericNotifySink {
public:
    int Changes = 0;
    void OnChanging(int) override {}
    void OnChanged(int) override { Changes++; }
    void OnSourceClosed(int) override {}
};

CUnicodeString fullName(ITemplateObject* object)
{
    CUnicodeString name;
    object->GetFullName(name);
    return name;
}

// The list of items is a temporary that is let go when the statement ends. The returned pointer
// holds no reference of its own, so a caller that goes on to delete the object must keep it in a
// CPtr first.
ITemplateObject* item(ITemplateObject* parent, int index)
{
    return CPtr<ITemplateObjects>(parent->GetItems())->GetItem(index);
}

int itemCount(ITemplateObject* parent)
{
    return CPtr<ITemplateObjects>(parent->GetItems())->GetCount();
}

// Joins the names in item order with a comma and no space, so one comparison checks both order and
// naming. A parent without items gives an empty text.
CUnicodeString itemNames(ITemplateObject* parent)
{
    CUnicodeString names;
    for (int i = 0; i < itemCount(parent); i++) names += (i ? u"," : u"") + item(parent, i)->GetName();
    return names;
}

// A layout with one alternative "Layout" holding an AND group "Header" with two static
// texts, a repeatable group "Items" with a group "Row" holding "Amount", and a date.
class LayoutModel : public testing::Test {
protected:
    // The raw pointers below are borrowed from this layout. A test that deletes or converts one of
    // them and asks it something afterwards should hold it, or the group around it, in a CPtr.
    CPtr<CTemplate> layout{new CTemplate};
    CCountingSink sink;
    ICompoundElement* alternative = nullptr;
    IElement* header = nullptr;
    IElement* title = nullptr;
    IElement* subtitle = nullptr;
    IElement* items = nullptr;
    IElement* row = nullptr;
    IElement* amount = nullptr;
    IElement* date = nullptr;

    // Builds the tree from a new template, which already has alternative 0. Index -1 appends, so
    // the items stand in the order of the calls: Header, Items, Date.
    void SetUp() override
    {
        alternative = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
        header = alternative->CreateSubElement(ET_And, false, u"Header", -1);
        title = compound(header)->CreateSubElement(ET_StaticText, false, u"Title", -1);
        subtitle = compound(header)->CreateSubElement(ET_StaticText, false, u"Subtitle", -1);
        items = alternative->CreateSubElement(ET_Repeatable, false, u"Items", -1);
        // Row is itself repeatable, so Amount lies inside two repeatable groups. That is why
        // references to Amount in these tests carry two instance specifiers, such as
        // {IS_LastFound, 2}.
        row = compound(items)->CreateSubElement(ET_Repeatable, false, u"Row", -1);
        amount = compound(row)->CreateSubElement(ET_Currency, false, u"Amount", -1);
        date = alternative->CreateSubElement(ET_Date, false, u"Date", -1);
        // Advised last, so that the calls that build the tree are not counted and each test starts
        // with Changes at 0.
        layout->Advise(&sink, 7);
    }
    // Members are destroyed in reverse order, the sink before the layout. Without this call the
    // layout would be left with a pointer to a sink that is gone.
    void TearDown() override { layout->Unadvise(&sink); }

    // Gives null for an element that cannot hold sub-elements. The tests use the result unchecked,
    // so pass groups here.
    static ICompoundElement* compound(IElement* element) { return dynamic_cast<ICompoundElement*>(element); }
    static ITemplateObject* object(IElement* element) { return dynamic_cast<ITemplateObject*>(element); }
    // The specifiers go one for each repeatable group on the way to the element, the element
    // itself included if it is repeatable: none for Date, two for Row and two for Amount.
    static CElementReference reference(IElement* element, TObj::CArray<int> instances = {})
    {
        return CElementReference(object(element), instances);
    }
};

TEST_F(LayoutModel, NamesAreCheckedAgainstRulesAndSiblings)
{
    const struct {
        const char16_t* Name;
        bool Accepted;
    } cases[] = {
        {u"Amount_2", true}, {u"\u00C4nderung", true}, {u"", false}, {u"2nd", false},  {u"Total sum", false},
        {u"Sub.Total", false}, {u"lastfound", false}, {u"Instance", false}, {u"title", false}, // a sibling's name in another case
    };
    // The error text is declared inside the loop so that a message from one case cannot leak into
    // the next. Text and result must agree: a refusal gives a reason, an accepted name leaves the
    // text empty.
    for (const auto& test : cases) {
        CUnicodeString error;
        EXPECT_EQ(object(subtitle)->CheckName(test.Name, error), test.Accepted) << CUnicodeString(test.Name).ToUtf8();
        EXPECT_EQ(error.IsEmpty(), test.Accepted) << CUnicodeString(test.Name).ToUtf8();
    }
    // Its own name is no clash, nor the name of an element elsewhere.
    CUnicodeString error;
    EXPECT_TRUE(object(subtitle)->CheckName(u"Subtitle", error));
    // Amount is the name of an element in Row, while Subtitle stands in Header. Names need to be
    // unique among siblings, since the full name tells the two apart.
    EXPECT_TRUE(object(subtitle)->CheckName(u"Amount", error));
}

TEST_F(LayoutModel, FullNamesRunFromBelowTheAlternative)
{
    // The alternative is left out of the path, although asked for its own full name it gives
    // "Layout". A dot joins the parts, which is why a name such as "Sub.Total" is refused.
    EXPECT_EQ(fullName(object(amount)), u"Items.Row.Amount");
    EXPECT_EQ(fullName(object(title)), u"Header.Title");
    EXPECT_EQ(fullName(layout->GetAlternative(0)), u"Layout");
    EXPECT_EQ(layout->FindElement(u"Items.Row.Amount"), object(amount));
    // The search wants the whole path from below the alternative. The tail of a path finds
    // nothing, even where just one element would fit.
    EXPECT_EQ(layout->FindElement(u"Row.Amount"), nullptr);
}

TEST_F(LayoutModel, NewElementsGetUniqueNames)
{
    // An empty name asks for one made from the type. A name already taken by a sibling is not an
    // error on creation, unlike in CheckName: it gets a number, "Title" becoming "Title1".
    IElement* first = compound(header)->CreateSubElement(ET_StaticText, false, u"", -1);
    IElement* second = compound(header)->CreateSubElement(ET_StaticText, false, u"Title", -1);
    EXPECT_EQ(object(first)->GetName(), u"StaticText");
    EXPECT_EQ(object(second)->GetName(), u"Title1");
    // Blanks at the ends are dropped and each run of characters that a name cannot hold becomes
    // one underscore: the four characters ". / " between "no" and "date" give a single "_".
    object(first)->SetNameFromText(u"  Invoice no. / date ");
    EXPECT_EQ(object(first)->GetName(), u"Invoice_no_date");
}

TEST_F(LayoutModel, CreateInsertsAtIndexAndAppendsPastTheEnd)
{
    compound(header)->CreateSubElement(ET_Barcode, false, u"Code", 1);
    // By now the header has three items, so 99 lies past the end and is taken as an append, with
    // no failure.
    compound(header)->CreateSubElement(ET_Separator, false, u"Line", 99);
    EXPECT_EQ(itemNames(object(header)), u"Title,Code,Subtitle,Line");
    // The template counts its blocks container first: count + 1 appends a new alternative.
    IElement* added = layout->CreateSubElement(ET_And, false, u"", layout->GetAlternativeCount() + 1);
    // With one alternative the index passed was 2, yet the new element is alternative 1:
    // GetAlternative does not count the container. Its empty name became "Layout1", as
    // alternatives are named after "Layout" and not after their group type.
    EXPECT_EQ(layout->GetAlternative(1), object(added));
    EXPECT_EQ(object(added)->GetName(), u"Layout1");
}

TEST_F(LayoutModel, MoveCountsTheIndexBeforeTheMove)
{
    compound(header)->CreateSubElement(ET_Barcode, false, u"C", -1);
    compound(header)->CreateSubElement(ET_Barcode, false, u"D", -1);
    // Title, Subtitle, C, D: moving Subtitle (1) to 3 puts it before D.
    compound(header)->MoveSubElement(subtitle, 3);
    // Taking Subtitle out first shifts D from 3 to 2, so the element lands at 2. Used without that
    // correction, the index 3 would have put it behind D.
    EXPECT_EQ(itemNames(object(header)), u"Title,C,Subtitle,D");
    compound(header)->MoveSubElement(subtitle, 0);
    EXPECT_EQ(itemNames(object(header)), u"Subtitle,Title,C,D");
    // Across parents: a clashing name becomes unique and the identity stays.
    compound(row)->CreateSubElement(ET_StaticText, false, u"Title", -1);
    // The call goes to the new parent, which takes the element out of its old one. Row already has
    // a "Title", so the arriving element is the one renamed, to "Title1", while the pointer stays
    // good.
    compound(row)->MoveSubElement(title, 0);
    EXPECT_EQ(itemNames(object(row)), u"Title1,Amount,Title");
    EXPECT_EQ(object(title)->GetParent(), object(row));
    EXPECT_FALSE(object(title)->IsDeleted());
}

TEST_F(LayoutModel, CopyIsDeepAndKeepsInnerReferencesInside)
{
    // Subtitle lies below Title; Title refers outside the group.
    dynamic_cast<IElement*>(subtitle)->GetRelations()->InsertAt(0, CRelation{RT_Below, reference(title), RP_Bottom, 30, true});
    // The two relations cover both cases of a copy: Subtitle's target is copied along with it,
    // while Date, the target of Title, stays outside the copied group.
    title->GetRelations()->InsertAt(0, CRelation{RT_Above, reference(date), RP_Top, 0, true});
    IElement* copy = alternative->CopySubElement(header, -1);
    EXPECT_EQ(object(copy)->GetName(), u"Header1");
    ASSERT_EQ(itemCount(object(copy)), 2);
    auto* copiedTitle = item(object(copy), 0);
    auto* copiedSubtitle = dynamic_cast<IElement*>(item(object(copy), 1));
    EXPECT_NE(copiedTitle, object(title));
    // Compared by pointer, as the copied title may well bear the same name as the original. A
    // reference left on the original would tie the copy to the group it came from.
    EXPECT_EQ(copiedSubtitle->GetRelations()->GetAt(0)->Reference.Element.Ptr(), copiedTitle);
    EXPECT_EQ(dynamic_cast<IElement*>(copiedTitle)->GetRelations()->GetAt(0)->Reference.Element.Ptr(), object(date));
}

TEST_F(LayoutModel, ConversionKeepsWhatTheNewTypeCanHold)
{
    auto* text = dynamic_cast<IStaticTextElement*>(title);
    text->SetMaxGapInLine(123);
    text->SetWholeWords(false);
    text->SetText(u"Invoice");
    title->SetComment(u"top line");
    date->GetRelations()->InsertAt(0, CRelation{RT_Below, reference(title), RP_Whole, 10, true});
    // Holders keep replaced objects alive, as the studio's presentations do.
    CPtr<IElement> oldTitle(title), oldSubtitle(subtitle), oldHeader(header);

    // Conversion makes a new object in the old one's place and marks the old one deleted. Pointers
    // such as title still mean the old object afterwards; go on with the returned one.
    IElement* converted = title->ConvertTo(ET_LetterChain);
    auto* chain = dynamic_cast<ILetterChainElement*>(converted);
    ASSERT_NE(chain, nullptr);
    // 123 and false were set above so that values carried over can be told from the defaults of a
    // new element.
    EXPECT_EQ(chain->GetMaxGapInLine(), 123);
    EXPECT_FALSE(chain->GetWholeWords());
    EXPECT_EQ(converted->GetComment(), u"top line");
    EXPECT_EQ(object(converted)->GetName(), u"Title");
    EXPECT_EQ(item(object(header), 0), object(converted));
    EXPECT_TRUE(object(title)->IsDeleted());
    // References to the old element follow the new one.
    EXPECT_EQ(date->GetRelations()->GetAt(0)->Reference.Element.Ptr(), object(converted));

    // A group stays a group with its sub-elements; a leaf type drops them.
    CPtr<IElement> orGroup(header->ConvertTo(ET_Or));
    EXPECT_EQ(itemNames(object(orGroup)), u"Title,Subtitle");
    // A separator cannot hold sub-elements, so they are deleted with this conversion. oldSubtitle
    // keeps the subtitle alive, so that it can still be asked whether it is deleted.
    IElement* separator = orGroup->ConvertTo(ET_Separator);
    EXPECT_EQ(itemCount(object(separator)), 0);
    EXPECT_TRUE(object(subtitle)->IsDeleted());
}

TEST_F(LayoutModel, CanReferenceRefusesWithAReason)
{
    // An element in a second alternative, to show that a reference must stay within one
    // alternative even though both belong to the same layout.
    IElement* other = layout->CreateSubElement(ET_And, false, u"", -1);
    IElement* elsewhere = compound(other)->CreateSubElement(ET_StaticText, false, u"Elsewhere", -1);
    IElement* gone = alternative->CreateSubElement(ET_StaticText, false, u"Gone", -1);
    object(gone)->Delete();
    // Each row names who refers, to what, and whether that is allowed. A specifier is either one
    // of the IS_ constants or the number of an instance, as the 3 in the third row.
    const struct {
        IElement* Owner;
        CElementReference Reference;
        bool Allowed;
    } cases[] = {
        {date, reference(title), true},
        {date, reference(amount, {IS_LastFound, IS_LastFound}), true},
        {date, reference(amount, {IS_AllInstances, 3}), true},
        {date, reference(date), false},                                  // itself
        {title, reference(header), false},                               // its group
        {header, reference(title), false},                               // its own part
        {date, reference(elsewhere), false},                             // another alternative
        {date, reference(gone), false},                                  // deleted
        {date, reference(amount, {IS_LastFound}), false},                // a specifier missing
        {date, reference(amount, {IS_CurrentInstance, IS_LastFound}), false}, // outside the group
        {amount, reference(items), false},
        {date, CElementReference(), false},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); i++) {
        CUnicodeString reason;
        EXPECT_EQ(object(cases[i].Owner)->CanReference(cases[i].Reference, &reason), cases[i].Allowed) << "case " << i;
        EXPECT_EQ(reason.IsEmpty(), cases[i].Allowed) << "case " << i;
    }
    // Inside the group its current instance is known.
    IElement* total = compound(row)->CreateSubElement(ET_Currency, false, u"Total", -1);
    // Total lies in the same Row as Amount, so "current instance" has a meaning here; the same
    // reference from Date was refused above. A caller that does not need the reason passes null.
    EXPECT_TRUE(object(total)->CanReference(reference(amount, {IS_CurrentInstance, IS_CurrentInstance}), nullptr));
}

TEST_F(LayoutModel, RepeatableGroupsGiveEachReferenceItsSpecifiers)
{
    EXPECT_TRUE(amount->IsValidReference(reference(amount, {IS_LastFound, 2})));
    // One specifier for an element inside two repeatable groups leaves open which instance is
    // meant, so the reference is not valid. The next case has the right count, but -3 is no usable
    // instance.
    EXPECT_FALSE(amount->IsValidReference(reference(amount, {IS_LastFound})));
    EXPECT_FALSE(amount->IsValidReference(reference(amount, {IS_LastFound, -3})));
    // The question put to an element is whether the reference is a valid one to that element, so a
    // reference to Date fails here whatever its specifiers.
    EXPECT_FALSE(amount->IsValidReference(reference(date)));
    EXPECT_TRUE(row->IsValidReference(reference(row, {IS_AllInstances, IS_AllInstances})));
    // Moving the amount out of the groups loses the references to it.
    date->GetRelations()->InsertAt(0, CRelation{RT_Below, reference(amount, {IS_LastFound, IS_LastFound}), RP_Whole, 0, true});
    // The argument is the parent the element would move to; nothing is moved yet. Directly below
    // the alternative Amount would need no specifiers, so Date's reference with two would no
    // longer fit. In Row, where it already stands, the two still fit.
    EXPECT_TRUE(amount->WillLoseReferences(layout->GetAlternative(0)));
    EXPECT_FALSE(amount->WillLoseReferences(object(row)));
}

TEST_F(LayoutModel, SinksHearOncePerChange)
{
    // The cases run in order on one layout, each on what the last one left. Moving Subtitle must
    // therefore come before Header is deleted, and Amount is not used again once it has been
    // converted.
    const struct {
        const char* What;
        std::function<void()> Change;
        int Expected;
    } cases[] = {
        {"rename", [&] { object(title)->SetName(u"Caption"); }, 1},
        {"same name", [&] { object(subtitle)->SetName(u"Subtitle"); }, 0},
        {"setting", [&] { dynamic_cast<IStaticTextElement*>(subtitle)->SetMatchCase(true); }, 1},
        {"switch off", [&] { object(date)->SetDisabled(true); }, 1},
        {"move", [&] { compound(header)->MoveSubElement(subtitle, 0); }, 1},
        {"copy", [&] { alternative->CopySubElement(items, 0); }, 1},
        {"create", [&] { compound(row)->CreateSubElement(ET_Date, false, u"", -1); }, 1},
        {"convert", [&] { amount->ConvertTo(ET_TextChain); }, 1},
        {"delete", [&] { object(header)->Delete(); }, 1},
        {"relation", [&] { date->GetRelations()->InsertAt(0, CRelation{}); }, 1},
        {"block", [&] { dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Text, false, -1); }, 1},
    };
    for (const auto& test : cases) {
        sink.Changes = 0;
        test.Change();
        // One notification is expected even where many objects are touched: the copy of Items
        // brings Row and Amount along, and deleting Header takes its texts with it. Setting the
        // same name again must stay silent.
        EXPECT_EQ(sink.Changes, test.Expected) << test.What;
    }
    EXPECT_TRUE(layout->IsModified());

    // A sink that unadvises another while it is told: the other, perhaps gone, hears nothing.
    struct CUnadvisingSink : CCountingSink {
        CTemplate* Source = nullptr;
        IGenericNotifySink* Other = nullptr;
        void OnChanged(int cookie) override
        {
            CCountingSink::OnChanged(cookie);
            // Other is cleared before the call, so the sink is unadvised once, however many
            // changes follow.
            if (Other) Source->Unadvise(std::exchange(Other, nullptr));
        }
    } first;
    CCountingSink second;
    first.Source = layout;
    first.Other = &second;
    // The order matters: first is advised before second, so it is told first and takes second out
    // while the round is still running. Second must then be skipped in that same round and not
    // just from the next change on.
    layout->Advise(&first, 1);
    layout->Advise(&second, 2);
    object(date)->SetName(u"Due");
    // Both sinks live on the stack of this test, so neither may stay advised. Second was already
    // taken out during the notification.
    layout->Unadvise(&first);
    EXPECT_EQ(first.Changes, 1);
    EXPECT_EQ(second.Changes, 0);
}

TEST_F(LayoutModel, KeyValuePresetHidesItsPartsUntilExpanded)
{
    // The second argument asks for the preset form of the group: it comes with a manager and with
    // a key and a value part already inside.
    IElement* field = alternative->CreateSubElement(ET_And, true, u"", -1);
    EXPECT_EQ(field->GetBaseElementType(), 1);
    EXPECT_EQ(object(field)->GetName(), u"KeyValue");
    IPresetManager* preset = field->GetPresetManager();
    ASSERT_NE(preset, nullptr);
    EXPECT_FALSE(preset->IsPresetApplicable());
    // GetChildren leaves the parts out while the preset is collapsed. GetItems still gives them,
    // which is how the checks below reach the key at 0 and the value at 1.
    EXPECT_EQ(CPtr<ITemplateObjects>(object(field)->GetChildren())->GetCount(), 0);

    auto* manager = dynamic_cast<IKeyValueManager*>(preset);
    // Worked on as a copy of the current settings, so that setting it back changes the text and
    // keeps the other search settings.
    CTextSearchParams key = *manager->GetKeyText();
    key.Text = u"Invoice date";
    manager->SetKeyText(key);
    manager->SetValueContentType(VCT_Date);
    // Reset after the setters, so that what is counted is ApplyChanges alone: a new key text and a
    // new value type together make one change.
    sink.Changes = 0;
    manager->ApplyChanges();
    EXPECT_EQ(sink.Changes, 1);
    // Fetched after ApplyChanges, since a value part of another type is another object.
    auto* value = dynamic_cast<IElement*>(item(object(field), 1));
    EXPECT_EQ(value->GetElementType(), ET_Date);
    CUnicodeString text;
    dynamic_cast<IStaticTextElement*>(item(object(field), 0))->GetText(text);
    EXPECT_EQ(text, u"Invoice date");

    // Expanded, the key is edited as a part; collapsing takes the edit back into the preset.
    preset->ExpandPreset();
    EXPECT_EQ(CPtr<ITemplateObjects>(object(field)->GetChildren())->GetCount(), 2);
    dynamic_cast<IStaticTextElement*>(item(object(field), 0))->SetText(u"Date");
    preset->CollapsePreset();
    EXPECT_EQ(manager->GetKeyText()->Text, u"Date");
}

TEST_F(LayoutModel, BrokenReferencesMakeTheLayoutUnbuildable)
{
    layout->Build(-1);
    EXPECT_TRUE(layout->IsBuilt(-1));
    IElement* gone = alternative->CreateSubElement(ET_StaticText, false, u"Gone", -1);
    date->GetRelations()->InsertAt(0, CRelation{RT_Below, reference(gone), RP_Whole, 0, true});
    CPtr<ITemplateObjects> referenced(object(date)->GetReferencedObjects());
    ASSERT_EQ(referenced->GetCount(), 1);
    EXPECT_EQ(referenced->GetItem(0), object(gone));
    EXPECT_FALSE(layout->IsBuilt(-1)); // any change drops the compiled form
    // Keeps the element alive past its deletion. Date's relation still names it, and that
    // reference to a deleted element is what makes Date invalid.
    CPtr<IElement> kept(gone);
    object(gone)->Delete();
    EXPECT_FALSE(object(date)->IsValid());
    EXPECT_EQ(CPtr<IErrors>(object(date)->GetErrors())->GetCount(), 1);
    // Build does not throw on a layout with errors; it leaves the layout unbuilt. Callers have to
    // ask IsBuilt afterwards.
    layout->Build(-1);
    EXPECT_FALSE(layout->IsBuilt(-1));
    // A switched-off element is not searched, so its errors do not stop the build.
    object(date)->SetDisabled(true);
    layout->Build(-1);
    EXPECT_TRUE(layout->IsBuilt(-1));
}

TEST_F(LayoutModel, DeletedObjectsStayAliveAndReadOnly)
{
    CPtr<ITemplateObject> kept(object(header));
    // Deleting a group deletes what is in it and cuts its tie to the parent, so Header vanishes
    // from the list of the alternative while kept still holds the object.
    kept->Delete();
    EXPECT_TRUE(kept->IsDeleted());
    EXPECT_TRUE(kept->IsReadOnly());
    EXPECT_TRUE(object(title)->IsDeleted());
    EXPECT_EQ(kept->GetParent(), nullptr);
    EXPECT_EQ(itemNames(layout->GetAlternative(0)), u"Items,Date");
}

// Elements that refer to each other keep each other alive; when the layout goes, the parts
// deleted from it must let go of their references too, or they are never freed.
TEST(LayoutModelLifetime, DeletedPartsLetGoOfTheirReferencesWithTheLayout)
{
    CPtr<CTemplate> layout(new CTemplate);
    auto* alternative = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* group = alternative->CreateSubElement(ET_And, false, u"Group", -1);
    IElement* first = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_StaticText, false, u"", -1);
    IElement* second = dynamic_cast<ICompoundElement*>(group)->CreateSubElement(ET_StaticText, false, u"", -1);
    // These two relations make a ring: first holds second and second holds first. Counting
    // references alone would not free either of them.
    first->GetRelations()->InsertAt(0, CRelation{RT_Above, CElementReference(dynamic_cast<ITemplateObject*>(second), {}), RP_Top, 0, true});
    second->GetRelations()->InsertAt(0, CRelation{RT_Below, CElementReference(dynamic_cast<ITemplateObject*>(first), {}), RP_Bottom, 0, true});
    IElement* converted = alternative->CreateSubElement(ET_And, false, u"Converted", -1);
    IElement* inner = dynamic_cast<ICompoundElement*>(converted)->CreateSubElement(ET_StaticText, false, u"", -1);
    // The smallest ring, an element that refers to itself, placed in a group that will be
    // converted and not deleted, as that is another way for parts to leave the layout.
    inner->GetRelations()->InsertAt(0, CRelation{RT_Above, CElementReference(dynamic_cast<ITemplateObject*>(inner), {}), RP_Top, 0, true});

    // A block keeps the alternatives it has sources for; a table element there keeps its block.
    auto* blocks = dynamic_cast<IBlocks*>(layout->GetBlocks());
    IBlock* block = blocks->CreateBlock(BT_Table, false, -1);
    dynamic_cast<ITableBlock*>(block)->CreateColumn(BT_Text, -1);
    // Called for its effect, the result is not used: asking for the source ties the block to
    // alternative 0. With the table element set to this block below, that closes a ring between
    // the two.
    block->GetAlternativeSource(0);
    CPtr<ITableElement> table(dynamic_cast<ITableElement*>(alternative->CreateSubElement(ET_Table, false, u"", -1)));
    table->SetTableBlock(block);

    CPtr<IElement> deleted(first);
    CPtr<IElement> innerOfConverted(inner);
    dynamic_cast<ITemplateObject*>(group)->Delete();
    converted->ConvertTo(ET_Date); // a date holds no sub-elements: the old group keeps them, deleted
    // Deletion alone does not clear references: the deleted element still names its target. They
    // are cleared when the layout itself goes, in the next step.
    EXPECT_EQ(deleted->GetRelations()->GetAt(0)->Reference.Element.Ptr(), dynamic_cast<ITemplateObject*>(second));
    // Gives up the test's hold on the layout. The objects checked below outlive it through their
    // own CPtr, which makes it possible to see that their references were emptied.
    layout.Release();
    EXPECT_TRUE(deleted->GetRelations()->GetAt(0)->Reference.IsEmpty());
    EXPECT_TRUE(innerOfConverted->GetRelations()->GetAt(0)->Reference.IsEmpty());
    EXPECT_EQ(table->GetTableBlock(), nullptr);
}

TEST(BlockModel, BlocksMoveAndCopyWithinTheirLists)
{
    CPtr<CTemplate> layout(new CTemplate);
    auto* blocks = dynamic_cast<IBlocks*>(layout->GetBlocks());
    IBlock* text = blocks->CreateBlock(BT_Text, false, -1);
    IBlock* group = blocks->CreateBlock(BT_CheckmarkGroup, false, -1);
    IBlock* table = blocks->CreateBlock(BT_Table, false, 0);
    EXPECT_EQ(itemNames(layout->GetBlocks()), u"Table,Text,CheckmarkGroup");
    // As with elements, the index counts before the move: in Table, Text, CheckmarkGroup position
    // 2 means before CheckmarkGroup, so Table ends up in the middle.
    blocks->MoveBlock(table, 2);
    EXPECT_EQ(itemNames(layout->GetBlocks()), u"Text,Table,CheckmarkGroup");
    auto* marks = dynamic_cast<IBlocks*>(group);
    ASSERT_NE(marks, nullptr);
    // A cast to IBlocks tells whether a block can hold others: a checkmark group can, a text block
    // gives null.
    EXPECT_EQ(dynamic_cast<IBlocks*>(text), nullptr);
    marks->CreateBlock(BT_Checkmark, false, -1);
    IBlock* copy = blocks->CopyBlock(group, -1);
    EXPECT_EQ(dynamic_cast<ITemplateObject*>(copy)->GetName(), u"CheckmarkGroup1");
    EXPECT_EQ(itemCount(dynamic_cast<ITemplateObject*>(copy)), 1);

    // Sources follow their alternative; a new source uses neither element nor expression.
    IBlockAlternativeSource* source = text->GetAlternativeSource(0);
    EXPECT_FALSE(source->IsSourceElementUsed());
    source->SetSourceElementUsed(true);
    layout->CreateSubElement(ET_And, false, u"", 0); // before the first alternative
    // The flag was set for index 0. A new alternative in front pushes the old one to 1, and its
    // source goes with it; the new alternative at 0 starts with an unused source.
    EXPECT_TRUE(text->GetAlternativeSource(1)->IsSourceElementUsed());
    EXPECT_FALSE(text->GetAlternativeSource(0)->IsSourceElementUsed());
}

TEST_F(LayoutModel, ConstantsAreEditedAsAWorkingCopy)
{
    CPtr<IConstantsList> copy;
    layout->GetConstants()->CopyConstants(copy);
    INamedConstant* rate = copy->AddConstant(-1);
    INamedConstant* limit = copy->AddConstant(-1);
    INamedConstant* first = copy->AddConstant(0);
    auto* list = dynamic_cast<ITemplateObject*>(copy.Ptr());
    // Numbers follow the order of creation, not the position: rate is "Constant", limit
    // "Constant1" and first "Constant2", which was inserted at 0 and so stands in front.
    EXPECT_EQ(itemNames(list), u"Constant2,Constant,Constant1");
    // Down by one is the position after the next constant.
    copy->MoveConstant(first, 2);
    EXPECT_EQ(itemNames(list), u"Constant,Constant2,Constant1");
    rate->GetValue()->SetText(u"0.19");
    EXPECT_EQ(sink.Changes, 0); // the template does not see the working copy
    layout->GetConstants()->SetConstants(copy);
    // However many constants were added, moved or edited in the copy, handing it back is one
    // change.
    EXPECT_EQ(sink.Changes, 1);
    CPtr<IConstantsList> again;
    layout->GetConstants()->CopyConstants(again);
    auto* stored = dynamic_cast<INamedConstant*>(item(dynamic_cast<ITemplateObject*>(again.Ptr()), 0));
    EXPECT_EQ(stored->GetValue()->GetText(), u"0.19");
    // A second copy has objects of its own, so pointers into the first copy must not be used to
    // reach the stored constants.
    EXPECT_NE(stored, rate);
    (void)limit;
}

TEST_F(LayoutModel, TableColumnSettingsFollowTheColumnsOfTheBlock)
{
    auto* table = dynamic_cast<ITableElement*>(alternative->CreateSubElement(ET_Table, false, u"", -1));
    auto* block = dynamic_cast<IBlocks*>(layout->GetBlocks())->CreateBlock(BT_Table, false, -1);
    auto* columns = dynamic_cast<ITableBlock*>(block);
    ITableColumn* name = columns->CreateColumn(BT_Text, -1);
    ITableColumn* price = columns->CreateColumn(BT_Text, -1);
    // Gives the table element one settings object for each column of the block, here two. From
    // then on the settings follow the block when its columns move or go.
    table->SetTableBlock(block);
    ASSERT_EQ(table->GetColumnParameters()->Size(), 2);
    // A column's setting is a change of the layout like any other.
    layout->SetSaved();
    sink.Changes = 0;
    (*table->GetColumnParameters())[1]->SetCheckContent(true);
    (*table->GetColumnParameters())[1]->SetCheckContent(true);
    // Of the two identical calls above, the second changes nothing and is not reported. SetSaved
    // before them makes sure that the modified flag checked next comes from this setting.
    EXPECT_EQ(sink.Changes, 1);
    EXPECT_TRUE(layout->IsModified());
    columns->MoveColumn(price, 0);
    const CTableColumns* settings = table->GetColumnParameters();
    EXPECT_EQ((*settings)[0]->GetTableColumn(), price);
    // The setting made at index 1 is now at 0, because it belongs to the price column and moved
    // with it.
    EXPECT_TRUE((*settings)[0]->GetCheckContent());
    // The lists that name settings lose those of a deleted column, and the text still reads.
    const CTableColumns both = *settings;
    table->SetRowDetectionColumns(both);
    table->SetFixedColumnSets({CTableColumnSet{u"Both", both}});
    // After the move, both holds the settings of price and then name, so the rules are {price,
    // name} and {name}. Deleting name shortens the first and empties the second, which is dropped:
    // one rule is left.
    table->SetColumnOrderRules({both, CTableColumns{both[1]}});
    dynamic_cast<ITemplateObject*>(name)->Delete();
    EXPECT_EQ(table->GetColumnParameters()->Size(), 1);
    EXPECT_EQ(table->GetRowDetectionColumns()->Size(), 1);
    EXPECT_EQ((*table->GetFixedColumnSets())[0].Columns.Size(), 1);
    EXPECT_EQ(table->GetColumnOrderRules()->Size(), 1);
    CPtr<CTemplate> read(new CTemplate);
    TObj::CArray<CPtr<IError>> errors;
    // Reads the text back into a fresh template, to show that no list still names the deleted
    // column. The message with errors[0] is put together only if the check fails, so an empty list
    // is not indexed.
    read->LoadFromText(layout->GetTextForm(), true, errors);
    EXPECT_TRUE(errors.IsEmpty()) << errors[0]->GetText().ToUtf8();
    CUnicodeString error;
    EXPECT_FALSE(columns->CheckColumnName(u"column1", error)); // the remaining column, in another case
    EXPECT_TRUE(columns->CheckColumnName(u"Total", error));
}

TEST(PreRecognitionArea, SidesAreMeasuredFromTheirAnchors)
{
    using namespace VozeVuzeduva;
    const TObj::CRect page(0, 0, 2550, 3300); // letter size at 300 dpi
    CPtr<CRestrictionRect> area(new CRestrictionRect);
    // A new area covers the whole page: with no offsets set, each side lies on its own edge of the
    // page.
    EXPECT_EQ(area->GetRect(page, 300), page);
    area->SetLeftOffset(TObj::rational(1, 2));
    area->SetTopAnchor(RA_PageBottom);
    area->SetTopOffset(TObj::rational(2));
    area->SetRightOffset(TObj::rational(1));
    // Offsets are in inches, turned into dots by the resolution. At 300 dpi: left 300 / 2 = 150,
    // top 3300 - 2 * 300 = 2700, right 2550 - 300 = 2250, and the bottom stays at 3300. At 200 dpi
    // the same page gives 100, 2900 and 2350.
    EXPECT_EQ(area->GetRect(page, 300), TObj::CRect(150, 2700, 2250, 3300));
    EXPECT_EQ(area->GetRect(page, 200), TObj::CRect(100, 2900, 2350, 3300));
    // Sides that cross leave nothing to recognise.
    area->SetLeftAnchor(RA_PageRight);
    // Measured from the right edge, the left side falls at 2550 - 150 = 2400, beyond the right
    // side at 2250. The result is empty, with no swapping of the two sides.
    EXPECT_TRUE(area->GetRect(page, 300).IsRectEmpty());

    CPtr<CPreRecognitionParams> params(new CPreRecognitionParams), copy(new CPreRecognitionParams);
    params->GetPrerecognitionArea()->SetBottomOffset(TObj::rational(3, 4));
    params->SetTextLanguage({u"German", u"Digits"});
    // The target comes first, then the source. The copy must have an area object of its own, or
    // editing one set of parameters would alter the other.
    TObj::CopyObject(copy, params);
    EXPECT_TRUE(copy->SameAs(*params));
    EXPECT_NE(copy->GetPrerecognitionArea(), params->GetPrerecognitionArea());
}

TEST(ClassificationModel, NodesAndNamesTakeIndicesAmongTheirKind)
{
    CPtr<CClassificationTree> tree(new CClassificationTree);
    IClassificationNode* root = tree->GetRootNode();
    IClassificationNode* a = root->CreateChildNode(-1);
    IClassificationNode* b = root->CreateChildNode(-1);
    IClassificationNode* inner = a->CreateChildNode(0);
    // A class's items start with its layout.
    auto* nodeA = dynamic_cast<ITemplateObject*>(a);
    EXPECT_EQ(item(nodeA, 0)->GetType(), TOT_Template);
    // Inner was created at index 0 but is item 1: indices of child nodes leave out the layout that
    // comes first among a class's items.
    EXPECT_EQ(item(nodeA, 1), dynamic_cast<ITemplateObject*>(inner));
    root->MoveChildNode(b, 0);
    EXPECT_EQ(itemNames(dynamic_cast<ITemplateObject*>(root)), u"Class1,Class");
    IClassificationNode* copy = root->CopyChildNode(a, 0);
    EXPECT_EQ(itemCount(dynamic_cast<ITemplateObject*>(copy)), 2);
    // The copy takes the next free name, while the class inside keeps "Class", as names need to
    // differ among siblings only. The root is not part of the full name.
    EXPECT_EQ(fullName(item(dynamic_cast<ITemplateObject*>(copy), 1)), u"Class2.Class");

    auto* names = dynamic_cast<IClassificationPraxelNames*>(tree->GetPraxelNames());
    IClassificationPraxelName* invoice = names->CreateName(-1);
    IClassificationPraxelName* letter = names->CreateName(0);
    EXPECT_NE(invoice->GetId(), letter->GetId());
    // The index again counts before the move: with two names, 2 is the position past the last, so
    // letter goes from first to last.
    names->MoveName(letter, 2);
    EXPECT_EQ(itemNames(tree->GetPraxelNames()), u"DocumentType,DocumentType1");
    a->SetPraxelName(invoice);
    dynamic_cast<ITemplateObject*>(invoice)->Delete();
    // A class lets go of its name when that name is deleted, so readers must be ready for null
    // here.
    EXPECT_EQ(a->GetPraxelName(), nullptr);

    // Names similar to each other let go of each other when the tree goes.
    IClassificationPraxelName* receipt = names->CreateName(-1);
    // The two names hold each other, a ring like that of the elements in a layout. Letter is kept
    // past the tree's end to show that its list is emptied.
    receipt->SetSimilarNames({CPtr<IClassificationPraxelName>(letter)});
    letter->SetSimilarNames({CPtr<IClassificationPraxelName>(receipt)});
    CPtr<IClassificationPraxelName> kept(letter);
    tree.Release();
    TObj::CArray<CPtr<IClassificationPraxelName>> similar;
    kept->GetSimilarNames(similar);
    EXPECT_TRUE(similar.IsEmpty());
}

} // namespace

namespace {

TEST_F(LayoutModel, TheMatchingAlternativeFollowsMovesAndDeletions)
{
    layout->CreateSubElement(ET_And, false, u"Second", -1);
    layout->CreateSubElement(ET_And, false, u"Third", -1);
    layout->SetMatchingAlternative(2);
    ITemplateObject* third = layout->GetAlternative(2);
    // An alternative before the chosen one goes: the index follows the chosen alternative.
    layout->GetAlternative(1)->Delete();
    // Second, at index 1, is gone, so Third moves from 2 to 1 and the stored index has to drop
    // with it.
    EXPECT_EQ(layout->GetMatchingAlternative(), 1);
    EXPECT_EQ(layout->GetAlternative(1), third);
    layout->MoveSubElement(dynamic_cast<IElement*>(third), 0);
    // Makes sure the move really took place. If Third still stood at 1, the next check would pass
    // without the index having been adjusted.
    ASSERT_NE(layout->GetAlternative(1), third);
    EXPECT_EQ(layout->GetAlternative(layout->GetMatchingAlternative()), third);
    // The chosen alternative itself goes: nothing is chosen, never an index past the end.
    third->Delete();
    EXPECT_EQ(layout->GetMatchingAlternative(), -1);
    // A copy chooses its own alternative at the same place.
    layout->SetMatchingAlternative(0);
    // Clone hands back the general model type in a CPtr, which must outlive the cast pointer
    // below, as that one does not hold the copy.
    CPtr<CModelObject> copy = layout->Clone();
    auto* copied = dynamic_cast<ITemplate*>(copy.Ptr());
    EXPECT_EQ(copied->GetMatchingAlternative(), 0);
}

} // namespace
