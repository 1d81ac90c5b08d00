#include "CEnginePage.h"

#include <algorithm>

#include "CEngineBatch.h"
#include "CEngineProject.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImageServices.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/FileSystem.h"
#include "teppaobj/ObjectFactory.h"

namespace MorvathStudio {

namespace {

// The format of the file a page was added from, by its extension; 0 when none is known.
int sourceFileFormat(Image::IImageServices& services, const TObj::CUnicodeString& path)
{
    std::u16string ext = TObj::FileSystem::GetExt(path).Str();
    if (!ext.empty() && ext[0] == u'.')
        ext.erase(0, 1);
    if (ext.empty())
        return 0;
    TObj::CUnicodeString wanted(ext);
    wanted.MakeLower();
    const Image::IImageFormats* formats = services.GetImageFormats();
    for (int i = 0; formats && i < formats->GetCount(); i++) {
        TObj::CArray<TObj::CUnicodeString> extensions;
        formats->GetAt(i)->GetExtensions(extensions);
        for (TObj::CUnicodeString known : extensions)
            if (known.MakeLower() == wanted)
                return formats->GetAt(i)->GetCode();
    }
    return 0;
}

// `source` in black and white as the page analysis binarises it, with the source's resolution
// and properties.
TObj::CPtr<Image::IImage> blackAndWhiteAsAnalysed(Image::IImageServices& services, Image::IImage* source)
{
    const Image::IImageInfo* info = source->GetInfo();
    const int xResolution = std::max(1, info->GetXResolution()), yResolution = std::max(1, info->GetYResolution());
    auto binarizer = TObj::CreateObject<FormLayout::IPageBinarizer>(FormLayout::ON_PageBinarizer);
    TObj::CPtr<Image::IImage> image =
        services.CreateImage(*binarizer->Binarize(*source->GetBitmap(), xResolution, yResolution), xResolution, yResolution);
    const Image::IPropertyContainer* from = info->GetProperties();
    Image::IPropertyContainer* to = image->GetInfo()->GetProperties();
    TObj::CArray<TObj::CUnicodeString> names;
    if (from && to)
        from->GetPropertyNames(names);
    for (const TObj::CUnicodeString& name : names) {
        int64_t number = 0;
        TObj::CUnicodeString text;
        if (from->GetIntProperty(name, number))
            to->SetIntProperty(name, number);
        else if (from->GetStringProperty(name, text))
            to->SetStringProperty(name, text);
    }
    return image;
}

} // namespace

Image::IImageHolder* CEnginePage::GetImageHolder() const
{
    if (!m_holder && m_item->Batch()) {
        TObj::CPtr<Image::IImage> source = m_item->Batch()->ReadPageImage(m_item);
        // The page keeps its own picture (a PDF page, a DCX page as an image file of the
        // project's): the image tells the format of the file the page was added from.
        if (const int format = sourceFileFormat(*m_item->Batch()->ImageServices(), m_item->SourcePath))
            if (Image::IPropertyContainer* properties = source->GetInfo()->GetProperties())
                properties->SetIntProperty(Image::PROP_SOURCE_FILE_FORMAT, format);
        TObj::CPtr<Image::IImageHolder> holder = TObj::CreateObject<Image::IImageHolder>("Image.ImageHolder");
        holder->SetSourceImage(source);
        if (source->GetInfo()->GetColorType() == Image::CT_BlackWhite) {
            holder->SetBlackWhiteImage(source);
        } else {
            // Shown in black and white by default: what the analysis reads must stay visible, so
            // the analysis makes it.
            holder->SetBlackWhiteImage(blackAndWhiteAsAnalysed(*m_item->Batch()->ImageServices(), source));
        }
        m_holder = holder;
    }
    return m_holder;
}

TObj::CPtr<CPageLayout> CEnginePage::loadLayout(unsigned kind, bool editable) const
{
    CEngineBatch* batch = m_item->Batch();
    TObj::CPtr<CPageLayout> layout(new CPageLayout(editable));
    if (batch && m_item->HasPageData(static_cast<int>(kind))) {
        CEngineProject* project = batch->Project();
        layout->Load(batch->GetPageData(m_item, kind),
            [project](const TObj::CUnicodeString& path) { return project->FindLayoutObject(path); });
    }
    return layout;
}

IPageLayout* CEnginePage::GetMatchedLayout() const
{
    if (!m_item->HasPageData(PDK_MatchingResult))
        return nullptr;
    if (!m_matched)
        m_matched = loadLayout(PDK_MatchingResult, false);
    return m_matched;
}

bool CEnginePage::HasReferenceLayout() const
{
    return m_item->HasPageData(PDK_ReferenceLayout) || (m_reference && !m_reference->IsEmpty());
}

IPageLayout* CEnginePage::GetReferenceLayout() const
{
    CEngineBatch* batch = m_item->Batch();
    if (!batch || batch->Project()->GetProjectType() != PT_Layout)
        return nullptr;
    if (!m_reference)
        m_reference = loadLayout(PDK_ReferenceLayout, true);
    return m_reference;
}

CPageDraftLayout* CEnginePage::DraftLayout() const
{
    CEngineBatch* batch = m_item->Batch();
    auto* drafts = batch ? dynamic_cast<CDraftSet*>(batch->Project()->GetDraftSet()) : nullptr;
    if (!drafts)
        return nullptr;
    // Training data removed underneath (page data deleted): the boxes went with it.
    if (m_drafts && !m_drafts->IsEmpty() && !m_item->HasPageData(PDK_TrainingData))
        m_drafts.Release();
    if (!m_drafts) {
        // The views may hold the boxes longer than the page: the item is kept, the batch asked.
        TObj::CPtr<CEnginePageItem> item = m_item;
        m_drafts = new CPageDraftLayout(drafts, [item](std::vector<uint8_t> data) {
            CEngineBatch* owner = item->Batch();
            if (!owner)
                return;
            // No box left: no training data, so the page no longer counts as marked.
            if (data.empty())
                owner->RemovePageData(item, PDK_TrainingData);
            else
                owner->SetPageData(item, PDK_TrainingData, std::move(data));
        });
        if (m_item->HasPageData(PDK_TrainingData))
            m_drafts->Load(batch->GetPageData(m_item, PDK_TrainingData));
    }
    return m_drafts;
}

TemplateGeneration::IPageDraftLayout* CEnginePage::GetDraftLayout() const
{
    return DraftLayout();
}

void CEnginePage::Save()
{
    CEngineBatch* batch = m_item->Batch();
    if (!batch || !HasReferenceLayoutChanges())
        return;
    // The layout object stays the page's: the views keep working on it after the save.
    if (m_reference->IsEmpty())
        batch->RemovePageData(m_item, PDK_ReferenceLayout);
    else
        batch->SetPageData(m_item, PDK_ReferenceLayout, m_reference->Save());
    m_reference->SetChanged(false);
    if (batch->ProgressCallback())
        batch->ProgressCallback()->OnPageChanged(m_item);
}

bool CEnginePage::loadAnalysis(FormLayout::CPageAnalysis& analysis) const
{
    CEngineBatch* batch = m_item->Batch();
    if (!batch || !m_item->HasPageData(PDK_ImageObjects))
        return false;
    auto analyzer = TObj::CreateObject<FormLayout::IPageAnalyzer>(FormLayout::ON_PageAnalyzer);
    analysis = analyzer->Load(batch->GetPageData(m_item, PDK_ImageObjects));
    return true;
}

IBoxes* CEnginePage::GetImageObjects() const
{
    if (!m_imageObjects) {
        FormLayout::CPageAnalysis analysis;
        if (!loadAnalysis(analysis))
            return nullptr;
        m_imageObjects = new CExtractedImageObjects(analysis, m_item->XResolution, m_item->YResolution);
    }
    return m_imageObjects;
}

IPrerecognitionAreaBox* CEnginePage::GetPrerecognitionAreaBox() const
{
    if (!m_prerecognitionArea) {
        FormLayout::CPageAnalysis analysis;
        TObj::CPtr<Image::IRegion> recognized = TObj::CreateObject<Image::IRegion>(ON_Region);
        if (loadAnalysis(analysis) && !analysis.RecognizedArea.IsRectEmpty())
            recognized->SetRect(AnalysisToImage(analysis.RecognizedArea, m_item->XResolution, m_item->YResolution));
        // The matcher's own recognition is not kept with the page: that area stays empty.
        m_prerecognitionArea = new CPrerecognitionArea(recognized, TObj::CreateObject<Image::IRegion>(ON_Region));
    }
    return m_prerecognitionArea;
}

void CEnginePage::ForgetImageObjects()
{
    m_imageObjects.Release();
    m_prerecognitionArea.Release();
}

void CEnginePage::ReleasePageData()
{
    m_holder.Release();
    m_matched.Release();
    ForgetImageObjects();
    if (!HasReferenceLayoutChanges())
        m_reference.Release();
}

void CEnginePage::ForgetLayouts()
{
    m_matched.Release();
    m_reference.Release();
}

} // namespace MorvathStudio
