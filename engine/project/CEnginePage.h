#pragma once
// A page opened for display: its images are read from the image folder when first asked, its
// layouts from its page data; ReleasePageData drops them again (unsaved reference edits stay).
#include "CEnginePageItem.h"
#include "CExtractedImageObjects.h"
#include "CPageDraftLayout.h"
#include "CPageLayout.h"
#include "Image/IImage.h"

namespace MorvathStudio {

class CEnginePage : public IPage {
public:
    explicit CEnginePage(CEnginePageItem* item) : m_item(item) {}

    IPageItem* GetPageItem() const override { return m_item; }
    Image::IImageHolder* GetImageHolder() const override;
    // Writes the edited reference layout into the page's data.
    void Save() override;
    bool HasReferenceLayoutChanges() const override { return m_reference && m_reference->IsChanged(); }
    // Null when the page was not matched.
    IPageLayout* GetMatchedLayout() const override;
    bool HasReferenceLayout() const override;
    // The editable reference layout of a page of a layout project (empty when the page has
    // none yet); null in a classifier project.
    IPageLayout* GetReferenceLayout() const override;
    // The page's draft boxes in a layout project (kept as its training data); null in a
    // classifier project.
    TemplateGeneration::IPageDraftLayout* GetDraftLayout() const override;
    CPageDraftLayout* DraftLayout() const;
    // The objects of the page's analysis (page data of kind 1); null when it has none.
    IBoxes* GetImageObjects() const override;
    // Always a box: its areas are empty while nothing of the page was recognised.
    IPrerecognitionAreaBox* GetPrerecognitionAreaBox() const override;
    void ReleasePageData() override;
    void SetAnalysisCallback(VozeVuzeduva::IDocumentAnalyzerCallback* callback) override { m_analysisCallback = callback; }
    VozeVuzeduva::IDocumentAnalyzerCallback* AnalysisCallback() const { return m_analysisCallback; }

    bool IsLoaded() const { return !m_holder.IsNull(); }
    // The page data changed underneath: layouts are read again when next asked for.
    void ForgetLayouts();
    // The page's analysis changed: its objects are read again when next asked for.
    void ForgetImageObjects();

private:
    TObj::CPtr<CEnginePageItem> m_item;
    mutable TObj::CPtr<Image::IImageHolder> m_holder;
    mutable TObj::CPtr<CPageLayout> m_reference;
    mutable TObj::CPtr<CPageLayout> m_matched;
    mutable TObj::CPtr<CExtractedImageObjects> m_imageObjects;
    mutable TObj::CPtr<CPrerecognitionArea> m_prerecognitionArea;
    // Kept while the page object lives: the views hold its boxes, and every change is already
    // in the page's data.
    mutable TObj::CPtr<CPageDraftLayout> m_drafts;
    VozeVuzeduva::IDocumentAnalyzerCallback* m_analysisCallback = nullptr;

    TObj::CPtr<CPageLayout> loadLayout(unsigned kind, bool editable) const;
    // The stored analysis; false when the page has none.
    bool loadAnalysis(FormLayout::CPageAnalysis& analysis) const;
};

} // namespace MorvathStudio
