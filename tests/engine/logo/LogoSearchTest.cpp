// Logos found on generated scans among marks that differ from them in one letter, one word or
// the frame: at other resolutions, skewed, noisy and printed smaller or larger than the sample.
// Also through the matcher, as a logo element of a layout.
#include "CLayoutMatcher.h"
#include "CLogoDatabase.h"

#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/ObjectFactory.h"

#include "CPageCanvas.h"

#include "engine/matcher/MatchChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace MorvathStudio;
using namespace MorvathStudio::Logos;

namespace {

// The page: the logo and three look-alikes, in dots.
const TObj::CRect Logo(1500, 200, 2100, 350);
struct CMarkSpec { TObj::CRect Box; const char* Letter; const char* Word; bool Square; };
const CMarkSpec LookAlikes[] = {
    {TObj::CRect(150, 200, 750, 350), "M", "NORTHWIND", false},
    {TObj::CRect(150, 700, 750, 850), "N", "NORTHWOOD", false},
    {TObj::CRect(1500, 700, 2100, 850), "N", "NORTHWIND", true},
};

struct CScan { int Resolution; double Skew; double Noise; double Scale; };

// The logo printed `scale` times its sample's size about its centre, and the look-alikes.
PageGen::CPageCanvas* printPage(PageGen::CPageCanvas& canvas, double scale)
{
    const TObj::CPoint c = Logo.CenterPoint();
    const int w = int(Logo.Width() * scale / 2), h = int(Logo.Height() * scale / 2);
    canvas.Mark(TObj::CRect(c.x - w, c.y - h, c.x + w, c.y + h), "N", "NORTHWIND");
    for (const CMarkSpec& m : LookAlikes)
        canvas.Mark(m.Box, m.Letter, m.Word, m.Square);
    canvas.Text(150, 1100, "Harbour Road 17, Bristol BS1 4QA", "Liberation Sans", 11);
    return &canvas;
}

TObj::CPtr<CLogoDatabase> database()
{
    // Samples cut from clean prints at 300 dpi: the logo, and one look-alike as a logo of its own.
    TObj::CPtr<CLogoDatabase> db(new CLogoDatabase);
    auto sample = [&](const char16_t* name, const char* letter, const char* word) {
        PageGen::CPageCanvas canvas(800, 400, PageGen::CScanSettings());
        canvas.Mark(TObj::CRect(100, 100, 700, 250), letter, word);
        TObj::CUnicodeString error;
        EXPECT_TRUE(dynamic_cast<CLogo*>(db->CreateLogo(name))->AddSample(*canvas.Scan(), 300, TObj::CRect(0, 0, 800, 400), error));
    };
    sample(u"Northwind", "N", "NORTHWIND");
    sample(u"Northwood", "N", "NORTHWOOD");
    return db;
}

TObj::CRect toDots(const TObj::CRect& pixels, int resolution)
{
    auto d = [&](int v) { return int(int64_t(v) * 300 / resolution); };
    return TObj::CRect(d(pixels.left), d(pixels.top), d(pixels.right), d(pixels.bottom));
}

// Within 2 mm on every side.
bool near(const TObj::CRect& a, const TObj::CRect& b)
{
    return MatcherTest::NearBox(a, b, 2 * MatcherTest::Millimetre);
}

using MatcherTest::BoxText;

} // namespace

TEST(LogoSearch, TheLogoIsFoundAndItsLookAlikesAreNot)
{
    const TObj::CPtr<CLogoDatabase> db = database();
    const CScan scans[] = {
        {300, 0, 0, 1.0},
        {300, 1.2, 0.3, 0.9},
        {200, -1.5, 0.4, 1.1},
        {150, 0.8, 0.2, 0.85},
        {300, -0.6, 0.5, 1.2},
    };
    for (const CScan& s : scans) {
        SCOPED_TRACE(std::to_string(s.Resolution) + " dpi, skew " + std::to_string(s.Skew) + ", noise " + std::to_string(s.Noise) +
            ", scale " + std::to_string(s.Scale));
        PageGen::CScanSettings scan;
        scan.Resolution = s.Resolution;
        scan.Skew = s.Skew;
        scan.Noise = s.Noise;
        scan.Seed = uint64_t(s.Resolution) + 7;
        PageGen::CPageCanvas canvas(2480, 1300, scan);
        printPage(canvas, s.Scale);
        const TObj::CPtr<Image::CBitmap> page = canvas.Scan();
        // The generator counts lines rising to the right as positive skew, the search the other way.
        const double skew = -s.Skew;
        const TObj::CRect printed = canvas.Truth().front().Box;

        const std::vector<CLogoFind> found = db->FindLogo(u"Northwind", *page, s.Resolution, skew, {}, 5);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_TRUE(near(toDots(found[0].Box, s.Resolution), printed)) << BoxText(toDots(found[0].Box, s.Resolution)) << " for " << BoxText(printed);
        EXPECT_GT(found[0].Quality, 0.6);

        // The look-alike kept as a logo of its own is found as that one only.
        const std::vector<CLogoFind> other = db->FindLogo(u"Northwood", *page, s.Resolution, skew, {}, 5);
        ASSERT_EQ(other.size(), 1u);
        EXPECT_TRUE(near(toDots(other[0].Box, s.Resolution), canvas.Truth()[2].Box)) << BoxText(toDots(other[0].Box, s.Resolution));
    }
}

