/*
 * Checks how element error records are collected, turned into rows for display and taken out again
 * by page. Records come from the factory functions of CElementError, go into a
 * CElementErrorRecords and are read back through GetRows, which puts section titles and
 * alternative headers between them. The fixture sets the caption texts first, so the expected rows
 * are plain strings. The last test gives the code section factory arguments that it must refuse.
 */
#include <gtest/gtest.h>

#include "Project/ElementErrors.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;

namespace {

// Pages are only compared by identity here.
CTemplateObjectPP* const PageA = reinterpret_cast<CTemplateObjectPP*>(0x10);
CTemplateObjectPP* const PageB = reinterpret_cast<CTemplateObjectPP*>(0x20);

CElementError codeError(int kind, int entry, const char16_t* message, int severity = 2, CTemplateObjectPP* page = PageA)
{
    // A negative entry means no alternative, so the name is left empty with it.
    return CElementError::CodeSectionError(kind, message, severity, page, entry, entry < 0 ? u"" : u"Alt", 1461, 0);
}

std::vector<std::string> rowTexts(const CElementErrorRecords& records)
{
    // Image and text are joined so that one comparison covers row order, headers and severity
    // images together.
    std::vector<std::string> texts;
    for (const CElementErrorRow& row : records.GetRows())
        texts.push_back(std::to_string(row.Image) + " " + row.Text.ToUtf8());
    return texts;
}

class ElementErrorsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceText("MSG_SH_PRESEARCH_PARAMS_ERRORS_SECTION", u"Pre-search");
        SetResourceText("MSG_SH_POSTSEARCH_PARAMS_ERRORS_SECTION", u"Post-search");
        SetResourceText("MSG_SH_REGION_EXPRESSION_ERRORS_SECTION", u"Region");
        SetResourceText("MSG_SH_GENERAL_ERRORS_SECTION", u"Object");
        // %1 takes the name of the alternative: First gives the row "Alternative First".
        SetResourceText("MSG_SH_LAYOUT_VARIANT", u"Alternative %1");
    }
};

} // namespace

TEST_F(ElementErrorsTest, RowsGroupBySectionThenAlternative)
{
    CElementErrorRecords records;
    // The post-search record goes in first but its section is listed second, so sections do not
    // follow insertion order. Severity 1 shows image 1, severity 2 shows image 0, and headers show
    // image 2.
    records.Add(codeError(CSK_PostsearchParams, -1, u"p1"));
    records.Add(codeError(CSK_PresearchParams, -1, u"a1", 1));
    records.Add(codeError(CSK_PresearchParams, -1, u"a2"));
    EXPECT_EQ(rowTexts(records), (std::vector<std::string>{"2 Pre-search", "1 a1", "0 a2", "2 Post-search", "0 p1"}));

    // Region expressions of two alternatives: one title, a header before each alternative.
    CElementErrorRecords regions;
    // Entry 1 is added before entry 0, so the expected rows show that alternatives are ordered by
    // entry.
    regions.Add(CElementError::CodeSectionError(CSK_RegionExpression, u"r1", 2, PageA, 1, u"Second", 1204, 3));
    regions.Add(CElementError::CodeSectionError(CSK_RegionExpression, u"r0", 2, PageA, 0, u"First", 1204, 0));
    regions.Add(CElementError::CodeSectionError(CSK_RegionExpression, u"r0b", 1, PageA, 0, u"First", 1204, 7));
    EXPECT_EQ(rowTexts(regions), (std::vector<std::string>{"2 Region", "2 Alternative First", "0 r0", "1 r0b",
                                     "2 Alternative Second", "0 r1"}));
    // Record rows point back at their record; headers at none.
    const std::vector<CElementErrorRow> rows = regions.GetRows();
    EXPECT_EQ(rows[0].Record, -1);
    EXPECT_EQ(rows[1].Record, -1);
    EXPECT_EQ(regions[rows[5].Record].Message.ToUtf8(), "r1");
}

TEST_F(ElementErrorsTest, RemovingRecordsOfAPageAndSeverities)
{
    CElementErrorRecords records;
    EXPECT_EQ(records.GetMaxSeverity(), 0);
    records.Add(CElementError::ObjectError(u"object", 1));
    records.Add(codeError(CSK_PresearchParams, -1, u"a", 1, PageA));
    records.Add(codeError(CSK_PostsearchParams, -1, u"b", 2, PageB));
    records.Add(codeError(CSK_PostsearchParams, -1, u"c", 1, PageA));
    EXPECT_EQ(records.GetMaxSeverity(), 2);
    // This takes out b, the one record of severity 2, so the maximum has to follow the remaining
    // records down to 1.
    records.RemovePageRecords(PageB);
    EXPECT_EQ(records.GetCount(), 3);
    EXPECT_EQ(records.GetMaxSeverity(), 1); // warnings only
    records.RemovePageRecords(PageA);
    ASSERT_EQ(records.GetCount(), 1);
    EXPECT_EQ(records[0].Kind, CSK_General);
    records.RemovePageRecords(nullptr); // the object's own
    EXPECT_TRUE(records.IsEmpty());
}

TEST_F(ElementErrorsTest, ACodeSectionRecordKeepsItsInvariants)
{
    // Each of the four factory calls breaks one rule: a null page, a zero seventh argument, a
    // negative last argument, and a region expression without an alternative.
    EXPECT_THROW(CElementError::CodeSectionError(CSK_PresearchParams, u"x", 2, nullptr, -1, u"", 1461, 0), CInternalException);
    EXPECT_THROW(CElementError::CodeSectionError(CSK_PresearchParams, u"x", 2, PageA, -1, u"", 0, 0), CInternalException);
    EXPECT_THROW(CElementError::CodeSectionError(CSK_PresearchParams, u"x", 2, PageA, -1, u"", 1461, -1), CInternalException);
    EXPECT_THROW(CElementError::CodeSectionError(CSK_RegionExpression, u"x", 2, PageA, -1, u"", 1204, 0), CInternalException);
    EXPECT_THROW(GetCodeSectionTitle(9), CInternalException);
}
