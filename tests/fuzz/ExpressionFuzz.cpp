// A layout expression and a text of arbitrary bytes (the expression up to the first line break,
// the text after it): compiling answers valid or not, matching answers yes or no, both in time
// in proportion to the sizes, never a crash. The validity check and the matcher must agree.
#include <string>

#include "FuzzSupport.h"
#include "LayoutExpressions.h"
#include "teppaobj/CUnicodeString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::u16string expression = TObj::CUnicodeString::FromUtf8(input.substr(0, cut)).Str();
    const std::u16string text = cut == std::string::npos ? std::u16string() : TObj::CUnicodeString::FromUtf8(input.substr(cut + 1)).Str();
    const std::optional<MorvathStudio::CLayoutExpression> compiled = MorvathStudio::CompileLayoutExpression(expression);
    if (compiled.has_value() != MorvathStudio::IsValidLayoutExpression(expression))
        std::abort();
    if (!compiled)
        return 0;
    const bool matches = compiled->Matches(text);
    // Any text followed by the expression, and the expression in a group, read the same.
    const std::optional<MorvathStudio::CLayoutExpression> grouped = MorvathStudio::CompileLayoutExpression(u"(" + expression + u")");
    if (grouped && grouped->Matches(text) != matches)
        std::abort();
    if (matches) {
        const std::optional<MorvathStudio::CLayoutExpression> after = MorvathStudio::CompileLayoutExpression(u"*(" + expression + u")");
        if (after && !after->Matches(u"x" + text))
            std::abort();
    }
    return 0;
}
