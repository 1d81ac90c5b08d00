/*
 * Decides which property pages an element, block, template or classifier object gets and in what
 * order, without knowing the window classes behind them. The list comes from the object type,
 * refined by element or block type. AddTemplateObjectPages walks that list and lets the registered
 * factory make each page, so SetTemplateObjectPageFactory has to run first. The second callback
 * registered there maps a finished page back to its kind, which lets a code section be matched
 * with the page that shows it.
 */
#include "Project/TemplateObjectPages.h"

#include "MorvathStudio/IBlock.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "Project/CPropertyRowList.h"
#include "Project/EngineAccess.h"
#include "Project/PropertyTexts.h"
#include "teppaobj/CException.h"

using TObj::CArray;
using namespace MorvathStudio;

namespace {

// Builds the list as general page, type pages, search pages. A table gets 1 + 5 + 3 = 9 pages, a
// repeatable group 1 + 1 + 3 + 1 = 6.
void AddElementPages(CArray<TTemplateObjectPageKind>& pages, const IElement* element)
{
    // The pages of each element type between the general page and the search pages.
    static const struct {
        int Type;
        CArray<TTemplateObjectPageKind> Pages;
    } typePages[] = {
        {ET_StaticText, {PK_StaticTextGeneral}},
        {ET_LetterChain, {PK_LetterChainGeneral}},
        {ET_TextChain, {PK_TextChainGeneral}},
        {ET_Separator, {PK_SeparatorGeneral}},
        {ET_WhiteGap, {PK_WhiteGapGeneral}},
        {ET_Barcode, {PK_BarcodeGeneral}},
        {ET_ImageObject, {PK_ImageObjectGeneral}},
        {ET_Table, {PK_TableColumns, PK_TableColumnsOrder, PK_TableHeader, PK_TableFooter, PK_TableSearchRows}},
        {ET_Date, {PK_DateGeneral}},
        {ET_Currency, {PK_CurrencyGeneral}},
        {ET_Telephone, {PK_TelephoneGeneral}},
        {ET_Logo, {PK_LogoGeneral}},
        {ET_Repeatable, {PK_RepeatableGroup}},
    };
    pages.Add(PK_ElementGeneral);
    const int type = element->GetElementType();
    if (type == ET_And) {
        // Other ET_And elements get no pages of their own, only the common ones.
        if (IsClosedKeyValuePreset(element)) pages.Add(CArray<TTemplateObjectPageKind>{PK_KeyValueKey, PK_KeyValuePosition, PK_KeyValueValue});
    } else {
        // Each type stands in the table once, so one entry matches at most; an unlisted type adds
        // nothing.
        for (const auto& entry : typePages)
            if (entry.Type == type) pages.Add(entry.Pages);
    }
    pages.Add(CArray<TTemplateObjectPageKind>{PK_SearchConstraints, PK_Relations, PK_Advanced});
    if (element->GetElementType() == ET_Repeatable) pages.Add(PK_AdvancedForAllInstances);
}

void AddBlockPages(CArray<TTemplateObjectPageKind>& pages, const IBlock* block)
{
    switch (block->GetBlockType()) {
    case BT_CheckmarkGroup: pages.Add(PK_GroupBlock); break;
    case BT_Table: pages.Add(CArray<TTemplateObjectPageKind>{PK_Block, PK_TableBlock}); break;
    // Only a repeatable group gets the full block page.
    case BT_Group: pages.Add(block->GetBlockOption(BO_Repeatable) ? PK_Block : PK_GroupBlock); break;
    default: pages.Add(PK_Block); break;
    }
}

} // namespace

// A null object is an internal error, while a type without a case gives an empty list.
CArray<TTemplateObjectPageKind> GetTemplateObjectPageKinds(const ITemplateObject* object)
{
    if (object == nullptr) TOBJ_INTERNAL_ERROR();
    CArray<TTemplateObjectPageKind> pages;
    switch (object->GetType()) {
    case TOT_Element: AddElementPages(pages, EngineObjectAs<const IElement>(object)); break;
    case TOT_Block: AddBlockPages(pages, EngineObjectAs<const IBlock>(object)); break;
    case TOT_Template: pages.Add(CArray<TTemplateObjectPageKind>{PK_Template, PK_Constants}); break;
    case TOT_ClassificationNode: pages.Add(PK_ClassificationGeneral); break;
    case TOT_ClassificationTree: pages.Add(CArray<TTemplateObjectPageKind>{PK_ClassificationTree, PK_AutoClassifierParams}); break;
    case TOT_PraxelName: pages.Add(PK_PraxelName); break;
    default: break;
    }
    return pages;
}

// Combinations not listed here give false, including those of templates and classifier objects.
bool IsPageKindForCodeSection(int objectType, TTemplateObjectPageKind kind, int sectionKind)
{
    switch (objectType) {
    case TOT_Element:
        switch (sectionKind) {
        case SSK_PreSearch:
        case SSK_PostSearch:
        case SSK_ExternalVariables: return kind == PK_Advanced;
        case SSK_PreSearchForAllInstances:
        case SSK_PostSearchForAllInstances:
        case SSK_ExternalVariablesForAllInstances: return kind == PK_AdvancedForAllInstances;
        }
        return false;
    case TOT_Block: return sectionKind == SSK_RegionExpression && kind == PK_Block;
    }
    return false;
}

namespace {
// Both pointers stay null until registration, and their readers test for that.
TTemplateObjectPageFactory pageFactory = nullptr;
TTemplateObjectPageKindOf pageKindOf = nullptr;
} // namespace

void SetTemplateObjectPageFactory(TTemplateObjectPageFactory factory, TTemplateObjectPageKindOf kindOf)
{
    pageFactory = factory;
    pageKindOf = kindOf;
}

// The null tests must come first, as the last operand calls through pageKindOf.
bool IsTemplateObjectPageForCodeSection(int objectType, const Ostra::CPropertyPage* page, int sectionKind)
{
    return pageKindOf != nullptr && page != nullptr && IsPageKindForCodeSection(objectType, pageKindOf(page), sectionKind);
}

void AddTemplateObjectPages(
    CPropertyPresentation* presentation, const ITemplateObject* object, TObj::CPointerArray<Ostra::CPropertyPage>& pages)
{
    if (pageFactory == nullptr) return;
    // Every page takes over its holder, so each needs a new one; a shared holder would have
    // several owners.
    for (const TTemplateObjectPageKind kind : GetTemplateObjectPageKinds(object))
        pageFactory(kind, new CPresentationHolder(presentation, true), pages);
}
