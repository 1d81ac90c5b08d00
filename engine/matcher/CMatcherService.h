#pragma once
// The matcher as the batch reaches it by name: analyses the pages it is given (or reads the
// analysis the batch keeps), matches, and hands back the matched boxes and the hypotheses.
#include "MorvathStudio/ILayoutMatcher.h"

namespace MorvathStudio::Matching {

class CMatcherService : public ILayoutMatcher {
public:
    FormLayout::CPageAnalysisRequest AnalysisRequest(ITemplate* layout) const override;
    void Match(const std::vector<CMatchPage>& pages, ITemplate* layout, int alternative, IElement* element,
        const FormLayout::IPageAnalysisParams* params, IProgressCallback* progress, std::vector<CMatchedPage>& results) override;
    TObj::CPtr<IHypothesisSet> LoadHypotheses(const std::vector<uint8_t>& data, ITemplate* layout,
        const std::function<int(int pageId)>& pageNumberOf) override;
    void SetBaseFolder(const TObj::CUnicodeString& folder) override { m_baseFolder = folder; }

private:
    TObj::CUnicodeString m_baseFolder;
};

} // namespace MorvathStudio::Matching
