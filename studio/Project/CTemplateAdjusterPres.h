#pragma once
// The studio's side of the engine's template adjuster for the page editor: a rectangle drawn on a
// page becomes a new element (of a type the user picks among the engine's suggestions) or a new
// block. The user is asked through the shell; the new objects go into the objects tree.
// Rectangles are in layout dots of the page.
#include "MorvathStudio/IPage.h"
#include "MorvathStudio/ITemplateObject.h"
#include "TemplateGeneration/ITemplateAdjuster.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

class CObjectTreePres;

// The questions the adjuster asks the user, and what it shows.
class ITemplateAdjusterShell {
public:
    // The element type among the offered ones (a white gap with its orientation: 0 horizontal,
    // 1 vertical) and the training quality 0..1; false when the user cancelled.
    virtual bool ChooseElementType(const TObj::CArray<int>& types, double& quality, int& type, int& orientation) = 0;
    virtual bool ChooseBlockType(const TObj::CArray<int>& types, int& type) = 0;
    // The new element's property sheet.
    virtual void ShowProperties(MorvathStudio::ITemplateObject* object) = 0;

protected:
    ~ITemplateAdjusterShell() = default;
};
// The shell the main frame installs; null without one (then nothing can be asked).
void SetTemplateAdjusterShell(ITemplateAdjusterShell* shell);
ITemplateAdjusterShell* GetTemplateAdjusterShell();

class CTemplateAdjusterPres : public virtual TObj::IObject {
public:
    // A null adjuster is an internal error.
    explicit CTemplateAdjusterPres(TemplateGeneration::ITemplateAdjuster* adjuster);

    TemplateGeneration::ITemplateAdjuster* GetAdjuster() const { return m_adjuster; }
    // The objects tree in which new elements and blocks are made (null: none yet).
    void SetObjectTree(CObjectTreePres* tree) { m_tree = tree; }

    // The element types the engine suggests first, then every other type an element can have.
    static TObj::CArray<int> OfferedElementTypes(const TObj::CArray<int>& suggested);
    // The element is made in the alternative of the selected object (the first one without a
    // selection), fitted to the rectangle by the engine, and its property sheet opens.
    void SuggestElementType(MorvathStudio::IPage* page, const TObj::CRect& rect, MorvathStudio::ITemplateObject* selection);
    // A top-level block of the type the user picks, named after the text in the rectangle; null
    // when the user cancelled. The caller gives it its reference box.
    MorvathStudio::ITemplateObject* CreateBlockFromRectangle(MorvathStudio::IPage* page, const TObj::CRect& rect);
    // `rect` fitted by the engine to what is printed on the page there; empty when nothing is.
    void AdjustRectangle(TObj::CRect& adjusted, MorvathStudio::IPage* page, const TObj::CRect& rect);

private:
    TObj::CPtr<TemplateGeneration::ITemplateAdjuster> m_adjuster;
    CObjectTreePres* m_tree = nullptr;

    ITemplateAdjusterShell& shell() const;
};