TEST(LogoSearch, OnlyTheAreaGivenIsSearched)
{
    const TObj::CPtr<CLogoDatabase> db = database();
    PageGen::CPageCanvas canvas(2480, 1300, PageGen::CScanSettings());
    printPage(canvas, 1.0);
    const TObj::CPtr<Image::CBitmap> page = canvas.Scan();
    EXPECT_TRUE(db->FindLogo(u"Northwind", *page, 300, 0, {TObj::CRect(0, 0, 1200, 1300)}, 5).empty());
    EXPECT_EQ(db->FindLogo(u"Northwind", *page, 300, 0, {TObj::CRect(0, 0, 1200, 1300), TObj::CRect(1700, 200, 1900, 400)}, 5).size(), 1u);
    // Areas off the page, unknown names and blank pages find nothing, without complaint.
    EXPECT_TRUE(db->FindLogo(u"Northwind", *page, 300, 0, {TObj::CRect(5000, 5000, 6000, 6000)}, 5).empty());
    EXPECT_TRUE(db->FindLogo(u"Finch", *page, 300, 0, {}, 5).empty());
    EXPECT_TRUE(db->FindLogo(u"Northwind", Image::CBitmap(400, 300, 1), 300, 0, {}, 5).empty());
    EXPECT_TRUE(db->FindLogo(u"Northwind", Image::CBitmap(), 300, 0, {}, 5).empty());
}

namespace {

class CReport : public Matching::IMatchReport {
public:
    std::vector<std::u16string> Messages;
    void Message(const std::u16string& text) override { Messages.push_back(text); }
    bool Continue() override { return true; }
};

} // namespace

TEST(LogoSearch, TheMatcherFindsALogoElement)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    layout->SetLogoDatabase(database());
    auto* root = dynamic_cast<ICompoundElement*>(layout->GetAlternative(0));
    IElement* element = root->CreateSubElement(ET_Logo, false, u"Sender", -1);
    dynamic_cast<ILogoElement*>(element)->SetLogoNames({TObj::CUnicodeString(u"Northwind")});
    IElement* unknown = root->CreateSubElement(ET_Logo, false, u"Other", -1);
    dynamic_cast<ILogoElement*>(unknown)->SetLogoNames({TObj::CUnicodeString(u"Finch")});
    unknown->SetPurpose(EP_Optional);

    PageGen::CScanSettings scan;
    scan.Resolution = 200;
    scan.Skew = 0.7;
    scan.Noise = 0.3;
    PageGen::CPageCanvas canvas(2480, 1300, scan);
    printPage(canvas, 0.95);
    const TObj::CPtr<Image::CBitmap> page = canvas.Scan();
    Matching::CPageContent content;
    content.Page = TObj::CRect(0, 0, 2480, 1300);
    content.Resolution = 200;
    content.SkewDegrees = -0.7;
    content.ReadImage = [&] { return page; };
    CReport report;
    Matching::CLayoutMatcher matcher(layout, {&content}, &report);
    const Matching::CMatchResult result = matcher.MatchAlternative(0);
    bool found = false;
    for (const Matching::CMatchedBox& b : result.Boxes)
        if (b.Object.Ptr() == dynamic_cast<ITemplateObject*>(element)) {
            found = true;
            EXPECT_TRUE(near(b.Box, canvas.Truth().front().Box)) << BoxText(b.Box);
            ASSERT_FALSE(b.Properties.empty());
            EXPECT_EQ(TObj::CUnicodeString(b.Properties[0].Value).ToUtf8(), "Northwind");
        } else {
            EXPECT_NE(b.Object.Ptr(), dynamic_cast<ITemplateObject*>(unknown));
        }
    EXPECT_TRUE(found);
    auto told = [](const CReport& r, const char* key) {
        return std::any_of(r.Messages.begin(), r.Messages.end(),
            [&](const std::u16string& m) { return TObj::CUnicodeString(m).ToUtf8().find(key) != std::string::npos; });
    };
    EXPECT_TRUE(told(report, "MSG_MTC_LOGO_UNKNOWN"));

    // A page whose image cannot be read: said so, and the logo counts as not found.
    content.ReadImage = nullptr;
    CReport blind;
    Matching::CLayoutMatcher again(layout, {&content}, &blind);
    for (const Matching::CMatchedBox& b : again.MatchAlternative(0).Boxes)
        EXPECT_NE(b.Object.Ptr(), dynamic_cast<ITemplateObject*>(element));
    EXPECT_TRUE(told(blind, "MSG_MTC_LOGO_NO_IMAGE"));
}
