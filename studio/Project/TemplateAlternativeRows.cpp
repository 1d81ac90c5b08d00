/*
 * Presents an alternative as a list row and compares names with those of a layout's alternatives.
 * The row asks the alternative for its name and comment at each call, so it keeps no copy that
 * could go stale.
 */
#include "Project/TemplateAlternativeRows.h"

#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace MorvathStudio;
using TObj::CUnicodeString;

CTemplateAlternativeElement::CTemplateAlternativeElement(ITemplateObject* alternative, int index) : m_alternative(alternative), m_index(index)
{
    TOBJ_PRESUME(alternative != nullptr && index >= 0);
}

CUnicodeString CTemplateAlternativeElement::GetName() const { return m_alternative->GetName(); }

CUnicodeString CTemplateAlternativeElement::GetColumnText(int column) const
{
    switch (column) {
    case 0: return GetName();
    case 1: return FormatTextOnOneLine(EngineObjectAs<IElement>(m_alternative.Ptr())->GetComment());
    default: return {};
    }
}

bool CheckNewAlternativeName(ITemplate* layout, const CUnicodeString& name, CUnicodeString& error)
{
    TOBJ_PRESUME(layout != nullptr);
    // The engine's own check comes first and fills `error` itself when it refuses.
    if (!EngineObjectAs<ITemplateObject>(layout)->CheckName(name, error)) return false;
    for (int i = 0; i < layout->GetAlternativeCount(); i++) {
        const CUnicodeString existing = layout->GetAlternative(i)->GetName();
        // Only a difference in letter case is refused here: with "Main" present, "main" fails,
        // while "Main" passes this loop and is found by FindAlternativeNamed.
        if (existing != name && existing.EqualsNoCase(name)) {
            error = TObj::CError("ERR_KVT_DUPLICATE_NAME").SubstParam(name);
            return false;
        }
    }
    return true;
}

int FindAlternativeNamed(ITemplate* layout, const CUnicodeString& name)
{
    TOBJ_PRESUME(layout != nullptr);
    for (int i = 0; i < layout->GetAlternativeCount(); i++)
        if (layout->GetAlternative(i)->GetName() == name) return i;
    return -1;
}
