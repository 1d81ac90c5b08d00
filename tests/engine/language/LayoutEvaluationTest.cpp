// Running code sections as the matcher does: automatic texts give the search area their
// settings give, references choose instances, post-search conditions and prints, region
// expressions, constants and external variables, and the step limit.
#include "LayoutLanguageFixture.h"

#include "AutoSearchText.h"
#include "CodeBuiltins.h"

#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/ILayoutProgram.h"
#include "MorvathStudio/LayoutRecords.h"
#include "SearchAreaGeometry.h"
#include "teppaobj/ObjectFactory.h"

#include <climits>

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

// Holds one evaluation input that the tests change between runs. SetUp fills it with a page and
// five hypotheses, found() adds more, and run() compiles a text for a section and executes it on
// the input as it stands at that moment. GoogleTest makes a new fixture object for each test, so
// changes do not leak from one test to the next.
class LayoutEvaluation : public LayoutLanguageFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because title, total and amount, used below, come from it.
        LayoutLanguageFixture::SetUp();
        input.Page = page;
        input.SearchArea = {page};
        // The order matters: title is hypothesis 0, total 1 and the amounts 2 to 4. Some tests
        // reach the title by index 0.
        found(title, {}, CRect(100, 100, 900, 200), u"INVOICE");
        found(total, {}, CRect(1500, 2800, 2000, 2900), u"12.50");
        // Amount i has its top at 1000 + 100 * i and its number as its value, so a printed value
        // or a coordinate tells which instance was chosen: instance 3 is Rect(1800, 1300, 2100,
        // 1380) with the value 3.
        for (int i = 1; i <= 3; i++) found(amount, {i}, CRect(1800, 1000 + 100 * i, 2100, 1080 + 100 * i), CUnicodeString::FromInt(i));
    }

    // Appends a hypothesis at the end of the list; an empty instance means the element is not
    // repeated.
    void found(IElement* element, TObj::CArray<int> instance, CRect box, const CUnicodeString& value)
    {
        CCodeHypothesis hypothesis;
        hypothesis.Element = object(element);
        hypothesis.Instance = instance;
        hypothesis.Region = {box};
        hypothesis.Value = value;
        hypothesis.Quality = 0.9;
        input.Hypotheses.Add(hypothesis);
    }

    // Prepares `text` as the code of `section` (it must compile) and runs it.
    CCodeEvaluationResult run(const ICodeSectionSupport* section, const CUnicodeString& text)
    {
        TObj::CArray<CPtr<ICompilationError>> errors;
        CPtr<ILayoutProgram> program(compiler->Prepare(section, text, errors));
        // Each compilation error fails the test with its text, but the helper goes on, so that all
        // errors are shown.
        for (const auto& error : errors) ADD_FAILURE() << text.ToUtf8() << ": " << error->GetText().ToUtf8();
        CCodeEvaluationResult result;
        // Without a program a default result goes back, so the caller's expectations still run and
        // no null pointer is used.
        if (!program) {
            ADD_FAILURE() << "no program for " << text.ToUtf8();
            return result;
        }
        program->Run(input, result);
        return result;
    }

    // In the tests below 300 of these units make an inch: a width of 300 prints as 25.4 mm.
    const CRect page{0, 0, 2550, 3300};
    CCodeEvaluationInput input;
    CPtr<ILayoutCompiler> compiler = TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler);
};

