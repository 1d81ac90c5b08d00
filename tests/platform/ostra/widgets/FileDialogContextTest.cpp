// Filter lists of file dialogs: ids apart from positions, the toolkit's filter string, default
// extensions of saved names.
#include <gtest/gtest.h>

#include "ostra/CFileDialog.h"

using namespace Ostra;

namespace {
CFileDialogContext imageContext()
{
    CFileDialogContext c;
    // Ids are positions in an outside list, with gaps where formats were left out.
    c.AddFormat({1, u"TIFF (*.tif; *.tiff)", u" *.tif; *.tiff", u"tif"});
    c.AddFormat({4, u"PNG (*.png)", u" *.png", u".png"});
    c.InsertFormat(0, {0, u"Image files", u" *.tif; *.tiff; *.png", u""});
    c.AddFormat({3, u"All files|everything", u"*.*", u""});
    return c;
}
} // namespace

TEST(FileDialogContext, FiltersKeepTheirIdsAndReadAsTheToolkitWants)
{
    const CFileDialogContext c = imageContext();
    EXPECT_EQ(c.FindFormat(4), 2);
    EXPECT_EQ(c.FindFormat(3), 3);
    EXPECT_EQ(c.FindFormat(2), -1);
    EXPECT_EQ(c.GetWildcard(), "Image files|*.tif;*.tiff;*.png|TIFF (*.tif; *.tiff)|*.tif;*.tiff|PNG (*.png)|*.png|"
                               "All files/everything|*.*");
}

TEST(FileDialogContext, SavedNamesGetTheFiltersExtension)
{
    CFileDialogContext c = imageContext();
    struct Case {
        const char16_t* path;
        int filter;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"/data/scan", 1, u"/data/scan.tif"},
        {u"/data/scan", 2, u"/data/scan.png"},
        {u"/data/scan.jpg", 2, u"/data/scan.jpg"},      // an extension of its own stays
        {u"/data/v1.2/scan", 2, u"/data/v1.2/scan.png"}, // dots in folders do not count
        {u"/data/scan", 0, u"/data/scan"},              // no default extension
        {u"/data/scan", 9, u"/data/scan"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.ApplyDefaultExtension(k.path, k.filter), TObj::CUnicodeString(k.expected)) << TObj::CUnicodeString(k.path).ToUtf8();
    c.SetSelectedIndex(7);
    EXPECT_EQ(c.GetSelectedIndex(), 0);
    c.SetSelectedIndex(2);
    EXPECT_EQ(c.GetSelectedIndex(), 2);
}
