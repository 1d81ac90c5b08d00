#pragma once
// Data that a list copies or drags: its private clipboard format beside Unicode and plain text,
// each rendered when asked for.
#include <string>

#include "ostra/DataTransfer.h"

class CListDataSource : public Ostra::COleDataSource {
public:
    CListDataSource(Ostra::UINT format, std::string archive, const TObj::CUnicodeString& text);

protected:
    bool OnRenderData(Ostra::UINT format, std::string& bytes) override;

private:
    Ostra::UINT m_format;
    std::string m_archive;
    TObj::CUnicodeString m_text;
};