// Two ways to the same area are compared: the generated text, compiled and run, and
// SearchAreaFromSettings, computed directly from the settings. A change to the text generator or
// to the geometry alone shows up here as a difference.
TEST_F(LayoutEvaluation, AutomaticTextOfEveryElementKindGivesTheSearchAreaOfItsSettings)
{
    const int kinds[] = {ET_And, ET_Or, ET_FirstFound, ET_StaticText, ET_LetterChain, ET_TextChain, ET_Separator, ET_WhiteGap,
                         ET_Barcode, ET_ImageObject, ET_Table, ET_Date, ET_Currency, ET_Telephone, ET_Logo, ET_Repeatable, ET_Area};
    // IS_LastFound has to resolve to amount 3, the highest instance among the hypotheses.
    const CElementReference lastAmount(object(amount), {IS_LastFound});
    // The last relation is switched off and must leave no trace; it is therefore absent from the
    // resolved list further down.
    const CRelation relations[] = {
        {RT_Below, CElementReference(object(title)), RP_Whole, 20, true},
        {RT_RightOf, lastAmount, RP_Right, -400, true},
        {RT_LeftOf, CElementReference(object(total)), RP_XCenter, INT_MIN, true},
        {RT_Above, CElementReference(object(total)), RP_Top, -5, true},
        {RT_Above, CElementReference(object(title)), RP_Whole, 0, false}, // switched off
    };
    CAbsoluteSearchArea everyPage;
    everyPage.Rects = {CRect(50, 50, 2400, 3000), CRect(0, 3000, 600, 3300)};
    CAbsoluteSearchArea evenPages;
    evenPages.PageSet = PS_Even;
    CAbsoluteSearchArea firstPage;
    firstPage.PageSet = PS_Range;
    firstPage.Pages = {1};
    firstPage.Rects = {CRect(2400, 0, 2550, 300)};
    const TObj::CArray<CAbsoluteSearchArea> areas{everyPage, evenPages, firstPage};

    for (int kind : kinds) {
        IElement* subject = alternative->CreateSubElement(kind, false, u"", -1);
        // Inserting at the current count appends, which keeps the relations in the order of the
        // resolved list.
        for (const CRelation& relation : relations) subject->GetRelations()->InsertAt(subject->GetRelations()->GetCount(), relation);
        subject->SetAbsoluteSearchAreas(areas);
        subject->SetUseAbsoluteSearchArea(true);
        CNearestCondition nearest;
        nearest.Kind = NK_Point;
        nearest.X = 300;
        nearest.Y = 400;
        nearest.Enabled = true;
        subject->SetNearestCondition(nearest);
        subject->GetExcludedElements()->InsertAt(0, CElementReference(object(title)));
        // The text is generated once for each kind and then run with and without the total and on
        // three pages, so the code itself has to deal with page numbers and with elements not
        // found.
        const CUnicodeString text = subject->GetAutoPreSearchText();
        SCOPED_TRACE(text.ToUtf8());

        // The pass with the total comes first, because the other one deletes its hypothesis.
        for (bool totalFound : {true, false}) {
            // After a deletion the next item moves into the freed place; i-- together with the
            // loop's i++ looks at that place again.
            if (!totalFound)
                for (int i = 0; i < input.Hypotheses.Size(); i++)
                    if (input.Hypotheses[i].Element == object(total)) input.Hypotheses.DeleteAt(i--);
            // The relations as the matcher would hand them over, with element references replaced
            // by boxes. When the total is missing, its two entries keep their box but are marked
            // as not found.
            const TObj::CArray<CResolvedRelation> resolved{
                {RT_Below, RP_Whole, 20, true, CRect(100, 100, 900, 200)},
                {RT_RightOf, RP_Right, -400, true, CRect(1800, 1300, 2100, 1380)}, // the last amount found
                {RT_LeftOf, RP_XCenter, INT_MIN, totalFound, CRect(1500, 2800, 2000, 2900)},
                {RT_Above, RP_Top, -5, totalFound, CRect(1500, 2800, 2000, 2900)},
            };
            // Page 1 is in the range of firstPage, page 2 belongs to evenPages and page 3 to
            // neither, so each choice of page set is met once.
            for (int pageNumber = 1; pageNumber <= 3; pageNumber++) {
                input.PageNumber = pageNumber;
                input.PageCount = 3;
                const CCodeEvaluationResult result = run(subject->GetPreSearchCode(), text);
                EXPECT_TRUE(result.Succeeded) << result.Error.ToUtf8();
                EXPECT_TRUE(SameRegion(result.SearchArea, SearchAreaFromSettings(page, pageNumber, 3, true, areas, resolved)))
                    << "kind " << kind << ", page " << pageNumber << ", total found " << totalFound;
                EXPECT_EQ(result.Nearest.Kind, NK_Point);
                EXPECT_EQ(result.Nearest.Target.TopLeft(), TObj::CPoint(300, 400));
                EXPECT_TRUE(SameRegion(result.Excluded, {CRect(100, 100, 900, 200)}));
                // An element that the code refers to but that has no hypothesis is reported as
                // pending.
                EXPECT_EQ(result.Pending.Has(object(total)), !totalFound);
            }
            // Puts the total back for the next kind. It now stands after the amounts, while the
            // title stays at index 0.
            if (!totalFound) found(total, {}, CRect(1500, 2800, 2000, 2900), u"12.50");
        }
        // Removes the element so that the next kind starts from the same layout.
        object(subject)->Delete();
    }
}

