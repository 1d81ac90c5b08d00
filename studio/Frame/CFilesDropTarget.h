#pragma once
// Files dropped on the main frame from a file manager: one project file opens that project;
// other files are added to the open project's batch as page images.
#include <vector>

#include "ostra/DataTransfer.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

class CFilesDropTarget : public Ostra::COleDropTarget {
public:
    uint32_t OnDragEnter(Ostra::CWindow* window, Ostra::COleDataObject* data, Ostra::DWORD keyState, TObj::CPoint point) override;
    uint32_t OnDragOver(Ostra::CWindow* window, Ostra::COleDataObject* data, Ostra::DWORD keyState, TObj::CPoint point) override;
    bool OnDrop(Ostra::CWindow* window, Ostra::COleDataObject* data, uint32_t dropEffect, TObj::CPoint point) override;

    static int GetDroppedFileCount(Ostra::COleDataObject* data);
    void ProcessDrop(Ostra::COleDataObject* data);

    // Whether a drop is refused now: while a long operation runs, a dropped project would
    // close the project under it.
    static bool IsBusy();
    // The names of the dropped files that are images to add: no folders, sorted as SortImagePaths.
    static TObj::CArray<TObj::CUnicodeString> ImageFilesToAdd(const std::vector<TObj::CUnicodeString>& dropped);
    static bool IsProjectFile(const TObj::CUnicodeString& path);
};
