// The text form of layouts and classifiers: everything written is read back the same, broken
// texts are refused with the line of the fault and change nothing, and exports carry the
// files the layout reads.
#include "CLayoutExport.h"
#include "CLayoutText.h"
#include "CLayoutTextReader.h"
#include "CLayoutTextWriter.h"
#include "LayoutTextFixture.h"
#include "LayoutTextNames.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/ITextElements.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CFile.h"
#include "teppaobj/FileSystem.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace MorvathStudio;
using namespace LayoutText;
using TObj::CPtr;

namespace {

using CErrors = TObj::CArray<CPtr<IError>>;

// Looks an element up by its full name, with the names of its groups joined by dots, as in
// "Items.Row.E13"; the alternative's name is not part of it. The cast passes a null result on as
// null, so a caller that isn't sure of the name has to check before using the pointer.
CElement* element(CTemplate* layout, const char16_t* fullName)
{
    return dynamic_cast<CElement*>(layout->FindElement(fullName));
}

// Joins the messages one to a line. The tests stream it into their assertions, so it runs when one
// of them fails and shows why the reader refused a text.
std::string errorsOf(const CErrors& errors)
{
    std::string text;
    for (const auto& error : errors) text += error->GetText().ToUtf8() + "\n";
    return text;
}

// The layout saved into an archive, as a project stores it, and read back.
CPtr<CTemplate> throughArchive(CTemplate& layout, CErrors& errors)
{
    TObj::CMemoryFile memory;
    {
        // The storing archive lives in a block of its own and is closed inside it, so everything
        // is in `memory` before the bytes are taken for loading. `memory` is declared outside the
        // block because it has to outlive this archive.
        TObj::CArchive archive(memory, TObj::CArchive::Store);
        static_cast<IPersistentObject*>(&layout)->Save(archive);
        archive.Close();
    }
    CPtr<CTemplate> loaded(new CTemplate);
    TObj::CMemoryFile input(memory.Data().data(), static_cast<int64_t>(memory.Data().size()), u"saved");
    TObj::CArchive archive(input, TObj::CArchive::Load);
    // Messages of the load go to the caller's list, so the caller decides whether there may be
    // any. The layout is returned whether or not there were messages.
    static_cast<IPersistentObject*>(loaded.Ptr())->Load(archive, errors);
    return loaded;
}

} // namespace

// Comparing the first text with the text of the layout read back cannot show a setting that the
// writer leaves out, because it would be absent from both. The test therefore looks for the
// setting names in the text first, then compares the two texts, and last follows some values and
// references in the new layout itself.
TEST(LayoutText, EveryObjectAndSettingComesBackTheSame)
{
    CPtr<CTemplate> original = MakeFullTemplate();
    const CUnicodeString text = original->GetTextForm();
    // Every setting of every element type was changed, so every one must have been written
    // (at the depth of the elements in the group "Items.Row").
    for (int type : AllElementTypes) {
        // The new element serves only as the list of setting ids its type has; its values are not
        // looked at.
        CPtr<CElement> fresh = CreateElement(type);
        // The line break and ten spaces pin the depth: the alternative stands at 2, Items at 4,
        // Row at 6, the element at 8 and its settings at 10. The space after the name keeps a
        // setting from being found through a longer name that starts the same way. The search
        // covers the whole text, so a setting shared by several types counts as found once one of
        // them has it.
        for (const auto& [id, value] : fresh->Parameters().Values())
            EXPECT_GE(text.Find(CUnicodeString(u"\n          ") + ParamTextName(id) + u" "), 0)
                << CUnicodeString(ParamTextName(id)).ToUtf8();
    }

    CErrors errors;
    CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text, errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    EXPECT_TRUE(errors.IsEmpty());
    EXPECT_EQ(read->GetTextForm().ToUtf8(), text.ToUtf8());
    // Reading builds a new layout and does not count as an edit. LoadFromText on an existing
    // layout does set the flag, which another test below checks.
    EXPECT_FALSE(read->IsModified());

    // A few direct checks: texts with escapes, references pointing into the new layout,
    // the key-value state, table column settings, block sources.
    EXPECT_EQ(read->GetComment(), AwkwardText());
    // The fixture names each of these elements "E" followed by the number of its type, so the
    // names here depend on the values of the type constants.
    CElement* amount = element(read, u"Items.Row.E13");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->Param<CUnicodeString>(P_Comment), AwkwardText());
    EXPECT_EQ(element(read, u"Items.Row.E11")->Param<TObj::CTime>(P_MinDate), TObj::CTime(1987, 2, 28, 13, 14, 15, 16, 17));
    ASSERT_EQ(amount->Relations().GetCount(), 2);
    // Comparing addresses with what the new layout finds under the name shows that the reference
    // was resolved to the new layout's own object. Comparing names would not tell it from a
    // reference into the original.
    EXPECT_EQ(amount->Relations().Records()[0].Reference.Element.Ptr(), read->FindElement(u"Anchor"));
    EXPECT_EQ(amount->Relations().Records()[1].Reference.Instances, TObj::CArray<int>{IS_CurrentInstance});
    EXPECT_EQ(amount->Nearest().Element.Element.Ptr(), read->FindElement(u"Items.Row.E4"));
    EXPECT_TRUE(element(read, u"Anchor")->IsDisabled());
    CKeyValueManager* manager = element(read, u"Invoice")->KeyValueManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(manager->IsPresetApplicable());
    EXPECT_EQ(manager->GetKeyText()->Text, u"Invoice no.");
    EXPECT_EQ(manager->GetNearestCondition()->Element.Element.Ptr(), read->FindElement(u"Anchor"));
    auto* table = dynamic_cast<CTableElement*>(element(read, u"Lines"));
    // The fixture creates one block for each type in rising order from BT_Text, so a block's
    // position is its type minus BT_Text. A change to that loop moves the positions used here and
    // in the probes.
    EXPECT_EQ(table->GetTableBlock(), dynamic_cast<IBlock*>(read->BlocksContainer()->ItemList().At(BT_Table - BT_Text)));
    EXPECT_EQ((*table->GetColumnParameters())[0]->GetUpperBound(), 20);
    // The fixture's first fixed set holds columns 0 and 1, so its second entry has to be the very
    // object at position 1 of the column list, not a copy with equal settings.
    EXPECT_EQ((*table->GetFixedColumnSets())[0].Columns[1].Ptr(), (*table->GetColumnParameters())[1].Ptr());
    auto* block = dynamic_cast<CBlock*>(read->BlocksContainer()->ItemList().At(2));
    // The block's source for the second alternative is an element of that alternative, and the
    // alternatives come after the blocks in the text. The reference can thus be resolved only once
    // the elements have been read.
    EXPECT_EQ(block->GetAlternativeSource(1)->GetSourceElement().Element.Ptr(), read->FindElement(u"Note"));
    EXPECT_EQ(read->GetMatchingAlternative(), 1);
}

