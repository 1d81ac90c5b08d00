#pragma once
// The program's help file, an HTML guide opened in the desktop's browser. The most recently made
// help object that still lives is the current one.
#include <functional>
#include <string>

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

    // Each opens the help file: the contents at its top, a topic at the anchor of that name, a
    // keyword at the top (the guide has no index). A missing file is reported as a warning.
    // False when the file is missing or no browser could be started.
    bool DisplayContents(CWindow* owner);
    bool DisplayTopic(CWindow* owner, const TObj::CUnicodeString& topic);
    bool DisplayKeyword(CWindow* owner, const TObj::CUnicodeString& keyword);

    // F1 in a dialog or property page: the current help object opens at the dialog's topic (the
    // guide carries an anchor for each), at its top when the topic is empty. False when there is
    // no help object or it could not open.
    static bool ShowDialogHelp(CWindow* owner, const char* topic);
    // Whether a key message is F1 without a modifier.
    static bool IsHelpKey(const MSG* msg);

    // What starts the browser at a "file://" address; true when it started. By default the
    // desktop's opener (xdg-open on the search path), given the address as its one argument;
    // tests record the address instead.
    // An empty launcher puts the default back. When the launcher fails (the default one fails at
    // once without an opener, or when the desktop has nothing the opener could start), or the
    // opener ends in failure later, the user is shown where the guide is.
    using Launcher = std::function<bool(const std::string& url)>;
    static void SetLauncher(Launcher launcher);

    // The dialog that says where the guide is: the address (at its topic) and the file, in
    // read-only fields whose text can be selected and copied. Modal over `owner`.
    static void ShowLocation(CWindow* owner, const std::string& url, const TObj::CUnicodeString& path);

    // The "file://" address of a file, at an anchor when one is given; characters outside a
    // plain path are escaped.
    static std::string FileUrl(const std::string& path, const std::string& anchor);

private:
    bool open(CWindow* owner, const TObj::CUnicodeString& anchor);
    TObj::CUnicodeString m_path;
    CHtmlHelp* m_previous = nullptr;
};

} // namespace Ostra
