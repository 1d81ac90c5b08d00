#pragma once
// A page opened for display: its images are read from the image folder when first asked and
// dropped again by ReleasePageData.
#include "CEnginePageItem.h"
#include "Image/IImage.h"

namespace MorvathStudio {

class CEnginePage : public IPage {
public:
    explicit CEnginePage(CEnginePageItem* item) : m_item(item) {}

    IPageItem* GetPageItem() const override { return m_item; }
    Image::IImageHolder* GetImageHolder() const override;
    // The page's changes are kept in its page item as they are made: nothing waits here.
    void Save() override {}
    bool HasReferenceLayoutChanges() const override { return false; }
    IPageLayout* GetMatchedLayout() const override { return nullptr; }
    bool HasReferenceLayout() const override { return false; }
    IPageLayout* GetReferenceLayout() const override { return nullptr; }
    TemplateGeneration::IPageDraftLayout* GetDraftLayout() const override { return nullptr; }
    IBoxes* GetImageObjects() const override { return nullptr; }
    IPrerecognitionAreaBox* GetPrerecognitionAreaBox() const override { return nullptr; }
    void ReleasePageData() override { m_holder.Release(); }

    bool IsLoaded() const { return !m_holder.IsNull(); }

private:
    TObj::CPtr<CEnginePageItem> m_item;
    mutable TObj::CPtr<Image::IImageHolder> m_holder;
};

} // namespace MorvathStudio
