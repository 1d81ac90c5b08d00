#pragma once
// The 36 relation pictures (bitmaps 349 to 384): three per type and part of the reference element,
// for a negative, a positive and a zero offset; and the rows of the chooser by picture (same side,
// opposite side, centre) with the parts they stand for.

// Picture rows of one relation type.
enum TRelationPictureRow { RPR_SameSide = 0, RPR_OppositeSide = 1, RPR_Center = 2 };

const int FirstRelationPictureId = 349;
const int RelationPictureCount = 36;

// The bitmap id of the picture of a valid type and part; a pair outside the tables is an
// internal error. The whole element shares the pictures of the type's own side.
int GetRelationPictureId(int part, int type, int offset);
// The index of a relation picture's bitmap id in the picture list (ids in ascending order).
int GetRelationPictureIndex(int pictureId);
// Left for LeftOf, Right for RightOf, Top for Above, Bottom for Below; the other side.
int GetSameSidePart(int type);
int GetOppositeSidePart(int type);
// The row that shows a pair (the whole element by the same-side row), and the part of a row.
int GetPictureRowOfPart(int type, int part);
int GetPartOfPictureRow(int type, int row);