TEST_F(LayoutEvaluation, ElementsNamedLikeWordsOfTheLanguageAreStillReached)
{
    // The model writes references; the language decides what its words are: they must agree.
    for (int id = 0; id < BI_Count; id++) EXPECT_TRUE(IsLayoutLanguageWord(GetBuiltin(id).Name)) << CUnicodeString(GetBuiltin(id).Name).ToUtf8();
    // The keywords are not in the builtin table, so they are checked separately.
    for (const char16_t* keyword : {u"var", u"if", u"else", u"and", u"or", u"not"}) EXPECT_TRUE(IsLayoutLanguageWord(keyword));

    // The names differ in case from the language's own words or match them exactly; a reference
    // has to find the element in both situations.
    for (const char16_t* name : {u"Page", u"if", u"PRINT", u"Layout"}) {
        IElement* named = alternative->CreateSubElement(ET_StaticText, false, name, -1);
        found(named, {}, CRect(0, 500, 100, 600), u"");
        CRelation below{RT_Below, CElementReference(object(named)), RP_Bottom, 10, true};
        // The relation of the previous round points to an element that has been deleted since.
        total->GetRelations()->RemoveAll();
        total->GetRelations()->InsertAt(0, below);
        const CUnicodeString text = total->GetAutoPreSearchText();
        // The named element ends at row 600 and the offset is 10, so the area starts at row 610
        // and keeps the full width of the page.
        EXPECT_TRUE(SameRegion(run(total->GetPreSearchCode(), text).SearchArea, {CRect(0, 610, 2550, 3300)})) << text.ToUtf8();
        object(named)->Delete();
    }
}

TEST_F(LayoutEvaluation, PostSearchTextKeepsTheSizeLimitsOfImageObjects)
{
    IElement* picture = alternative->CreateSubElement(ET_ImageObject, false, u"Picture", -1);
    // With no limits set there is nothing to check, and the generated text is empty.
    EXPECT_TRUE(picture->GetAutoPostSearchText().IsEmpty());
    EXPECT_TRUE(total->GetAutoPostSearchText().IsEmpty());
    auto* limits = dynamic_cast<IImageObjectElement*>(picture);
    limits->SetMinObjHeight(20);
    limits->SetMaxObjWidth(500);
    const CUnicodeString text = picture->GetAutoPostSearchText();
    CCodeHypothesis candidate;
    candidate.Element = object(picture);
    // The input keeps a pointer, so the candidate must outlive the runs, and a region set in the
    // loop below is seen by the next run without another assignment.
    input.This = &candidate;
    struct {
        CRect Box;
        bool Accepted;
    } cases[] = {
        {CRect(0, 0, 500, 20), true}, {CRect(0, 0, 500, 19), false}, {CRect(0, 0, 501, 100), false}, {CRect(0, 0, 1, 1000), true},
    };
    // Both limits include their own value: 500 wide and 20 high passes, 501 wide or 19 high does
    // not. The box of 1 by 1000 passes because neither a smallest width nor a greatest height was
    // set.
    for (const auto& example : cases) {
        candidate.Region = {example.Box};
        EXPECT_EQ(run(picture->GetPostSearchCode(), text).Accepted, example.Accepted) << text.ToUtf8() << example.Box.Width();
    }
}

