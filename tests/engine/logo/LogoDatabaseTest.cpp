// The logo database's file form read back, refused with a clear error when damaged (and the
// database then unchanged), samples grouped into clusters, and the database kept with the layout.
#include "CLogoDatabase.h"

#include "MorvathStudio/IError.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

#include "CPageCanvas.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

using namespace MorvathStudio;
using namespace MorvathStudio::Logos;

namespace {

// A page holding a mark at 300 dpi, slightly noisy.
TObj::CPtr<Image::CBitmap> markPage(const std::string& letter, const std::string& word, const TObj::CRect& box, double noise = 0,
    uint64_t seed = 1)
{
    PageGen::CScanSettings scan;
    scan.Noise = noise;
    scan.Seed = seed;
    PageGen::CPageCanvas canvas(1000, 600, scan);
    canvas.Mark(box, letter, word);
    return canvas.Scan();
}

const TObj::CRect MarkBox(100, 100, 700, 250);

std::vector<uint8_t> saved(const CLogoDatabase& db)
{
    TObj::CMemoryFile file;
    {
        TObj::CArchive archive(file, TObj::CArchive::Store);
        db.Save(archive);
        archive.Close();
    }
    return file.Data();
}

void load(CLogoDatabase& db, const std::vector<uint8_t>& bytes)
{
    TObj::CMemoryFile file(bytes.data(), int64_t(bytes.size()), u"logos.kmv");
    TObj::CArchive archive(file, TObj::CArchive::Load);
    db.Load(archive);
}

TObj::CPtr<CLogoDatabase> twoLogos()
{
    TObj::CPtr<CLogoDatabase> db(new CLogoDatabase);
    TObj::CUnicodeString error;
    auto* north = dynamic_cast<CLogo*>(db->CreateLogo(u"Northwind"));
    EXPECT_TRUE(north->AddSample(*markPage("N", "NORTHWIND", MarkBox), 300, TObj::CRect(0, 0, 1000, 600), error)) << error.ToUtf8();
    auto* alder = dynamic_cast<CLogo*>(db->CreateLogo(u"Alder"));
    EXPECT_TRUE(alder->AddSample(*markPage("A", "ALDER", TObj::CRect(80, 80, 500, 200)), 200, TObj::CRect(0, 0, 1000, 600), error));
    return db;
}

// Where the first sample's width is written: magic, version, logo count, the name "Northwind",
// cluster count, sample count (small values of one byte each).
size_t firstSampleAt()
{
    return 4 + 1 + 1 + (1 + 2 * 9) + 1 + 1;
}

// A small value of the archive as one byte (-64..63).
uint8_t small(int value)
{
    return uint8_t((value << 1) ^ (value >> 31));
}

void put32(std::vector<uint8_t>& bytes, size_t at, int32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
}

} // namespace

TEST(LogoDatabase, FileFormReadsBackWhatWasSaved)
{
    TObj::CPtr<CLogoDatabase> db = twoLogos();
    const std::vector<uint8_t> bytes = saved(*db);
    CLogoDatabase back;
    load(back, bytes);
    ASSERT_EQ(back.GetLogoCount(), 2);
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(back.GetLogo(i)->GetName(), db->GetLogo(i)->GetName());
        ASSERT_EQ(back.GetLogo(i)->GetClusterCount(), 1);
        ILogoCluster* a = back.GetLogo(i)->GetCluster(0);
        ILogoCluster* b = db->GetLogo(i)->GetCluster(0);
        EXPECT_TRUE(*a->GetBitmap() == *b->GetBitmap());
        EXPECT_EQ(a->GetResolution(), b->GetResolution());
        EXPECT_EQ(a->GetSize(), b->GetSize());
    }
    EXPECT_EQ(back.GetLogo(1)->GetCluster(0)->GetResolution(), 200);
    // A sample is trimmed to its ink: the ring and the word, not the page.
    const TObj::CSize size = back.GetLogo(0)->GetCluster(0)->GetSize();
    EXPECT_NEAR(size.cy, MarkBox.Height(), 6);
    EXPECT_LT(size.cx, MarkBox.Width() + 6);
    EXPECT_EQ(saved(back), bytes);
}

