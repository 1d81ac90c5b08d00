#pragma once
// Callbacks the studio implements and the engine calls synchronously on the calling thread
// during long operations: progress with cancel, page notifications, and the document name
// of a password request.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IPageItem;

class IProgressCallback {
public:
    virtual ~IProgressCallback() = default;
    // Whether to go on; false once the user cancelled.
    virtual bool Continue() = 0;                                                     // slot 0
    virtual bool SetPercent(int percent) = 0;                                        // slot 1
    virtual bool SetProgress(int done, int total) = 0;                               // slot 2
    virtual void OnPageProcessed(IPageItem* page) = 0;                               // slot 3
    virtual void ReportPagesError(const TObj::CArray<TObj::CPtr<IPageItem>>& pages, const TObj::CUnicodeString& text, bool warning) = 0; // slot 4
    virtual void ReportPagesMessage(const TObj::CArray<TObj::CPtr<IPageItem>>& pages, const TObj::CUnicodeString& text) = 0; // slot 5
    virtual void OnPageChanged(IPageItem* page) = 0;                                 // slot 6
    virtual void OnPageDeleted(IPageItem* page) = 0;                                 // slot 7
};

// Told which document a following password request is for.
class IPDFPasswordCallback {
public:
    virtual ~IPDFPasswordCallback() = default;
    virtual void SetDocumentName(TObj::CUnicodeString name) = 0;
};

} // namespace MorvathStudio
