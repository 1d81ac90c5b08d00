/*
 * Runs the file-open dialog with one list of image formats shared by all its instances, and opens
 * the preprocessing dialog from an extra button.
 */
#include "Dialogs/Files/COpenImageDialog.h"

#include "CommandIds.h"
#include "Project/ImageFileSupport.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(COpenImageDialog, CFileDialog)
    ON_COMMAND(IDC_OPEN_IMAGE_PREPROCESSING, &COpenImageDialog::OnPreprocessing)
END_MESSAGE_MAP()

CFileDialogContext& GetImageFileDialogContext()
{
    // The first caller runs the lambda; later calls get the same object, with the formats in the
    // order BuildImageFileFilters gave them.
    static CFileDialogContext context = [] {
        CFileDialogContext built;
        CPtr<Image::IImageServices> services = CreateImageServices();
        for (const CImageFileFilter& filter : BuildImageFileFilters(*services))
            built.AddFormat({filter.Id, filter.Text, filter.Pattern, filter.DefaultExtension});
        return built;
    }();
    return context;
}

COpenImageDialog::COpenImageDialog(DWORD flags, CWindow* parent)
    : CFileDialog(true, flags, &GetImageFileDialogContext(), parent, CMessage("MSG_SH_OPEN_IMAGE_CAPTION").UnicodeStr()), m_parent(parent)
{
    if (!SetExtensionTemplate("IDD_SH_EXT_FILE_DIALOG")) TOBJ_INTERNAL_ERROR();
}

void COpenImageDialog::OnPreprocessing()
{
    // The result of DoModal is not needed: the preprocessing dialog stores its choices on its own
    // OK, so they stay even if the open dialog is then cancelled.
    CImagePreprocessingDialog dialog(m_parent);
    dialog.DoModal();
}
