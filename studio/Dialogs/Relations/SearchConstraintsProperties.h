#pragma once
// The search constraints page of an element's sheet: absolute search areas (rectangles on chosen
// pages, or whole pages), switched on as a whole and edited one at a time above the list of all
// areas, and the excluded elements whose finds this element must not overlap. Everything is
// written to the engine when the sheet applies.
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Relations/ExcludesListWithDragDrop.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CComboBox.h"
#include "ostra/CListCtrl.h"
#include "teppaobj/CArray.h"

namespace MorvathStudio {
class IElement;
}

class CSearchConstraintsPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CSearchConstraintsPP(CPresentationHolder* holder);

    const TObj::CArray<CAbsoluteSearchArea>& GetAreas() const { return m_areas; }
    bool GetUseAbsoluteArea() const { return m_useAbsoluteArea; }
    // The area shown in the area editor; -1 for none.
    int GetEditedArea() const { return m_editedArea; }
    CExcludesListWithDragDrop& GetExcludes() { return m_excludes; }
    // Reads the editor's controls into an area; with messages, a failure is shown and its edit
    // focused.
    bool ReadAreaFromControls(CAbsoluteSearchArea& area, bool showMessages);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;
    void DoUpdateUI() override;
    void OnAreaChanging(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnAreaEdited();
    void OnAddArea();
    void OnDeleteArea();
    void OnAreasKeyDown(Ostra::NMHDR* header, Ostra::LRESULT* result);
    void OnAddExclude();
    void OnDeleteExcludes();

private:
    TObj::CPtr<MorvathStudio::IElement> m_element;
    bool m_useAbsoluteArea = false;
    TObj::CArray<CAbsoluteSearchArea> m_areas;
    int m_editedArea = -1;
    bool m_updating = false;
    CExcludesListWithDragDrop m_excludes;
    Ostra::CComboBox m_pageSet;
    Ostra::CListCtrl m_areaList;

    void resetEditor();
    void showArea(const CAbsoluteSearchArea& area);
    void fillAreaRow(int row);
    int selectedPageSet() const;
};
