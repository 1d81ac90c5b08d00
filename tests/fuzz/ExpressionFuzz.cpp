// A layout expression and a text of arbitrary bytes (the expression up to the first line break,
// the text after it): compiling answers valid or not, matching answers yes or no, both in time
// in proportion to the sizes, never a crash. The validity check and the matcher must agree, and
// expressions built from the one read must answer as the language says they do.
#include <string>

#include "FuzzSupport.h"
#include "LayoutExpressions.h"
#include "teppaobj/CUnicodeString.h"

namespace {

std::optional<MorvathStudio::CLayoutExpression> compiled(const std::u16string& expression)
{
    return MorvathStudio::CompileLayoutExpression(expression);
}

// The text as a quoted piece of an expression: a quote inside is doubled.
std::u16string quoted(const std::u16string& text)
{
    std::u16string q = u"\"";
    for (char16_t c : text) {
        q += c;
        if (c == u'"')
            q += c;
    }
    return q + u"\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\n');
    const std::u16string expression = TObj::CUnicodeString::FromUtf8(input.substr(0, cut)).Str();
    const std::u16string text = cut == std::string::npos ? std::u16string() : TObj::CUnicodeString::FromUtf8(input.substr(cut + 1)).Str();
    // Any text stands for itself when quoted (a long one may be more than an expression holds).
    const std::optional<MorvathStudio::CLayoutExpression> literal = compiled(quoted(text));
    if ((!literal && text.size() <= 1000) || (literal && (!literal->Matches(text) || literal->Matches(text + u"x"))))
        std::abort();
    const std::optional<MorvathStudio::CLayoutExpression> expr = compiled(expression);
    if (expr.has_value() != MorvathStudio::IsValidLayoutExpression(expression))
        std::abort();
    if (!expr)
        return 0;
    const bool matches = expr->Matches(text);
    // A cancel that is never asked for changes nothing.
    if (expr->Matches(text, [] { return false; }) != matches)
        std::abort();
    // The expression in a group, or beside an alternative that cannot match a text with a
    // line break in it, reads the same.
    const std::optional<MorvathStudio::CLayoutExpression> grouped = compiled(u"(" + expression + u")");
    if (grouped && grouped->Matches(text) != matches)
        std::abort();
    const std::optional<MorvathStudio::CLayoutExpression> either = compiled(u"(" + expression + u")|\"\n\"");
    if (either && text != u"\n" && either->Matches(text) != matches)
        std::abort();
    if (matches) {
        // Any text followed by the expression, and the expression twice on the text twice.
        const std::optional<MorvathStudio::CLayoutExpression> after = compiled(u"*(" + expression + u")");
        if (after && !after->Matches(u"x" + text))
            std::abort();
        const std::optional<MorvathStudio::CLayoutExpression> twice = compiled(u"(" + expression + u"){2}");
        if (twice && !twice->Matches(text + text))
            std::abort();
    }
    return 0;
}
