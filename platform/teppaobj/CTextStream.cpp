/*
 * Hands text to the file in pieces of at most INT_MAX bytes, because the length passed is an int.
 */
#include "teppaobj/CTextStream.h"

#include <climits>

namespace TObj {

void CTextStream::Write(std::string_view text)
{
    while (!text.empty()) {
        const size_t n = text.size() > INT_MAX ? INT_MAX : text.size();
        m_file.Write(text.data(), static_cast<int>(n));
        text.remove_prefix(n);
    }
}

} // namespace TObj
