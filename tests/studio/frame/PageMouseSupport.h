#pragma once
// The real mouse on the image view's pages: where a point of the current page's image lies on
// the screen, and the xdotool steps of a drag.
#include <string>
#include <vector>

#include "Layout/CPagePresentation.h"
#include "Views/CImageView.h"

// A point of the current page's image, on the screen.
inline Ostra::CPoint ImagePointOnScreen(CImageView* view, Ostra::CPoint image)
{
    const CPageCoordinates& c = view->GetCurrentPage()->Coordinates();
    const Ostra::CPoint doc = c.LayoutToView(c.ImageToLayout(image));
    Ostra::CPoint client(doc.x - view->GetScrollPosition().x, doc.y - view->GetScrollPosition().y);
    view->ClientToScreen(&client);
    return client;
}

// A press at `from` and moves to `to`, where the button stays down; DragRelease lets it go.
inline std::vector<std::string> DragPressAndMove(Ostra::CPoint from, Ostra::CPoint to)
{
    auto str = [](int value) { return std::to_string(value); };
    const Ostra::CPoint mid((from.x + to.x) / 2, (from.y + to.y) / 2);
    return {"mousemove", str(from.x), str(from.y), "sleep", "0.15", "mousedown", "1", "sleep", "0.15", "mousemove", str(from.x + 6),
        str(from.y + 6), "sleep", "0.1", "mousemove", str(mid.x), str(mid.y), "sleep", "0.1", "mousemove", str(to.x), str(to.y), "sleep",
        "0.3"};
}
inline const std::vector<std::string> DragRelease{"mouseup", "1", "sleep", "0.15"};
