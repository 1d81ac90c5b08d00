#pragma once
// Rectangles that become new layout content: dragged on a page, or taken from an image object
// by a double click. The create-box tool adds a reference box for the object selected in the
// objects tree; the create-element tool has the template adjuster make an element or a block.
// Rectangles are in image pixels of the page they were drawn on.
#include "Layout/CClickOperation.h"

class CCreateBoxOperation : public CBoxDragOperation {
public:
    using CBoxDragOperation::CBoxDragOperation;
    // A rectangle no larger than the hit tolerance on either axis creates nothing.
    void Finish() override;
    int GetCursor() const override { return 396; }
};

class CCreateBoxClickOperation : public CClickOperation {
public:
    CCreateBoxClickOperation(IToolView* view, TObj::CPoint point) : CClickOperation(view, point, 0) {}
    void Finish() override;
};

class CCreateElementOperation : public CBoxDragOperation {
public:
    using CBoxDragOperation::CBoxDragOperation;
    void Finish() override;
    int GetCursor() const override;
};

class CCreateElementClickOperation : public CClickOperation {
public:
    CCreateElementClickOperation(IToolView* view, TObj::CPoint point) : CClickOperation(view, point, 0) {}
    void Finish() override;
};
