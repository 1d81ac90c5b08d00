#pragma once
// The relation pictures as one image list (ids 349 to 384 at indexes 0 to 35), made on first
// use and kept for the run, and single pictures by id for the editor.
#include "ostra/CBitmap.h"
#include "ostra/CImageList.h"

// The list of the 36 pictures, 64 by 64 pixels, in id order.
Ostra::CImageList& GetRelationPicturesImageList();
// Loads the picture of a relation picture id into `bitmap`; a missing id is an internal error.
void LoadRelationPicture(int pictureId, Ostra::CBitmap& bitmap);
