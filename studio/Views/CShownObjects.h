#pragma once
// What every page of the image view shows selected: a template object (the pages of the selected
// pages' documents first), the hypothesis of the hypotheses view with its search area, or a
// training draft. Pages built later show it as they build; the view keeps what is shown, this
// class puts it on the pages.
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplateObject.h"
#include "TemplateGeneration/IDraft.h"

class CImageView;

class CShownObjects {
public:
    explicit CShownObjects(CImageView& view) : m_view(view) {}

    // The object shown selected on every page (null: none).
    void SelectTemplateObject(MorvathStudio::ITemplateObject* object, bool scroll);
    // The objects tree's selection, when it has one.
    void SelectCurrentTreeObject();
    // The hypothesis drawn with its search area on the pages of its range; the first of those
    // pages that is shown becomes current.
    void ShowHypothesis(MorvathStudio::IHypothesis* hypothesis);
    void ClearShownHypothesis();
    // The draft's boxes active on every page.
    void SelectDraftElement(TemplateGeneration::IDraftElement* draft);
    // The draft's boxes leave every page that has its layers built.
    void DeleteDraftElementBoxes(TemplateGeneration::IDraftElement* draft);

private:
    CImageView& m_view;
};