TEST_F(LayoutEvaluation, NearestConditionsOfEveryKindRunAsTheyRead)
{
    // Each condition goes through its text form: it is set on the element, written out as code,
    // and the run has to give the same condition back. A coordinate returns in the matching corner
    // field of Target with the rest zero, and a condition that is switched off leaves Kind at -1.
    struct {
        CNearestCondition Condition;
        int Kind;
        CRect Target;
    } cases[] = {
        {{NK_Element, CElementReference(object(title)), 0, 0, true}, NK_Element, CRect(100, 100, 900, 200)},
        {{NK_X, {}, 70, 0, true}, NK_X, CRect(70, 0, 0, 0)},
        {{NK_Y, {}, 0, 80, true}, NK_Y, CRect(0, 80, 0, 0)},
        {{NK_Bottom, {}, 0, 0, true}, NK_Bottom, CRect()},
        {{NK_Right, {}, 0, 0, true}, NK_Right, CRect()},
        {{NK_X, {}, 70, 0, false}, -1, CRect()},
    };
    for (const auto& example : cases) {
        total->SetNearestCondition(example.Condition);
        const CCodeEvaluationResult result = run(total->GetPreSearchCode(), total->GetAutoPreSearchText());
        EXPECT_EQ(result.Nearest.Kind, example.Kind) << total->GetAutoPreSearchText().ToUtf8();
        EXPECT_EQ(result.Nearest.Target, example.Target) << total->GetAutoPreSearchText().ToUtf8();
    }
}

TEST_F(LayoutEvaluation, ContainerTextSetsTheRepetitionLimits)
{
    // The limits belong to the group as a whole, so they are read from the section for all
    // instances and not from the one for a single instance.
    auto* group = dynamic_cast<IRepeatableElement*>(items);
    group->SetMinRepetitions(2);
    CCodeEvaluationResult result = run(group->GetPreSearchCodeForAllInstances(), group->GetAutoPreSearchContainerText());
    EXPECT_EQ(result.MinInstances, 2);
    // No maximum was set, and INT_MAX stands for no upper limit.
    EXPECT_EQ(result.MaxInstances, INT_MAX);
    EXPECT_FALSE(result.InstancesPerPage);
    group->SetHasMinRepetitionsPerPage(true);
    group->SetMinRepetitionsPerPage(1);
    group->SetMaxRepetitionsPerPage(4);
    result = run(group->GetPreSearchCodeForAllInstances(), group->GetAutoPreSearchContainerText());
    // Once limits per page are switched on they take the place of the general ones: the minimum is
    // 1 although the general minimum is still 2.
    EXPECT_EQ(result.MinInstances, 1);
    EXPECT_EQ(result.MaxInstances, 4);
    EXPECT_TRUE(result.InstancesPerPage);
}

TEST_F(LayoutEvaluation, InstanceSpecifiersChooseTheHypotheses)
{
    // With instance 2 as the current one the parts print as 2 (current), 3 (last found), 1
    // (instance 1), 3 (the count) and false, since instance 3 + 1 = 4 does not exist.
    const CUnicodeString text = u"Print(Items.Row.Amount.Value, Items.LastFound.Row.Amount.Value, Items.Instance(1).Row.Amount.Value, "
                                u"Items.AllInstances.Row.Amount.Count, Items.Instance(Items.AllInstances.Row.Amount.Count + 1).Row.Amount.Found);";
    // Inside the group the current instance is the one being searched ...
    input.CurrentInstance = {2};
    EXPECT_EQ(run(amount->GetPreSearchCode(), text).Print.ToUtf8(), "2313false");
    // ... outside it, any instance.
    input.CurrentInstance = {};
    // Count covers all three amounts, while Top comes from a single one, the first, at 1000 + 100
    // = 1100.
    EXPECT_EQ(run(total->GetPreSearchCode(), u"Print(Items.Row.Amount.Count, \" \", Items.Row.Amount.Top);").Print.ToUtf8(), "3 1100");
    // A null hypothesis is not found.
    input.Hypotheses[0].IsNull = true;
    // A comparison with a missing element is false whatever the operator would give, so its
    // negation is true. Code that negates such a condition therefore accepts elements that were
    // not found.
    EXPECT_EQ(run(total->GetPreSearchCode(), u"Print(Title.Found, Title.Left > 0, not (Title.Left > 0));").Print.ToUtf8(), "falsefalsetrue");
}

