// PDF documents: pages rendered at a resolution, and password-protected documents.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "ImageTestSupport.h"
#include "support/TestPdf.h"

using namespace ImageTest;

namespace {

// Answers with the passwords in turn, then has none; records the retry flags it was given.
class CPasswordList : public Image::IImagePasswordCallback {
public:
    explicit CPasswordList(std::vector<std::string> passwords) : m_passwords(std::move(passwords)) {}
    bool GetPassword(TObj::CUnicodeString& password, bool owner, bool retry) override
    {
        EXPECT_FALSE(owner);
        retries.push_back(retry);
        if (m_next == m_passwords.size())
            return false;
        password = TObj::CUnicodeString(m_passwords[m_next++]);
        return true;
    }
    std::vector<bool> retries;

private:
    std::vector<std::string> m_passwords;
    size_t m_next = 0;
};

} // namespace

TEST(PdfDocumentTest, PagesAreRenderedAtTheChosenResolution)
{
    CScratchFolder folder;
    TestSupport::WritePdf(folder.Path("two.pdf"), 2);
    auto services = Services();
    EXPECT_EQ(services->GetImageFileKind(folder.File("two.pdf")), Image::IFK_Document);
    auto document = services->OpenDocument(folder.File("two.pdf"), nullptr);
    ASSERT_EQ(document->GetPageCount(), 2);
    EXPECT_EQ(document->GetRenderResolution(), 300);

    document->SetRenderResolution(72);
    auto page = document->GetPage(1);
    Image::IImageInfo* info = page->GetInfo();
    EXPECT_EQ(info->GetWidth(), 200);
    EXPECT_EQ(info->GetHeight(), 100);
    EXPECT_EQ(info->GetXResolution(), 72);
    // Nothing but black on white: the page comes at one bit (a set bit is ink).
    EXPECT_EQ(info->GetColorType(), Image::CT_BlackWhite);
    auto pixels = page->GetBitmap();
    // PDF's y axis points up: the square covers rows 20 to 79 from the top as well.
    EXPECT_EQ(PixelAt(*pixels, 50, 50), 1u);
    EXPECT_EQ(PixelAt(*pixels, 10, 50), 0u);
    EXPECT_EQ(PixelAt(*pixels, 50, 90), 0u);

    document->SetRenderResolution(144);
    EXPECT_EQ(document->GetPage(0)->GetInfo()->GetWidth(), 400);
    int64_t sourceFormat = 0;
    EXPECT_TRUE(page->GetInfo()->GetProperties()->GetIntProperty(Image::PROP_SOURCE_FILE_FORMAT, sourceFormat));
    EXPECT_EQ(sourceFormat, Image::IFF_Pdf);
}

TEST(PdfDocumentTest, ProtectedDocumentAsksForItsPassword)
{
    CScratchFolder folder;
    TestSupport::WritePdf(folder.Path("plain.pdf"), 3);
    const std::string command = "qpdf --encrypt letmein owner-secret 256 -- '" + folder.Path("plain.pdf") + "' '" +
        folder.Path("locked.pdf") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    auto services = Services();
    const TObj::CUnicodeString path = folder.File("locked.pdf");

    {
        CPasswordList callback({"letmein"});
        auto document = services->OpenDocument(path, &callback);
        EXPECT_EQ(document->GetPageCount(), 3);
        EXPECT_EQ(callback.retries, std::vector<bool>{false});
        document->SetRenderResolution(72);
        EXPECT_EQ(PixelAt(*document->GetPage(2)->GetBitmap(), 50, 50), 1u);   // ink
    }
    {
        // A wrong password is asked again with retry set; the right one then opens.
        CPasswordList callback({"guess", "letmein"});
        EXPECT_EQ(services->OpenDocument(path, &callback)->GetPageCount(), 3);
        EXPECT_EQ(callback.retries, (std::vector<bool>{false, true}));
    }
    {
        CPasswordList callback({"guess"});
        EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(path, &callback); }), "ERR_IMG_WRONG_PASSWORD");
        EXPECT_EQ(callback.retries, (std::vector<bool>{false, true}));
    }
    {
        CPasswordList callback({});
        EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(path, &callback); }), "ERR_IMG_NEED_PASSWORD");
    }
    EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(path, nullptr); }), "ERR_IMG_NEED_PASSWORD");
    {
        // A callback that insists on a wrong password does not keep the services asking for ever.
        CPasswordList callback(std::vector<std::string>(100, "guess"));
        EXPECT_EQ(CheckErrorKey([&] { services->OpenDocument(path, &callback); }), "ERR_IMG_WRONG_PASSWORD");
        EXPECT_LT(callback.retries.size(), 100u);
    }
    // The owner's password opens it too.
    CPasswordList owner({"owner-secret"});
    EXPECT_EQ(services->OpenDocument(path, &owner)->GetPageCount(), 3);
}

TEST(PdfDocumentTest, DamagedPdfIsRefused)
{
    CScratchFolder folder;
    std::ofstream(folder.Path("bad.pdf")) << "%PDF-1.4\nthis is not a document\n";
    EXPECT_EQ(CheckErrorKey([&] { Services()->OpenDocument(folder.File("bad.pdf"), nullptr); }), "ERR_IMG_BAD_FILE");
}
