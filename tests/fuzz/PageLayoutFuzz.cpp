// Stored page-layout data of arbitrary bytes (boxes with their rectangles): loading gives boxes
// or the bad-archive error, never a crash or a huge allocation.
#include <vector>

#include "CPageLayout.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        TObj::CPtr<MorvathStudio::CPageLayout> layout(new MorvathStudio::CPageLayout(true));
        layout->Load(std::vector<uint8_t>(data, data + size), {});
    } catch (const TObj::CException&) {
    }
    return 0;
}
