/*
 * Decides whether files dragged over the main frame may be dropped, and routes a drop to the
 * project. The drag methods only report an effect; OnDrop checks the busy state again, then the
 * point and the project, and hands over to ProcessDrop. That method reads the CF_HDROP data and
 * either opens a lone project file or passes the paths to the open project's batch.
 */
#include "Frame/CFilesDropTarget.h"

#include <algorithm>

#include "Frame/CMainFrame.h"
#include "Project/CBatch.h"
#include "Project/CBatchProcess.h"
#include "Project/ImageFileSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;
using namespace TObj;

namespace {

const CUnicodeString LayoutProjectExtension = u".zqm";
const CUnicodeString ClassifierProjectExtension = u".wvk";
constexpr unsigned DirectoryAttribute = 0x10;

std::string dropFilesOf(COleDataObject* data)
{
    if (data == nullptr) TOBJ_INTERNAL_ERROR();
    std::string bytes;
    if (!data->GetData(CF_HDROP, bytes)) TOBJ_INTERNAL_ERROR();
    return bytes;
}

} // namespace

uint32_t CFilesDropTarget::OnDragEnter(CWindow* window, COleDataObject* data, DWORD keyState, CPoint point)
{
    return OnDragOver(window, data, keyState, point);
}

uint32_t CFilesDropTarget::OnDragOver(CWindow*, COleDataObject* data, DWORD, CPoint)
{
    return data && data->IsDataAvailable(CF_HDROP) && !IsBusy() ? DROPEFFECT_COPY : DROPEFFECT_NONE;
}

bool CFilesDropTarget::IsBusy() { return CBatchProcess::GetActive() != nullptr || CBatchOperationGuard::IsActive(); }

bool CFilesDropTarget::IsProjectFile(const CUnicodeString& path)
{
    const CUnicodeString ext = FileSystem::GetExt(path);
    return ext == LayoutProjectExtension || ext == ClassifierProjectExtension;
}

CArray<CUnicodeString> CFilesDropTarget::ImageFilesToAdd(const std::vector<CUnicodeString>& dropped)
{
    std::vector<CUnicodeString> names;
    for (const CUnicodeString& name : dropped) {
        // INVALID_FILE_ATTRIBUTES has every bit set and would pass for a directory, hence the
        // separate test. A path whose attributes cannot be read stays in the list.
        const unsigned attributes = FileSystem::GetAttributes(name);
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & DirectoryAttribute)) continue;
        names.push_back(name);
    }
    return SortImagePaths(names);
}

int CFilesDropTarget::GetDroppedFileCount(COleDataObject* data) { return DragQueryFileCount(dropFilesOf(data)); }

bool CFilesDropTarget::OnDrop(CWindow* window, COleDataObject* data, uint32_t dropEffect, CPoint point)
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || window == nullptr || IsBusy()) return false;
    CRect client;
    window->GetClientRect(&client);
    if (!client.PtInRect(point) || !(dropEffect & DROPEFFECT_COPY)) return false;
    // Without a project a drop can only open one, so three files dropped on an empty frame are
    // refused here.
    if (frame->GetProject() == nullptr && GetDroppedFileCount(data) != 1) return false;
    try {
        ProcessDrop(data);
    } catch (const CException& e) {
        // A failure is shown to the user, and the drop still counts as handled.
        Warning(e);
    }
    return true;
}

void CFilesDropTarget::ProcessDrop(COleDataObject* data)
{
    const std::string files = dropFilesOf(data);
    const int count = DragQueryFileCount(files);
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr) TOBJ_INTERNAL_ERROR();
    // A project file dropped together with others is not opened; it goes through ImageFilesToAdd
    // like the rest.
    if (count == 1 && IsProjectFile(DragQueryFile(files, 0))) {
        frame->OpenProject(DragQueryFile(files, 0), false, true);
        return;
    }
    // OnDrop lets a single file through without a project; if it is no project file, it is ignored
    // here.
    if (frame->GetProject() == nullptr) return;
    std::vector<CUnicodeString> dropped;
    for (int i = 0; i < count; i++) dropped.push_back(DragQueryFile(files, i));
    const CArray<CUnicodeString> images = ImageFilesToAdd(dropped);
    if (!images.IsEmpty() && frame->GetProject()) frame->AddImageFilesToBatch(images);
}
