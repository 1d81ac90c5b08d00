// The layout language as the source editor and the property pages see it: token kinds and
// ranges for colouring, compile errors at the place of the mistake, member lists after a dot,
// and the elements a section names.
#include "LayoutLanguageFixture.h"

#include "MorvathStudio/ICollections.h"

#include <random>

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CUnicodeString;

namespace {

using LayoutLanguage = LayoutLanguageFixture;

// Short names keep the tables below readable; they are int because CTokenRange::Kind is.
const int Plain = STK_Plain, Str = STK_String, Lit = STK_Literal, Key = STK_Keyword, Met = STK_Method, Sym = STK_Symbol,
          Var = STK_Variable, Com = STK_Comment, Oth = STK_Other, Err = STK_Error;

// Compares the full token list, so a token too many fails as well as a missing one. Blanks and
// line breaks get no token: in the first case the comma ends at 30 and "2mm" starts at 31.
TEST_F(LayoutLanguage, TokensOfTextsHaveTheirKindsAndRanges)
{
    struct {
        const char16_t* Text;
        // Must be written in the sort order of CTokenRange. Where an error lies over a coloured
        // name, both tokens have the same range and the smaller kind value comes first, as with
        // Oth before Err for "Foo" at 6 to 9. In the last case the stray "#" has an error token
        // alone, and the unknown x after it keeps its colour without an error.
        std::vector<CTokenRange> Tokens;
    } cases[] = {
        {u"SearchArea.LeftOf(Total.Right, 2mm); // near",
         {{0, 10, Key}, {10, 11, Sym}, {11, 17, Met}, {17, 18, Sym}, {18, 23, Oth}, {23, 24, Sym}, {24, 29, Oth},
          {29, 30, Sym}, {31, 34, Lit}, {34, 35, Sym}, {35, 36, Sym}, {37, 44, Com}}},
        // A line break counts two characters; variables and strings with escapes.
        {u"var x = 1;\r\nPrint(x + \"a\\\"b\");",
         {{0, 3, Key}, {4, 5, Var}, {6, 7, Sym}, {8, 9, Lit}, {9, 10, Sym}, {12, 17, Met}, {17, 18, Sym}, {18, 19, Var},
          {20, 21, Sym}, {22, 28, Str}, {28, 29, Sym}, {29, 30, Sym}}},
        // An unknown name keeps its colour under an error token, which outranks it.
        {u"Print(Foo);", {{0, 5, Met}, {5, 6, Sym}, {6, 9, Oth}, {6, 9, Err}, {9, 10, Sym}, {10, 11, Sym}}},
        // An unclosed text ends at its line; the next line reads as code again.
        {u"Print(\"abc\r\nPrint(1);",
         {{0, 5, Met}, {5, 6, Sym}, {6, 10, Str}, {6, 10, Err}, {12, 17, Met}, {17, 18, Sym}, {18, 19, Lit}, {19, 20, Sym}, {20, 21, Sym}}},
        // Block comments, keywords, instance specifiers, literals of the language.
        {u"/* a\r\nb */ if (not Items.LastFound.Row.Amount.Found) NearestToTop();",
         {{0, 10, Com}, {11, 13, Key}, {14, 15, Sym}, {15, 18, Key}, {19, 24, Oth}, {24, 25, Sym}, {25, 34, Oth},
          {34, 35, Sym}, {35, 38, Oth}, {38, 39, Sym}, {39, 45, Oth}, {45, 46, Sym}, {46, 51, Oth}, {51, 52, Sym},
          {53, 65, Met}, {65, 66, Sym}, {66, 67, Sym}, {67, 68, Sym}}},
        {u"Print(true, Unlimited, 1.5cm) # x",
         {{0, 5, Met}, {5, 6, Sym}, {6, 10, Lit}, {10, 11, Sym}, {12, 21, Lit}, {21, 22, Sym}, {23, 28, Lit},
          {28, 29, Sym}, {30, 31, Err}, {32, 33, Oth}}},
    };
    // EXPECT rather than ASSERT, so one failing text does not hide the others; the text is added
    // to the message because the ranges alone do not tell which case failed.
    for (const auto& example : cases)
        EXPECT_EQ(tokens(total->GetPreSearchCode(), example.Text), example.Tokens) << CUnicodeString(example.Text).ToUtf8();
    (void)Plain;
}

// The same code is parsed in two places of the element tree. What counts is where the variable is
// declared: on the group Items it reaches Amount, two levels further down, but not Total, which
// stands beside Items.
TEST_F(LayoutLanguage, ExternalVariablesChangeHowUndeclaredNamesAreColoured)
{
    // "Limit" follows the six characters of "Print(", so its range is 6 to 11 in each check below.
    const CUnicodeString code = u"Print(Limit);";
    const std::vector<CTokenRange> undeclared = tokens(total->GetPreSearchCode(), code);
    EXPECT_NE(std::find(undeclared.begin(), undeclared.end(), CTokenRange{6, 11, Err}), undeclared.end());
    // Declared by the element's group above: the name is a variable here, an error nowhere.
    items->GetExternalVariablesCode()->SetText(u"var Limit = 5mm;");
    // Parsed after SetText, since the declaration has to be in place by then. This local row hides
    // the fixture's element of the same name.
    const std::vector<CTokenRange> row = tokens(amount->GetPreSearchCode(), code);
    EXPECT_NE(std::find(row.begin(), row.end(), CTokenRange{6, 11, Var}), row.end());
    // The variable token alone would not prove this, as an error token can lie over the same
    // range.
    EXPECT_EQ(std::count_if(row.begin(), row.end(), [](const CTokenRange& t) { return t.Kind == Err; }), 0);
    EXPECT_TRUE(compile(amount->GetPreSearchCode(), code).empty());
    // A sibling's variables are not seen.
    EXPECT_EQ(compile(total->GetPreSearchCode(), code).size(), 1u);
}

// Each text holds one mistake and has to give exactly one error, without others following from it.
// In the first case the position is 34, just behind the closing parenthesis where the semicolon
// belongs, not 36 where the next statement starts. A wrong number of arguments is reported at the
// name of the function, 18 for Rect, and a division by zero at the divisor, 10. For the repeated
// LastFound it is the second one, at 44, that is wrong: Items is the one repeatable group on that
// path.
TEST_F(LayoutLanguage, TypicalMistakesGiveOneErrorAtTheirPlace)
{
    struct {
        const char16_t* Text;
        int Position;
        // A part of the message, enough to tell the mistakes apart. It is matched against the
        // texts that SetUpTestSuite loads, so rewording those can fail this test.
        const char* Says;
    } cases[] = {
        {u"SearchArea.LeftOf(Total.Right, 10)\r\nNearestTo(Title);", 34, "\";\" is missing"},
        {u"SearchArea.LeftOf(Totl.Right, 10);", 18, "\"Totl\" is not an element"},
        {u"SearchArea.LeftTo(Total, 10);", 11, "no member \"LeftTo\""},
        {u"SearchArea.LeftOf(Total.Right 10);", 30, "\")\" is expected here instead of \"10\""},
        {u"Print(\"abc);\r\nPrint(1);", 6, "is not closed"},
        {u"Print(1 +);", 9, "A value is expected here instead of \")\""},
        {u"var x = ;", 8, "A value is expected"},
        {u"Require(Total.Found);", 0, "cannot be used in this section"},
        {u"Total.Found;", 0, "does nothing"},
        {u"SearchArea.LeftOf(Total, \"far\");", 25, "a number is needed here, not a text"},
        {u"Print(1 / 0);", 10, "Division by zero"},
        {u"SearchArea.Below(Items.Row.Amount.LastFound.LastFound, 0);", 44, "not inside a repeatable group"},
        {u"Print(2 zz);", 8, "is expected here instead of \"zz\""},
        {u"Print(3furlong);", 6, "unknown length unit"},
        {u"if (Total.Width > 1cm) Print(1)", 31, "\";\" is missing"},
        {u"SearchArea.Inside(Rect(0, 0, 100));", 18, "takes 4 arguments"},
        {u"Print(1 < 2 < 3);", 12, "cannot be chained"},
        {u"NearestTo(Title, Total);", 0, "takes 1 arguments"},
        {u"SearchArea = 5;", 13, "a region is needed here"},
        {u"Print(Items.Instance(0).Row.Amount);", 21, "whole number from 1"},
        {u"{ Print(1);", 11, "\"}\" is missing"},
        {u"Print(OnPages(\"odd, 2\", Page.Region));", 14, "not a page set"},
    };
    for (const auto& example : cases) {
        // Starts as the opposite of what is expected, so the check below also proves that compile
        // wrote it.
        bool ok = true;
        const std::vector<CFaultSeen> faults = compile(total->GetPreSearchCode(), example.Text, &ok);
        const std::string text = CUnicodeString(example.Text).ToUtf8();
        // Fatal, because the checks below read faults[0]. The second error, if there is one, goes
        // into the message, as it usually shows what the parser tripped over next.
        ASSERT_EQ(faults.size(), 1u) << text << (faults.size() > 1 ? " also: " + faults[1].Text : "");
        EXPECT_FALSE(ok) << text;
        EXPECT_EQ(faults[0].Position, example.Position) << text << ": " << faults[0].Text;
        EXPECT_EQ(faults[0].Severity, ES_Error) << text;
        EXPECT_NE(faults[0].Text.find(example.Says), std::string::npos) << text << ": " << faults[0].Text;
    }
}

// A warning is listed like an error but leaves the result of Compile true. Two causes are tried:
// naming a disabled element, and a name that belongs both to the language and to an element.
TEST_F(LayoutLanguage, WarningsAloneCompile)
{
    layout->GetAlternative(0); // keep the fixture's layout
    object(title)->SetDisabled(true);
    bool ok = false;
    std::vector<CFaultSeen> faults = compile(total->GetPreSearchCode(), u"SearchArea.Below(Title, 0);", &ok);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(ok);
    EXPECT_EQ(faults[0].Severity, ES_Warning);
    // The start of "Title", behind the 17 characters of "SearchArea.Below(".
    EXPECT_EQ(faults[0].Position, 17);

    // An element named like a word of the language is reached through Layout.
    object(title)->SetDisabled(false);
    // From here on "Page" means two things. The plain word still compiles as the language's own
    // Page, with a warning that points to Layout.Page; the longer form gives no warning.
    alternative->CreateSubElement(ET_Date, false, u"Page", -1);
    faults = compile(total->GetPreSearchCode(), u"Print(Page.Number);", &ok);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_TRUE(ok);
    EXPECT_NE(faults[0].Text.find("Layout.Page"), std::string::npos) << faults[0].Text;
    EXPECT_TRUE(compile(total->GetPreSearchCode(), u"SearchArea.Below(Layout.Page, 0);").empty());
}

// The same words are valid in one kind of section and refused in another. Require, an error in the
// pre-search code above, compiles after the search, while SearchArea is refused there. Instances
// belongs to the code for all instances of a repeatable group. External variables take
// declarations whose values name no element, and a region expression is a single expression that
// gives a region, so neither a Value nor a second statement fits.
TEST_F(LayoutLanguage, SectionsAllowWhatTheirKindMeans)
{
    struct {
        const ICodeSectionSupport* Section;
        const char16_t* Text;
        bool Compiles;
    } cases[] = {
        {total->GetPostSearchCode(), u"Require(This.Height < 1inch and This.Value.Number > 0); Quality(0.5);", true},
        {total->GetPostSearchCode(), u"SearchArea.Inside(Page.Region);", false},
        {dynamic_cast<IRepeatableElement*>(items)->GetPreSearchCodeForAllInstances(), u"Instances.Count(1, Unlimited);", true},
        {total->GetPreSearchCode(), u"Instances.Count(1, 2);", false},
        {total->GetExternalVariablesCode(), u"var Gap = 2mm; var Label = \"Total\";", true},
        {total->GetExternalVariablesCode(), u"var Gap = 2mm; Print(Gap);", false},
        {total->GetExternalVariablesCode(), u"var Gap = Title.Left;", false},
        {block->GetAlternativeSource(0)->GetRegionExpression(), u"Title.Region + Rect(0, 0, 300, 300)", true},
        {block->GetAlternativeSource(0)->GetRegionExpression(), u"Title.Value", false},
        {block->GetAlternativeSource(0)->GetRegionExpression(), u"Title.Region; Print(1);", false},
        {block->GetAlternativeSource(0)->GetRegionExpression(), u"SourceElement.Region", false}, // no source element set
    };
    for (const auto& example : cases) {
        bool ok = false;
        const auto faults = compile(example.Section, example.Text, &ok);
        // Adds the first fault to the message, so that a text refused by mistake shows why.
        EXPECT_EQ(ok, example.Compiles) << CUnicodeString(example.Text).ToUtf8() << (faults.empty() ? "" : ": " + faults[0].Text);
        if (!example.Compiles) {
            // Checked for refused texts alone; one that compiles may still carry warnings.
            EXPECT_EQ(faults.size(), 1u) << CUnicodeString(example.Text).ToUtf8();
        }
    }
}

// Constants are used in two ways here: by a section that names them, and through the list's own
// Compile, which checks their values against each other.
TEST_F(LayoutLanguage, ConstantsAreCheckedAsValuesAndSeenEverywhere)
{
    // Header is built from Margin, so one constant may use another. Loop and Loop2 use each other
    // and can have no value.
    setConstants({{u"Margin", u"5mm"}, {u"Header", u"Rect(0, 0, 2550, Margin * 10)"}, {u"Label", u"\"Total:\""},
                  {u"Loop", u"Loop2 + 1"}, {u"Loop2", u"Loop * 2"}});
    // Names neither Loop nor Loop2, and so compiles although the list holds a cycle.
    EXPECT_TRUE(compile(total->GetPreSearchCode(), u"SearchArea.Inside(Header); Print(Label + Margin);").empty());
    TObj::CPtr<IConstantsList> list;
    layout->GetConstants()->CopyConstants(list);
    TObj::CArray<TObj::CPtr<ICompilationError>> errors;
    EXPECT_FALSE(list->Compile(errors));
    // Two errors for five constants, as many as there are in the cycle; Margin, Header and Label
    // add none.
    ASSERT_EQ(errors.Size(), 2);
    for (const auto& error : errors) EXPECT_NE(error->GetText().ToUtf8().find("depends on itself"), std::string::npos);
    // A constant cannot name elements: it holds for every layout variant.
    INamedConstant* first = dynamic_cast<INamedConstant*>(CPtr<ITemplateObjects>(dynamic_cast<ITemplateObject*>(list.Ptr())->GetChildren())->GetItem(0));
    // Title.Left reads an element, which other sections may do; here the section is the value of a
    // constant.
    EXPECT_EQ(compile(first->GetValue(), u"Title.Left").size(), 1u);
}

// The code in front of the dot is unfinished on purpose, with open parentheses and no semicolon,
// as it is while someone types. Each offset is that of the last dot: in "Print(Items." it is 11,
// after six characters of "Print(" and five of "Items".
TEST_F(LayoutLanguage, MembersFollowElementReferencesConstantsAndObjects)
{
    setConstants({{u"Header", u"Rect(0, 0, 2550, 600)"}, {u"Label", u"\"x\""}});
    // True if each wanted name is present. Further names and their order do not matter, so the
    // language can gain members without breaking these checks.
    auto has = [](const std::vector<std::u16string>& names, std::initializer_list<const char16_t*> wanted) {
        for (const char16_t* name : wanted)
            if (std::find(names.begin(), names.end(), name) == names.end()) return false;
        return true;
    };
    const ICodeSectionSupport* pre = total->GetPreSearchCode();
    // After an element: its geometry and value; a repeatable group adds its sub-elements and
    // the instance specifiers, which a plain element does not have.
    std::vector<std::u16string> names = members(pre, u"Title.", 5);
    EXPECT_TRUE(has(names, {u"Region", u"Left", u"Right", u"XCenter", u"Value", u"Found", u"Count"}));
    EXPECT_FALSE(has(names, {u"LastFound"}));
    names = members(pre, u"Print(Items.", 11);
    EXPECT_TRUE(has(names, {u"Row", u"CurrentInstance", u"LastFound", u"AllInstances", u"Instance", u"Region"}));
    // Sub-elements come before the built-in members.
    EXPECT_EQ(names.front(), u"Row");
    // Row is a plain group, but it lies inside Items and therefore offers LastFound too, next to
    // its own Amount.
    EXPECT_TRUE(has(members(pre, u"x = Items.LastFound.Row.", 23), {u"Amount", u"LastFound"}));
    EXPECT_TRUE(has(members(pre, u"SearchArea.", 10), {u"LeftOf", u"RightOf", u"Above", u"Below", u"Inside", u"Add", u"Remove"}));
    // A constant offers the members of its value: Header is a rectangle, Label below is a text.
    EXPECT_TRUE(has(members(pre, u"Print(Header.", 12), {u"Left", u"Width", u"Inflate", u"IsEmpty"}));
    EXPECT_TRUE(has(members(pre, u"Print(Label.", 11), {u"Length", u"Upper", u"Contains"}));
    EXPECT_TRUE(has(members(pre, u"Print(Layout.", 12), {u"Title", u"Total", u"Items"}));
    EXPECT_TRUE(has(members(pre, u"Print(Page.", 10), {u"Number", u"IsLast", u"Region"}));
    // Nothing after something unknown, and nothing at an offset that is no dot.
    EXPECT_TRUE(members(pre, u"Print(Nothing.", 13).empty());
    // Offset 3 is the "l" of "Title".
    EXPECT_TRUE(members(pre, u"Title.", 3).empty());
    // Member kinds: properties 0, methods 1.
    CPtr<ICodeParseResult> result(pre->Parse(u"SearchArea."));
    TObj::CArray<CPtr<ICodeMember>> found;
    result->GetMembers(10, found);
    for (const auto& member : found) {
        CUnicodeString name;
        member->GetName(name);
        // Any name not listed here is expected to be a property, so a method newly offered after
        // SearchArea has to be added to this list.
        EXPECT_EQ(member->GetKind(), name == u"LeftOf" || name == u"Inside" || name == u"Inflate" || name == u"Offset" ||
                                             name == u"RightOf" || name == u"Above" || name == u"Below" || name == u"Add" || name == u"Remove"
                                         ? 1 : 0) << name.ToUtf8();
    }
}

// A path counts once, by the element it ends at: Items.LastFound.Row.Amount.Value gives Amount,
// without Items or Row. With Title named twice and Layout.Items at the end, that makes four.
TEST_F(LayoutLanguage, ReferencedObjectsComeInCodeOrderWithDuplicates)
{
    CPtr<ICodeParseResult> result(total->GetPreSearchCode()->Parse(
        u"SearchArea.Below(Title, 1);\r\nPrint(Items.LastFound.Row.Amount.Value, Title.Value);\r\nvar x = Layout.Items;"));
    CPtr<ITemplateObjects> named(result->GetReferencedObjects());
    // Fatal, since the items are read by index below.
    ASSERT_EQ(named->GetCount(), 4);
    // Compares pointers, so both sides must be ITemplateObject; object() does that cast.
    EXPECT_EQ(named->GetItem(0), object(title));
    EXPECT_EQ(named->GetItem(1), object(amount));
    EXPECT_EQ(named->GetItem(2), object(title));
    EXPECT_EQ(named->GetItem(3), object(items));
}

// No particular message is expected here, just results that an editor can use for any input, and
// an end to the work in reasonable time.
TEST_F(LayoutLanguage, AnyTextGivesTokensAndErrorsWithoutCrashOrHang)
{
    const ICodeSectionSupport* pre = total->GetPreSearchCode();
    // Parses and compiles one text and checks what must hold whatever it contains: ranges that are
    // ordered and lie within the text, known kinds, and a limited number of faults. The faults are
    // returned so that the caller can ask for more.
    auto check = [&](const CUnicodeString& text) {
        CPtr<ICodeParseResult> result(pre->Parse(text));
        TObj::CArray<CPtr<ICodeToken>> found;
        result->GetTokens(found);
        for (const auto& token : found) {
            EXPECT_LE(0, token->GetBegin());
            EXPECT_LE(token->GetBegin(), token->GetEnd());
            EXPECT_LE(token->GetEnd(), text.Length());
            EXPECT_TRUE(token->GetKind() >= 0 && token->GetKind() <= 9);
        }
        const auto faults = compile(pre, text);
        EXPECT_LE(faults.size(), 101u);
        // The length itself is a valid position, as for a semicolon missing at the very end; -1 is
        // accepted as well.
        for (const CFaultSeen& fault : faults) EXPECT_TRUE(fault.Position >= -1 && fault.Position <= text.Length());
        return faults;
    };
    // Deep nesting of every kind gives one error.
    for (const char16_t* open : {u"(", u"-", u"not ", u"{", u"if (true) ", u"Print("}) {
        CUnicodeString deep;
        // 5000 levels, because a parser that calls itself for each level without a limit could run
        // out of stack.
        for (int i = 0; i < 5000; i++) deep += open;
        deep += u"1";
        EXPECT_FALSE(check(deep).empty());
    }
    CUnicodeString chain = u"Print(1";
    for (int i = 0; i < 20000; i++) chain += u" + 1";
    // The sum is well formed and merely long, yet one error is expected: it is to be refused, not
    // worked through at any depth.
    EXPECT_EQ(check(chain + u");").size(), 1u);
    CUnicodeString dots = u"Print(Title";
    for (int i = 0; i < 20000; i++) dots += u".Region";
    EXPECT_FALSE(check(dots + u");").empty());
    // A 1 MB section of statements, and random characters.
    CUnicodeString big;
    while (big.Length() < 1 << 20) big += u"SearchArea.LeftOf(Items.LastFound.Row.Amount.Right, 2mm); // next\r\n";
    // The statement with its line break has 67 characters, so the loop stops after 15651 copies,
    // at 1048617 characters. The code is valid throughout, so size alone must not cause a fault.
    EXPECT_TRUE(check(big).empty());
    // A fixed seed gives the same 200 texts on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 200; round++) {
        CUnicodeString noise;
        const int length = static_cast<int>(random() % 400);
        // About two in three characters come from the 19 signs listed, which open and close texts,
        // comments and blocks and so reach deep into the parser. The rest are any 16-bit value,
        // including zero and halves of surrogate pairs.
        for (int i = 0; i < length; i++) noise += static_cast<char16_t>(random() % 3 ? u" \"./*()\r\n;{}=+-#1aZ"[random() % 19] : random() % 0x10000);
        check(noise);
    }
    // Here the end of the text, not a line break, has to stop the scan.
    EXPECT_EQ(check(u"\"never closed").size(), 1u);
    EXPECT_EQ(check(u"/* never closed").size(), 1u);
}

} // namespace
