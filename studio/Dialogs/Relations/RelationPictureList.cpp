/*
 * Builds a shared image list of relation pictures on first call, and loads single pictures into a
 * caller's bitmap.
 */
#include "Dialogs/Relations/RelationPictureList.h"

#include "Frame/CAlphaImageList.h"
#include "Project/RelationPictures.h"
#include "teppaobj/CException.h"

Ostra::CImageList& GetRelationPicturesImageList()
{
    static CAlphaImageList* pictures = [] {
        auto* list = new CAlphaImageList;
        list->Create(64, 64, RelationPictureCount, RelationPictureCount);
        for (int i = 0; i < RelationPictureCount; i++) list->AddBitmap(static_cast<Ostra::UINT>(FirstRelationPictureId + i));
        // The count check catches a picture that was not added, which would shift the index of
        // those after it.
        if (list->GetImageList().GetImageCount() != RelationPictureCount) TOBJ_INTERNAL_ERROR();
        return list;
    }();
    return pictures->GetImageList();
}

void LoadRelationPicture(int pictureId, Ostra::CBitmap& bitmap)
{
    GetRelationPictureIndex(pictureId);
    // The old bitmap is dropped first, so one object can be loaded repeatedly.
    bitmap.DeleteObject();
    if (!bitmap.LoadAlphaBitmap(static_cast<Ostra::UINT>(pictureId))) TOBJ_INTERNAL_ERROR();
}
