/*
 * Checks the shell settings against a scratch folder: defaults, saving, the texts in the file and
 * loading them again. Other tests write raw texts under a single key and load a new record, to see
 * which values are accepted and which fall back to a default. The scratch folder is made before
 * any settings are loaded or written, so that they go there. The last checks cover image file
 * extensions and access without current settings.
 */
#include <gtest/gtest.h>

#include "Shared/CShellSettings.h"
#include "StudioTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CRegistry.h"
#include "teppaobj/CSetup.h"

using namespace TObj;

namespace {

// What the user's settings file holds for a key below the studio's root.
CUnicodeString stored(const CScratchSettings& settings, const char16_t* section, const char16_t* name)
{
    // A separate registry is opened on the same files, so the value comes from what was saved and
    // not from the settings object under test.
    CRegistry::CHiveFiles files;
    files[ST_User] = settings.HiveFile("user");
    files[ST_Installation] = settings.HiveFile("installation");
    files[ST_Machine] = settings.HiveFile("machine");
    CRegistry registry(files);
    CUnicodeString value;
    // The result is not looked at: for a missing key the text stays empty, which the test below
    // uses to show that a setting was not written.
    registry.GetValue(ST_User, MakeRegistryKey(ST_User, section), name, value);
    return value;
}

// The whole life of one settings folder: the record's defaults, a save, and a second start
// that finds what the first one saved. One test, since cached settings keep what they read.
TEST(ShellSettingsTest, DefaultsThenRoundTrip)
{
    // Declared before the settings, so it is also destroyed after them.
    CScratchSettings scratch;
    CShellSettings first;
    first.Load();
    EXPECT_EQ(first.UserUnitsType, UUT_Dot);
    EXPECT_EQ(first.LayoutScale, 50);
    EXPECT_EQ(first.LayoutScaleType, LST_Normal);
    EXPECT_TRUE(first.IsMainFrameMaximized);
    EXPECT_TRUE(first.ShouldUseLargeTollbars);
    EXPECT_FALSE(first.ShouldShowElementReferencesBrowser);
    EXPECT_TRUE(first.MainFrameRect.IsRectNull());
    EXPECT_EQ(first.ElementsColor, RGB(50, 113, 208));
    EXPECT_EQ(first.NotFoundHypothesisColor, RGB(255, 150, 45));
    EXPECT_EQ(first.TemplateChoicePosition, CRect(50, 50, 350, 250));
    EXPECT_EQ(first.ExportedImageFilePrefix.ToUtf8(), "Page");
    EXPECT_EQ(first.ExportImageFormat, EIF_Tif);
    EXPECT_EQ(first.ExportImageColor, EIC_Color);
    EXPECT_EQ(first.GetImageFrameSplitRatio(), rational(2, 3));
    EXPECT_EQ(first.GetElementBrowserFrameSplitRatio(), rational(1, 3));
    EXPECT_EQ(first.TreeTabs.ToString().ToUtf8(), "1*2/3*1*1/2*0*0*0*1*0*2*");
    EXPECT_EQ(first.BatchColumns.Columns().Size(), 15);
    EXPECT_EQ(first.ClassBatchColumns.Columns().Size(), 8);
    EXPECT_EQ(first.ReferenceDraftColumns.Columns().Size(), 2);

    // The values below differ from the defaults checked above, so a setting that is not saved or
    // not read cannot pass by chance.
    first.UserUnitsType = UUT_Millimeter;
    first.LayoutScale = 125;
    first.LayoutScaleType = LST_Whole;
    first.MainFrameRect = CRect(10, 20, 810, 620);
    first.IsMainFrameMaximized = false;
    // The path holds a comma, which also separates the numbers of a rectangle, and must still come
    // back in one piece.
    first.OpenProjectPath = u"/home/ana/Forms,2024";
    first.BlocksColor = RGB(1, 2, 3);
    // 3/7 has no finite decimal form, so the equality after loading holds only if the fraction
    // itself is stored.
    first.SetHypothesesFrameSplitRatio(rational(3, 7));
    first.ExportImageFormat = EIF_Png;
    first.ExportFileSuffixMode = EFSM_Continiously;
    first.TrainingNavigationPosition = CPoint(-5, 7);
    // Changed on purpose although it is not saved: the second start must read false again.
    first.ShouldLoadProfilesFromXML = true;
    first.BatchColumns.Columns()[2].Width = 321;
    first.BatchColumns.SetSortColumn(3);
    first.FieldDraftColumns.Columns()[1].IsSortAscending = false;
    first.TreeTabs = CTabFrameInfo::Leaf({0, 1, 2});
    first.Save();

    // What the file holds, in the registry's own text forms.
    EXPECT_EQ(stored(scratch, u"Shell\\Dialogs", u"UserUnitsType").ToUtf8(), "Millimeter");
    EXPECT_EQ(stored(scratch, u"Shell\\Frames", u"MainFrameRect").ToUtf8(), "10,20,810,620");
    EXPECT_EQ(stored(scratch, u"Shell\\Frames", u"IsMainFrameMaximized").ToUtf8(), "false");
    // Two hexadecimal digits for each colour, red first.
    EXPECT_EQ(stored(scratch, u"Shell\\ColorScheme", u"BlocksColor").ToUtf8(), "#010203");
    EXPECT_EQ(stored(scratch, u"Shell\\ImageExport", u"ExportFileSuffixMode").ToUtf8(), "continiously");
    EXPECT_EQ(stored(scratch, u"Shell\\Frames\\Toolbar", u"ShouldUseLargeTollbars").ToUtf8(), "true");
    // An empty section puts the value directly below the studio's root. The test never sets this
    // value, so saving writes untouched settings too.
    EXPECT_EQ(stored(scratch, u"", u"MaxAdvancedRaltionsSymbols").ToUtf8(), "65536");
    // The column at position 2 is stored under number 14, so the number in the name is not the
    // position in the list.
    EXPECT_EQ(stored(scratch, u"Shell\\PacketView", u"Column width 14").ToUtf8(), "321");
    EXPECT_EQ(stored(scratch, u"Shell\\PacketView", u"Column type 1").ToUtf8(), "Icon");
    EXPECT_EQ(stored(scratch, u"Shell\\Training", u"FieldsDraftView SortAscendant 1").ToUtf8(), "false");
    // Never written back.
    EXPECT_TRUE(stored(scratch, u"Shell\\Classification", u"ShouldLoadProfilesFromXML").IsEmpty());

    CShellSettings second;
    second.Load();
    EXPECT_EQ(second.UserUnitsType, UUT_Millimeter);
    EXPECT_EQ(second.LayoutScale, 125);
    EXPECT_EQ(second.LayoutScaleType, LST_Whole);
    EXPECT_EQ(second.MainFrameRect, CRect(10, 20, 810, 620));
    EXPECT_FALSE(second.IsMainFrameMaximized);
    EXPECT_EQ(second.OpenProjectPath.ToUtf8(), "/home/ana/Forms,2024");
    EXPECT_EQ(second.BlocksColor, RGB(1, 2, 3));
    EXPECT_EQ(second.GetHypothesesFrameSplitRatio(), rational(3, 7));
    EXPECT_EQ(second.ExportImageFormat, EIF_Png);
    EXPECT_EQ(second.ExportFileSuffixMode, EFSM_Continiously);
    EXPECT_EQ(second.TrainingNavigationPosition, CPoint(-5, 7));
    // The first record had true here; the flag was not written, so the default is back.
    EXPECT_FALSE(second.ShouldLoadProfilesFromXML);
    EXPECT_EQ(second.BatchColumns.Columns()[2].Width, 321);
    EXPECT_EQ(second.BatchColumns.GetSortColumn(), 3);
    EXPECT_FALSE(second.FieldDraftColumns.Columns()[1].IsSortAscending);
    EXPECT_EQ(second.TreeTabs, CTabFrameInfo::Leaf({0, 1, 2}));
}

TEST(ShellSettingsTest, RatiosOutsideZeroToOneFallBackToTheirDefaults)
{
    CScratchSettings scratch;
    // The same key opened as plain text, which lets the test store values that the typed setting
    // would not write itself.
    const CSetup<CUnicodeString> raw(u"Shell\\Frames", u"ImageFrameSplitRatio", CUnicodeString());
    // Both ends of the range are valid, so 0 and 1 are kept. A value above 1 or below 0, a zero
    // denominator and plain words all give the default of 2/3.
    struct {
        const char16_t* text;
        rational expected;
    } const cases[] = {
        {u"3/2", rational(2, 3)}, {u"-1/2", rational(2, 3)}, {u"1/0", rational(2, 3)}, {u"nonsense", rational(2, 3)},
        {u"1/4", rational(1, 4)}, {u"0", rational(0)}, {u"1", rational(1)},
    };
    for (const auto& c : cases) {
        raw.SetString(c.text);
        // A new record for each text, loaded after the text is written, so nothing stays from the
        // row before.
        CShellSettings settings;
        settings.Load();
        EXPECT_EQ(settings.GetImageFrameSplitRatio(), c.expected) << CUnicodeString(c.text).ToUtf8();
    }
    CShellSettings settings;
    settings.SetElementBrowserReferencesRatio(rational(5, 4));
    // A ratio that is too large is not cut down to 1 but gives the default of one half.
    EXPECT_EQ(settings.GetElementBrowserReferencesRatio(), rational(1, 2));
}

TEST(ShellSettingsTest, ImageFormatExtensions)
{
    EXPECT_EQ(GetImageFormatExtension(EIF_Tif).ToUtf8(), "tif");
    EXPECT_EQ(GetImageFormatExtension(EIF_Pcx).ToUtf8(), "pcx");
    // The cast makes a value that has no extension; it must raise an error and not return an empty
    // text.
    EXPECT_THROW(GetImageFormatExtension(static_cast<TExportImageFormat>(3)), CInternalException);
    // Detached first, so the result does not depend on what an earlier test left as the current
    // settings.
    SetShellSettings(nullptr);
    EXPECT_THROW(GetShellSettings(), CInternalException);
}

} // namespace

// Stores the mode as raw text and loads a new record for each row. Names are matched without
// regard to case, so the lower-case form works, while numbers outside the modes and an empty text
// give the default, TNM_All.
TEST(ShellSettingsTest, TheNavigationModeIsOneOfTheFourOrTheDefault)
{
    CScratchSettings scratch;
    const CSetup<CUnicodeString> raw(u"Shell\\Training", u"TrainingNavigationMode", CUnicodeString());
    struct {
        const char16_t* text;
        TTrainingNavigationMode expected;
    } const cases[] = {{u"Fields", TNM_Fields}, {u"selected", TNM_Selected}, {u"7", TNM_All}, {u"-1", TNM_All}, {u"", TNM_All}};
    for (const auto& c : cases) {
        raw.SetString(c.text);
        CShellSettings settings;
        settings.Load();
        EXPECT_EQ(settings.TrainingNavigationMode, c.expected) << CUnicodeString(c.text).ToUtf8();
    }
}