namespace {

std::string str(const CUnicodeString& text)
{
    return text.ToUtf8();
}

// Takes numbers, flags and enumeration values alike through conversion to double, and prints six
// decimals: 42 becomes "42.000000" and true "1.000000". Differences beyond the sixth decimal do
// not show in a probe.
std::string num(double value)
{
    return std::to_string(value);
}

// Index is the position in the block container, counted from 0. The result is the general model
// type, so the caller casts it to the kind of block it expects there.
CModelObject* blockAt(CTemplate& layout, int index)
{
    return layout.BlocksContainer()->ItemList().At(index);
}

// Describes references in a form that can be compared between two layouts, whose objects have
// different addresses. Each gives the element's full name, a slash and the number of instances, so
// an element with one instance ends in "/1 " and a reference to nothing is just "/0 ". The
// instances are counted, not listed.
std::string references(const TObj::CArray<CElementReference>& list)
{
    std::string text;
    for (const CElementReference& reference : list) {
        CUnicodeString name;
        if (reference.Element) reference.Element->GetFullName(name);
        text += str(name) + "/" + std::to_string(reference.Instances.Size()) + " ";
    }
    return text;
}

// Values read through the model's own getters, not through the text form, so that a part the
// writer leaves out shows as a difference between the original and the layout read back.
const struct {
    // Names the part of the model in the failure message, since the compared strings are run
    // together without labels.
    const char* What;
    // Called once for each of the two layouts, and the results are compared as they are. A probe
    // must therefore return nothing that differs between equal layouts, such as an address. Probes
    // may rely on the names, positions and counts that FillTemplate sets up.
    std::function<std::string(CTemplate&)> Probe;
} TemplateProbes[] = {
    {"template", [](CTemplate& t) { return str(t.GetName()) + num(t.GetVersion()) + num(t.GetMinPages()) + num(t.GetMaxPages()) + num(t.GetMatchingAlternative()); }},
    {"pre-recognition", [](CTemplate& t) {
         auto* p = dynamic_cast<CPreRecognitionParams*>(t.GetPreRecognitionParams());
         auto* area = p->GetPrerecognitionArea();
         // Index 1 is the second of the fixture's two languages, so the list has to come back with
         // both, in order. The offsets are compared through their own text, which avoids the six
         // decimals of `num` for a fraction such as 1/3.
         return num(p->GetRecognitionMode()) + num(p->GetTextType()) + str(p->Languages()[1]) + num(p->GetExtract2DBarcodes()) +
                str(area->GetLeftOffset().ToString()) + num(area->GetBottomAnchor()) + str(area->GetBottomOffset().ToString());
     }},
    {"constants", [](CTemplate& t) {
         CConstantsList& list = dynamic_cast<CTemplateConstants*>(t.GetConstants())->List();
         std::string text;
         for (int i = 0; i < list.ItemList().Size(); i++) {
             auto* constant = dynamic_cast<CNamedConstant*>(list.ItemList().At(i));
             text += str(constant->GetName()) + str(constant->GetValue()->GetText()) + num(constant->IsDisabled());
         }
         return text;
     }},
    {"blocks", [](CTemplate& t) {
         std::string text;
         // A std::function instead of a plain lambda, because the body calls itself by name for
         // the children. It writes a part before its children, so a part that moved to another
         // parent or changed its order alters the string.
         std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
             text += str(object->GetName()) + num(object->IsDisabled()) + num(object->GetType());
             if (auto* block = dynamic_cast<CBlock*>(object))
                 text += num(block->GetBlockType()) + str(block->GetComment()) + num(block->GetReadingOrder()) + num(block->GetBlockOption(BO_Repeatable));
             // Columns of a table block are reached as children of the block, and their type has a
             // getter of its own.
             if (auto* column = dynamic_cast<CTableColumn*>(object)) text += num(column->GetColumnType());
             for (int i = 0; i < object->ItemList().Size(); i++) visit(object->ItemList().At(i));
         };
         visit(t.BlocksContainer());
         return text;
     }},
    {"block sources", [](CTemplate& t) {
         // Block 1 and alternative 0 are where FillTemplate sets the source element, its use and
         // the region expression together.
         auto* source = dynamic_cast<CBlock*>(blockAt(t, 1))->GetAlternativeSource(0);
         return num(source->IsSourceElementUsed()) + references({source->GetSourceElement()}) + str(source->GetRegionExpression()->GetText());
     }},
    {"alternatives", [](CTemplate& t) { return str(t.GetAlternative(1)->GetName()) + num(t.GetAlternative(1)->IsDisabled()) + num(t.GetAlternativeCount()); }},
    {"excluded", [](CTemplate& t) { return references(element(&t, u"Items.Row.E13")->ExcludedElements().Records()); }},
    {"search areas", [](CTemplate& t) {
         std::string text;
         for (const CAbsoluteSearchArea& area : element(&t, u"Items.Row.E13")->SearchAreas().Records()) {
             // Pages and rectangles are counted first. The fixture's first area gives 2 and 2 and
             // its second gives 0 and 0, so an empty area that got lost would still change the
             // string.
             text += num(area.PageSet) + num(area.Pages.Size()) + num(area.Rects.Size());
             for (const TObj::CRect& rect : area.Rects) text += num(rect.left) + num(rect.bottom);
         }
         return text;
     }},
    {"nearest point", [](CTemplate& t) {
         // The anchor has the condition that names a point, and the element E13 has the one that
         // names another element. Both kinds are needed, as each uses different fields of the same
         // record.
         const CNearestCondition& n = element(&t, u"Anchor")->Nearest();
         return num(n.Kind) + num(n.X) + num(n.Y) + num(n.Enabled);
     }},
    {"relations", [](CTemplate& t) {
         std::string text;
         for (const CRelation& r : element(&t, u"Items.Row.E13")->Relations().Records())
             text += num(r.Type) + num(r.Part) + num(r.Offset) + num(r.Enabled) + references({r.Reference});
         return text;
     }},
    {"code sections", [](CTemplate& t) {
         CElement* anchor = element(&t, u"Anchor");
         auto* items = dynamic_cast<IRepeatableElement*>(element(&t, u"Items"));
         // Six sections are joined before the conversion, three of the anchor and three that the
         // repeatable group keeps for all its instances. Each has its own text in the fixture, so
         // two sections that changed places would show.
         return str(anchor->GetPreSearchCode()->GetText() + anchor->GetPostSearchCode()->GetText() + anchor->GetExternalVariablesCode()->GetText() +
                    items->GetPreSearchCodeForAllInstances()->GetText() + items->GetPostSearchCodeForAllInstances()->GetText() +
                    items->GetExternalVariablesCodeForAllInstances()->GetText());
     }},
    {"header and states", [](CTemplate& t) { return num(element(&t, u"Anchor")->IsHeaderElement()) + num(element(&t, u"Anchor")->IsDisabled()); }},
    {"key-value", [](CTemplate& t) {
         CKeyValueManager* m = element(&t, u"Invoice")->KeyValueManager();
         const CTextSearchParams& key = *m->GetKeyText();
         // The getters behind `*` and `->` hand out the records of the state, and one or two
         // telling fields are taken from each. The fixture gives a first date and leaves the last
         // one as a default CTime, so the last one is asked whether it is zero and not for its
         // day.
         return str(key.Text) + num(key.MatchCase) + num(key.MaxErrorCount) + num(key.WordOmissionPenalty) + num(m->GetValuePosition()) +
                num(m->GetValueAlignment()) + num(m->GetDetectIndent()) + num(m->GetMinValueIndent()) + num(m->GetSearchAreaSize().cx) +
                num(m->GetValueContentType()) + str(m->GetFixedVariants()->Text) + num(m->GetNumberParams()->LowerLimit) +
                num(m->GetDateParams()->MinDate.GetDay()) + num(m->GetDateParams()->MaxDate.IsZero()) + str((*m->GetCurrencyNames())[1]) +
                num(m->GetPhoneParams()->MaximumDigits) + str(m->GetRegularExpressionParams()->Expression) + num(m->IsPresetApplicable()) +
                references({m->GetNearestCondition()->Element}) + num(element(&t, u"Invoice")->GetBaseElementType());
     }},
    {"table columns", [](CTemplate& t) {
         auto* table = dynamic_cast<CTableElement*>(element(&t, u"Lines"));
         std::string text;
         for (const auto& c : *table->GetColumnParameters()) {
             // Declared inside the loop so that each column starts with an empty list and the
             // count below is its own.
             CStrings keywords;
             c->GetHeaderKeywords(keywords);
             text += num(c->GetHeaderByElement()) + references({c->GetHeaderElement()}) + num(keywords.Size()) + num(c->GetMissingKeywordPenalty()) +
                     num(c->GetWholeWords()) + num(c->GetMultiline()) + num(c->GetCheckContent()) + num(c->GetContentType()) +
                     str(c->GetRegularExpression()) + num(c->GetMissingContentPenalty()) + num(c->GetHasAbsoluteConstraints()) +
                     num(c->GetLowerBound()) + num(c->GetUpperBound()) + num(c->GetIsDisabled());
         }
         // The two layouts have column objects of their own, so a column is described by its
         // position in its table's list. The fixture's row detection columns, second before first,
         // come out as 1 and then 0, which keeps the order under test too.
         auto indexOf = [&](const CPtr<ITableElementColumn>& c) { return num(table->GetColumnParameters()->Find(c)); };
         for (const auto& c : *table->GetRowDetectionColumns()) text += indexOf(c);
         for (const auto& set : *table->GetFixedColumnSets()) {
             // The name goes in by itself because the fixture's set "None" has no columns and
             // would otherwise leave no trace.
             text += str(set.Name);
             for (const auto& c : set.Columns) text += indexOf(c);
         }
         for (const auto& rule : *table->GetColumnOrderRules())
             for (const auto& c : rule) text += indexOf(c);
         return text;
     }},
};

} // namespace

