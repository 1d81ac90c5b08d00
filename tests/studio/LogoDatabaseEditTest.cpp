// The logo database editor's rules without its window: it edits a copy that the layout gets only
// on hand-over, a sample request ends before its logo goes, a file is read into a new database
// that replaces the copy only when the whole file was read, and saving reports its failures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Image/IImage.h"
#include "Image/IImageServices.h"
#include "Image/IRegion.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/ObjectNames.h"
#include "Project/LogoDatabaseEdit.h"
#include "StudioProjectSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CFile.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;
using TObj::CPtr;
using TObj::CRect;
using TObj::CUnicodeString;

namespace {

class CPageImage : public Image::IImageHolder {
public:
    explicit CPageImage(Image::IImage* image) : m_image(image) {}
    Image::IImage* GetSourceImage() const override { return m_image; }
    Image::IImage* GetBlackWhiteImage() const override { return nullptr; }
    void SetSourceImage(Image::IImage* image) override { m_image = image; }
    void SetBlackWhiteImage(Image::IImage*) override {}

private:
    CPtr<Image::IImage> m_image;
};

// The image view's side of a sample request, as far as the editor sees it: ending a request
// tells the requester, as the view does.
class CFakeSampleSource : public ILogoSampleSource {
public:
    ILogoSampleRequestCallback* Requester = nullptr;
    int Requests = 0, Cancels = 0;
    void RequestLogoSample(ILogoSampleRequestCallback* requester) override
    {
        TOBJ_PRESUME(requester);
        Requester = requester;
        Requests++;
    }
    void CancelLogoSampleRequest(ILogoSampleRequestCallback* requester) override
    {
        TOBJ_PRESUME(requester && requester == Requester);
        Cancels++;
        Requester = nullptr;
        requester->OnLogoSampleRequestEnded();
    }
};

class LogoDatabaseEditTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StudioProjects::RegisterEngineModules(); }
    void SetUp() override
    {
        layout = TObj::CreateObject<ITemplate>(ON_Template);
        ASSERT_TRUE(layout);
        layout->GetLogoDatabase()->CreateLogo(u"Sender");
        // As a project opened from its file has it.
        TObj::CheckedCast<IPersistentObject>(layout.Ptr())->SetSaved();
        ASSERT_FALSE(layout->IsModified());
        // A page at 300 dpi with two marks unlike each other: a tall block and a wide frame with a bar.
        Image::CBitmap bits(600, 300, 8);
        for (int y = 20; y < 180; y++)
            for (int x = 40; x < 120; x++) bits.Row(y)[x] = 0;
        for (int y = 150; y < 260; y++)
            for (int x = 300; x < 560; x++)
                if (y < 160 || y >= 250 || x < 310 || x >= 550 || (y > 200 && y < 210)) bits.Row(y)[x] = 0;
        auto services = TObj::CreateObject<Image::IImageServices>(ON_ImageServices);
        page = new CPageImage(services->CreateImage(bits, 300, 300));
    }
    CPtr<Image::IRegion> Region(const CRect& rect)
    {
        CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(ON_Region);
        region->SetRect(rect);
        return region;
    }
    static CUnicodeString Names(const ILogoDatabase* database)
    {
        CUnicodeString names;
        for (int i = 0; i < database->GetLogoCount(); i++) names += database->GetLogo(i)->GetName() + u";";
        return names;
    }

    CPtr<ITemplate> layout;
    CPtr<Image::IImageHolder> page;
    StudioProjects::CScratchFolder folder;
};

} // namespace

TEST_F(LogoDatabaseEditTest, TheLayoutGetsTheCopyOnlyOnHandOver)
{
    ILogoDatabase* original = layout->GetLogoDatabase();
    {
        CLogoDatabaseEdit edit(layout);
        EXPECT_NE(edit.GetDatabase(), original);
        EXPECT_EQ(Names(edit.GetDatabase()), u"Sender;");
        EXPECT_FALSE(edit.IsModified());
        ILogo* added = edit.AddLogo(u"Stamp");
        edit.RenameLogo(edit.GetDatabase()->GetLogo(0), u"Letterhead");
        EXPECT_TRUE(edit.IsModified());
        EXPECT_EQ(added->GetName(), u"Stamp");
        // Cancel: the edit goes and the layout keeps what it had.
    }
    EXPECT_EQ(layout->GetLogoDatabase(), original);
    EXPECT_EQ(Names(original), u"Sender;");
    EXPECT_FALSE(layout->IsModified());

    CLogoDatabaseEdit edit(layout);
    edit.AddLogo(u"Stamp");
    edit.HandOver();
    EXPECT_EQ(layout->GetLogoDatabase(), edit.GetDatabase());
    EXPECT_EQ(Names(layout->GetLogoDatabase()), u"Sender;Stamp;");
    // The project's save question and title follow the layout's mark.
    EXPECT_TRUE(layout->IsModified());
    EXPECT_FALSE(edit.IsModified());
}

