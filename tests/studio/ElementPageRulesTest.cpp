// The window-free rules of the element type pages and the template page, the pre-recognition
// parts over the engine's own objects.
#include <gtest/gtest.h>

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/ILanguages.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/Types.h"
#include "Project/ElementPageRules.h"
#include "Project/PropertyTexts.h"
#include "StudioProjectSupport.h"
#include "VozeVuzeduva/IRestrictionRect.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

TEST(ElementPageRules, AreaOffsetsAreInchesShownInDotsOf300PerInch)
{
    // An offset in inches is multiplied by 300, so 1/2 inch gives 150 dots.
    EXPECT_EQ(RestrictionOffsetToDots(TObj::rational(1, 2)), 150);
    EXPECT_EQ(RestrictionOffsetToDots(TObj::rational(1, 600)), 1); // half a dot rounds up
    // Minus half a dot gives 0 and not -1: halves are rounded upwards on both sides of zero, so
    // the result is not symmetric.
    EXPECT_EQ(RestrictionOffsetToDots(TObj::rational(-1, 600)), 0);
    // A whole number of dots must survive the way to inches and back, or an offset would drift
    // each time it is shown and stored.
    EXPECT_EQ(RestrictionOffsetToDots(DotsToRestrictionOffset(437)), 437);
}

TEST(ElementPageRules, TypedBoundsAreComparedOnlyWhenBothAreNumbers)
{
    const CUnicodeString unlimited = u"Unlimited";
    // Below is the plain comparison of two numbers, which knows no special words. PagesRefused is
    // the page count rule, which is also given the word for unlimited.
    const struct {
        const char16_t *Lower, *Upper;
        bool Below, PagesRefused;
    } cases[] = {
        {u"5", u"3", true, true},
        {u"3", u"5", false, false},
        {u"3", u"3", false, false},
        {u"2", u"Unlimited", false, false},
        {u"Unlimited", u"3", false, true},   // an unlimited minimum needs an unlimited maximum
        {u"Unlimited", u"Unlimited", false, false},
        {u" 12 ", u"4", true, true},
        {u"abc", u"1", false, false},
    };
    // The two rules differ for the pair Unlimited and 3: the first sees a text that is no number
    // and does not object, the second refuses it. Blanks around a number are ignored, so " 12 "
    // against 4 counts as 12 against 4. For abc against 1 neither rule objects, so unreadable text
    // has to be caught elsewhere.
    for (const auto& c : cases) {
        EXPECT_EQ(IsUpperBelowLowerText(c.Lower, c.Upper), c.Below) << CUnicodeString(c.Lower).ToUtf8();
        EXPECT_EQ(IsPageCountRangeRefused(c.Lower, c.Upper, unlimited), c.PagesRefused) << CUnicodeString(c.Lower).ToUtf8();
    }
}

TEST(ElementPageRules, SearchTextsLoseBlanksAndUncheckedCountsKeepOnlyReadableValues)
{
    // Spaces and tabs go wherever they stand, inside the text as well as at its ends, while a line
    // break is kept.
    EXPECT_EQ(StripSearchTextBlanks(u" A\tB  C \t"), CUnicodeString(u"ABC"));
    EXPECT_EQ(StripSearchTextBlanks(u"A\nB"), CUnicodeString(u"A\nB"));

    const struct {
        const char16_t* Text;
        bool Read;
        int Count;
    } cases[] = {{u" 7 ", true, 7}, {u"0", true, 0}, {u"Unlimited", true, 2147483647}, {u"-1", false, 42},
        {u"seven", false, 42}, {u"", false, 42}, {u"unlimited", false, 42}};
    for (const auto& c : cases) {
        // 42 is a marker: a refused text must leave the caller's value as it was. Zero is a valid
        // count, -1 is not, and the word for unlimited must match in case to give 2147483647.
        int count = 42;
        EXPECT_EQ(ReadUncheckedErrorCount(c.Text, u"Unlimited", count), c.Read) << CUnicodeString(c.Text).ToUtf8();
        EXPECT_EQ(count, c.Count) << CUnicodeString(c.Text).ToUtf8();
    }
}

