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
#include "support/TestPdf.h"
#include "teppaobj/CException.h"
#include "teppaobj/ObjectFactory.h"

using namespace MorvathStudio;

namespace {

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
    TestSupport::WritePdf(folder.Path("plain.pdf"), 2);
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