TEST(LogoDatabase, DamagedFilesGiveAClearErrorAndChangeNothing)
{
    const std::vector<uint8_t> good = saved(*twoLogos());
    ASSERT_EQ(good[5], small(2));                   // the offsets hold: two logos,
    ASSERT_EQ(good[firstSampleAt() - 2], small(1)); // one cluster, one sample
    struct CCase {
        const char* What;
        std::function<void(std::vector<uint8_t>&)> Damage;
        const char* Reason;   // the text key of what the error names
    };
    const CCase cases[] = {
        {"empty", [](auto& b) { b.clear(); }, "NOT_A_DATABASE"},
        {"another kind of file", [](auto& b) { std::memcpy(b.data(), "%PDF", 4); }, "NOT_A_DATABASE"},
        {"newer format", [](auto& b) { b[4] = small(9); }, "NEWER"},
        {"cut in the header", [](auto& b) { b.resize(5); }, "ENDS_EARLY"},
        {"cut in a name", [](auto& b) { b.resize(12); }, "ENDS_EARLY"},
        {"cut in the first sample's pixels", [](auto& b) { b.resize(firstSampleAt() + 12 + 100); }, "SAMPLE_TOO_LARGE"},
        {"cut before the last byte", [](auto& b) { b.pop_back(); }, "SAMPLE_TOO_LARGE"},
        {"more logos than bytes", [](auto& b) { b[5] = 0xFE, b.insert(b.begin() + 6, {0xFF, 0xFF, 0x07}); }, "BAD_COUNT"},
        {"a negative logo count", [](auto& b) { b[5] = small(-1); }, "BAD_COUNT"},
        {"a sample larger than the file", [](auto& b) { put32(b, firstSampleAt(), 3999), put32(b, firstSampleAt() + 4, 3999); },
            "SAMPLE_TOO_LARGE"},
        {"a sample of impossible size", [](auto& b) { put32(b, firstSampleAt(), 0x7FFFFFFF); }, "BAD_SIZE"},
        {"a negative sample height", [](auto& b) { put32(b, firstSampleAt() + 4, -5); }, "BAD_SIZE"},
        {"a resolution of 0", [](auto& b) { put32(b, firstSampleAt() + 8, 0); }, "BAD_SIZE"},
        {"a cluster without samples", [](auto& b) { b[firstSampleAt() - 1] = small(0); }, "BAD_COUNT"},
        {"two logos of one name", [](auto& b) {
             // "Alder" becomes a second "Northwind".
             const std::u16string twin = u"Northwind";
             std::vector<uint8_t> name{small(int(twin.size()))};
             for (char16_t c : twin) name.insert(name.end(), {uint8_t(c), 0});
             size_t at = 0;
             for (size_t i = firstSampleAt(); i + 11 < b.size(); i++)
                 if (b[i] == small(5) && b[i + 1] == 'A' && b[i + 3] == 'l' && b[i + 5] == 'd') { at = i; break; }
             ASSERT_NE(at, 0u);
             b.erase(b.begin() + long(at), b.begin() + long(at) + 11);
             b.insert(b.begin() + long(at), name.begin(), name.end());
         }, "BAD_NAME"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.What);
        std::vector<uint8_t> bytes = good;
        c.Damage(bytes);
        TObj::CPtr<CLogoDatabase> db = twoLogos();
        const std::vector<uint8_t> before = saved(*db);
        try {
            load(*db, bytes);
            ADD_FAILURE() << "no error";
        } catch (const TObj::CCheckException& e) {
            // The error names the file and what is wrong with it.
            EXPECT_EQ(e.Error().Key(), "ERR_LOGO_DB_DAMAGED");
            EXPECT_EQ(e.Param(0).ToUtf8(), "logos.kmv");
            EXPECT_NE(e.Param(1).ToUtf8().find(c.Reason), std::string::npos) << e.Param(1).ToUtf8();
        }
        EXPECT_EQ(saved(*db), before);
    }
    // Every shorter prefix of a good file is refused the same way.
    for (size_t length = 0; length < good.size(); length += 7) {
        CLogoDatabase db;
        EXPECT_THROW(load(db, std::vector<uint8_t>(good.begin(), good.begin() + long(length))), TObj::CCheckException) << length;
    }
}

TEST(LogoDatabase, SamplesThatLookAlikeShareACluster)
{
    CLogoDatabase db;
    auto* logo = dynamic_cast<CLogo*>(db.CreateLogo(u"Northwind"));
    TObj::CUnicodeString error;
    const TObj::CRect page(0, 0, 1000, 600);
    ASSERT_TRUE(logo->AddSample(*markPage("N", "NORTHWIND", MarkBox), 300, page, error));
    // Scanned again with noise, and smaller: the same cluster.
    ASSERT_TRUE(logo->AddSample(*markPage("N", "NORTHWIND", MarkBox, 0.3, 5), 300, page, error));
    ASSERT_TRUE(logo->AddSample(*markPage("N", "NORTHWIND", TObj::CRect(150, 150, 630, 270)), 300, page, error));
    EXPECT_EQ(logo->GetClusterCount(), 1);
    EXPECT_EQ(logo->GetCluster(0)->GetCount(), 3);
    // Another design of the same logo starts a cluster of its own.
    ASSERT_TRUE(logo->AddSample(*markPage("N", "NW", TObj::CRect(100, 100, 400, 250)), 300, page, error));
    EXPECT_EQ(logo->GetClusterCount(), 2);
    logo->DeleteCluster(0);
    EXPECT_EQ(logo->GetClusterCount(), 1);
    EXPECT_EQ(logo->GetCluster(0)->GetCount(), 1);

    // Areas that hold no usable logo are refused with a reason, and nothing is added.
    const TObj::CPtr<Image::CBitmap> marks = markPage("N", "NORTHWIND", MarkBox);
    struct CCase { TObj::CRect Area; const char* Reason; };
    const CCase refused[] = {
        {TObj::CRect(800, 400, 1000, 600), "SAMPLE_EMPTY"},
        {TObj::CRect(-50, -50, 20, 20), "SAMPLE_EMPTY"},
        {TObj::CRect(MarkBox.left + 20, MarkBox.top + 20, MarkBox.left + 25, MarkBox.top + 80), "SAMPLE_TOO_SMALL"},
    };
    for (const CCase& c : refused) {
        error.Empty();
        EXPECT_FALSE(logo->AddSample(*marks, 300, c.Area, error));
        EXPECT_NE(error.ToUtf8().find(c.Reason), std::string::npos) << error.ToUtf8();
    }
    EXPECT_EQ(logo->GetClusterCount(), 1);
}

