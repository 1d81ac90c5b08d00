#pragma once
// The layer of the block or element boxes of one page layout. It shows and activates the boxes
// of one template object and everything below it; boxes of deleted objects always stay hidden.
#include "Layout/CLayoutPresentation.h"
#include "MorvathStudio/ITemplateObject.h"

class CTemplateObjectsLayout : public CLayoutPresentation {
public:
    using CLayoutPresentation::CLayoutPresentation;

    // Fills the layer from an engine collection of boxes, in its order. Element boxes of a
    // matched layout show their search areas; reference boxes have none.
    virtual void Build(MorvathStudio::IBoxes* boxes, bool withSearchAreas = true);
    void ActivateAll(bool activate) override;
    void ShowAll(bool show) override;
    virtual void ShowTemplateObject(MorvathStudio::ITemplateObject* object, bool show, bool activate);
    // The template object a box stands for; a box of no object is an internal error.
    virtual MorvathStudio::ITemplateObject* GetTemplateObject(const CBoxPresentation* box) const;
};

// Whether `object` is `ancestor` or lies below it.
bool IsSameOrDescendant(const MorvathStudio::ITemplateObject* object, const MorvathStudio::ITemplateObject* ancestor);
