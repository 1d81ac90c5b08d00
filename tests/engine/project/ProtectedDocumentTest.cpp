// Adding a password-protected document: the callback learns the document's name before it is
// asked for the password, and every page of the document is added.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <vector>

#include "Image/IImageServices.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/IProject.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "ProjectTestSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

// A PDF of `pages` pages of 200 x 100 points, each with a black square.
void WritePdf(const std::string& path, int pages)
{
    std::vector<std::string> objects;
    std::string kids;
    for (int i = 0; i < pages; i++)
        kids += std::to_string(3 + 2 * i) + " 0 R ";
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    const std::string content = "0 0 0 rg 20 20 60 60 re f";
    for (int i = 0; i < pages; i++) {
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents " + std::to_string(4 + 2 * i) + " 0 R >>");
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    std::ostringstream pdf;
    pdf << "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); i++) {
        offsets.push_back(static_cast<size_t>(pdf.tellp()));
        pdf << i + 1 << " 0 obj\n" << objects[i] << "\nendobj\n";
    }
    const size_t xref = static_cast<size_t>(pdf.tellp());
    pdf << "xref\n0 " << objects.size() + 1 << "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        char line[32];
        snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        pdf << line;
    }
    pdf << "trailer\n<< /Size " << objects.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
    ProjectTest::WriteBytes(path, pdf.str());
}

// Both callbacks of a password request, as the studio's password callback is.
class CPasswords : public Image::IImagePasswordCallback, public IPDFPasswordCallback {
public:
    std::vector<std::string> Events;
    std::string Password;
    void SetDocumentName(TObj::CUnicodeString name) override { Events.push_back("name " + name.ToUtf8()); }
    bool GetPassword(TObj::CUnicodeString& password, bool, bool retry) override
    {
        Events.push_back(retry ? "retry" : "password");
        if (retry)
            return false;
        password = TObj::CUnicodeString(Password);
        return true;
    }
};

} // namespace

TEST(ProtectedDocument, PagesAreAddedWithThePasswordTheCallbackGives)
{
    ProjectTest::CScratchFolder folder;
    WritePdf(folder.Path("plain.pdf"), 2);
    const std::string command = "qpdf --encrypt opensesame owner-secret 256 -- '" + folder.Path("plain.pdf") + "' '" +
        folder.Path("locked.pdf") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    auto project = TObj::CreateObject<IProject>(ON_Project);
    project->Create(folder.File("pdf.zqm"), PT_Layout);
    {
        CPasswords wrong;
        wrong.Password = "guess";
        CPageItems added;
        EXPECT_THROW(project->GetBatch()->AddFiles({folder.File("locked.pdf")}, added, &wrong, nullptr), TObj::CCheckException);
        EXPECT_EQ(added.Size(), 0);
        EXPECT_EQ(project->GetBatch()->GetPageItems()->GetCount(), 0);
    }
    CPasswords right;
    right.Password = "opensesame";
    CPageItems added;
    project->GetBatch()->AddFiles({folder.File("locked.pdf")}, added, &right, nullptr);
    EXPECT_EQ(right.Events, (std::vector<std::string>{"name locked.pdf", "password"}));
    ASSERT_EQ(added.Size(), 2);
    EXPECT_EQ(added[1]->GetSourcePageNumber(), 2);
    EXPECT_EQ(project->GetBatch()->GetPageResolution(2), 300);
    // 200 points at 300 dots per inch.
    EXPECT_NEAR(project->GetBatch()->GetPageImageRect(2).Width(), 833, 1);
    // The page image is kept in the project: the document is not opened again.
    EXPECT_NE(added[0]->GetPage()->GetImageHolder()->GetSourceImage(), nullptr);
}
