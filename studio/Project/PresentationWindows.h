#pragma once
// What the template-object presentations need of the studio's windows: the property sheets,
// the batch rows and the page results shown. The main frame installs an implementation; without
// one (no display, or no frame yet) each request does nothing and each question answers as if
// no window stood in the way.
#include <memory>

#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class IPresentationWindows {
public:
    virtual ~IPresentationWindows() = default;
    // Every open property sheet shows its data again.
    virtual void ReloadAllPropertySheets() = 0;
    virtual bool HasPropertySheet(const TObj::IObject* presentation) const = 0;
    // Closes the presentation's sheet as Cancel would; nothing without one.
    virtual void ClosePropertySheet(const TObj::IObject* presentation) = 0;
    // Closes the blocks' sheets, asking first when one has changes not applied; false keeps
    // them (and the caller gives up).
    virtual bool QueryCloseBlockDialogs() = 0;
    // The batch pane shows every row again (its rows show layout and alternative names).
    virtual void RefreshBatchRows() = 0;
    // The hypothesis pane shows a matching result of an open page.
    virtual bool ShowsMatchingResult() const = 0;
    // The image view leaves element-test mode and the classification log is hidden.
    virtual void LeaveMatchingResult() = 0;
};

void SetPresentationWindows(IPresentationWindows* windows);
IPresentationWindows* GetPresentationWindows();

// A wait cursor with a text for the scope's life; nothing without windows.
class CWaitScope {
public:
    explicit CWaitScope(const char* textKey);
    ~CWaitScope();
    CWaitScope(const CWaitScope&) = delete;
    CWaitScope& operator=(const CWaitScope&) = delete;

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};