TEST_F(LayoutEvaluation, PostSearchConditionsQualityAndPrints)
{
    CCodeHypothesis candidate;
    candidate.Element = object(total);
    candidate.Region = {CRect(1000, 2800, 1300, 2850)};
    candidate.Value = u"12,50";
    candidate.Quality = 0.8;
    input.This = &candidate;
    // The conditions hold for the first candidate: its value is above 10, and its top 2800 is
    // below the title's bottom 200. Its width of 300 lies halfway down the slope from 200 to 400,
    // so Fuzzy gives 0.5.
    const CUnicodeString text =
        u"Require(This.Value.Number > 10 and This.Top > Title.Bottom);\r\n"
        u"Quality(Fuzzy(This.Width, 0, 100, 200, 400));\r\n"
        u"Print(\"width \", This.Width.Mm, \"mm, \", This.Region);";
    CCodeEvaluationResult result = run(total->GetPostSearchCode(), text);
    EXPECT_TRUE(result.Accepted);
    EXPECT_DOUBLE_EQ(result.QualityFactor, 0.5);
    EXPECT_EQ(result.Print.ToUtf8(), "width 25.4mm, Rect(1000, 2800, 1300, 2850)");
    // The position still fits; 9 fails the number condition alone, and one false part is enough to
    // refuse the candidate.
    candidate.Value = u"9";
    result = run(total->GetPostSearchCode(), text);
    EXPECT_FALSE(result.Accepted);
    // Conditions on an element not found fail; they do not stop the run.
    input.Hypotheses.DeleteAt(0);
    // 12 passes the number condition, so the refusal can come just from Title.Bottom, whose
    // element is gone.
    candidate.Value = u"12";
    EXPECT_FALSE(run(total->GetPostSearchCode(), text).Accepted);
}

TEST_F(LayoutEvaluation, SearchAreaStatementsCombineRegions)
{
    // Each statement works on the area left by the one before: Inside intersects, Remove
    // subtracts, Add unites, Below cuts off the rows above. The expected area is built below in
    // the same order, because another order would give another region.
    const CCodeEvaluationResult result = run(total->GetPreSearchCode(),
        u"var band = Rect(0, 1000, 2550, 2000);\r\n"
        u"SearchArea.Inside(band + Title.Region.Inflate(10));\r\n"
        u"SearchArea.Remove(Items.AllInstances.Row.Amount);\r\n"
        u"if (Page.IsFirst) SearchArea.Add(Rect(0, 0, 10, 10)); else SearchArea = Region();\r\n"
        u"var before = SearchArea;\r\n"
        u"SearchArea.Below(Title.Top, 1);\r\n"
        u"Print(before.Bottom - SearchArea.Top);");
    // Inflating the title by 10 on each side turns (100, 100, 900, 200) into (90, 90, 910, 210).
    CRegionRects expected = RegionUnion({CRect(0, 1000, 2550, 2000)}, {CRect(90, 90, 910, 210)});
    for (int i = 1; i <= 3; i++) expected = RegionDifference(expected, {CRect(1800, 1000 + 100 * i, 2100, 1080 + 100 * i)});
    expected = RegionUnion(expected, {CRect(0, 0, 10, 10)});
    // Title.Top is 100 and the offset 1, so rows from 101 on remain. This cuts away the small
    // rectangle added for the first page and the top of the inflated title.
    expected = RegionIntersection(expected, {CRect(0, 101, 2550, 3300)});
    EXPECT_TRUE(SameRegion(result.SearchArea, expected));
    EXPECT_EQ(result.Print.ToUtf8(), "1899"); // a variable keeps the area as it was: 2000 - 101
    // On page 2 the else branch runs and replaces the whole page by an empty region.
    input.PageNumber = 2;
    input.PageCount = 2;
    EXPECT_TRUE(run(total->GetPreSearchCode(), u"if (Page.IsFirst) SearchArea.Add(Rect(0, 0, 10, 10)); else SearchArea = Region();").SearchArea.IsEmpty());
}

