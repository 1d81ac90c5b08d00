#pragma once
// The base of every studio object that can become the project's current presentation: the one
// whose rows fill the properties pane, whose property sheet opens on the properties command and
// which the image view mirrors. The project points at the current presentation without owning
// it, so a presentation that dies while current is taken out of the project first.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Ostra {
class CPropertyPage;
}
class CPropertyRowList;
class CPropertyPresentation;

// Who keeps the current presentation: the open project.
class ICurrentPresentationOwner {
public:
    virtual ~ICurrentPresentationOwner() = default;
    virtual CPropertyPresentation* GetCurrentPresentation() const = 0;
    // A presentation is being destroyed: when it is current, it must be forgotten whatever else
    // still shows it, or the project would keep a dangling pointer.
    virtual void OnPresentationDestroyed(CPropertyPresentation* presentation) = 0;
};

// The open project sets itself here, and null when it closes.
void SetCurrentPresentationOwner(ICurrentPresentationOwner* owner);
ICurrentPresentationOwner* GetCurrentPresentationOwner();
// The main frame gives the routine that refills the properties pane from the current
// presentation; RefreshPropertiesPane runs it (nothing before it is given).
using TPropertiesPaneRefresh = void (*)();
void SetPropertiesPaneRefresh(TPropertiesPaneRefresh refresh);
void RefreshPropertiesPane();

class CPropertyPresentation : public virtual TObj::IObject {
public:
    CPropertyPresentation() = default;
    ~CPropertyPresentation() override;

    // True while a project is open and this is its current presentation.
    bool IsCurrent() const;

    // Refreshes whatever shows the presentation; the base refills the properties pane when this
    // presentation is current and touches nothing otherwise. Subclasses showing a tree node or a
    // list row redraw it first, then call this.
    virtual void Update();
    // Appends the pages of the presentation's property sheet, newly made; the sheet owns them.
    virtual void CreatePropertyPages(TObj::CPointerArray<Ostra::CPropertyPage>& pages) = 0;
    // Appends the rows the properties pane shows.
    virtual void FillPropertyList(CPropertyRowList& rows) = 0;
    // The name of the object for captions; empty in the base.
    virtual TObj::CUnicodeString GetDescription() const;
};

// The current presentation as the project keeps it: a plain pointer, never a count.
class CCurrentPresentation : public ICurrentPresentationOwner {
public:
    CPropertyPresentation* GetCurrentPresentation() const override { return m_current; }
    // Makes `presentation` current (null clears); the same one again changes nothing unless
    // `force`. True when the caller should refresh what shows the current presentation.
    bool Set(CPropertyPresentation* presentation, bool force);
    void Reset() { m_current = nullptr; }
    void OnPresentationDestroyed(CPropertyPresentation* presentation) override;

private:
    CPropertyPresentation* m_current = nullptr;
};

// The sheet caption of a presentation: the caption text followed by its description, or the
// caption of an unnamed object.
TObj::CUnicodeString GetPropertiesDialogCaption(const CPropertyPresentation& presentation);
