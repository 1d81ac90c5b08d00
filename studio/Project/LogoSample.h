#pragma once
// Logo samples cut from a page: whoever keeps logos (the logo database editor) asks the image
// view for one; the user drags a rectangle on a page with the logo sample tool, and the page's
// image with that rectangle goes to the requester.
#include "teppaobj/IObject.h"

namespace Image {
class IImageHolder;
class IRegion;
}

class ILogoSampleRequestCallback {
public:
    // A sample: the page's image and the region on it, in image pixels.
    virtual void OnLogoSample(Image::IImageHolder* image, const Image::IRegion* region) = 0;
    // The request is over: the tool was left, another requester came, or the view went.
    virtual void OnLogoSampleRequestEnded() = 0;

protected:
    ~ILogoSampleRequestCallback() = default;
};

class ILogoSampleSource {
public:
    // A null requester is an internal error; a requester registered before is told it ended.
    virtual void RequestLogoSample(ILogoSampleRequestCallback* requester) = 0;
    // The registered requester gives up (another one is an internal error).
    virtual void CancelLogoSampleRequest(ILogoSampleRequestCallback* requester) = 0;

protected:
    ~ILogoSampleSource() = default;
};
