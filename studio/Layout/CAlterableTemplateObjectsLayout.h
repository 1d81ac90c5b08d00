#pragma once
// The editable layer of a page's reference boxes: it keeps the engine collection it was built
// from, so that boxes made or deleted with the mouse go into the page's reference layout.
#include "Layout/CTemplateObjectsLayout.h"

class CAlterableTemplateObjectsLayout : public CTemplateObjectsLayout {
public:
    using CTemplateObjectsLayout::CTemplateObjectsLayout;
    using CLayoutPresentation::AddBox;

    // Reference boxes have no search area of their own: the flag is not used.
    void Build(MorvathStudio::IBoxes* boxes, bool withSearchAreas = false) override;
    // Appends the presentation of an engine box; the blocks container's box gets none. Returns
    // the new presentation or null.
    CBoxPresentation* AddBox(MorvathStudio::IBox* box);
    // AddBox, then the new box becomes visible and active.
    void AddBoxAndSelect(MorvathStudio::IBox* box);
    // Removes the box from the page's reference layout and from the layer.
    void RemoveBox(CBoxPresentation* box);
    // The index of the presentation of an engine box, -1 when none.
    int FindBoxIndex(const MorvathStudio::IBox* box) const;
    MorvathStudio::IBoxes* GetEngineBoxes() const { return m_boxes; }

private:
    TObj::CPtr<MorvathStudio::IBoxes> m_boxes;
};