// The layout is written and read once, and every probe then runs on both objects. EXPECT lets the
// remaining probes run after a difference, so one run names all the parts that differ.
TEST(LayoutText, ReadLayoutAnswersTheGettersAsTheOriginal)
{
    CPtr<CTemplate> original = MakeFullTemplate();
    CErrors errors;
    CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(original->GetTextForm(), errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    for (const auto& probe : TemplateProbes) EXPECT_EQ(probe.Probe(*read), probe.Probe(*original)) << probe.What;
}

TEST(LayoutText, ClassifierWithItsLayoutsComesBackTheSame)
{
    CPtr<CClassificationTree> original = MakeFullClassifier();
    const CUnicodeString text = CLayoutTextWriter::WriteClassifier(*original);
    CErrors errors;
    CPtr<CClassificationTree> read = CLayoutTextReader::ReadClassifier(text, errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    EXPECT_EQ(CLayoutTextWriter::WriteClassifier(*read).ToUtf8(), text.ToUtf8());
    // Four names are left in the list: the invoice at 0, the letter at 1, one without a set name
    // at 2 and the receipt at 3. The receipt was created fifth, but the fourth name had been
    // deleted by then.
    auto* names = dynamic_cast<CModelObject*>(read->GetPraxelNames());
    auto* invoice = dynamic_cast<CPraxelName*>(names->ItemList().At(0));
    TObj::CArray<CPtr<IClassificationPraxelName>> similar;
    invoice->GetSimilarNames(similar);
    ASSERT_EQ(similar.Size(), 2);
    EXPECT_EQ(similar[1].Ptr(), dynamic_cast<IClassificationPraxelName*>(names->ItemList().At(3)));
    IClassificationNode* bills = dynamic_cast<IClassificationNode*>(dynamic_cast<CModelObject*>(read->GetRootNode())->ItemList().At(0));
    // The class and the invoice's list of similar names both refer to the receipt. Equal addresses
    // show that the reader resolved the two references to one object.
    EXPECT_EQ(bills->GetPraxelName(), similar[1].Ptr());
    EXPECT_NE(dynamic_cast<CTemplate*>(bills->GetTemplate())->FindElement(u"Items.Row.E13"), nullptr);

    // The tree's own settings and those of its names and classes, through the getters.
    auto describe = [](CClassificationTree& tree) {
        std::string text = str(tree.GetComment()) + num(tree.GetVersion()) + num(tree.GetClassificationMode()) +
                           num(tree.GetPreRecognitionParams()->GetRecognitionMode());
        std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
            text += str(object->GetName()) + num(object->IsDisabled());
            if (auto* name = dynamic_cast<CPraxelName*>(object))
                text += num(name->GetId()) + str(name->GetComment()) + num(name->GetCheckByTree()) + num(name->GetAddSimilar());
            if (auto* node = dynamic_cast<CClassificationNode*>(object)) {
                text += num(node->GetUniqueness());
                // The name is described by its id, since the address differs between the two
                // trees. A class without a name adds nothing.
                if (node->GetPraxelName()) text += num(node->GetPraxelName()->GetId());
            }
            // Layouts are not walked into here; another test puts their contents through the
            // getters. The return stands below the first lines of the walk, so the layout's own
            // name and state are still compared.
            if (dynamic_cast<CTemplate*>(object)) return;
            for (int i = 0; i < object->ItemList().Size(); i++) visit(object->ItemList().At(i));
        };
        visit(&tree);
        return text;
    };
    EXPECT_EQ(describe(*read), describe(*original));

    // Pages refer to document types by id: an id, even of a deleted name, is never given
    // again, also once the classifier was read back.
    const int highest = similar[1]->GetId();
    EXPECT_EQ(highest, 4); // the fourth name was deleted before it was made
    dynamic_cast<ITemplateObject*>(similar[1].Ptr())->Delete();
    // After the deletion the ids 0, 1 and 2 are left, so a rule such as "highest present plus one"
    // would give 3. The expected 5 shows that the highest id ever given survives the writing and
    // reading.
    EXPECT_EQ(dynamic_cast<IClassificationPraxelNames*>(names)->CreateName(-1)->GetId(), highest + 1);
}

// Each text has one fault, and the reader has to return nothing, report exactly one error and name
// the right line. The faults cover the first line, quoting, names and values of settings,
// references, braces and nesting.
TEST(LayoutText, BrokenTextsAreRefusedAtTheLineOfTheFault)
{
    const std::string head = "PraxelLayout 1\nTemplate \"T\" {\n  Blocks \"Blocks\" {\n  }\n  Alternative \"A\" {\n";
    const std::string tail = "  }\n}\n";
    const struct {
        std::string Text;
        // The line expected in the error, counted from 1.
        int Line;
    } cases[] = {
        {"", 1},
        {"PraxelClassifier 1\n", 1},
        {"PraxelLayout 2\nTemplate \"T\" {\n}\n", 1},
        {"PraxelLayout one\n", 1},
        {head + "    Element StaticText \"S\" {\n      Text \"open\n    }\n" + tail, 7},
        {head + "    Element StaticText \"S\" {\n      Text \"bad \\q escape\"\n    }\n" + tail, 7},
        {head + "    Element StaticText \"S\" {\n      Colour \"red\"\n    }\n" + tail, 7},
        {head + "    Element StaticText \"S\" {\n      MaxErrorPart much\n    }\n" + tail, 7},
        {head + "    Element StaticText \"S\" {\n      DateFormat 3\n    }\n" + tail, 7}, // a setting of dates
        {head + "    Element StaticText \"S\" {\n      Element Date \"D\" {\n      }\n    }\n" + tail, 7},
        {head + "    Element Shape \"S\" {\n    }\n" + tail, 6},
        {head + "    Element Date \"D\" {\n      Relation Below \"Nowhere\" - Top 5 true\n    }\n" + tail, 7},
        {head + "    Element Date \"D\" {\n      MinDate 2001-02-30\n    }\n" + tail, 7},
        {head + "    Element Date \"D\" {\n      Purpose 9\n    }\n" + tail, 7},
        {head + "    Element Date \"D\" {\n" + tail, 2}, // the brace left open is the outermost one
        {head + "  }\n}\n}\n", 8},
        {"PraxelLayout 1\nTemplate \"T\" {\n  MatchingAlternative 3\n}\n", 3},
        {"PraxelLayout 1\nTemplate \"T\" {\n  Alternative \"A\" {\n" + [] {
             std::string deep;
             for (int i = 0; i < 300; i++) deep += "Element And \"G\" {\n";
             return deep;
         }(), 202}, // the 201st open brace
        {"PraxelLayout 1\nTemplate \"T\" {\n  Blocks \"B\" {\n    Block CheckmarkGroup \"G\" {\n      Block Text \"X\" {\n      }\n    }\n  }\n}\n", 5},
    };
    for (const auto& test : cases) {
        // A new list for each case, so the count of one below belongs to this text alone.
        CErrors errors;
        EXPECT_FALSE(CLayoutTextReader::ReadTemplate(CUnicodeString::FromUtf8(test.Text), errors)) << test.Text;
        ASSERT_EQ(errors.Size(), 1) << test.Text;
        EXPECT_EQ(errors[0]->GetSeverity(), ES_Error);
        // The line number belongs to the concrete error type, not to IError, hence the cast. The
        // assertion after it ends the test before a null pointer could be used.
        auto* error = dynamic_cast<CLayoutTextError*>(errors[0].Ptr());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetLine(), test.Line) << test.Text;
    }
    // The case without faults reads, so the faults above are what the reader refused; a "#"
    // outside quotes starts a comment.
    CErrors errors;
    // The accepted date is 29 February 2000, a leap year because 2000 divides by 400, as the
    // counterpart of the refused 30 February 2001. The comment setting "#1" shows that inside
    // quotes the sign is ordinary text.
    CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(
        CUnicodeString::FromUtf8(head + "    # leap day\n    Element Date \"D\" {  # a date\n      MinDate 2000-02-29\n      Comment \"#1\"\n    }\n" + tail), errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    EXPECT_EQ(element(read, u"D")->Param<CUnicodeString>(P_Comment), u"#1");
}

// A table element keeps its column settings by the column's name: a table block with two
// columns of one name (as the block compares names, whatever their case) would give the first
// column's settings to the second at every writing and reading. Such a text is refused at the
// second column; columns of their own names keep each its settings.
TEST(LayoutText, ATableBlockWithTwoColumnsOfOneNameIsRefused)
{
    auto text = [](const char* second) {
        return CUnicodeString::FromUtf8(std::string("PraxelLayout 1\nTemplate \"T\" {\n  Blocks \"Blocks\" {\n"
            "    Block Table \"Lines\" {\n      Column Text \"Qty\"\n      Column Text \"") + second + "\"\n    }\n  }\n"
            "  Alternative \"A\" {\n    Element Table \"Items\" {\n      TableBlock \"Lines\"\n"
            "      Column \"Qty\" {\n        HeaderKeywords \"Quantity\"\n      }\n"
            "      Column \"" + second + "\" {\n        HeaderKeywords \"Amount\"\n      }\n    }\n  }\n}\n");
    };
    for (const char* second : {"Qty", "QTY"}) {
        CErrors errors;
        EXPECT_FALSE(CLayoutTextReader::ReadTemplate(text(second), errors)) << second;
        ASSERT_EQ(errors.Size(), 1) << second;
        auto* error = dynamic_cast<CLayoutTextError*>(errors[0].Ptr());
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->GetLine(), 6) << second;
    }
    CErrors errors;
    CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text("Price"), errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    // The accepted text is written, read and written once more. The keywords are then checked on
    // the layout from the second reading, because settings given to the wrong column would first
    // show after the reader had matched them by name.
    const CUnicodeString written = CLayoutTextWriter::WriteTemplate(*read);
    CPtr<CTemplate> again = CLayoutTextReader::ReadTemplate(written, errors);
    ASSERT_TRUE(again) << errorsOf(errors);
    EXPECT_EQ(CLayoutTextWriter::WriteTemplate(*again), written);
    const CTableColumns columns = *dynamic_cast<CTableElement*>(element(again, u"Items"))->GetColumnParameters();
    ASSERT_EQ(columns.Size(), 2);
    // One list per column, in column order. Each must hold its own keyword and nothing else, so
    // keywords that were merged or swapped both fail.
    const std::vector<std::string> expected[] = {{"Quantity"}, {"Amount"}};
    for (int i = 0; i < 2; i++) {
        TObj::CArray<CUnicodeString> keywords;
        columns[i]->GetHeaderKeywords(keywords);
        std::vector<std::string> found;
        for (const CUnicodeString& keyword : keywords) found.push_back(keyword.ToUtf8());
        EXPECT_EQ(found, expected[i]) << i;
    }
}

