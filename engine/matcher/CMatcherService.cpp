#include "CMatcherService.h"

#include "AnalysisAdapter.h"
#include "CLayoutMatcher.h"
#include "FormLayout/PageAnalysis.h"
#include "Image/CBitmap.h"
#include "Image/IImage.h"
#include "MorvathStudio/ICollections.h"
#include "MorvathStudio/IError.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/ILayoutCompiler.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/IPreRecognitionParams.h"
#include "MorvathStudio/IProgressCallback.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"
#include "teppaobj/ObjectFactory.h"

TOBJ_REGISTER_OBJECT(MorvathStudio::ON_LayoutMatcher, MorvathStudio::Matching::CMatcherService);

namespace MorvathStudio::Matching {

namespace {

class CReportToProgress : public IMatchReport {
public:
    CReportToProgress(IProgressCallback* progress, const std::vector<CMatchPage>& pages) : m_progress(progress)
    {
        for (const CMatchPage& p : pages)
            if (p.Item)
                m_items.Add(p.Item);
    }
    void Message(const std::u16string& text) override
    {
        if (m_progress)
            m_progress->ReportPagesMessage(m_items, text);
    }
    bool Continue() override { return !m_progress || m_progress->Continue(); }

private:
    IProgressCallback* m_progress;
    TObj::CArray<TObj::CPtr<IPageItem>> m_items;
};

} // namespace

FormLayout::CPageAnalysisRequest CMatcherService::AnalysisRequest(ITemplate* layout) const
{
    FormLayout::CPageAnalysisRequest request;
    if (IPreRecognitionParams* params = layout->GetPreRecognitionParams()) {
        request.RecognitionMode = params->GetRecognitionMode();
        request.TextTypes = params->GetTextType();
        if (IStringList* languages = params->GetTextLanguage())
            for (int i = 0; i < languages->GetCount(); i++)
                request.Languages.push_back(languages->GetString(i));
        request.Extract2DBarcodes = params->GetExtract2DBarcodes();
    }
    // Boxes must stay in the frame of the image as kept: turning and straightening pages is
    // the batch's own page operation.
    request.Recognize = true;
    return request;
}

void CMatcherService::Match(const std::vector<CMatchPage>& pages, ITemplate* layout, int alternative, IElement* element,
    const FormLayout::IPageAnalysisParams*, IProgressCallback* progress, std::vector<CMatchedPage>& results)
{
    TOBJ_PRESUME(layout && !pages.empty());
    results.clear();
    CReportToProgress report(progress, pages);
    std::vector<CPageContent> contents;
    for (const CMatchPage& p : pages) {
        for (const TObj::CUnicodeString& warning : p.Analysis.Warnings)
            report.Message(warning.Str());
        contents.push_back(ContentOf(p.Analysis, p.PageNumber));
        // Pixels are read only for the searches that need them.
        if (p.Item)
            contents.back().ReadImage = [item = p.Item]() -> TObj::CPtr<Image::CBitmap> {
                Image::IImageHolder* holder = item->GetImageHolder();
                Image::IImage* image = holder ? holder->GetSourceImage() : nullptr;
                return image ? image->GetBitmap() : nullptr;
            };
    }
    std::vector<const CPageContent*> pointers;
    for (const CPageContent& c : contents)
        pointers.push_back(&c);
    CLayoutMatcher matcher(layout, pointers, &report);
    try {
        matcher.SetCompiler(TObj::CreateObject<ILayoutCompiler>(ON_LayoutCompiler));
    } catch (const TObj::CException&) {
        // Without the layout language, code sections are reported as not evaluated.
    }
    const CMatchResult result = element ? matcher.MatchElement(element) : matcher.MatchAlternative(alternative);
    const std::vector<uint8_t> hypotheses = SaveHypotheses(result.Result, dynamic_cast<ITemplateObject*>(layout));
    for (const CPageContent& c : contents) {
        CMatchedPage page;
        page.PageNumber = c.PageNumber;
        page.Hypotheses = hypotheses;
        page.Alternative = result.Alternative;
        for (const CMatchedBox& b : result.Boxes) {
            if (b.Page != c.PageNumber)
                continue;
            CMatchedLayoutBox box;
            box.Object = b.Object;
            box.Box = c.ToPixels(b.Box);
            for (const CBoxProperty& p : b.Properties)
                box.Properties.Add(p);
            for (const TObj::CRect& r : b.SearchArea)
                box.SearchArea.Add(c.ToPixels(r));
            box.Block = b.Block;
            box.Table = b.Table;
            page.Boxes.push_back(std::move(box));
        }
        results.push_back(std::move(page));
    }
}

TObj::CPtr<IHypothesisSet> CMatcherService::LoadHypotheses(const std::vector<uint8_t>& data, ITemplate* layout)
{
    return TObj::CPtr<IHypothesisSet>(Matching::LoadHypotheses(data, dynamic_cast<ITemplateObject*>(layout)).Ptr());
}

} // namespace MorvathStudio::Matching
