#pragma once
// "Ellisar.PageBinarizer": a page's black and white as the analysis binarises it (see
// FormLayout/PageAnalysis.h).
#include "FormLayout/PageAnalysis.h"

namespace FormLayout {

class CPageBinarizer : public IPageBinarizer {
public:
    TObj::CPtr<Image::CBitmap> Binarize(const Image::CBitmap& page, int xResolution, int yResolution) const override;
};

} // namespace FormLayout