TEST(LayoutText, LoadingReplacesOrAddsAndBrokenTextChangesNothing)
{
    CPtr<CTemplate> layout = MakeFullTemplate();
    // Held by a pointer of the test's own, so the alternative can still be asked whether it was
    // deleted after the layout has let go of it.
    CPtr<ITemplateObject> oldAlternative(layout->GetAlternative(0));
    const CUnicodeString before = layout->GetTextForm();
    CErrors errors;
    // Cutting four characters takes away the last closing brace, so the fault lies at the very
    // end, after everything else has been read. Replacing is asked for, and still nothing may
    // change: the whole text has to be read before the old parts are touched.
    layout->LoadFromText(before.Left(before.Length() - 4), true, errors);
    EXPECT_EQ(errors.Size(), 1);
    EXPECT_EQ(layout->GetTextForm(), before);
    EXPECT_FALSE(oldAlternative->IsDeleted());

    // Replacing: the template stays the same object, its old parts are deleted.
    const CUnicodeString small = CUnicodeString::FromUtf8(
        "PraxelLayout 1\nTemplate \"Small\" {\n  Comment \"new\"\n  Blocks \"Blocks\" {\n    Block Text \"Anchor\" {\n    }\n  }\n"
        "  Alternative \"Page\" {\n    Element Date \"When\" {\n    }\n  }\n}\n");
    // Loading adds to the list it is given. It is emptied before each load so that the counts
    // below speak of that load alone.
    errors.DeleteAll();
    layout->LoadFromText(small, true, errors);
    EXPECT_TRUE(errors.IsEmpty()) << errorsOf(errors);
    EXPECT_TRUE(layout->IsModified());
    EXPECT_TRUE(oldAlternative->IsDeleted());
    EXPECT_EQ(layout->GetComment(), u"new");
    // The full layout had two alternatives and the small one has one, so a count of 1 shows that
    // both old ones are gone.
    EXPECT_EQ(layout->GetAlternativeCount(), 1);
    EXPECT_NE(layout->FindElement(u"When"), nullptr);

    // Adding: the alternatives come in beside the existing one; a block whose name is taken
    // stays out and is reported.
    errors.DeleteAll();
    layout->LoadFromText(small, false, errors);
    // The same text is loaded again with false: its alternative joins the one already there,
    // giving 2, while its block "Anchor" meets a block of that name and the number of blocks stays
    // at 1.
    EXPECT_EQ(layout->GetAlternativeCount(), 2);
    EXPECT_EQ(layout->BlocksContainer()->ItemList().Size(), 1);
    ASSERT_EQ(errors.Size(), 1);
    // A warning and not an error, because the rest of the text was taken in.
    EXPECT_EQ(errors[0]->GetSeverity(), ES_Warning);
}

