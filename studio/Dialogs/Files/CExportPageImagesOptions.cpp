/*
 * Edits the shell settings for exported page images: file prefix, suffix numbering, colour, format
 * and rewriting. The combo items carry the enum values as item data, so the exchange works with
 * values and not with positions in the list. The order in OnInitDialog matters: attach the combos,
 * fill them, call the base class, then enable the first suffix field to suit the selected mode.
 * DoDataExchange works on copies of the settings and writes them back at the end of a save.
 */
#include "Dialogs/Files/CExportPageImagesOptions.h"

#include "CommandIds.h"
#include "ostra/CDataExchange.h"
#include "Dialogs/Controls/IntValueExchange.h"
#include "Shared/CShellSettings.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace Ostra;
using namespace TObj;

BEGIN_MESSAGE_MAP(CExportPageImagesOptions, CDialog)
    ON_CBN_SELCHANGE(IDC_EXPORT_SUFFIX_MODE, &CExportPageImagesOptions::OnSuffixModeChanged)
END_MESSAGE_MAP()

namespace {

const struct {
    const char* Text;
    int Value;
} Colors[] = {{"MSG_SH_BLACK_AND_WHITE", EIC_BlackAndWhite}, {"MSG_SH_GRAY", EIC_Gray}, {"MSG_SH_COLOR", EIC_Color}},
  SuffixModes[] = {{"MSG_SH_MAKE_SUFFIX_NUMBER", EFSM_AsPageNumber}, {"MSG_SH_MAKE_SUFFIX_CONTINIOUSLY", EFSM_Continiously}};

const TExportImageFormat Formats[] = {EIF_Bmp, EIF_Dcx, EIF_Pcx, EIF_Png, EIF_Tif};

// An int reference cannot bind to an enum, so the value goes through an int copy: on loading the
// copy chooses the item, on saving it brings back the data of the selected one.
template <class TEnum>
void exchangeCombo(CDataExchange* dx, UINT id, TEnum& value)
{
    int data = static_cast<int>(value);
    DDX_CBItemData(dx, id, data);
    value = static_cast<TEnum>(data);
}

} // namespace

CExportPageImagesOptions::CExportPageImagesOptions(CWindow* parent)
    : CDialog("IDD_SH_EXPORT_PAGE_IMAGE_DETAILS", parent), m_settings(&GetShellSettings())
{
}

// Maps a control id to its member, so that OnInitDialog can attach the three combos in one loop;
// another id is an internal error.
CComboBox& CExportPageImagesOptions::GetCombo(UINT id)
{
    switch (id) {
    case IDC_EXPORT_COLOR: return m_colors;
    case IDC_EXPORT_SUFFIX_MODE: return m_suffixModes;
    case IDC_EXPORT_FORMAT: return m_formats;
    default: TOBJ_INTERNAL_ERROR();
    }
}

bool CExportPageImagesOptions::OnInitDialog()
{
    for (UINT id : {IDC_EXPORT_COLOR, IDC_EXPORT_SUFFIX_MODE, IDC_EXPORT_FORMAT})
        if (!GetCombo(id).SubclassDlgItem(id, this)) TOBJ_INTERNAL_ERROR();
    // AddString returns the index at which the item landed, and SetItemData uses that, so text and
    // value stay paired even if the list is sorted.
    for (const auto& color : Colors) m_colors.SetItemData(m_colors.AddString(CMessage(color.Text).UnicodeStr()), color.Value);
    for (const auto& mode : SuffixModes) m_suffixModes.SetItemData(m_suffixModes.AddString(CMessage(mode.Text).UnicodeStr()), mode.Value);
    for (TExportImageFormat format : Formats) m_formats.SetItemData(m_formats.AddString(GetImageFormatExtension(format)), format);
    // The items must exist before this call, since the loading exchange can only select an item
    // whose data is already in the list.
    const bool result = CDialog::OnInitDialog();
    // A selection made by code sends no CBN_SELCHANGE, so the handler is called directly to give
    // the suffix field its first state.
    OnSuffixModeChanged();
    return result;
}

void CExportPageImagesOptions::OnSuffixModeChanged()
{
    const int selected = m_suffixModes.GetCurSel();
    // No selection counts as not continuous. EFSM_AsPageNumber disables the first suffix field,
    // EFSM_Continiously enables it.
    const bool continuous = selected >= 0 && static_cast<int>(m_suffixModes.GetItemData(selected)) == EFSM_Continiously;
    GetDlgItem(IDC_EXPORT_FIRST_SUFFIX)->EnableWindow(continuous);
}

void CExportPageImagesOptions::DoDataExchange(CDataExchange* dx)
{
    CUnicodeString prefix = m_settings->ExportedImageFilePrefix;
    int firstSuffix = m_settings->FirstExportedImageSuffix;
    TExportImageColor color = m_settings->ExportImageColor;
    TExportFileSuffixMode mode = m_settings->ExportFileSuffixMode;
    TExportImageFormat format = m_settings->ExportImageFormat;
    bool rewrite = m_settings->ShouldRewriteExistingFilesOnExport;
    DDX_Text(dx, IDC_EXPORT_PREFIX, prefix, 0, -1, TM_Both);
    // Exchanged whatever the suffix mode is, so the number is read and saved even while its field
    // is disabled.
    DDX_IntValue(dx, IDC_EXPORT_FIRST_SUFFIX, firstSuffix);
    exchangeCombo(dx, IDC_EXPORT_COLOR, color);
    exchangeCombo(dx, IDC_EXPORT_SUFFIX_MODE, mode);
    exchangeCombo(dx, IDC_EXPORT_FORMAT, format);
    DDX_Check(dx, IDC_EXPORT_REWRITE, rewrite);
    // Written only once every control passed: Cancel, or a refused value, changes nothing.
    if (dx->GetStatus() == CDataExchange::Save) {
        m_settings->ExportedImageFilePrefix = prefix;
        m_settings->FirstExportedImageSuffix = firstSuffix;
        m_settings->ExportImageColor = color;
        m_settings->ExportFileSuffixMode = mode;
        m_settings->ExportImageFormat = format;
        m_settings->ShouldRewriteExistingFilesOnExport = rewrite;
    }
}
