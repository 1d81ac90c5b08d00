#pragma once
// What every page of the image view shows selected: a template object (the pages of the selected
// pages' documents first), the hypothesis of the hypotheses view with its search area, or a
// training draft. Pages built later show it as they build: they ask the view, which answers from
// here.
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/ITemplateObject.h"
#include "TemplateGeneration/IDraft.h"

#include "teppaobj/CArray.h"

class CPageStrip;

// What the shown objects need from the view whose pages show them.
class IShownObjectsHost {
public:
    virtual CPageStrip& GetStrip() = 0;
    // 0 matched, 1 reference layout, 2 difference, 3 element test, 4 drafts.
    virtual int GetViewMode() const = 0;
    // 0 selected object only, 1 blocks, 2 elements, 3 both.
    virtual unsigned GetShowMode() const = 0;
    virtual void DeactivateAllBoxes() = 0;
    virtual void ScrollActiveBoxesIntoView() = 0;
    virtual void PublishCurrentPresentation() = 0;
    // The strip's selection changed from `before`: frames, titles and the caption follow.
    virtual void AfterPageSelectionChange(const TObj::CArray<int>& before) = 0;
    // Paints the view again; nothing without a window.
    virtual void InvalidateView() = 0;

protected:
    ~IShownObjectsHost() = default;
};

class CShownObjects {
public:
    explicit CShownObjects(IShownObjectsHost& host) : m_host(host) {}

    MorvathStudio::ITemplateObject* GetSelectedObject() const { return m_selectedObject; }
    MorvathStudio::IHypothesis* GetShownHypothesis() const { return m_shownHypothesis; }
    TemplateGeneration::IDraftElement* GetSelectedDraft() const { return m_selectedDraft; }
    // No box is active: neither a template object nor a draft is shown selected.
    void ReleaseSelection()
    {
        m_selectedObject.Release();
        m_selectedDraft.Release();
    }
    // The hypothesis shown, without touching the pages (null: none).
    void SetShownHypothesis(MorvathStudio::IHypothesis* hypothesis) { m_shownHypothesis = hypothesis; }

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
    IShownObjectsHost& m_host;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_selectedObject;
    TObj::CPtr<MorvathStudio::IHypothesis> m_shownHypothesis;
    TObj::CPtr<TemplateGeneration::IDraftElement> m_selectedDraft;
};