TEST(LayoutText, RootsSaveIntoAnArchiveAndRefuseDamagedOnes)
{
    CPtr<CTemplate> original = MakeFullTemplate();
    CErrors loadErrors;
    CPtr<CTemplate> loaded = throughArchive(*original, loadErrors);
    EXPECT_TRUE(loadErrors.IsEmpty());
    // The fixture's layout has no connection string with a password, so the text form is a full
    // comparison here. Passwords in the stored form have a test of their own.
    EXPECT_EQ(loaded->GetTextForm(), original->GetTextForm());
    EXPECT_FALSE(loaded->IsModified());
    original->SetComment(u"changed");
    EXPECT_TRUE(original->IsModified());
    // Only this call clears the flag; the change of the comment just before has set it.
    static_cast<IPersistentObject*>(original.Ptr())->SetSaved();
    EXPECT_FALSE(original->IsModified());

    // A stored text that does not read is damaged data; the tree keeps what it had.
    TObj::CMemoryFile damaged;
    {
        // Written by hand as a version number followed by the text as one string. Closing the
        // archive inside the block completes the bytes before they are read below.
        TObj::CArchive archive(damaged, TObj::CArchive::Store);
        archive.SerializeVersion(1);
        archive.WriteString(u"PraxelClassifier 1\nClassifier \"C\" {\n  Mode 7\n}\n");
        archive.Close();
    }
    // A full tree is used so that even a partly applied load would alter its text.
    CPtr<CClassificationTree> tree = MakeFullClassifier();
    const CUnicodeString treeBefore = CLayoutTextWriter::WriteClassifier(*tree);
    TObj::CMemoryFile input(damaged.Data().data(), static_cast<int64_t>(damaged.Data().size()), u"damaged");
    TObj::CArchive archive(input, TObj::CArchive::Load);
    CErrors errors;
    // Damage in a stored text is thrown as an archive exception. Loading a text directly reports
    // the same kind of fault in the list of errors instead.
    EXPECT_THROW(static_cast<IPersistentObject*>(tree.Ptr())->Load(archive, errors), TObj::CBadArchiveException);
    EXPECT_EQ(CLayoutTextWriter::WriteClassifier(*tree), treeBefore);
}

