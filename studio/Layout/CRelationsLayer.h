#pragma once
// The relations of the selected element (and of the elements below it) drawn on a matched page:
// both elements' boxes as found, and a line between their centres. It reads the relations from
// the layout and the places from the page's matched layout; it changes nothing. Items exist only
// while the layer is shown, so relations edited meanwhile appear when it is shown again.
#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

class CPageLayers;

class CRelationsLayer {
public:
    // One element and one distinct element it relates to; rectangles in layout dots, all zero
    // when that element has no box on the page.
    struct CItem {
        TObj::CPtr<MorvathStudio::ITemplateObject> Element;
        TObj::CRect ElementRect;
        TObj::CRect RelatedRect;
        bool Highlighted = false;
    };

    CRelationsLayer(CPageLayers* page, MorvathStudio::ITemplateObject* templateRoot, MorvathStudio::IPageLayout* matchedLayout);
    CRelationsLayer(const CRelationsLayer&) = delete;
    CRelationsLayer& operator=(const CRelationsLayer&) = delete;

    bool IsShown() const { return m_shown; }
    // Shows (built afresh from the layout) or hides the relations; the page repaints.
    void Toggle();
    // Toggles only when the state differs: pages follow the view's one switch.
    void SetShown(bool shown);
    // The relations of the object and of everything below it are drawn; the others are not.
    void Highlight(const MorvathStudio::ITemplateObject* object);
    const TObj::CArray<CItem>& GetItems() const { return m_items; }
    // Items that are drawn: highlighted, with both elements found on the page.
    bool IsDrawn(const CItem& item) const;
    // Where an element lies on the page, in layout dots: its first box; a group of kind AND or
    // first-found without a box of its own gets the union of its sub-elements' boxes.
    TObj::CRect GetElementRect(MorvathStudio::ITemplateObject* element) const;

private:
    CPageLayers* m_page;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_root;
    TObj::CPtr<MorvathStudio::IPageLayout> m_layout;
    TObj::CArray<CItem> m_items;
    bool m_shown = false;

    void build(MorvathStudio::ITemplateObject* object);
    void repaint();
};

// Whether `ancestor` is among the parents of `object` (the object itself does not count).
bool IsDescendantOf(const MorvathStudio::ITemplateObject* object, const MorvathStudio::ITemplateObject* ancestor);