TEST_F(LogoDatabaseEditTest, SamplesGoToTheirLogoAndDeletingItEndsTheRequest)
{
    CLogoDatabaseEdit edit(layout);
    ILogo* sender = edit.GetDatabase()->GetLogo(0);
    ILogo* stamp = edit.AddLogo(u"Stamp");
    CFakeSampleSource source;
    int added = 0, ended = 0;
    CUnicodeString refused;
    edit.OnSampleAdded = [&] { added++; };
    edit.OnSampleRefused = [&](const CUnicodeString& text) { refused = text; };
    edit.OnCollectingEnded = [&] { ended++; };

    edit.StartCollecting(&source, sender);
    ASSERT_EQ(source.Requester, &edit);
    source.Requester->OnLogoSample(page, Region(CRect(30, 10, 130, 190)));
    source.Requester->OnLogoSample(page, Region(CRect(290, 140, 570, 270)));
    EXPECT_EQ(added, 2);
    EXPECT_EQ(sender->GetClusterCount(), 2);
    // An area without ink is the engine's to refuse; the request goes on.
    source.Requester->OnLogoSample(page, Region(CRect(400, 20, 500, 100)));
    EXPECT_FALSE(refused.IsEmpty());
    EXPECT_TRUE(edit.IsCollecting());

    // Deleting the logo samples go to ends the request before the logo goes.
    edit.DeleteLogo(sender);
    EXPECT_FALSE(edit.IsCollecting());
    EXPECT_EQ(source.Cancels, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(source.Requester, nullptr);
    EXPECT_EQ(stamp->GetClusterCount(), 0);

    // The only logo left, deleted while collecting for it.
    edit.StartCollecting(&source, stamp);
    EXPECT_NO_THROW(edit.DeleteLogo(stamp));
    EXPECT_EQ(edit.GetDatabase()->GetLogoCount(), 0);
    EXPECT_FALSE(edit.IsCollecting());
    // Stopping twice, or when the source ended the request itself, is no error.
    EXPECT_NO_THROW(edit.StopCollecting());
    ILogo* again = edit.AddLogo(u"Again");
    edit.StartCollecting(&source, again);
    source.CancelLogoSampleRequest(&edit);
    EXPECT_FALSE(edit.IsCollecting());
    EXPECT_EQ(source.Requests, 3);
}

TEST_F(LogoDatabaseEditTest, FilesRoundTripAndAFailedLoadKeepsTheCopy)
{
    const CUnicodeString path = folder.File("logos.kmv");
    {
        CLogoDatabaseEdit edit(layout);
        CFakeSampleSource source;
        edit.StartCollecting(&source, edit.GetDatabase()->GetLogo(0));
        source.Requester->OnLogoSample(page, Region(CRect(30, 10, 130, 190)));
        edit.AddLogo(u"Stamp");
        edit.Save(path);
    }
    // Nothing of the temporary file is left beside the saved one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1);

    CLogoDatabaseEdit edit(layout);
    edit.AddLogo(u"Before");
    ILogoDatabase* before = edit.GetDatabase();
    const CUnicodeString damaged = folder.File("damaged.kmv");
    {
        // The head of a good file, cut short inside the first logo's samples.
        const std::vector<uint8_t> bytes = TObj::CFile::ReadBytes(path);
        TObj::CFile::WriteBytes(damaged, bytes.data(), static_cast<int64_t>(bytes.size() / 2));
    }
    for (const CUnicodeString& bad : {damaged, folder.File("missing.kmv")}) {
        EXPECT_THROW(edit.Load(bad), TObj::CException) << bad.ToUtf8();
        EXPECT_EQ(edit.GetDatabase(), before);
        EXPECT_EQ(Names(edit.GetDatabase()), u"Sender;Before;");
    }

    // Loading while collecting ends the request first; the loaded logos replace the copy's.
    CFakeSampleSource source;
    edit.StartCollecting(&source, edit.GetDatabase()->GetLogo(1));
    edit.Load(path);
    EXPECT_FALSE(edit.IsCollecting());
    EXPECT_EQ(source.Cancels, 1);
    EXPECT_NE(edit.GetDatabase(), before);
    EXPECT_EQ(Names(edit.GetDatabase()), u"Sender;Stamp;");
    EXPECT_EQ(edit.GetDatabase()->GetLogo(0)->GetClusterCount(), 1);
    EXPECT_TRUE(edit.IsModified());
}

TEST_F(LogoDatabaseEditTest, AFailedSaveRaisesAndLeavesTheOldFile)
{
    CLogoDatabaseEdit edit(layout);
    EXPECT_THROW(edit.Save(folder.File("no-such-folder/logos.kmv")), TObj::CException);

    const CUnicodeString path = folder.File("logos.kmv");
    TObj::CFile::WriteText(path, CUnicodeString(u"kept"));
    // A folder of that name where the temporary file would go cannot be replaced by a file.
    std::filesystem::create_directory(folder.Path() / "blocked.kmv");
    EXPECT_THROW(edit.Save(folder.File("blocked.kmv")), TObj::CException);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() / "blocked.kmv"));
    edit.Save(path);
    EXPECT_NE(TObj::CFile::ReadText(path), u"kept");
}
