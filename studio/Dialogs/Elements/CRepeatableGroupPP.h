#pragma once
// The type page of a repeatable group: how many instances the engine may find, over the whole
// document or per page.
#include "Dialogs/Elements/CTemplateObjectPP.h"

struct CRepeatableGroupFields {
    int MinRepetitions = 0, MaxRepetitions = INT32_MAX;
    bool PerPage = false;
    int MinRepetitionsPerPage = 0, MaxRepetitionsPerPage = INT32_MAX;
};

class CRepeatableGroupPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CRepeatableGroupPP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

private:
    void OnModeClicked(Ostra::UINT id);

    CRepeatableGroupFields m_values, m_written;
    CIntEdit m_limits[4];
};
