#pragma once
// Which pages the property sheet of a layout or classifier object has, in order. The pages are
// window classes; the studio's windows part makes one page per kind listed here.
#include "teppaobj/CArray.h"

class CPresentationHolder;
class CPropertyPresentation;

namespace MorvathStudio {
class ITemplateObject;
}

namespace Ostra {
class CPropertyPage;
}

enum TTemplateObjectPageKind {
    PK_ElementGeneral,
    PK_KeyValueKey,
    PK_KeyValuePosition,
    PK_KeyValueValue,
    PK_StaticTextGeneral,
    PK_LetterChainGeneral,
    PK_TextChainGeneral,
    PK_SeparatorGeneral,
    PK_WhiteGapGeneral,
    PK_BarcodeGeneral,
    PK_ImageObjectGeneral,
    PK_TableColumns,
    PK_TableColumnsOrder,
    PK_TableHeader,
    PK_TableFooter,
    PK_TableSearchRows,
    PK_DateGeneral,
    PK_CurrencyGeneral,
    PK_TelephoneGeneral,
    PK_LogoGeneral,
    PK_RepeatableGroup,
    PK_SearchConstraints,
    PK_Relations,
    PK_Advanced,                // the element's own code sections
    PK_AdvancedForAllInstances, // the code sections of all instances of a repeatable group
    PK_Block,
    PK_GroupBlock,
    PK_TableBlock,
    PK_Template,
    PK_Constants,
    PK_ClassificationGeneral,
    PK_ClassificationTree,
    PK_AutoClassifierParams,
    PK_PraxelName,
    PK_Count
};

// The pages of `object`'s sheet by its kind (template object type); none for the blocks
// container and the layout-name list, which get no sheet.
TObj::CArray<TTemplateObjectPageKind> GetTemplateObjectPageKinds(const MorvathStudio::ITemplateObject* object);
// Whether a page of `kind` shows the code section `sectionKind` (TSearchSectionKind) of an
// object of template object type `objectType`.
bool IsPageKindForCodeSection(int objectType, TTemplateObjectPageKind kind, int sectionKind);

// Appends the page of `kind` over `holder`, which the page takes over. The windows part of the
// studio gives it; no page is made before.
using TTemplateObjectPageFactory = void (*)(
    TTemplateObjectPageKind kind, CPresentationHolder* holder, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
// The kind of a page the factory made; PK_Count for any other page.
using TTemplateObjectPageKindOf = TTemplateObjectPageKind (*)(const Ostra::CPropertyPage* page);
void SetTemplateObjectPageFactory(TTemplateObjectPageFactory factory, TTemplateObjectPageKindOf kindOf);
// Appends the pages of `presentation`, which shows `object`, each over a holder of its own that
// refreshes the presentation when the page goes.
void AddTemplateObjectPages(CPropertyPresentation* presentation, const MorvathStudio::ITemplateObject* object,
    TObj::CPointerArray<Ostra::CPropertyPage>& pages);
// Whether `page`, of the sheet of an object of template object type `objectType`, shows the code
// section `sectionKind`.
bool IsTemplateObjectPageForCodeSection(int objectType, const Ostra::CPropertyPage* page, int sectionKind);
