// Every dialog and property page of the studio's resource module shows the whole text of its
// labels, check boxes, radio buttons and buttons: the templates are sized in dialog units for
// another toolkit's font, and the loader widens what falls short.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "StandaloneDialogTest.h"
#include "ostra/CDialog.h"
#include "ostra/CPropertyPage.h"
#include "ostra/CPropertySheet.h"
#include "ostra/ResourceModule.h"
#include "ostra/testing/GuiTestSupport.h"
#include "ostra/testing/WidgetTestSupport.h"

namespace {

class DialogTextsFitTest : public StandaloneDialogTest {};

void expectWholeTexts(Ostra::CWindow* window, const std::string& key)
{
    for (const std::string& cut : OstraTest::FindCutTexts(window)) ADD_FAILURE() << key << ": " << cut;
    for (const std::string& overlap : OstraTest::FindOverlapsMadeByLayout(window, key)) ADD_FAILURE() << key << ": " << overlap;
}

TEST_F(DialogTextsFitTest, EveryDialogShowsItsTextsWhole)
{
    int dialogs = 0;
    for (const std::string& key : Ostra::GetDialogTemplateKeys()) {
        if (key.rfind("IDD_", 0) != 0) continue;
        Ostra::CDialog dialog;
        ASSERT_TRUE(dialog.Create(key.c_str())) << key;
        OstraTest::ProcessEvents();
        expectWholeTexts(&dialog, key);
        dialog.DestroyWindow();
        dialogs++;
    }
    EXPECT_GT(dialogs, 40);
}

// All pages in one sheet, which must be as large as the largest page fitted to its texts.
TEST_F(DialogTextsFitTest, EveryPropertyPageShowsItsTextsWhole)
{
    std::vector<std::unique_ptr<Ostra::CPropertyPage>> pages;
    Ostra::CPropertySheet sheet(u"Pages");
    for (const std::string& key : Ostra::GetDialogTemplateKeys()) {
        if (key.rfind("IPP_", 0) != 0) continue;
        pages.push_back(std::make_unique<Ostra::CPropertyPage>(key.c_str()));
        sheet.AddPage(pages.back().get());
    }
    ASSERT_GT(pages.size(), 40u);
    ASSERT_TRUE(sheet.Create());
    for (int i = 0; i < sheet.GetPageCount(); i++) {
        ASSERT_TRUE(sheet.SetActivePage(i));
        OstraTest::ProcessEvents();
        expectWholeTexts(sheet.GetPage(i), sheet.GetPage(i)->GetTemplateKey());
    }
    sheet.DestroyWindow();
    pages.clear();
}

} // namespace