TEST(ElementPageRules, AlignmentItemsFollowTheOrientationOfThePosition)
{
    const auto& positions = GetValuePositionItems();
    ASSERT_EQ(positions.Size(), 4);
    EXPECT_EQ(positions[0].Data, VP_Right);
    EXPECT_EQ(positions[3].Data, VP_Above);
    EXPECT_TRUE(IsVerticalValuePosition(VP_Above));
    EXPECT_TRUE(IsVerticalValuePosition(VP_Below));
    EXPECT_FALSE(IsVerticalValuePosition(VP_Right));
    EXPECT_FALSE(IsVerticalValuePosition(VP_Left));
    // The same three values under other captions.
    const auto vertical = GetValueAlignmentItems(true);
    const auto horizontal = GetValueAlignmentItems(false);
    ASSERT_EQ(vertical.Size(), 3);
    ASSERT_EQ(horizontal.Size(), 3);
    // Equal data at equal indexes means that a change of orientation can swap the captions without
    // changing which value an item stands for.
    for (int i = 0; i < 3; i++) EXPECT_EQ(vertical[i].Data, horizontal[i].Data);
    EXPECT_STREQ(vertical[1].Key, "MSG_SH_VALUE_ALIGN_LEFT");
    EXPECT_STREQ(horizontal[1].Key, "MSG_SH_VALUE_ALIGN_TOP");
    // Currency comes before date in the content-type combo.
    EXPECT_EQ(GetValueContentTypeItems()[3].Data, VCT_Currency);
    EXPECT_EQ(GetValueContentTypeItems()[4].Data, VCT_Date);
    EXPECT_TRUE(IsBarcodeType2D(0x200000));
    EXPECT_FALSE(IsBarcodeType2D(0x80)); // PDF417 is read without 2D extraction
    // Setting ors the bit in, 0x3 with 0x4 giving 0x7. Clearing removes that bit alone, so 0x83
    // without 0x1 keeps its high bit and gives 0x82.
    EXPECT_EQ(SetMaskBit(0x3, 0x4, true), 0x7);
    EXPECT_EQ(SetMaskBit(0x83, 0x1, false), 0x82);
}

TEST(ElementPageRules, LanguageRowsPutCheckedFirstThenByNameAndDescendingReverses)
{
    struct CRow {
        bool Checked;
        CUnicodeString Name;
    };
    CArray<CRow> rows{{false, u"german"}, {true, u"Polish"}, {false, u"English"}, {true, u"danish"}};
    const auto sorted = [&](bool ascending) {
        // Sorting works on a copy, so both directions start from the same unsorted rows.
        CArray<CRow> copy = rows;
        copy.QuickSort([&](const CRow& a, const CRow& b) {
            // The comparison returns a signed result, and QuickSort wants to know whether a goes
            // before b, hence the test for below zero.
            return CompareLanguageRows(a.Checked, a.Name, b.Checked, b.Name, ascending) < 0;
        });
        CUnicodeString names;
        for (const CRow& row : copy) names += row.Name + u";";
        return names;
    };
    // Checked rows lead, and names are compared without regard to case: danish stands before
    // Polish although a capital P has the lower code.
    EXPECT_EQ(sorted(true), CUnicodeString(u"danish;Polish;English;german;"));
    // Descending reverses the checked state along with the name, so the unchecked rows come first
    // here.
    EXPECT_EQ(sorted(false), CUnicodeString(u"german;English;Polish;danish;"));
}

class ElementPageRulesOverEngine : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of the suite. The tests below create engine
    // objects by name, which needs the modules registered.
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
};

TEST_F(ElementPageRulesOverEngine, OfferedLanguagesLeaveOutDigitsSpecialKindsAndHiddenOnes)
{
    auto languages = CreateEngineObject<IPredefinedLanguages>(ON_PredefinedLanguages);
    const CArray<CStringPair> offered = GetOfferedLanguages(languages);
    ASSERT_FALSE(offered.IsEmpty());
    bool latin = false;
    for (const CStringPair& pair : offered) {
        EXPECT_NE(pair.First, CUnicodeString(u"Digits"));
        EXPECT_NE(pair.First, CUnicodeString(u"OldEnglish")); // hidden
        latin = latin || (pair.First == u"Latin" && pair.Second == u"Latin alphabet");
    }
    EXPECT_TRUE(latin) << "alphabets are offered with their display names";

    // Unknown identifiers go wherever they stand; the known ones keep their order.
    CArray<CUnicodeString> stored{u"Klingon", u"German", u"Elvish", u"English", u"Quenya"};
    // The unknown names stand first, in the middle and last, so removal during the walk must not
    // skip a neighbour. The result is the number of names removed.
    EXPECT_EQ(RemoveUnknownLanguages(stored, languages), 3);
    EXPECT_EQ(stored, (CArray<CUnicodeString>{u"German", u"English"}));
}

