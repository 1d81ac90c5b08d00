#pragma once
// The template adjuster's questions to the user, asked over the main frame: the element-type and
// block-type choosers, and the new element's property sheet.
#include "Project/CTemplateAdjusterPres.h"

class CMainFrame;

class CTemplateAdjusterShell : public ITemplateAdjusterShell {
public:
    explicit CTemplateAdjusterShell(CMainFrame* frame) : m_frame(frame) {}
    bool ChooseElementType(const TObj::CArray<int>& types, double& quality, int& type, int& orientation) override;
    bool ChooseBlockType(const TObj::CArray<int>& types, int& type) override;
    void ShowProperties(MorvathStudio::ITemplateObject* object) override;

private:
    CMainFrame* m_frame;
};