TEST_F(LayoutEvaluation, RegionExpressionsOfBlocksGiveTheirRegion)
{
    IBlockAlternativeSource* source = block->GetAlternativeSource(0);
    // The reference asks for the current instance, but the input names none. The default
    // expression then gives the regions of all three amounts, as expected below.
    source->SetSourceElement(CElementReference(object(amount), {IS_CurrentInstance}));
    const ICodeSectionSupport* expression = source->GetRegionExpression();
    CRegionRects all;
    for (int i = 1; i <= 3; i++) all.Add(CRect(1800, 1000 + 100 * i, 2100, 1080 + 100 * i));
    EXPECT_TRUE(SameRegion(run(expression, block->GetDefaultRegionExpression(true)).Region, all));
    // SourceElement stands for the element set on the source, here the amount, and takes the same
    // instance specifiers as a direct name.
    EXPECT_TRUE(SameRegion(run(expression, u"SourceElement.LastFound.Region").Region, {CRect(1800, 1300, 2100, 1380)}));
    // Here + unites and * intersects: the small square lies inside the clipping rectangle and
    // stays whole, while the title is cut to columns 100 to 200 and rows 100 to 150.
    EXPECT_TRUE(SameRegion(run(expression, u"(Title.Region + Rect(0, 0, 50, 50)) * Rect(0, 0, 200, 150)").Region,
        {CRect(0, 0, 50, 50), CRect(100, 100, 200, 150)}));
}

TEST_F(LayoutEvaluation, ConstantsAndExternalVariablesTakeTheirValues)
{
    // Constants may build on each other: Margin is one inch or 300 units, so Top is 150. With Gap
    // at 10 the distance below the title is 160.
    setConstants({{u"Margin", u"1inch"}, {u"Top", u"Margin / 2"}});
    total->GetExternalVariablesCode()->SetText(u"var Gap = 10; var Label = \"x\";");
    const CUnicodeString text = u"SearchArea.Below(Title, Gap + Top); Print(Label);";
    CCodeEvaluationResult result = run(total->GetPreSearchCode(), text);
    EXPECT_TRUE(SameRegion(result.SearchArea, {CRect(0, 200 + 160, 2550, 3300)}));
    EXPECT_EQ(result.Print.ToUtf8(), "x");

    // Values in the input replace those written in the code: Gap becomes 40 instead of 10 and Top
    // 0 instead of 150, so the area starts at 200 + 40 = 240.
    CCodeVariable gap;
    gap.Name = u"gap"; // names ignore case, as in the code
    gap.Value.Kind = CVK_Length;
    gap.Value.Number = 40;
    input.ExternalVariables.Add(gap);
    CCodeVariable top;
    top.Name = u"Top";
    top.Value.Kind = CVK_Number;
    top.Value.Number = 0;
    input.Constants.Add(top);
    result = run(total->GetPreSearchCode(), text);
    EXPECT_TRUE(SameRegion(result.SearchArea, {CRect(0, 240, 2550, 3300)}));

    // A value of the wrong kind from outside stops the run at the place that needs it.
    input.ExternalVariables[0].Value.Kind = CVK_Text;
    result = run(total->GetPreSearchCode(), text);
    EXPECT_FALSE(result.Succeeded);
    // The position is a zero-based offset into the text: 24 characters precede the word Gap, the
    // operand that has the wrong kind.
    EXPECT_EQ(result.ErrorPosition, 24);
    EXPECT_NE(result.Error.ToUtf8().find("a number is needed here"), std::string::npos) << result.Error.ToUtf8();
}

