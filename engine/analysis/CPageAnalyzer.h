#pragma once
// "Ellisar.PageAnalyzer": analyses page images (see FormLayout/PageAnalysis.h).
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

class CPageAnalyzer : public IPageAnalyzer {
public:
    CPageAnalysis Analyze(const Image::CBitmap& page, int xResolution, int yResolution, const CPageAnalysisRequest& request,
        IPageAnalysisProgress* progress) const override;
    std::vector<uint8_t> Save(const CPageAnalysis& analysis) const override;
    CPageAnalysis Load(const std::vector<uint8_t>& bytes) const override;
    TObj::CPtr<Image::CBitmap> Straighten(const Image::CBitmap& page, int xResolution, int yResolution, bool detectRotation,
        bool detectUpsideDown, bool deskew, int* quarterTurns, double* skew, IPageAnalysisProgress* progress = nullptr) const override;
};

// The largest page analysed, in pixels (a sheet of A0 at 300 dpi fits).
inline constexpr int64_t MaxAnalysedPixels = 150'000'000;

} // namespace FormLayout
