#pragma once
// The image view's commands: zoom, view modes, found object kinds, search and pre-recognition
// areas, relations, the active boxes (hide, delete, copy text, white-gap direction, fit, table
// columns), the tools, and the commands on the pages it shows (matching them with their whole
// reference documents, keeping their matched layouts as reference layouts, correcting their
// orientation, extracting their image objects, turning and converting their images, and deleting
// them when a page is the current presentation); their update-UI; and the view's context menus.
#include "MorvathStudio/IBatch.h"
#include "ostra/CCmdTarget.h"
#include "ostra/MessageMap.h"

namespace Ostra {
class CCmdUI;
class CMenu;
}
class CImageView;
class CBoxPresentation;
class CAlterableTableBlockBox;
namespace MorvathStudio {
class ITextImageObject;
}

class CImageViewCommands : public Ostra::CCmdTarget {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CImageViewCommands(CImageView& view) : m_view(view) {}

    // The page commands first, then the map. With handlerInfo set, only tells whether a handler
    // exists: nothing runs.
    bool OnCmdMsg(Ostra::UINT id, int code, void* extra, Ostra::CCmdHandlerInfo* handlerInfo) override;
    // The selected pages with every page of their reference documents, by page number.
    MorvathStudio::CPageItems GetPagesWithTheirDocuments() const;
    // The one active box the fit command works on; null otherwise.
    CBoxPresentation* GetFittableBox() const;
    void FitActiveBox();
    // The context menu of what is under a screen point; (-1, -1) is the keyboard's, opened over
    // the one active box or in the view's middle.
    void OnContextMenu(Ostra::CPoint point);

    void OnZoomIn();
    void OnZoomOut();
    void OnSelectAll();
    void OnToggleWhiteGapDirection();
    void OnShowRelations();
    void OnViewModeCommand(Ostra::UINT id);
    void OnUpdateViewModeCommand(Ostra::CCmdUI* cmdUI);
    void OnObjectKindCommand(Ostra::UINT id);
    void OnUpdateObjectKindCommand(Ostra::CCmdUI* cmdUI);
    void OnShowSearchAreas();
    void OnShowPrerecognitionAreas();
    void OnUpdateShowPrerecognitionAreas(Ostra::CCmdUI* cmdUI);
    void OnUpdateShowSearchAreas(Ostra::CCmdUI* cmdUI);
    void OnHideActiveBoxes();
    void OnDeleteActiveBoxes();
    void OnUpdateNeedsPage(Ostra::CCmdUI* cmdUI);
    void OnUpdateNeedsActiveBox(Ostra::CCmdUI* cmdUI);
    void OnUpdateDeleteBoxes(Ostra::CCmdUI* cmdUI);
    void OnUpdateScalePreset(Ostra::CCmdUI* cmdUI);
    void OnUpdateZoomIn(Ostra::CCmdUI* cmdUI);
    void OnUpdateZoomOut(Ostra::CCmdUI* cmdUI);
    void OnUpdateSelectAll(Ostra::CCmdUI* cmdUI);
    void OnUpdateToggleWhiteGapDirection(Ostra::CCmdUI* cmdUI);
    void OnToolCommand(Ostra::UINT id);
    void OnUpdateToolCommand(Ostra::CCmdUI* cmdUI);
    void OnCreateElementModeCommand(Ostra::UINT id);
    void OnUpdateCreateElementModeCommand(Ostra::CCmdUI* cmdUI);
    void OnCopyText();
    void OnUpdateCopyText(Ostra::CCmdUI* cmdUI);
    void OnRemoveTableColumn();
    void OnUpdateRemoveTableColumn(Ostra::CCmdUI* cmdUI);
    void OnAssignTableColumn(Ostra::UINT id);
    void OnUpdateAssignTableColumn(Ostra::CCmdUI* cmdUI);

private:
    CImageView& m_view;

    bool isPageCurrentPresentation() const;
    // The page sheet and fit commands; false for other commands. `run`: a command runs.
    bool onSheetOrFitCommand(Ostra::UINT command, int code, void* extra, bool run);
    // The text object of the one active box; null when there is none.
    MorvathStudio::ITextImageObject* activeTextObject();
    // The one active box when it is a table block's reference box; null otherwise.
    CAlterableTableBlockBox* activeTableBlock();
    // The context menu of a table block's reference box, with the block's free columns; false
    // when the box is none.
    bool showTableBlockMenu(CBoxPresentation* box, Ostra::CPoint screen, TObj::CPoint document);
    // Tracks a context menu of the view. Its commands are the view's own or the main frame's:
    // each item is updated by whichever handles it, and the chosen command goes there.
    void trackContextMenu(Ostra::CMenu& popup, Ostra::CPoint screen);
    // Where the keyboard opens the context menu, in client pixels: over the box, else the view's middle.
    Ostra::CPoint keyboardMenuPoint(CBoxPresentation* box) const;
};
