// Every dialog and property page of the studio's resource module shows the whole text of its
// labels, check boxes, radio buttons and buttons: the templates are sized in dialog units for
// another toolkit's font, and the loader widens what falls short. Every control lies wholly in
// what the window manager lets the window show of its page.
#include <gtest/gtest.h>

#include "StandaloneDialogTest.h"
#include "StudioDialogKeys.h"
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
    for (const std::string& hidden : OstraTest::FindControlsOutsideVisibleArea(window)) ADD_FAILURE() << key << ": " << hidden;
}

// Until the window manager has framed the window and answered its size.
void waitUntilMapped(Ostra::CWindow* window)
{
    EXPECT_TRUE(OstraTest::WaitUntil([&] { return window->IsWindowVisible(); }));
    EXPECT_TRUE(OstraTest::WaitForWindowSize(window));
}

TEST_F(DialogTextsFitTest, EveryDialogShowsItsTextsWhole)
{
    int dialogs = 0;
    for (const std::string& key : StudioDialogKeys()) {
        Ostra::CDialog dialog;
        ASSERT_TRUE(dialog.Create(key.c_str())) << key;
        dialog.ShowWindow(SW_SHOW);
        waitUntilMapped(&dialog);
        expectWholeTexts(&dialog, key);
        dialog.DestroyWindow();
        dialogs++;
    }
    EXPECT_GT(dialogs, 40);
}

// Each page in a sheet of its own, sized by it: the window manager's frame must leave the page
// area room for the whole page.
TEST_F(DialogTextsFitTest, EveryPropertyPageShowsItsTextsWhole)
{
    int pages = 0;
    for (const std::string& key : StudioPropertyPageKeys()) {
        Ostra::CPropertyPage page(key.c_str());
        Ostra::CPropertySheet sheet(u"Page");
        sheet.AddPage(&page);
        ASSERT_TRUE(sheet.Create()) << key;
        waitUntilMapped(&sheet);
        expectWholeTexts(&page, key);
        sheet.DestroyWindow();
        pages++;
    }
    EXPECT_GT(pages, 40);
}

} // namespace
