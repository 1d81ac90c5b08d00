#pragma once
// What the relation training dialogs share: the image view shows the reference layout of a page
// with the relations under review highlighted (and comes back as it was when the dialog goes),
// and three buttons step through the pages that mark the references, or go to a page by number.
#include <memory>

#include "Dialogs/Controls/ListButtonImages.h"
#include "MorvathStudio/IBatch.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/Controls.h"
#include "teppaobj/CArray.h"

namespace Ostra {
class CDialog;
}
class CTrainingPageButtons {
public:
    // Button ids: next page, go to page, previous page.
    enum : Ostra::UINT { IDC_NEXT_PAGE = 1691, IDC_GO_TO_PAGE = 1692, IDC_PREVIOUS_PAGE = 1693 };

    // The image view shows a page (the first of the batch when none is shown) in the reference
    // layout, whole, with elements; its mode is remembered. A batch without pages, or no image
    // view afterwards, is an internal error.
    void PrepareImageView();
    // Gives the buttons their pictures and tips; after the dialog's window exists.
    void Initialize(Ostra::CDialog* dialog);
    // Clears the highlight, restores the view mode and takes the pictures off the buttons.
    void Release();

    // The relations drawn at the boxes of their reference elements.
    void Highlight(const TObj::CArray<CRelation>& relations);
    // The buttons enabled by whether the pages hold a page before and after the shown one.
    void Update(Ostra::CDialog* dialog, const MorvathStudio::CPageItems& pages);
    void GoToNext(const MorvathStudio::CPageItems& pages);
    void GoToPrevious(const MorvathStudio::CPageItems& pages);
    // Asks for a page number among the batch's pages and shows that page.
    void GoToPage(Ostra::CDialog* dialog);

private:
    int m_viewMode = -1;
    CListButtonImages m_images;
    std::unique_ptr<Ostra::CToolTipCtrl> m_tips;
};
