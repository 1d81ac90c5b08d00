#include "Dialogs/Files/CSaveCopyDialod.h"

#include "CommandIds.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/WinDefs.h"

using namespace Ostra;

namespace {

// Flags of the studio's save dialogs; a copy may replace a project, so a name taken is asked about.
constexpr DWORD SaveFlags = 0x880004 | OFN_OVERWRITEPROMPT;

TObj::CSetup<bool> dontCopyImagesSetup() { return TObj::CSetup<bool>(u"Shell\\", u"DontCopyImages", false); }

} // namespace

CSaveCopyDialod::CSaveCopyDialod(CFileDialogContext* context, CWindow* parent)
    : CFileDialog(false, SaveFlags, context, parent, TObj::CMessage("MSG_SH_SAVE_AS").UnicodeStr())
{
    m_dontCopyImages = dontCopyImagesSetup().Get();
    AddCheckButton(IDC_SAVE_COPY_DONT_COPY_IMAGES, TObj::CMessage("MSG_SH_DONT_COPY_IMAGES").UnicodeStr(), m_dontCopyImages);
}

int CSaveCopyDialod::DoModal()
{
    const int answer = CFileDialog::DoModal();
    // The box is remembered however the dialog ended.
    m_dontCopyImages = GetCheckButtonState(IDC_SAVE_COPY_DONT_COPY_IMAGES);
    dontCopyImagesSetup().Set(m_dontCopyImages);
    return answer;
}
