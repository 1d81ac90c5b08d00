/*
 * Offers a list's data in three clipboard formats and makes the bytes of each only when
 * OnRenderData is called for it.
 */
#include "Dialogs/ListDataSource.h"

using namespace Ostra;

CListDataSource::CListDataSource(UINT format, std::string archive, const TObj::CUnicodeString& text)
    : m_format(format), m_archive(std::move(archive)), m_text(text)
{
    // A format announced here needs its own branch in OnRenderData.
    DelayRenderData(CF_TEXT);
    DelayRenderData(CF_UNICODETEXT);
    DelayRenderData(format);
}

bool CListDataSource::OnRenderData(UINT format, std::string& bytes)
{
    if (format == CF_TEXT) {
        // The plain text in the system's code page, which is UTF-8 here, zero-terminated.
        bytes = m_text.ToUtf8();
        bytes.push_back('\0');
        return true;
    }
    if (format == CF_UNICODETEXT) {
        bytes = UnicodeTextBytes(m_text);
        return true;
    }
    if (format == m_format) {
        // Copied, not moved, so that the format can be rendered again.
        bytes = m_archive;
        return true;
    }
    return false;
}
