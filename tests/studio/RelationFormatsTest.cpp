// Relations and excluded elements as values: valid pairs, equality, texts, the list order, the
// merge into the engine, the two clipboard forms (round trip and hostile data) and the picture
// lookup.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "MorvathStudio/ElementReference.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationFormats.h"
#include "Project/RelationPictures.h"
#include "Project/RepeatableElementSupport.h"
#include "ReferenceLayoutFixture.h"
#include "teppaobj/CException.h"

using namespace MorvathStudio;
using TObj::CArray;
using TObj::CUnicodeString;

namespace {

// Adds short builders to the reference layout, so that a relation fits into one expression of a
// test.
class RelationFormatsTest : public ReferenceLayoutFixture {
protected:
    // Type and part are stored without a check, which lets the tests build relations that the
    // formats must refuse, such as type 7 or part 9.
    CRelation Relation(int type, ITemplateObject* element, int part, int offset, bool enabled = true)
    {
        CRelation relation;
        relation.Type = type;
        SetReferenceToElement(element, relation.Reference);
        relation.Part = part;
        relation.Offset = offset;
        relation.Enabled = enabled;
        return relation;
    }
    // This is the element's own list and not a copy, so what a test writes through it changes the
    // layout.
    IRelations* Relations(ITemplateObject* element) { return EngineObjectAs<IElement>(element)->GetRelations(); }
};

// The little-endian bytes of a 32-bit value.
std::string Int32(uint32_t v)
{
    // Each cast keeps the low eight bits, so 2 becomes the bytes 2, 0, 0, 0. The braces build the
    // string from single characters; a C string would end at the first zero byte. The tests put
    // these four bytes in place of the count at the start of an archive.
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

TEST_F(RelationFormatsTest, PartsAllowedByType)
{
    // Left and right take the horizontal parts, above and below the vertical ones, and all the
    // types here that are tried with the whole element accept it. A part outside the known codes
    // is simply not allowed.
    const struct {
        int Type, Part;
        bool Allowed;
    } cases[] = {
        {RT_LeftOf, RP_Top, false}, {RT_Above, RP_XCenter, false}, {RT_RightOf, RP_Whole, true}, {RT_Below, RP_YCenter, true},
        {RT_LeftOf, RP_XCenter, true}, {RT_Above, RP_Bottom, true}, {RT_RightOf, 7, false}, {RT_Below, -1, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsRelationPartAllowed(c.Type, c.Part), c.Allowed) << c.Type << "," << c.Part;
    // An unknown type is an error and not a plain false, unlike an unknown part.
    EXPECT_THROW(IsRelationPartAllowed(4, RP_Whole), TObj::CInternalException);
}

TEST_F(RelationFormatsTest, EqualityIgnoresOnlyTheEnabledFlag)
{
    EXPECT_TRUE(IsSameRelation(Relation(RT_RightOf, date, RP_Right, 5, true), Relation(RT_RightOf, date, RP_Right, 5, false)));
    EXPECT_FALSE(IsSameRelation(Relation(RT_RightOf, date, RP_Right, 5), Relation(RT_RightOf, date, RP_Right, 6)));
    EXPECT_FALSE(IsSameRelation(Relation(RT_RightOf, date, RP_Right, 5), Relation(RT_RightOf, header, RP_Right, 5)));
    CRelation allInstances = Relation(RT_Below, amount, RP_Whole, 0);
    // Amount lies inside two repeatable elements, so its reference has two instance entries: index
    // 0 for Items and 1 for Row. Changing one of them makes another relation, though the element
    // is the same.
    allInstances.Reference.Instances[1] = IS_AllInstances;
    EXPECT_FALSE(IsSameRelation(allInstances, Relation(RT_Below, amount, RP_Whole, 0)));
}

TEST_F(RelationFormatsTest, TextsOfRelations)
{
    EXPECT_EQ(FormatRelation(Relation(RT_RightOf, date, RP_Whole, 0)), u"RightOf: Header.Date, 0");
    // The path starts below the root and names an instance after each repeatable element. The part
    // follows the element after a dot, and is left out for the whole element as in the line above.
    EXPECT_EQ(FormatRelation(Relation(RT_Above, amount, RP_YCenter, -12)), u"Above: Items.LastFound.Row.LastFound.Amount.YCenter, -12");
    const CArray<CRelation> three = {Relation(RT_LeftOf, date, RP_Left, 1), Relation(RT_RightOf, total, RP_Whole, 2),
        Relation(RT_Below, header, RP_Bottom, 3)};
    // In a list every entry ends with a semicolon, the last one too, and line breaks stand only
    // between entries. A single relation has no semicolon.
    EXPECT_EQ(FormatRelationsText(three), u"LeftOf: Header.Date.Left, 1;\r\nRightOf: Total, 2;\r\nBelow: Header.Bottom, 3;");
    EXPECT_EQ(FormatRelationsText({}), u"");
    EXPECT_EQ(FormatExcludesText({CElementReference(date, {}), CElementReference(total, {})}), u"Header.Date;\r\nTotal;");
}

TEST_F(RelationFormatsTest, ListOrderByColumn)
{
    // Offsets sort as their texts: "10" before "9".
    EXPECT_LT(CompareRelations(Relation(RT_LeftOf, date, 0, 10), Relation(RT_LeftOf, date, 0, 9), RC_Offset, true), 0);
    // The descending order turns the sign of the same comparison.
    EXPECT_GT(CompareRelations(Relation(RT_LeftOf, date, 0, 10), Relation(RT_LeftOf, date, 0, 9), RC_Offset, false), 0);
    // Targets by the reference text, then by part; the part name is not in that text.
    EXPECT_LT(CompareRelations(Relation(RT_Below, header, RP_Top, 0), Relation(RT_Below, date, RP_Whole, 0), RC_Target, true), 0);
    // With equal targets the part decides, by its code and not by its name: as words, Bottom would
    // come before Top.
    EXPECT_LT(CompareRelations(Relation(RT_Below, date, RP_Top, 0), Relation(RT_Below, date, RP_Bottom, 0), RC_Target, true), 0);
    // Unchecked rows come before checked ones, whatever the type says.
    EXPECT_LT(CompareRelations(Relation(RT_Below, date, 0, 0, false), Relation(RT_Above, date, 0, 0, true), RC_Enabled, true), 0);
    EXPECT_GT(CompareRelations(Relation(RT_Below, date, 0, 0), Relation(RT_Above, date, 0, 0), RC_Type, true), 0);
    EXPECT_EQ(CompareRelations(Relation(RT_Below, date, 0, 3), Relation(RT_Below, date, 0, 3), RC_Target, true), 0);
}

TEST_F(RelationFormatsTest, WritingMergesEqualRelations)
{
    IRelations* relations = Relations(total);
    // This relation must be gone after the write: the result replaces the element's list and is
    // not added to it.
    relations->InsertAt(0, Relation(RT_Above, header, RP_Whole, 99));
    // Two rows that differ only in the check box become one relation, on when either was.
    WriteRelationsMerged(relations, {Relation(RT_RightOf, date, RP_Right, 5, false), Relation(RT_Below, header, RP_Bottom, 0, false),
                                        Relation(RT_RightOf, date, RP_Right, 5, true), Relation(RT_Below, header, RP_Bottom, 0, false)});
    // Rows 1 and 3 merge into one that is on, rows 2 and 4 into one that is off. The merged
    // relations keep the order in which they first appeared. The assertion stops the test here,
    // since the lines below index the list.
    ASSERT_EQ(relations->GetCount(), 2);
    EXPECT_TRUE(IsSameRelation(*relations->GetAt(0), Relation(RT_RightOf, date, RP_Right, 5)));
    EXPECT_TRUE(relations->GetAt(0)->Enabled);
    EXPECT_FALSE(relations->GetAt(1)->Enabled);
}

TEST_F(RelationFormatsTest, RelationsClipboardRoundTrip)
{
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, so a
    // minus sign before it would not give an int constant.
    CRelation numbered = Relation(RT_LeftOf, amount, RP_XCenter, -2147483647 - 1, false);
    // A numbered instance for Items and all instances for Row, so the archive must carry both
    // kinds in one reference.
    numbered.Reference.Instances = {3, IS_AllInstances};
    const CArray<CRelation> relations = {Relation(RT_RightOf, date, RP_Right, 150), numbered, Relation(RT_Above, header, RP_Whole, 2147483647)};
    CArray<CRelation> read;
    // The archive is read for an owner element, here Total, whose layout the references are looked
    // up in.
    LoadRelationsArchive(SaveRelationsArchive(relations), total, read);
    ASSERT_EQ(read.Size(), 3);
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(IsSameRelation(read[i], relations[i])) << i;
        // Compared on its own, since IsSameRelation leaves the flag out.
        EXPECT_EQ(read[i].Enabled, relations[i].Enabled) << i;
    }
}

TEST_F(RelationFormatsTest, RelationsClipboardRefusesOrDropsHostileData)
{
    // References the owner may not hold are dropped: itself, and a name only another layout has.
    TObj::CPtr<ITemplate> otherLayout = NewLayout();
    // The other layout has a Header too, so the first step of the path would be found in this
    // layout and only the second one fails.
    ITemplateObject* otherDate = Add(ET_Date, u"Elsewhere", Add(ET_And, u"Header", otherLayout->GetAlternative(0)));
    CArray<CRelation> read;
    LoadRelationsArchive(SaveRelationsArchive({Relation(RT_LeftOf, total, 0, 0), Relation(RT_LeftOf, otherDate, 0, 0)}), total, read);
    EXPECT_TRUE(read.IsEmpty());

    // Codes outside their ranges and parts the type does not take never reach the list.
    CArray<CRelation> bad = {Relation(RT_LeftOf, date, RP_Top, 0), Relation(7, date, RP_Whole, 0), Relation(RT_Below, date, 9, 0),
        Relation(RT_Below, date, RP_Top, 4)};
    // Of the four relations only the last is valid, and its offset of 4 shows that it is the one
    // that stayed. The bad ones are dropped singly and do not spoil the rest.
    LoadRelationsArchive(SaveRelationsArchive(bad), total, read);
    ASSERT_EQ(read.Size(), 1);
    EXPECT_EQ(read[0].Offset, 4);

    // Damaged data raise the bad-archive error; a huge count is refused before any allocation.
    std::string bytes = SaveRelationsArchive({Relation(RT_RightOf, date, RP_Right, 1)});
    std::string enabledTwo = bytes;
    // The archive ends with the enabled flag of its last relation, which may only be 0 or 1.
    enabledTwo.back() = 2;
    // In order: a flag of 2, a missing last byte, the largest positive count, a count with the
    // sign bit set, no data at all, and a count of 2 followed by one relation. The count fills the
    // first four bytes, so replacing them leaves the relation itself intact.
    const std::string cases[] = {enabledTwo, bytes.substr(0, bytes.size() - 1), Int32(0x7fffffff) + bytes.substr(4),
        Int32(0x80000000u) + bytes.substr(4), std::string(), Int32(2) + bytes.substr(4)};
    for (const std::string& damaged : cases)
        EXPECT_THROW(LoadRelationsArchive(damaged, total, read), TObj::CBadArchiveException) << damaged.size();
    // The bytes are good here and the owner is missing, which is the caller's error and so raises
    // a different exception than damaged data.
    EXPECT_THROW(LoadRelationsArchive(bytes, nullptr, read), TObj::CInternalException);
}

TEST_F(RelationFormatsTest, ExcludesClipboardRoundTripAndHostileData)
{
    // Every row of the last found Items: the two instance entries differ, so swapping them on the
    // way would show.
    CElementReference allRows(amount, {IS_LastFound, IS_AllInstances});
    CArray<CElementReference> read;
    LoadExcludesArchive(SaveExcludesArchive({CElementReference(date, {}), allRows, CElementReference(total, {})}), total, read);
    // The owner itself cannot be excluded: it is dropped; the others come back in order.
    ASSERT_EQ(read.Size(), 2);
    EXPECT_TRUE(read[0] == CElementReference(date, {}));
    EXPECT_TRUE(read[1] == allRows);

    const std::string bytes = SaveExcludesArchive({CElementReference(date, {})});
    // A count far beyond the data, a reference cut two bytes short, and a count with all bits set
    // and nothing after it.
    for (const std::string& damaged : {Int32(0x40000000) + bytes.substr(4), bytes.substr(0, bytes.size() - 2), Int32(0xffffffffu)})
        EXPECT_THROW(LoadExcludesArchive(damaged, total, read), TObj::CBadArchiveException);
    // A text that names nothing of this layout is dropped without a word.
    TObj::CPtr<ITemplate> otherLayout = NewLayout();
    ITemplateObject* elsewhere = Add(ET_Date, u"Elsewhere", otherLayout->GetAlternative(0));
    LoadExcludesArchive(SaveExcludesArchive({CElementReference(elsewhere, {})}), total, read);
    EXPECT_TRUE(read.IsEmpty());
}

TEST_F(RelationFormatsTest, PicturesByTypePartAndOffset)
{
    // The same side is the one the type is named after, left for LeftOf and bottom for Below; the
    // opposite side is the one across.
    EXPECT_EQ(GetSameSidePart(RT_LeftOf), RP_Left);
    EXPECT_EQ(GetOppositeSidePart(RT_LeftOf), RP_Right);
    EXPECT_EQ(GetSameSidePart(RT_Below), RP_Bottom);
    EXPECT_EQ(GetOppositeSidePart(RT_Above), RP_Bottom);
    // Negative, positive, zero: the first, second and third picture of a row.
    EXPECT_EQ(GetRelationPictureId(RP_Whole, RT_LeftOf, -1), 373);
    // The left side and the whole element share a row of pictures for LeftOf: -1, 1 and 0 give
    // 373, 374 and 375 over these three lines.
    EXPECT_EQ(GetRelationPictureId(RP_Left, RT_LeftOf, 1), 374);
    EXPECT_EQ(GetRelationPictureId(RP_Whole, RT_LeftOf, 0), 375);
    EXPECT_EQ(GetRelationPictureId(RP_YCenter, RT_Below, 0), 360);
    EXPECT_EQ(GetRelationPictureId(RP_Left, RT_RightOf, -5), 379);
    EXPECT_EQ(GetPictureRowOfPart(RT_Above, RP_YCenter), RPR_Center);
    EXPECT_EQ(GetPictureRowOfPart(RT_LeftOf, RP_Whole), RPR_SameSide);
    EXPECT_EQ(GetPartOfPictureRow(RT_Below, RPR_OppositeSide), RP_Top);
    // A part the type does not allow has no row, so asking for its picture is an error.
    EXPECT_THROW(GetRelationPictureId(RP_Top, RT_LeftOf, 0), TObj::CInternalException);
    // Every type and allowed part has its own three pictures within 349..384.
    uint64_t seen = 0;
    for (int type = 0; type < 4; type++)
        for (int part = 1; part < 7; part++)
            if (IsRelationPartAllowed(type, part)) {
                // Asking with a negative offset gives the first picture of the row; the other two
                // follow it directly, hence the check of id + 2.
                const int id = GetRelationPictureId(part, type, -1);
                EXPECT_GE(id, 349);
                EXPECT_LE(id + 2, 384);
                // Marks three pictures at once: id 349 sets bits 0 to 2 and id 382 bits 33 to 35.
                // The 64-bit constant is needed because the shift goes past 31.
                seen |= uint64_t{7} << (id - 349);
            }
    // The numbers 349 to 384 are 36 pictures, so bits 0 to 35 must all be set. A gap in the table
    // would leave a zero among them.
    EXPECT_EQ(seen, (uint64_t{1} << 36) - 1);
}

} // namespace
