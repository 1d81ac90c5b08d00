/*
 * Maps a relation's type, part and offset to a bitmap id, and chooser rows to parts and back.
 * Parts are first turned into a row (same side, opposite side, centre), which together with the
 * type selects the first of three consecutive ids.
 */
#include "Project/RelationPictures.h"

#include "MorvathStudio/LayoutRecords.h"
#include "Project/RelationFormats.h"
#include "teppaobj/CException.h"

namespace {

// The first picture id of each picture row, by type and row.
const int RowPictures[4][3] = {
    {373, 370, 367}, // LeftOf: Left, Right, XCenter
    {382, 379, 376}, // RightOf: Right, Left, XCenter
    {349, 352, 355}, // Above: Top, Bottom, YCenter
    {364, 361, 358}, // Below: Bottom, Top, YCenter
};

void checkType(int type)
{
    if (!IsRelationTypeValid(type)) TOBJ_INTERNAL_ERROR();
}

} // namespace

int GetSameSidePart(int type)
{
    static const int parts[] = {RP_Left, RP_Right, RP_Top, RP_Bottom};
    checkType(type);
    return parts[type];
}

int GetOppositeSidePart(int type)
{
    static const int parts[] = {RP_Right, RP_Left, RP_Bottom, RP_Top};
    checkType(type);
    return parts[type];
}

int GetPartOfPictureRow(int type, int row)
{
    checkType(type);
    switch (row) {
    case RPR_SameSide: return GetSameSidePart(type);
    case RPR_OppositeSide: return GetOppositeSidePart(type);
    case RPR_Center: return type == RT_Above || type == RT_Below ? RP_YCenter : RP_XCenter;
    }
    TOBJ_INTERNAL_ERROR();
}

// Searches the rows through GetPartOfPictureRow, so both directions agree by construction. Whole
// has no row of its own and is answered first.
int GetPictureRowOfPart(int type, int part)
{
    if (!IsRelationPartAllowed(type, part)) TOBJ_INTERNAL_ERROR();
    if (part == RP_Whole) return RPR_SameSide;
    for (int row = RPR_SameSide; row <= RPR_Center; row++)
        if (GetPartOfPictureRow(type, row) == part) return row;
    TOBJ_INTERNAL_ERROR();
}

// For LeftOf, Right and offset 5 the row is 1, the first id 370 and the result 371; offset 0 gives
// 372.
int GetRelationPictureId(int part, int type, int offset)
{
    const int row = GetPictureRowOfPart(type, part);
    const int first = RowPictures[type][row];
    return offset < 0 ? first : (offset > 0 ? first + 1 : first + 2);
}

int GetRelationPictureIndex(int pictureId)
{
    // Ids 349 to 384 give indexes 0 to 35.
    if (pictureId < FirstRelationPictureId || pictureId >= FirstRelationPictureId + RelationPictureCount) TOBJ_INTERNAL_ERROR();
    return pictureId - FirstRelationPictureId;
}