// The text form leaves the passwords of connection strings out (it is shown, copied and saved
// as a file); the stored form of the project keeps them, or the layout would stop connecting.
TEST(LayoutText, TheTextFormLeavesPasswordsOut)
{
    // The cases differ in how the password is hidden in the string: the key in another case with
    // spaces around it, a value in braces with a semicolon inside, and a list nested in quotes
    // with its inner quotes doubled. When something is removed, the list is put together again and
    // ends in a semicolon; with nothing to remove, the string stays exactly as it was, without one
    // added.
    const struct {
        const char16_t* Stored;
        const char16_t* Text;
    } cases[] = {
        {u"Driver={SQLite3};Database=/data/x.db;UID=ann;PWD=topsecret;", u"Driver={SQLite3};Database=/data/x.db;UID=ann;"},
        {u"DSN=sales; password = {top;secret}", u"DSN=sales;"},
        {u"Provider=MSDASQL;Extended Properties=\"DSN=sales;Pwd=topsecret;UID=\"\"me\"\"\"",
            u"Provider=MSDASQL;Extended Properties=\"DSN=sales;UID=\"\"me\"\";\";"},
        {u"DSN=sales;UID=ann", u"DSN=sales;UID=ann"}, // nothing to leave out: as written
    };
    for (const auto& c : cases) {
        CPtr<CTemplate> layout(new CTemplate);
        CElement* label = Add(Group(dynamic_cast<CElement*>(layout->GetAlternative(0))), ET_StaticText, u"Label");
        label->AssignParam(P_DbConnectionString, CUnicodeString(c.Stored));
        const CUnicodeString text = layout->GetTextForm();
        // The braced value has a semicolon in its middle, so this search cannot meet it; the
        // comparison with the expected string below covers that case.
        EXPECT_EQ(text.Find(u"topsecret"), -1) << text.ToUtf8();
        CErrors errors;
        CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(text, errors);
        ASSERT_TRUE(read) << errorsOf(errors);
        // A label that is missing from the layout read back becomes an empty string, so the
        // comparison fails with a message and no null pointer is used.
        EXPECT_EQ(read->FindElement(u"Label") ? std::get<CUnicodeString>(element(read, u"Label")->Parameters().Values().at(P_DbConnectionString))
                                              : CUnicodeString(),
            CUnicodeString(c.Text));
        CPtr<CTemplate> loaded = throughArchive(*layout, errors);
        EXPECT_EQ(std::get<CUnicodeString>(element(loaded, u"Label")->Parameters().Values().at(P_DbConnectionString)), CUnicodeString(c.Stored));
    }
}

