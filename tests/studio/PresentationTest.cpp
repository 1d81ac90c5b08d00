/*
 * Checks how presentations, the objects whose properties the pane lists, work with the holder of
 * the current one. An update reaches the pane only through a registered refresh callback, and only
 * when the updated presentation is current for the registered owner. The owner keeps no
 * presentation alive, so a dying one has to take itself out of it. The last test needs none of
 * this and checks how typed values turn into property rows.
 */
#include <gtest/gtest.h>

#include "Project/CPropertyPresentation.h"
#include "Project/CPropertyRowList.h"
#include "teppaobj/CMessage.h"

using TObj::CUnicodeString;

namespace {

// The refresh callback is a plain function pointer with no context argument, so the count has to
// be a global; SetUp zeroes it for each test.
int g_refreshes = 0;
void countRefresh() { g_refreshes++; }

class CTestPresentation : public CPropertyPresentation {
public:
    explicit CTestPresentation(CUnicodeString description = {}, bool* died = nullptr)
        : m_description(std::move(description)), m_died(died) {}
    ~CTestPresentation() override
    {
        // Reports the destruction through the caller's flag, which must outlive the presentation.
        // This is how a test sees that dropping its own pointer really was the last reference.
        if (m_died) *m_died = true;
    }
    void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>&) override {}
    void FillPropertyList(CPropertyRowList& rows) override { rows.AddRow(CPropertyRow(u"Name", u"value")); }
    CUnicodeString GetDescription() const override { return m_description; }

private:
    CUnicodeString m_description;
    bool* m_died;
};

// An open project as far as presentations see it.
class PresentationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_refreshes = 0;
        SetPropertiesPaneRefresh(&countRefresh);
        SetCurrentPresentationOwner(&m_project);
    }
    void TearDown() override
    {
        // Both registrations are global, and m_project dies with the fixture, so they are taken
        // back before the next test.
        SetCurrentPresentationOwner(nullptr);
        SetPropertiesPaneRefresh(nullptr);
    }
    CCurrentPresentation m_project;
};

} // namespace

TEST_F(PresentationTest, OnlyTheCurrentPresentationRefreshesThePropertiesPane)
{
    TObj::CPtr<CTestPresentation> a = new CTestPresentation, b = new CTestPresentation;
    a->Update();
    EXPECT_EQ(g_refreshes, 0);
    EXPECT_TRUE(m_project.Set(a, false));
    EXPECT_FALSE(m_project.Set(a, false)); // the same again changes nothing
    EXPECT_TRUE(m_project.Set(a, true));   // unless forced
    EXPECT_TRUE(a->IsCurrent());
    EXPECT_FALSE(b->IsCurrent());
    a->Update();
    b->Update();
    // The three Set calls and b's update add nothing to the count; the single refresh comes from
    // a's update while it is current.
    EXPECT_EQ(g_refreshes, 1);
    // With no project open nothing is current.
    SetCurrentPresentationOwner(nullptr);
    EXPECT_FALSE(a->IsCurrent());
    a->Update();
    EXPECT_EQ(g_refreshes, 1);
}

TEST_F(PresentationTest, ACurrentPresentationThatDiesIsClearedFromTheProjectFirst)
{
    bool died = false;
    TObj::CPtr<CTestPresentation> a = new CTestPresentation({}, &died);
    m_project.Set(a, false);
    a = nullptr;
    EXPECT_TRUE(died);
    EXPECT_EQ(m_project.GetCurrentPresentation(), nullptr);
    // Set alone does not refresh, so this one refresh comes from the current presentation being
    // cleared as it dies.
    EXPECT_EQ(g_refreshes, 1);

    // One that is not current leaves the current one alone.
    TObj::CPtr<CTestPresentation> b = new CTestPresentation, c = new CTestPresentation;
    m_project.Set(b, false);
    c = nullptr;
    EXPECT_EQ(m_project.GetCurrentPresentation(), b.Ptr());
    EXPECT_EQ(g_refreshes, 1);
}

TEST_F(PresentationTest, AHolderUpdatesItsPresentationWhenItLetsGoOnlyWithTheRefreshFlag)
{
    TObj::CPtr<CTestPresentation> a = new CTestPresentation;
    m_project.Set(a, false);
    { CPresentationHolder quiet(a, false); }
    EXPECT_EQ(g_refreshes, 0);
    {
        CPresentationHolder holder(a, true);
        // One reference is the test's and one the holder's, so the presentation cannot die before
        // the holder's closing update.
        EXPECT_EQ(a->RefCount(), 2);
    }
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(a->RefCount(), 1);
    EXPECT_THROW(CPresentationHolder(nullptr, true), TObj::CInternalException);
}

TEST_F(PresentationTest, SheetCaptionsNameTheObjectOrSayItHasNoName)
{
    TObj::SetResourceText("MSG_SH_PROPERTIES_DIALOG_CAPTION", u"Properties: ");
    TObj::SetResourceText("MSG_SH_EMPTY_PROPERTIES_DIALOG_CAPTION", u"Properties");
    TObj::CPtr<CTestPresentation> named = new CTestPresentation(u"Invoice"), unnamed = new CTestPresentation;
    // The named caption is the first message with the description straight after it, so the space
    // before "Invoice" comes from the message itself.
    EXPECT_EQ(GetPropertiesDialogCaption(*named), CUnicodeString("Properties: Invoice"));
    EXPECT_EQ(GetPropertiesDialogCaption(*unnamed), CUnicodeString("Properties"));
}

TEST(PropertyRows, TypedRowsReadAlikeAndKeepTheOrderTheyWereAdded)
{
    TObj::SetResourceText("MSG_SH_PROPERTY_WIDTH", u"Width");
    TObj::SetResourceText("MSG_SH_PROPERTY_WIDTH_HINT", u"How wide");
    const TObj::CMessage name("MSG_SH_PROPERTY_WIDTH"), hint("MSG_SH_PROPERTY_WIDTH_HINT");
    CPropertyRowList rows;
    EXPECT_TRUE(rows.Title.IsEmpty());
    rows.AddIntProperty(name, -5, hint);
    rows.AddIntProperty(name, 0, hint);
    rows.AddBoolProperty(name, true, hint);
    rows.AddDoubleProperty(name, 0.25, hint);
    rows.AddStringProperty(name, u"  as is\t", hint);
    rows.AddRow(CPropertyRow(u"Ready name", u"v"));
    rows.AddKeyRow(name, u"k");
    const char* values[] = {"-5", "0", "true", "0.25", "  as is\t", "v", "k"};
    ASSERT_EQ(rows.Size(), 7);
    // Values are compared by position, which also proves the order. The string row keeps its
    // leading spaces and its tab: nothing is trimmed.
    for (int i = 0; i < 7; i++) EXPECT_EQ(rows[i].Value, CUnicodeString(values[i])) << i;
    EXPECT_EQ(rows[0].Hint, CUnicodeString("How wide"));
    EXPECT_EQ(rows[5].Hint, CUnicodeString());
    EXPECT_EQ(rows[6].Name, CUnicodeString("Width"));
    EXPECT_EQ(rows[6].Hint, CUnicodeString());
}