TEST_F(ElementPageRulesOverEngine, AppliedPreRecognitionChangesOnlyTheEditedFieldsOfACopy)
{
    auto existing = CreateEngineObject<IPreRecognitionParams>(ON_PreRecognitionParams);
    // The values set here are the ones looked for after applying, so a field lost or reset on the
    // way shows up.
    existing->SetRecognitionMode(RM_Fast);
    existing->SetTextType(TT_Normal | TT_Matrix);
    existing->SetTextLanguage({u"German", u"English"});
    existing->SetExtract2DBarcodes(true);
    existing->GetPrerecognitionArea()->SetBottomAnchor(VozeVuzeduva::RA_PageTop);
    existing->GetPrerecognitionArea()->SetBottomOffset(TObj::rational(5));

    const CPreRecognitionFields read = ReadPreRecognitionFields(existing);
    EXPECT_EQ(read.Languages, (CArray<CUnicodeString>{u"German", u"English"}));
    EXPECT_TRUE(IsSameRestrictionRect(read.Area, existing->GetPrerecognitionArea()));
    EXPECT_NE(read.Area.Ptr(), existing->GetPrerecognitionArea()) << "the page edits its own copy";

    // Only the mode changed: the languages keep their stored order, the rest stays.
    CPreRecognitionFields edited = read;
    // Area is a pointer, so the copied fields still share one rectangle with read. Without the
    // clone, the later change of the left offset would reach read.Area too, and there would be no
    // difference left to detect.
    edited.Area = read.Area->Clone();
    edited.RecognitionMode = RM_Balanced;
    // The first argument is the object to start from, the second what the page read, the third
    // what it holds now. Fields that differ between the last two are written to a copy. German and
    // English keep their unsorted order because that list did not change.
    auto applied = MakeEditedPreRecognitionParams(existing, read, edited);
    ASSERT_NE(applied.Ptr(), existing.Ptr());
    EXPECT_EQ(applied->GetRecognitionMode(), RM_Balanced);
    EXPECT_EQ(existing->GetRecognitionMode(), RM_Fast) << "the engine's own object is not touched";
    EXPECT_EQ(applied->GetTextType(), TT_Normal | TT_Matrix);
    EXPECT_TRUE(applied->GetExtract2DBarcodes());
    CArray<CUnicodeString> languages;
    CopyStringList(languages, TObj::CPtr<IStringList>(applied->GetTextLanguage()));
    EXPECT_EQ(languages, (CArray<CUnicodeString>{u"German", u"English"}));
    EXPECT_TRUE(IsSameRestrictionRect(applied->GetPrerecognitionArea(), existing->GetPrerecognitionArea()));

    // Edited languages are written sorted ignoring case; an edited area is copied in.
    edited.Languages = {u"polish", u"English", u"German"};
    edited.Area->SetLeftOffset(TObj::rational(1, 4));
    edited.Extract2DBarcodes = false;
    // The second result is again built from existing and not from the first result, so it carries
    // the whole set of edits made since read.
    applied = MakeEditedPreRecognitionParams(existing, read, edited);
    // CopyStringList replaces what the array held: it still has two names from above, and exactly
    // three are expected now.
    CopyStringList(languages, TObj::CPtr<IStringList>(applied->GetTextLanguage()));
    EXPECT_EQ(languages, (CArray<CUnicodeString>{u"English", u"German", u"polish"}));
    EXPECT_EQ(applied->GetPrerecognitionArea()->GetLeftOffset(), TObj::rational(1, 4));
    // The bottom anchor came along with the cloned rectangle, so copying the edited area in must
    // not drop the sides that were left alone.
    EXPECT_EQ(applied->GetPrerecognitionArea()->GetBottomAnchor(), VozeVuzeduva::RA_PageTop);
    EXPECT_FALSE(applied->GetExtract2DBarcodes());
    EXPECT_EQ(applied->GetTextType(), TT_Normal | TT_Matrix);
}
