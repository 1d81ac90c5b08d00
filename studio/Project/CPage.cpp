/*
 * Presents an opened engine page: its properties, its image's facts and the progress of its
 * analysis. Attach comes before Save, which presumes both pointers, while the reading methods
 * accept an unattached page and return nothing. Image facts flow from GetImageInfo into the free
 * text functions, which give empty text for a null object. Progress calls go to whichever
 * operation is active at that moment.
 */
#include "Project/CPage.h"

#include <climits>
#include <string>

#include "MorvathStudio/Types.h"
#include "Project/CBatchProcess.h"
#include "Project/CProgressListener.h"
#include "Project/CPropertyRowList.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

void CPage::Attach(CPageItem* row, IPage* page)
{
    // The null tests come first because the last one calls through the row. A row of another page
    // would make Save store one page and refresh the other's line.
    if (row == nullptr || page == nullptr || row->GetEnginePageItem()->GetPage() != page) TOBJ_INTERNAL_ERROR();
    m_row = row;
    m_page = page;
}

void CPage::Save()
{
    TOBJ_PRESUME(m_page && m_row);
    m_page->Save();
    m_row->Update();
}

bool CPage::HasMatchingData() const
{
    // Either kind of matching data is enough; an unattached page, or one without an item, answers
    // false.
    const IPageItem* item = m_page ? m_page->GetPageItem() : nullptr;
    return item != nullptr && (item->HasPageData(PDK_MatchingResult) || item->HasPageData(PDK_MatchingResultData));
}

bool CPage::Continue(int, int) { return ContinueActiveProcess(); }

bool CPage::SetPercent(int percent) { return ReportPercentToActiveProcess(percent); }

void CPage::ReportMessage(const CUnicodeString& text)
{
    if (CBatchProcess* process = CBatchProcess::GetActive()) process->AddLogLine(text, false);
}

Image::IImageInfo* CPage::GetImageInfo() const
{
    Image::IImageHolder* holder = m_page ? m_page->GetImageHolder() : nullptr;
    if (holder == nullptr) return nullptr;
    // The black-and-white image stands in only when there is no source image.
    Image::IImage* image = holder->GetSourceImage() ? holder->GetSourceImage() : holder->GetBlackWhiteImage();
    return image ? image->GetInfo() : nullptr;
}

void CPage::CreatePropertyPages(CPointerArray<Ostra::CPropertyPage>& pages)
{
    IPagePropertyPagesMaker* maker = GetPagePropertyPagesMaker();
    if (maker == nullptr || !m_row) return;
    if (Image::IImageInfo* info = GetImageInfo()) maker->AddImageProperties(pages, info);
    CPointerArray<CPresentationHolder> holders;
    // A single holder for this row, because an opened page edits only itself, unlike CPageItem,
    // which gathers the selected rows.
    holders.Add(new CPresentationHolder(m_row, true));
    maker->AddPageProperties(pages, holders);
}

void CPage::FillPropertyList(CPropertyRowList& rows)
{
    if (!m_row) return;
    rows.AddStringProperty(CMessage("MSG_SH_SOURCE_IMAGE_PATH"), m_row->GetEnginePageItem()->GetSourcePath(),
        CMessage("MSG_SH_PROPERTY_SOURCEIMAGEPATH_HINT"));
    if (const Image::IImageInfo* info = GetImageInfo()) {
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_WIDTH_HEIGHT"),
            GetImageSizeText(info) + u" " + CMessage("MSG_SH_PROPERTY_PIXELS").UnicodeStr(),
            CMessage("MSG_SH_PROPERTY_WIDTHHEIGHT_HINT"));
        rows.AddStringProperty(CMessage("MSG_SH_PROPERTY_RESOLUTION"),
            GetImageResolutionText(info) + u" " + CMessage("MSG_SH_PROPERTY_DPI").UnicodeStr(),
            CMessage("MSG_SH_PROPERTY_RESOLUTION_HINT"));
        // Format and scanner rows are left out when their text is empty, so an unknown code adds
        // no blank row.
        if (const CUnicodeString format = GetSourceFormatName(GetImageSourceFormat(info)); !format.IsEmpty())
            rows.AddStringProperty(
                CMessage("MSG_SH_PROPERTY_IMAGE_TYPE"), format, CMessage("MSG_SH_PROPERTY_IMAGETYPE_HINT"));
        if (const CUnicodeString scanner = GetImageScannerText(info); !scanner.IsEmpty())
            rows.AddStringProperty(
                CMessage("MSG_SH_PROPERTY_SCANNER_INFO"), scanner, CMessage("MSG_SH_PROPERTY_SCANNERINFO_HINT"));
    }
    rows.Title = CMessage("MSG_SH_PROPERTY_PAGE_TYPENAME").UnicodeStr();
}

CUnicodeString GetImageSizeText(const Image::IImageInfo* info)
{
    if (info == nullptr) return {};
    return CUnicodeString::FromInt(info->GetWidth()) + u"x" + CUnicodeString::FromInt(info->GetHeight());
}

CUnicodeString GetImageResolutionText(const Image::IImageInfo* info)
{
    if (info == nullptr) return {};
    const CUnicodeString x = CUnicodeString::FromInt(info->GetXResolution());
    // 300 by 300 gives "300"; 300 by 600 gives "300x600".
    if (info->GetXResolution() == info->GetYResolution()) return x;
    return x + u"x" + CUnicodeString::FromInt(info->GetYResolution());
}

int GetImageSourceFormat(const Image::IImageInfo* info)
{
    const Image::IPropertyContainer* properties = info ? info->GetProperties() : nullptr;
    int64_t code = 0;
    if (properties == nullptr || !properties->GetIntProperty(Image::PROP_SOURCE_FILE_FORMAT, code)) return 0;
    // The property is 64 bits wide, so the range is tested before narrowing: 4294967297 would
    // otherwise become 1 and be named BMP.
    return code < INT_MIN || code > INT_MAX ? 0 : static_cast<int>(code);
}

CUnicodeString GetImageScannerText(const Image::IImageInfo* info)
{
    const Image::IPropertyContainer* properties = info ? info->GetProperties() : nullptr;
    if (properties == nullptr) return {};
    CUnicodeString text;
    properties->GetStringProperty(Image::PROP_SCANNER_INFO, text);
    // -1 stands for no threshold, both as the start value and as a stored one. With text "A" and
    // threshold 50 the result is "A, ", the brightness label and "50%"; without scanner text the
    // comma is dropped.
    int64_t threshold = -1;
    if (properties->GetIntProperty(Image::PROP_SCAN_THRESHOLD, threshold) && threshold != -1) {
        if (!text.IsEmpty()) text += u", ";
        text += CMessage("MSG_SH_SCAN_BRIGHTNESS").UnicodeStr() + CUnicodeString(std::to_string(threshold)) + u"%";
    }
    return text;
}

CUnicodeString GetImageSourceInfoText(const Image::IImageInfo* info)
{
    if (info == nullptr) return {};
    const int format = GetImageSourceFormat(info);
    // Label and value hang on the same test, so a format name never appears under the scanner
    // label.
    const char* label = format != 0 ? "MSG_SH_SOURCE_FILE_TYPE" : "MSG_SH_SCANNER_INFO";
    const CUnicodeString value = format != 0 ? GetSourceFormatName(format) : GetImageScannerText(info);
    return value.IsEmpty() ? CMessage("MSG_SH_SOURCE_INFO_NOT_AVAILABLE").UnicodeStr() : CMessage(label).UnicodeStr() + value;
}