TEST(LayoutText, ExportListsTheFilesItReadsAndReadsBackFromBesideIt)
{
    // The process id in the folder's name keeps test runs going on at the same time out of each
    // other's files.
    const auto folder = std::filesystem::temp_directory_path() / ("praxel-export-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // The test never creates this file: listing, exporting and loading work here with its path
    // alone.
    const CUnicodeString words = CUnicodeString((folder / "words.txt").string());
    CPtr<CTemplate> layout(new CTemplate);
    CElement* title = Add(Group(dynamic_cast<CElement*>(layout->GetAlternative(0))), ET_StaticText, u"Title");
    auto* text = dynamic_cast<IStaticTextElement*>(title);
    // The file name counts as a resource only while the element searches for the text of a file,
    // so both settings are needed.
    text->SetSearchTextType(TST_File);
    title->AssignParam(P_FileName, words);
    // A file named by an element that does not read it is no resource.
    CElement* manual = Add(Group(dynamic_cast<CElement*>(layout->GetAlternative(0))), ET_StaticText, u"Manual");
    manual->AssignParam(P_FileName, CUnicodeString(u"/elsewhere/unused.txt"));
    manual->AssignParam(P_Text, CUnicodeString(u"Total"));

    EXPECT_EQ(layout->GetExportObject(), nullptr); // not built
    CUnicodeString warnings;
    EXPECT_FALSE(layout->GetExportWarnings(warnings));
    // Two files of one name would land on each other in the resource folder.
    manual->AssignParam(P_SearchTextType, int(TST_File));
    manual->AssignParam(P_FileName, CUnicodeString(u"/elsewhere/words.txt"));
    EXPECT_TRUE(layout->GetExportWarnings(warnings));
    // The second element goes back to its earlier state, so that the list of resources below has a
    // single entry and no clash.
    manual->AssignParam(P_SearchTextType, int(TST_Manual));
    manual->AssignParam(P_FileName, CUnicodeString(u"/elsewhere/unused.txt"));
    // Building comes after the last change to the settings, since GetExportObject gave null for
    // the layout that was not built.
    layout->Build(-1);
    ASSERT_TRUE(layout->IsBuilt(-1));
    CPtr<IExportObject> exported(layout->GetExportObject());
    ASSERT_TRUE(exported);
    TObj::CArray<CExportResource> files;
    exported->GetResourceFiles(files);
    ASSERT_EQ(files.Size(), 1);
    // The resource path is relative to the base folder, and the two joined must give back the path
    // that was set.
    EXPECT_EQ(TObj::FileSystem::MergePath(exported->GetBaseFolder(), files[0].Path), words);

    const CUnicodeString path = CUnicodeString((folder / "layout.bxr").string());
    exported->SaveToPath(path);
    const CUnicodeString saved = TObj::CFile::ReadText(path);
    // The resource folder takes its name from the export file: "layout.bxr" leads to "layoutRes".
    // The path in the export is relative, so the export and its folder can be moved together.
    EXPECT_TRUE(saved.StartsWith(u"PraxelExport 1\nResource \"layoutRes/words.txt\"\n")) << saved.ToUtf8();

    CPtr<CTemplate> loaded(new CTemplate);
    CErrors errors;
    loaded->LoadFromExportFile(path, errors);
    EXPECT_TRUE(errors.IsEmpty()) << errorsOf(errors);
    // On loading, the relative resource path becomes a full path next to the export file that was
    // read, not the path the element had originally. The element that reads no file keeps its path
    // unchanged, as the next check shows.
    EXPECT_EQ(element(loaded, u"Title")->Param<CUnicodeString>(P_FileName),
        CUnicodeString((folder / "layoutRes" / "words.txt").string()));
    EXPECT_EQ(element(loaded, u"Manual")->Param<CUnicodeString>(P_FileName), u"/elsewhere/unused.txt");

    // The classifier's export holds the tree with its layouts.
    CPtr<CClassificationTree> tree = MakeFullClassifier();
    dynamic_cast<CModelObject*>(tree->GetRootNode())->ItemList().At(0)->Delete();
    tree->Build();
    ASSERT_TRUE(tree->IsBuilt());
    const CUnicodeString classes = CUnicodeString((folder / "classes.jdr").string());
    CPtr<IExportObject>(tree->GetExportObject())->SaveToPath(classes);
    TObj::CArray<CUnicodeString> resources;
    // ReadExport can return a layout or a classifier, so its result is the general model type. The
    // cast to a reference below would throw if it were the wrong one.
    CPtr<CModelObject> read = CLayoutTextReader::ReadExport(TObj::CFile::ReadText(classes), resources, errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    EXPECT_EQ(CLayoutTextWriter::WriteClassifier(dynamic_cast<CClassificationTree&>(*read)), CLayoutTextWriter::WriteClassifier(*tree));
    // A classifier's export is not a layout.
    loaded->LoadFromExportFile(classes, errors);
    // The earlier loads left the list empty, so the one error is the refusal of the classifier.
    EXPECT_EQ(errors.Size(), 1);
    std::filesystem::remove_all(folder);
}

// Resource files of one name from two folders would overwrite each other in the resource
// folder: the export is refused, naming both, and an earlier export stays as it was.
TEST(LayoutText, ExportRefusesResourceFilesOfOneName)
{
    const auto folder = std::filesystem::temp_directory_path() / ("praxel-export-clash-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    CPtr<CTemplate> layout(new CTemplate);
    for (const char16_t* name : {u"Title", u"Total"}) {
        CElement* text = Add(Group(dynamic_cast<CElement*>(layout->GetAlternative(0))), ET_StaticText, name);
        text->AssignParam(P_SearchTextType, int(TST_File));
        // Both paths end in the same file name but have different folders, which is all the clash
        // needs; neither file has to exist.
        text->AssignParam(P_FileName, CUnicodeString(name == std::u16string(u"Title") ? u"/a/words.txt" : u"/b/words.txt"));
    }
    layout->Build(-1);
    ASSERT_TRUE(layout->IsBuilt(-1));
    CPtr<IExportObject> exported(layout->GetExportObject());
    const CUnicodeString path = CUnicodeString((folder / "layout.bxr").string());
    // Stands for an earlier export at the same path, so that anything written before the refusal
    // would show at the end.
    TObj::CFile::WriteText(path, u"earlier export");
    TObj::CArray<CExportResource> files;
    // Listing and saving are tried one after the other, because each has to refuse by itself: a
    // caller may save without having asked for the list.
    for (const auto& action : std::vector<std::function<void()>>{
             [&] { exported->GetResourceFiles(files); }, [&] { exported->SaveToPath(path); }}) {
        try {
            action();
            ADD_FAILURE() << "the clash was not refused";
        } catch (const TObj::CCheckException& e) {
            EXPECT_EQ(e.Error().Key(), "ERR_EXPORT_RESOURCE_NAME_CLASH");
            // The first parameter is the file of the element added first, so the order of the two
            // paths in the message is fixed.
            EXPECT_EQ(e.Param(0), CUnicodeString(u"/a/words.txt"));
            EXPECT_EQ(e.Param(1), CUnicodeString(u"/b/words.txt"));
        }
    }
    EXPECT_EQ(TObj::CFile::ReadText(path), CUnicodeString(u"earlier export"));
    std::filesystem::remove_all(folder);
}

// A whole copy of a layout, and layouts another one was imported into, are descriptions of their
// own: nothing in them refers into the original, and their texts read back.
TEST(LayoutText, CopiesAndImportsReferToThemselvesOnly)
{
    CPtr<CTemplate> source = MakeFullTemplate();
    CPtr<CTemplate> copy = TObj::CheckedCast<CTemplate>(source->Clone());
    EXPECT_EQ(copy->GetTextForm().ToUtf8(), source->GetTextForm().ToUtf8());
    CPtr<CTemplate> added(new CTemplate);
    CUnicodeString message;
    ASSERT_TRUE(added->ImportTemplate(source, -1, message));
    // A new template already has one alternative, and the source brings two, which makes 3.
    EXPECT_EQ(added->GetAlternativeCount(), 3);
    CPtr<CTemplate> replaced = MakeFullTemplate(); // its blocks clash: they stay its own
    ASSERT_TRUE(replaced->ImportTemplate(source, 1, message));
    // The import succeeds and still leaves a message about what did not come in, so callers should
    // look at the message after success as well.
    EXPECT_FALSE(message.IsEmpty());

    for (CTemplate* layout : {copy.Ptr(), added.Ptr(), replaced.Ptr()}) {
        int foreign = 0;
        // RemapHeld exists to exchange the objects a part refers to. This function gives every
        // object back unchanged, so nothing is exchanged and the call only visits the references,
        // counting those whose template is another one.
        const CModelObject::TObjectMap count = [&](CModelObject* object) {
            foreign += object->OwningTemplate() != layout;
            return object;
        };
        std::function<void(CModelObject*)> visit = [&](CModelObject* object) {
            object->RemapHeld(count);
            for (int i = 0; i < object->ItemList().Size(); i++) visit(object->ItemList().At(i));
        };
        visit(layout);
        EXPECT_EQ(foreign, 0);
        CErrors errors;
        EXPECT_TRUE(CLayoutTextReader::ReadTemplate(layout->GetTextForm(), errors)) << errorsOf(errors);
    }
}

// docs/layout-description.md gives each element type's settings with the values a new element
// has; a layout author relies on them (a static text matches whole words unless told not to),
// so the table must say what the engine really does. On a mismatch the expected row is printed.
TEST(LayoutText, TheDocumentedDefaultsAreTheEnginesOwn)
{
    // The documentation is read from the source tree, so the test fails at once when the variable
    // is not set instead of passing without a comparison.
    const char* source = std::getenv("PRAXEL_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream doc(std::filesystem::path(source) / "docs" / "layout-description.md");
    ASSERT_TRUE(doc) << "docs/layout-description.md not found";
    std::map<std::string, std::string> documented;
    for (std::string line; std::getline(doc, line);) {
        // Rows of interest begin with a bar, a space and a backtick, so the name starts at
        // position 3. In a row for `Date` the closing backtick is at 7, and 7 - 3 = 4 characters
        // are taken. The whole line is kept under the name, and other tables may add entries that
        // are never asked for.
        if (line.rfind("| `", 0) != 0) continue;
        const size_t nameEnd = line.find('`', 3);
        if (nameEnd != std::string::npos) documented[line.substr(3, nameEnd - 3)] = line;
    }
    for (int type : AllElementTypes) {
        CPtr<CElement> fresh = CreateElement(type);
        std::string row = "| `" + CUnicodeString(ElementTypeNames.NameOf(type)).ToUtf8() + "` |";
        // A space before the first setting and a comma with a space before each later one. The
        // name column already ends in a bar, so the row needs no special case for a type without
        // settings.
        const char* separator = " ";
        for (const auto& [id, value] : fresh->Parameters().Values()) {
            row += separator + std::string("`") + CUnicodeString(ParamTextName(id)).ToUtf8() + "`";
            // Values are put into words by SettingValues, and one with several parts gives them
            // separated by spaces. Settings follow the order of the element's own list, so the
            // documented row has to keep that order too.
            for (const CUnicodeString& part : SettingValues(value, *fresh, id)) row += " " + part.ToUtf8();
            separator = ", ";
        }
        row += " |";
        const auto found = documented.find(CUnicodeString(ElementTypeNames.NameOf(type)).ToUtf8());
        if (found == documented.end())
            ADD_FAILURE() << "no defaults row; expected:\n" << row;
        else
            EXPECT_EQ(found->second, row);
    }
}

// However deep the model lets parts lie, their text reads back: a group, a move or a copy one
// level deeper is refused with a message and changes nothing, and a text nested deeper than the
// model takes is refused when read.
TEST(LayoutText, NestingStopsWhereTheSavedTextStillReads)
{
    CPtr<CTemplate> layout(new CTemplate);
    auto* alternative = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    std::vector<ICompoundElement*> groups{alternative};
    // Runs an action and returns the key of the refusal, or an empty string when it went through.
    // Other kinds of exception are not caught and fail the test.
    auto refusal = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const TObj::CCheckException& e) {
            return e.Error().Key();
        }
        return std::string();
    };
    for (std::string key; key.empty();) {
        // Each group is created inside the last one. When the creation is refused, the exception
        // comes before push_back, so the last entry stays the deepest group that really exists.
        key = refusal([&] { groups.push_back(dynamic_cast<ICompoundElement*>(groups.back()->CreateSubElement(ET_And, false, u"G", -1))); });
        if (!key.empty())
            EXPECT_EQ(key, "ERR_KVT_TOO_DEEP");
        // Ends the test if the model never refuses, where the loop would otherwise go on without
        // end.
        ASSERT_LT(groups.size(), 1000u);
    }
    auto* deepest = dynamic_cast<CElement*>(groups.back());
    EXPECT_EQ(deepest->Depth(), CModelObject::MaxDepth);
    // The refused group must not have been left behind, half created, in its parent.
    EXPECT_EQ(deepest->ItemList().Size(), 0);
    // The deepest group's search area opens one brace more.
    CAbsoluteSearchArea area;
    area.Rects.Add(TObj::CRect(1, 2, 3, 4));
    deepest->SetAbsoluteSearchAreas({area});

    ICompoundElement* aboveDeepest = groups[groups.size() - 2];
    // The pair is two levels high. Below the group next to the deepest, the pair itself would just
    // fit at the greatest depth, but its date would lie one deeper. Moving and copying must
    // therefore look at the whole subtree, not only at its top.
    IElement* pair = alternative->CreateSubElement(ET_And, false, u"Pair", -1);
    dynamic_cast<ICompoundElement*>(pair)->CreateSubElement(ET_Date, false, u"When", -1);
    // Taken after the search area and the pair were added, so the three refused actions can be
    // checked together against one text.
    const CUnicodeString before = layout->GetTextForm();
    EXPECT_EQ(refusal([&] { aboveDeepest->MoveSubElement(pair, -1); }), "ERR_KVT_TOO_DEEP");
    EXPECT_EQ(refusal([&] { aboveDeepest->CopySubElement(pair, -1); }), "ERR_KVT_TOO_DEEP");
    // A plain group was accepted at this very place by the loop above; one created as a key-value
    // element is not.
    EXPECT_EQ(refusal([&] { aboveDeepest->CreateSubElement(ET_And, true, u"Labeled", -1); }), "ERR_KVT_TOO_DEEP");
    EXPECT_EQ(layout->GetTextForm(), before);
    CErrors errors;
    CPtr<CTemplate> read = CLayoutTextReader::ReadTemplate(before, errors);
    ASSERT_TRUE(read) << errorsOf(errors);
    EXPECT_EQ(read->GetTextForm(), before);

    // A text whose groups lie one level deeper than the model takes, within the braces the
    // text may open, is refused; one level less reads.
    for (int extra : {0, 1}) {
        // The template and the alternative take two levels, so MaxDepth - 2 groups reach the limit
        // exactly and one more goes past it. The closing braces are count + 2 for the same reason,
        // which leaves the nesting as the only fault.
        const int count = CModelObject::MaxDepth - 2 + extra;
        std::string text = "PraxelLayout 1\nTemplate \"T\" {\n  Alternative \"A\" {\n";
        for (int i = 0; i < count; i++) text += "Element And \"G\" {\n";
        for (int i = 0; i < count + 2; i++) text += "}\n";
        errors.DeleteAll();
        EXPECT_EQ(CLayoutTextReader::ReadTemplate(CUnicodeString::FromUtf8(text), errors) != nullptr, extra == 0)
            << count << " groups: " << errorsOf(errors);
    }
}
