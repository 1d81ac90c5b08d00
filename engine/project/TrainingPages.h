#pragma once
// What the template adjuster reads of the batch's pages: their analysis (the one matching keeps,
// so that the trainer sees what the matcher sees), and a scratch match of one element alone on a
// page, to learn whether the matcher's own recognisers find what a rectangle holds.
#include <memory>

#include "CEnginePageItem.h"
#include "CTrainingPage.h"
#include "MorvathStudio/IElement.h"
#include "teppaobj/CRect.h"

namespace MorvathStudio {

class CEnginePage;
class CEnginePageItem;
class IPage;
class IPageItem;
class IProgressCallback;
class ITemplate;

// A page of the batch with its analysis, in dots.
struct CAnalysedPage {
    TObj::CPtr<CEnginePageItem> Item;
    std::shared_ptr<const Training::CTrainingPage> Content;
};

// The analysis of `page` for matching the project's layout (analysed now when it has none).
CAnalysedPage AnalysedPageOf(IPage* page, IProgressCallback* progress);
CAnalysedPage AnalysedPageOf(IPageItem* item, IProgressCallback* progress);

// The item's page (its layouts and draft boxes), leaving the page the views show open.
CEnginePage* TrainingPageOf(IPageItem* item);

// Dots of the analysis and pixels of the page's image, both ways.
TObj::CRect DotsToImage(const CEnginePageItem& item, const TObj::CRect& dots);
TObj::CRect ImageToDots(const CEnginePageItem& item, const TObj::CRect& pixels);

// Makes `element` search only `area` of every page (dots).
void SearchOnlyIn(IElement* element, const TObj::CRect& area);

// Matches `element` alone on `page` (its layout holds it) and gives the box the best hypothesis
// found, in dots; empty when the matcher found nothing. Cancel through `progress` raises the
// silent user exception; the matcher's messages are kept back.
TObj::CRect MatchAlone(ITemplate* layout, IElement* element, const CAnalysedPage& page, IProgressCallback* progress,
    TObj::CUnicodeString* value = nullptr);

} // namespace MorvathStudio
