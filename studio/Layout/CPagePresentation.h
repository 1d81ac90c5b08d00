#pragma once
// One page of the batch as the image view shows it: the engine page, its image rendered at the
// view's zoom, and its layers of boxes. Painting belongs to the view; this class decides what is
// drawn where.
#include "Layout/CPageLayers.h"
#include "Layout/CPageRenderer.h"
#include "MorvathStudio/IPage.h"

class CPagePresentation : public CPageLayers {
public:
    CPagePresentation(MorvathStudio::IPage* page, Image::IImageServices* services);
    ~CPagePresentation() override;

    // The image a page shows: the black-and-white one when the settings ask for it (or when there
    // is no source image), else the source. Ends silently (user exception) without an image.
    static Image::IImage* GetImage(MorvathStudio::IPage* page);

    MorvathStudio::IPage* GetPage() const { return m_page; }
    int GetPageNumber() const;
    // The page rectangle extended by what the frame, the title and the document marks paint.
    TObj::CRect GetFrameRect() const;
    TObj::CRect GetTitleRect() const;
    // A new zoom makes the rendered image stale; a pure move keeps it.
    void SetViewScale(const TObj::rational& scale);
    void SetPageRect(const TObj::CRect& rect);
    CPageRenderer& Renderer() { return m_renderer; }

    bool IsSelected() const { return m_selected; }
    void SetSelected(bool selected) { m_selected = selected; }
    bool IsLoaded() const { return m_loaded; }
    // Builds the block and element layers of the layout the view mode shows (0 the matched
    // layout, 1 the reference layout) and shows them by the show mode's bits (1 blocks,
    // 2 elements). A failure drops what was built and passes the error on.
    void BuildLayers(int viewMode, unsigned showMode);
    // All layers dropped and the engine page's data released.
    void Unload();

private:
    TObj::CPtr<MorvathStudio::IPage> m_page;
    CPageRenderer m_renderer;
    bool m_selected = false;
    bool m_loaded = false;

    void buildLayer(TSlot slot, MorvathStudio::IBoxes* boxes, TObj::COLORREF color, bool shown, bool matched);
};