TEST_F(LayoutEvaluation, RunsAreBoundedAndStopWithAClearError)
{
    CUnicodeString text;
    // Each statement is 9 characters and a line break of 2, so statements start at multiples of
    // 11; the check on the error position relies on this length.
    for (int i = 0; i < 100; i++) text += u"Print(1);\r\n";
    input.MaxSteps = 50;
    const CCodeEvaluationResult result = run(total->GetPreSearchCode(), text);
    EXPECT_FALSE(result.Succeeded);
    EXPECT_EQ(result.Error.ToUtf8(), "The code needed more than 50 steps and was stopped.");
    EXPECT_EQ(result.ErrorPosition % 11, 0); // at the start of a statement
    EXPECT_GT(result.ErrorPosition, 0);
    input.MaxSteps = 100000;
    // The same text finishes under a higher limit, so the failure above came from the step limit
    // and not from the code.
    EXPECT_TRUE(run(total->GetPreSearchCode(), text).Succeeded);

    TObj::CArray<CPtr<ICompilationError>> errors;
    // Text that does not compile gives no program at all, and the reason is in the error list.
    EXPECT_EQ(compiler->Prepare(total->GetPreSearchCode(), u"Print(", errors), nullptr);
    EXPECT_EQ(errors.Size(), 1);

    // Numbers and coordinates at their ends: measured in 64 bits, saturated, or refused.
    struct {
        const char16_t* Text;
        const char* Print;
    } extremes[] = {
        {u"Print(Rect(-2147483648, 0, 2147483647, 1).Width);", "4294967295"},
        {u"Print(Rect(2147483000, 0, 2147483647, 1).XCenter);", "2147483323"},
        {u"Print(Rect(0, 0, 10, 10).Inflate(Unlimited).Left, \" \", Rect(0, 0, 10, 10).Offset(2147483640, 0).Right);", "-2147483647 2147483647"},
        {u"var x = 1000000000; Print(x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x * x);", nullptr},
    };
    // The width is 2147483647 + 2147483648 = 4294967295, more than 32 signed bits hold, and the
    // sum behind the centre would overflow in the same way. Offsetting the right edge 10 by
    // 2147483640 would give 2147483650, so it stops at 2147483647.
    for (const auto& example : extremes) {
        const CCodeEvaluationResult result = run(total->GetPreSearchCode(), example.Text);
        EXPECT_EQ(result.Succeeded, example.Print != nullptr) << CUnicodeString(example.Text).ToUtf8();
        if (example.Print)
            EXPECT_EQ(result.Print.ToUtf8(), example.Print);
        else
            EXPECT_EQ(result.Error.ToUtf8(), "The number grows too large.");
    }

    // Texts cannot double their way through memory, in values or in prints.
    CUnicodeString doublings = u"var s = \"ab\";";
    // Starting from 2 characters, the 19th doubling gives 1048576, which is just allowed; the next
    // one would give twice that.
    for (int i = 0; i < 25; i++) doublings += u"\r\ns = s + s;";
    const CCodeEvaluationResult doubling = run(total->GetPreSearchCode(), doublings);
    EXPECT_FALSE(doubling.Succeeded);
    EXPECT_EQ(doubling.Error.ToUtf8(), "The text grows beyond 1048576 characters.");
    // The declaration takes 13 characters and each doubling 12. After 19 of them come 2 for the
    // line break and 4 for the start of the assignment, so the position points at the sum, not at
    // the statement.
    EXPECT_EQ(doubling.ErrorPosition, 13 + 19 * 12 + 2 + 4); // the 20th doubling passes 2^20
    CUnicodeString prints = u"var s = \"" + CUnicodeString(u'x', 1000) + u"\";";
    // No single value is longer than 1000 characters here, but 2000 prints would collect 2000000,
    // so the output needs a bound of its own.
    for (int i = 0; i < 2000; i++) prints += u" Print(s);";
    EXPECT_FALSE(run(total->GetPreSearchCode(), prints).Succeeded);

    // A region of more parts than a search area needs is refused, not ground through: 70
    // columns crossed with 70 rows.
    CUnicodeString columns = u"var columns = Region(Rect(0, 0, 1, 3300)", rows = u"var rows = Region(Rect(0, 0, 2550, 1)";
    // The loop starts at 1 because the opening strings hold the first rectangle. Columns and rows
    // are one unit wide with a gap of one, so nothing merges, and crossing them would give 70 * 70
    // = 4900 separate parts.
    for (int i = 1; i < 70; i++) {
        columns += u", Rect(" + CUnicodeString::FromInt(2 * i) + u", 0, " + CUnicodeString::FromInt(2 * i + 1) + u", 3300)";
        rows += u", Rect(0, " + CUnicodeString::FromInt(2 * i) + u", 2550, " + CUnicodeString::FromInt(2 * i + 1) + u")";
    }
    const CUnicodeString grid = columns + u");\r\n" + rows + u");\r\nSearchArea.Inside(columns * rows);";
    const CCodeEvaluationResult tooComplex = run(total->GetPreSearchCode(), grid);
    EXPECT_FALSE(tooComplex.Succeeded);
    EXPECT_EQ(tooComplex.Error.ToUtf8(), "The region has too many parts.");
    // The error points at the intersection itself, which shows that the two operands of 70 parts
    // were still accepted.
    EXPECT_EQ(tooComplex.ErrorPosition, grid.Find(u"columns * rows"));
}

} // namespace
