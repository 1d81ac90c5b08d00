#pragma once
// The program's help file, opened with the desktop's viewer for its type. The most recently made
// help object that still lives is the current one.
#include "ostra/OstraDefs.h"
#include "teppaobj/CUnicodeString.h"

namespace Ostra {

class CWindow;

class CHtmlHelp {
public:
    CHtmlHelp();
    ~CHtmlHelp();
    CHtmlHelp(const CHtmlHelp&) = delete;
    CHtmlHelp& operator=(const CHtmlHelp&) = delete;

    void SetHelpFile(const TObj::CUnicodeString& path) { m_path = path; }
    const TObj::CUnicodeString& GetHelpFile() const { return m_path; }
    static CHtmlHelp* GetCurrentHelp();

    // Each opens the help file; a desktop viewer opens a file, not a place in it, so the topic
    // and the keyword only name what was asked for. A missing file is reported as a warning.
    // False when the file is missing or no viewer could be started.
    bool DisplayContents(CWindow* owner);
    bool DisplayTopic(CWindow* owner, const TObj::CUnicodeString& topic);
    bool DisplayKeyword(CWindow* owner, const TObj::CUnicodeString& keyword);

private:
    bool open();
    TObj::CUnicodeString m_path;
    CHtmlHelp* m_previous = nullptr;
};

} // namespace Ostra
