// A layout description of arbitrary text: reading gives a layout or one error with its line,
// never a crash; a layout that reads writes a text that reads back to the same text.
#include <string_view>

#include "CLayoutTextReader.h"
#include "CLayoutTextWriter.h"
#include "CTemplate.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const TObj::CUnicodeString text =
        TObj::CUnicodeString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    CLayoutTextReader::CErrors errors;
    TObj::CPtr<CTemplate> layout = CLayoutTextReader::ReadTemplate(text, errors);
    if (!layout)
        return 0;
    const TObj::CUnicodeString written = CLayoutTextWriter::WriteTemplate(*layout);
    TObj::CPtr<CTemplate> again = CLayoutTextReader::ReadTemplate(written, errors);
    if (!again || !(CLayoutTextWriter::WriteTemplate(*again) == written))
        std::abort();
    return 0;
}