TEST(LogoDatabase, KeptWithTheLayoutAndCopied)
{
    TObj::CPtr<ITemplate> layout = TObj::CreateObject<ITemplate>(ON_Template);
    auto* persistent = dynamic_cast<IPersistentObject*>(layout.Ptr());
    auto store = [&](const TObj::IObject* root) {
        TObj::CMemoryFile file;
        TObj::CArchive archive(file, TObj::CArchive::Store);
        dynamic_cast<const IPersistentObject*>(root)->Save(archive);
        archive.Close();
        return file.Data();
    };
    // Without logos the layout is stored as before logos were kept with it: the text form alone.
    const std::vector<uint8_t> plain = store(layout);

    TObj::CPtr<CLogoDatabase> db = twoLogos();
    layout->SetLogoDatabase(db);
    const std::vector<uint8_t> withLogos = store(layout);
    ASSERT_GT(withLogos.size(), plain.size());
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), withLogos.begin()));

    TObj::CPtr<ITemplate> back = TObj::CreateObject<ITemplate>(ON_Template);
    TObj::CArray<TObj::CPtr<IError>> errors;
    {
        TObj::CMemoryFile file(withLogos.data(), int64_t(withLogos.size()));
        TObj::CArchive archive(file, TObj::CArchive::Load);
        dynamic_cast<IPersistentObject*>(back.Ptr())->Load(archive, errors);
    }
    ASSERT_EQ(back->GetLogoDatabase()->GetLogoCount(), 2);
    EXPECT_EQ(back->GetLogoDatabase()->GetLogo(1)->GetName().ToUtf8(), "Alder");
    EXPECT_EQ(saved(*dynamic_cast<CLogoDatabase*>(back->GetLogoDatabase())), saved(*db));
    EXPECT_TRUE(persistent != nullptr);

    // A layout stored with a damaged database does not read.
    std::vector<uint8_t> damaged = withLogos;
    damaged.resize(damaged.size() - 40);
    TObj::CPtr<ITemplate> broken = TObj::CreateObject<ITemplate>(ON_Template);
    TObj::CMemoryFile file(damaged.data(), int64_t(damaged.size()));
    TObj::CArchive archive(file, TObj::CArchive::Load);
    EXPECT_THROW(dynamic_cast<IPersistentObject*>(broken.Ptr())->Load(archive, errors), TObj::CCheckException);

    // A copy is the editor's to change: the original keeps its logos.
    TObj::CPtr<ILogoDatabase> copy = TObj::CreateObject<ILogoDatabase>(ON_LogoDatabase);
    TObj::CopyObject(copy, db);
    copy->DeleteLogo(copy->GetLogo(0));
    copy->GetLogo(0)->SetName(u"Finch");
    EXPECT_EQ(db->GetLogoCount(), 2);
    EXPECT_EQ(db->GetLogo(1)->GetName().ToUtf8(), "Alder");
    EXPECT_TRUE(db->IsNameUsed(u"Northwind"));
    EXPECT_FALSE(db->IsNameUsed(u"Finch"));

    // A name used twice could not be read back: the database does not take one (the editor asks
    // first). Keeping a logo's own name is no change.
    EXPECT_THROW(db->CreateLogo(u"Alder"), TObj::CInternalException);
    EXPECT_THROW(db->CreateLogo(u""), TObj::CInternalException);
    EXPECT_THROW(db->GetLogo(0)->SetName(u"Alder"), TObj::CInternalException);
    EXPECT_NO_THROW(db->GetLogo(0)->SetName(u"Northwind"));
    EXPECT_NO_THROW(db->GetLogo(0)->SetName(u"Finch"));
    EXPECT_EQ(db->GetLogoCount(), 2);
}
