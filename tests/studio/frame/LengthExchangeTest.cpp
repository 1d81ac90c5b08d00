#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include "Dialogs/UserUnitsExchange.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDialog.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/FileSystem.h"

using namespace Ostra;
using namespace TObj;

namespace {

class CLengthsDialog : public CDialog {
public:
    CLengthsDialog() : CDialog("IDD_SH_TEST_LENGTHS") {}
    int length = 300;
    CRect rect{0, 0, 300, 600};
    CUserUnitsQuad quad{{0, 10, 20, 30}};
    double number = 1.5;
    std::function<void(CLengthsDialog&)> script;

    bool OnInitDialog() override
    {
        CDialog::OnInitDialog();
        if (script) {
            auto run = script;
            OstraTest::RunSoon([this, run] { run(*this); });
        }
        return true;
    }
    void DoDataExchange(CDataExchange* dx) override
    {
        DDX_UserUnits(dx, 1001, length, INT_MIN, 1200);
        DDX_UserUnitsRect(dx, 1002, rect, false);
        DDX_UserUnitsQuad(dx, 1003, quad);
        DDX_Float(dx, 1004, number, 0.0, 10.0);
    }
};

TEST(LengthExchangeTest, EditsShowUserUnitsAndRefuseBadEntries)
{
    ASSERT_TRUE(LoadResourceModule(CUnicodeString(STUDIO_TEST_MODULE)));
    const char* bin = std::getenv("PRAXEL_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    LoadResourceModule(FileSystem::MergePath(CUnicodeString(bin), u"PraxelStudioRes.res"));
    CShellSettings settings;
    settings.UserUnitsType = UUT_Millimeter;
    SetShellSettings(&settings);

    CLengthsDialog dialog;
    std::vector<CUnicodeString> filled;
    std::vector<CUnicodeString> messages;
    CUnicodeString restoredRect;
    dialog.script = [&](CLengthsDialog& d) {
        for (UINT id : {1001, 1002, 1003, 1004}) filled.push_back(d.GetDlgItemText(id));
        OstraTest::TakeMessages();
        // Over the maximum: only the maximum is named, in the user's units.
        d.SetDlgItemText(1001, u"200");
        OstraTest::ClickButton(&d, IDOK);
        for (const CUnicodeString& m : OstraTest::TakeMessages()) messages.push_back(m);
        d.SetDlgItemText(1001, u"50.8");
        // A decreasing fuzzy interval is refused.
        d.SetDlgItemText(1003, u"{ 1, 3, 2, 4 }");
        OstraTest::ClickButton(&d, IDOK);
        for (const CUnicodeString& m : OstraTest::TakeMessages()) messages.push_back(m);
        d.SetDlgItemText(1003, u"{ 0.00, 1.00, 1.00, 2.54 }");
        // A loose rectangle that does not read comes back as it was.
        d.SetDlgItemText(1002, u"[1, 2]");
        d.SetDlgItemText(1004, u"2.25");
        OstraTest::ClickButton(&d, IDOK);
        restoredRect = d.GetDlgItemText(1002);
    };
    EXPECT_EQ(dialog.DoModal(), IDOK);
    SetShellSettings(nullptr);

    EXPECT_EQ(filled, (std::vector<CUnicodeString>{u"25.40", u"[0.00, 0.00, 25.40, 50.80]", u"{ 0.00, 0.85, 1.69, 2.54 }", u"1.5"}));
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], CMessage("MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX").SubstParam(u"101.60"));
    EXPECT_EQ(messages[1], CMessage("MSG_OSTRA_INVALID_VALUE").UnicodeStr());
    EXPECT_EQ(restoredRect.ToUtf8(), "[0.00, 0.00, 25.40, 50.80]");
    EXPECT_EQ(dialog.length, 600);
    EXPECT_EQ(dialog.rect, CRect(0, 0, 300, 600));
    EXPECT_EQ(dialog.quad, (CUserUnitsQuad{{0, 12, 12, 30}}));
    EXPECT_EQ(dialog.number, 2.25);
}

} // namespace
