#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>

#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Controls/UserUnitsExchange.h"
#include "Shared/CShellSettings.h"
#include "ostra/CDialog.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"
#include "teppaobj/CException.h"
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

    CUserUnitsEdit lengthEdit;
    CFloatEdit numberEdit;

    bool OnInitDialog() override
    {
        lengthEdit.SubclassDlgItem(1001, this);
        numberEdit.SubclassDlgItem(1004, this);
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

// Typed characters in the four edits: what each one writes itself, and what it leaves to the
// edit control (the test delivers the character as the toolkit does; a character the filter
// leaves alone is not refused).
TEST(LengthExchangeTest, NumericEditsFilterTypedCharacters)
{
    ASSERT_TRUE(LoadResourceModule(CUnicodeString(STUDIO_TEST_MODULE)));
    SetResourceText("MSG_SH_INT_MAX", u"Unlimited");
    CDialog dialog;
    ASSERT_TRUE(dialog.Create("IDD_SH_TEST_LENGTHS"));
    CUserUnitsEdit length;
    CPosIntEdit count;
    CPosNumberEdit amount;
    CFloatEdit number;
    ASSERT_TRUE(length.SubclassDlgItem(1001, &dialog));
    ASSERT_TRUE(count.SubclassDlgItem(1002, &dialog));
    ASSERT_TRUE(amount.SubclassDlgItem(1003, &dialog));
    ASSERT_TRUE(number.SubclassDlgItem(1004, &dialog));

    struct {
        CEdit* edit;
        const char16_t* before;
        char16_t typed;
        bool refused;
        const char* after;
    } const cases[] = {
        {&length, u"", u'U', true, "U"},    // a letter of the word, in the word's case
        {&length, u"", u'l', true, "l"},
        {&length, u"12", u'-', true, "-"},  // written over the selection
        {&length, u"", u'7', false, ""},    // digits go to the control itself
        {&count, u"", u'N', true, "n"},
        {&count, u"", u'.', false, ""},
        {&amount, u"", u'.', true, "."},
        {&amount, u"", u'-', false, ""},
        {&number, u"12", u'.', true, "."},
        {&number, u"1.5", u'.', true, "1.5"}, // a second point is dropped
        {&number, u"", u'x', false, ""},
    };
    for (const auto& c : cases) {
        c.edit->SetWindowText(c.before);
        c.edit->SetSel(0, -1);
        EXPECT_EQ(OstraTest::TypeCharRefused(c.edit, c.typed), c.refused) << char(c.typed);
        EXPECT_EQ(c.edit->GetWindowText().ToUtf8(), c.after) << char(c.typed);
    }
    // A read-only edit filters nothing.
    length.SetReadOnly(true);
    length.SetWindowText(u"");
    EXPECT_FALSE(OstraTest::TypeCharRefused(&length, u'U'));
    EXPECT_TRUE(length.GetWindowText().IsEmpty());

    // The float exchange takes its number only from a float edit.
    double value = 2.5;
    CDataExchange fill(&dialog, CDataExchange::Fill);
    DDX_Float(&fill, 1004, value, 0.0, 10.0);
    EXPECT_EQ(number.GetWindowText().ToUtf8(), "2.5");
    // A large amount shows as plain digits, never with an exponent.
    value = 1e12;
    DDX_Float(&fill, 1004, value, 0.0, 1e13);
    EXPECT_EQ(number.GetWindowText().ToUtf8(), "1000000000000");
    EXPECT_THROW(DDX_Float(&fill, 1001, value, 0.0, 10.0), CInternalException);
    dialog.DestroyWindow();
}

} // namespace
