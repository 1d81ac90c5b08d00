// A stored automatic classifier model, arbitrary bytes: reading gives a model or the
// bad-archive error, never a crash or a huge allocation. A model that reads saves as bytes, and
// as text, that read back and save to the same bytes.
#include <cstdlib>
#include <vector>

#include "CAutoClassifier.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::SilenceMessages();
    CAutoClassifier classifier;
    try {
        classifier.LoadBytes(std::vector<uint8_t>(data, data + size));
    } catch (const TObj::CException&) {
        return 0;
    }
    const std::vector<uint8_t> written = classifier.SaveBytes();
    CAutoClassifier again;
    try {
        again.LoadBytes(written);
    } catch (const TObj::CException&) {
        std::abort(); // a model the program holds saved as bytes it refuses
    }
    CAutoClassifier fromText;
    if (again.SaveBytes() != written || !fromText.LoadText(again.SaveText()) || fromText.SaveBytes() != written)
        std::abort();
    return 0;
}
