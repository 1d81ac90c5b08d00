#pragma once
// Start-up of the image libraries.
#include "teppaobj/IObject.h"

namespace Image {

class IExtensionsManager : public virtual TObj::IObject {
public:
    // Prepares the image libraries once per process (their diagnostics go to the trace instead
    // of the terminal) and answers the number of image formats available. Safe to call again.
    virtual int Initialize() = 0;
};

} // namespace Image
