/*
 * Turns a page kind into a newly built property page and, the other way, tells the kind of an
 * existing page from its run-time class. The two directions are separate lists, a switch and a
 * chain of casts, and they have to name the same classes: a kind added to only one of them can be
 * built but not recognised, or the reverse. CAdvancedPP serves two kinds, told apart by a flag.
 * PK_Count is no page: the factory treats it as an internal error, while the lookup returns it
 * when nothing matches.
 */
#include "Dialogs/Elements/TemplateObjectPropertyPages.h"

#include "Dialogs/Elements/CAdvancedPP.h"
#include "Dialogs/Elements/CBarcodeGeneralPP.h"
#include "Dialogs/Elements/CBlockPP.h"
#include "Dialogs/Elements/CConstantsPP.h"
#include "Dialogs/Elements/CCurrencyGeneralPP.h"
#include "Dialogs/Elements/CDateGeneralPP.h"
#include "Dialogs/Elements/CRepeatableGroupPP.h"
#include "Dialogs/Elements/CTelephoneGeneralPP.h"
#include "Dialogs/Elements/CTemplatePP.h"
#include "Dialogs/Elements/GraphicElementPages.h"
#include "Dialogs/Elements/KeyValueProperties.h"
#include "Dialogs/Tables/TableBlockProperties.h"
#include "Dialogs/Tables/TableProperties.h"

#include "teppaobj/CException.h"

// The switch picks the class and hands `holder` to its constructor, so the caller must not use or
// delete it afterwards; a kind without a page uses the holder up as well. The result is allocated
// with new and has to be passed on to an owner, as AddTemplateObjectPage does.
Ostra::CPropertyPage* CreateTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder)
{
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // out a new kind that has no case here.
    switch (kind) {
    case PK_ElementGeneral: return new CElementGeneralPP(holder);
    case PK_KeyValueKey: return new CKeyValueKeyPage(holder);
    case PK_KeyValuePosition: return new CKeyValuePositionPage(holder);
    case PK_KeyValueValue: return new CKeyValueValuePage(holder);
    case PK_StaticTextGeneral: return new CStaticTextGeneralPP(holder);
    case PK_LetterChainGeneral: return new CLetterChainGeneralPP(holder);
    case PK_TextChainGeneral: return new CTextChainGeneralPP(holder);
    case PK_SeparatorGeneral: return new CSeparatorGeneralPP(holder);
    case PK_WhiteGapGeneral: return new CWhiteGapGeneralPP(holder);
    case PK_BarcodeGeneral: return new CBarcodeGeneralPP(holder);
    case PK_ImageObjectGeneral: return new CImageObjectGeneralPP(holder);
    case PK_TableColumns: return new CTableColumnsPP(holder);
    case PK_TableColumnsOrder: return new CTableColumnsOrderPP(holder);
    case PK_TableHeader: return new CTableHeaderPP(holder);
    case PK_TableFooter: return new CTableFooterPP(holder);
    case PK_TableSearchRows: return new CTableSearchRowsPP(holder);
    case PK_DateGeneral: return new CDateGeneralPP(holder);
    case PK_CurrencyGeneral: return new CCurrencyGeneralPP(holder);
    case PK_TelephoneGeneral: return new CTelephoneGeneralPP(holder);
    case PK_LogoGeneral: return new CLogoGeneralPP(holder);
    case PK_RepeatableGroup: return new CRepeatableGroupPP(holder);
    case PK_SearchConstraints: return new CSearchConstraintsPP(holder);
    case PK_Relations: return new CRelationsPP(holder);
    case PK_Advanced: return new CAdvancedPP(holder, false);
    // Same class as for PK_Advanced; only the flag differs, and GetTemplateObjectPageKind asks
    // IsForAllInstances() to tell the two kinds apart.
    case PK_AdvancedForAllInstances: return new CAdvancedPP(holder, true);
    case PK_Block: return new CBlockPP(holder);
    case PK_GroupBlock: return new CGroupBlockPP(holder);
    case PK_TableBlock: return new CTableBlockPP(holder);
    case PK_Template: return new CTemplatePP(holder);
    case PK_Constants: return new CConstantsPP(holder);
    case PK_ClassificationGeneral: return new CClassificationGeneralPP(holder);
    case PK_ClassificationTree: return new CClassificationTreePP(holder);
    case PK_AutoClassifierParams: return new CAutoClassifierParamsPP(holder);
    case PK_PraxelName: return new CPraxelNamePP(holder);
    // PK_Count, like a number outside the enumeration, leaves the switch and ends in the error
    // below.
    case PK_Count: break;
    }
    // No page took the holder over on this path, so it is freed here, before the error line,
    // because control may not come back from that.
    delete holder;
    TOBJ_INTERNAL_ERROR();
    return nullptr;
}

void AddTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder, TObj::CPointerArray<Ostra::CPropertyPage>& pages)
{
    // The page is complete before Add runs, so an exception while building it leaves `pages`
    // unchanged.
    pages.Add(CreateTemplateObjectPage(kind, holder));
}

// Tries one cast after another and returns at the first that succeeds. A dynamic_cast also
// succeeds for classes derived from the one it names, so a page class derived from another in this
// chain must be tested before its base.
TTemplateObjectPageKind GetTemplateObjectPageKind(const Ostra::CPropertyPage* page)
{
    // This cast keeps its pointer because the class alone does not settle the kind.
    if (auto* advanced = dynamic_cast<const CAdvancedPP*>(page))
        return advanced->IsForAllInstances() ? PK_AdvancedForAllInstances : PK_Advanced;
    if (dynamic_cast<const CElementGeneralPP*>(page)) return PK_ElementGeneral;
    if (dynamic_cast<const CKeyValueKeyPage*>(page)) return PK_KeyValueKey;
    if (dynamic_cast<const CKeyValuePositionPage*>(page)) return PK_KeyValuePosition;
    if (dynamic_cast<const CKeyValueValuePage*>(page)) return PK_KeyValueValue;
    if (dynamic_cast<const CStaticTextGeneralPP*>(page)) return PK_StaticTextGeneral;
    if (dynamic_cast<const CLetterChainGeneralPP*>(page)) return PK_LetterChainGeneral;
    if (dynamic_cast<const CTextChainGeneralPP*>(page)) return PK_TextChainGeneral;
    if (dynamic_cast<const CSeparatorGeneralPP*>(page)) return PK_SeparatorGeneral;
    if (dynamic_cast<const CWhiteGapGeneralPP*>(page)) return PK_WhiteGapGeneral;
    if (dynamic_cast<const CBarcodeGeneralPP*>(page)) return PK_BarcodeGeneral;
    if (dynamic_cast<const CImageObjectGeneralPP*>(page)) return PK_ImageObjectGeneral;
    if (dynamic_cast<const CTableColumnsPP*>(page)) return PK_TableColumns;
    if (dynamic_cast<const CTableColumnsOrderPP*>(page)) return PK_TableColumnsOrder;
    if (dynamic_cast<const CTableHeaderPP*>(page)) return PK_TableHeader;
    if (dynamic_cast<const CTableFooterPP*>(page)) return PK_TableFooter;
    if (dynamic_cast<const CTableSearchRowsPP*>(page)) return PK_TableSearchRows;
    if (dynamic_cast<const CDateGeneralPP*>(page)) return PK_DateGeneral;
    if (dynamic_cast<const CCurrencyGeneralPP*>(page)) return PK_CurrencyGeneral;
    if (dynamic_cast<const CTelephoneGeneralPP*>(page)) return PK_TelephoneGeneral;
    if (dynamic_cast<const CLogoGeneralPP*>(page)) return PK_LogoGeneral;
    if (dynamic_cast<const CRepeatableGroupPP*>(page)) return PK_RepeatableGroup;
    if (dynamic_cast<const CSearchConstraintsPP*>(page)) return PK_SearchConstraints;
    if (dynamic_cast<const CRelationsPP*>(page)) return PK_Relations;
    if (dynamic_cast<const CBlockPP*>(page)) return PK_Block;
    if (dynamic_cast<const CGroupBlockPP*>(page)) return PK_GroupBlock;
    if (dynamic_cast<const CTableBlockPP*>(page)) return PK_TableBlock;
    if (dynamic_cast<const CTemplatePP*>(page)) return PK_Template;
    if (dynamic_cast<const CConstantsPP*>(page)) return PK_Constants;
    if (dynamic_cast<const CClassificationGeneralPP*>(page)) return PK_ClassificationGeneral;
    if (dynamic_cast<const CClassificationTreePP*>(page)) return PK_ClassificationTree;
    if (dynamic_cast<const CAutoClassifierParamsPP*>(page)) return PK_AutoClassifierParams;
    if (dynamic_cast<const CPraxelNamePP*>(page)) return PK_PraxelName;
    // Reached for a null `page`, which fails all the casts, and for classes the chain does not
    // name. Compare with PK_Count before using the result as a real kind: passing it to
    // CreateTemplateObjectPage ends in the internal error.
    return PK_Count;
}
