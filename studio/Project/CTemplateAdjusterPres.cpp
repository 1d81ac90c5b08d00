#include "Project/CTemplateAdjusterPres.h"

#include <algorithm>

#include "Image/IRegion.h"
#include "MorvathStudio/IGraphicElements.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ObjectNames.h"
#include "MorvathStudio/Types.h"
#include "Project/CObjectTreePres.h"
#include "Project/CTemplateObjectPres.h"
#include "Project/EngineAccess.h"
#include "Project/PresentationWindows.h"
#include "teppaobj/CSetup.h"
#include "teppaobj/ObjectFactory.h"

using MorvathStudio::ITemplateObject;
using TObj::CArray;
using TObj::CPtr;
using TObj::CRect;

namespace {
ITemplateAdjusterShell* g_shell = nullptr;

// Every type an element made from a rectangle can have, in the order of the type names.
const int ElementTypes[] = {3, 4, 5, 6, 7, 8, 9, 11, 13, 14};
// A block's name taken from its text stays readable.
constexpr int MAX_BLOCK_NAME = 256;

// How far trained parameters may go beyond what the pages show: a text that does not read gives
// the default, and the value stays within 0..1.
TObj::CSetup<double> FlexSetting() { return TObj::CSetup<double>(u"", u"ParamsAdjustmentFlex", 0.2); }

// The alternative that holds the object (the first alternative of its layout without one).
ITemplateObject* TargetAlternative(ITemplateObject* selection, ITemplateObject* root)
{
    for (ITemplateObject* object = selection; object; object = object->GetParent()) {
        ITemplateObject* parent = object->GetParent();
        if (parent && parent->GetType() == MorvathStudio::TOT_Template && object->GetType() == MorvathStudio::TOT_Element) return object;
    }
    ITemplateObject* layoutObject = selection ? selection->GetTemplate() : root;
    auto* layout = dynamic_cast<MorvathStudio::ITemplate*>(layoutObject);
    return layout ? layout->GetAlternative(0) : nullptr;
}
} // namespace

void SetTemplateAdjusterShell(ITemplateAdjusterShell* shell) { g_shell = shell; }
ITemplateAdjusterShell* GetTemplateAdjusterShell() { return g_shell; }

CTemplateAdjusterPres::CTemplateAdjusterPres(TemplateGeneration::ITemplateAdjuster* adjuster) : m_adjuster(adjuster)
{
    TOBJ_PRESUME(adjuster);
}

ITemplateAdjusterShell& CTemplateAdjusterPres::shell() const
{
    TOBJ_PRESUME(g_shell);
    return *g_shell;
}

CArray<int> CTemplateAdjusterPres::OfferedElementTypes(const CArray<int>& suggested)
{
    CArray<int> offered;
    for (int type : suggested)
        if (offered.Find(type) < 0) offered.Add(type);
    for (int type : ElementTypes)
        if (offered.Find(type) < 0) offered.Add(type);
    return offered;
}

void CTemplateAdjusterPres::SuggestElementType(MorvathStudio::IPage* page, const CRect& rect, ITemplateObject* selection)
{
    TOBJ_PRESUME(m_tree && page && !rect.IsRectEmpty());
    CArray<int> suggested;
    m_adjuster->SuggestElementTypes(rect, page, suggested);
    TObj::CUnicodeString text;
    m_adjuster->GetTextInRectangle(text, rect, page);

    const TObj::CSetup<double> flexSetting = FlexSetting();
    double quality = std::clamp(flexSetting.Get(), 0.0, 1.0);
    int type = 3, orientation = 0;
    if (!shell().ChooseElementType(OfferedElementTypes(suggested), quality, type, orientation)) return;
    flexSetting.Set(quality);
    m_adjuster->SetParamsAdjustmentFlex(quality);

    ITemplateObject* alternative = TargetAlternative(selection, m_tree->GetRoot());
    CTemplateObjectPres* node = alternative ? m_tree->FindPresentation(alternative) : nullptr;
    if (!node) TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
    const CPtr<CTemplateObjectPres> created(node->CreateChildElement(type, {}, nullptr));
    ITemplateObject* element = created->GetObject();
    if (type == MorvathStudio::ET_WhiteGap) EngineObjectAs<MorvathStudio::IWhiteGapElement>(element)->SetDirection(orientation == 0 ? 1 : 0);
    // Code 0 stands for a key-value element in the chooser.
    if (type == MorvathStudio::ET_StaticText || type == 0) element->SetNameFromText(text);

    CPtr<Image::IRegion> region = TObj::CreateObject<Image::IRegion>(MorvathStudio::ON_Region);
    region->AddRect(rect);
    m_adjuster->AdjustElement(EngineObjectAs<MorvathStudio::IElement>(element), page, region);
    m_tree->SelectObject(element);
    shell().ShowProperties(element);
}

ITemplateObject* CTemplateAdjusterPres::CreateBlockFromRectangle(MorvathStudio::IPage* page, const CRect& rect)
{
    TOBJ_PRESUME(m_tree && page && !rect.IsRectEmpty());
    TObj::CUnicodeString text;
    m_adjuster->GetTextInRectangle(text, rect, page);
    int type = 3;
    // Text, table, barcode, checkmark, picture, unrecognizable.
    if (!shell().ChooseBlockType(CArray<int>{3, 8, 4, 5, 7, 10}, type)) return nullptr;
    auto* layout = dynamic_cast<MorvathStudio::ITemplate*>(m_tree->GetRoot());
    CTemplateObjectPres* blocks = layout ? m_tree->FindPresentation(layout->GetBlocks()) : nullptr;
    if (!blocks) TObj::GenerateCheck(TObj::CError("ERR_SH_CAN_NOT_CREATE_ELEMENT"));
    const CPtr<CTemplateObjectPres> created(blocks->CreateBlock(type, false, nullptr));
    ITemplateObject* block = created->GetObject();
    block->SetNameFromText(text);
    if (block->GetName().Length() > MAX_BLOCK_NAME) block->SetNameFromText({});
    return block;
}

void CTemplateAdjusterPres::AdjustRectangle(CRect& adjusted, MorvathStudio::IPage* page, const CRect& rect)
{
    TOBJ_PRESUME(page);
    // The page may be analysed first, which takes a while.
    CWaitScope wait("MSG_SH_RECOGNIZING_PAGE_CAPTION");
    adjusted.SetRectEmpty();
    m_adjuster->FitRectangle(adjusted, page, rect);
}
