#pragma once
// The pages of the property sheets of layout and classifier objects. Each page is built on
// CTemplateObjectPP over the presentation it edits.
#include "Dialogs/Classification/ClassificationPages.h"
#include "Dialogs/Elements/CElementGeneralPP.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Dialogs/Elements/CLetterChainGeneralPP.h"
#include "Dialogs/Elements/CStaticTextGeneralPP.h"
#include "Dialogs/Elements/CTextChainGeneralPP.h"
#include "Dialogs/Relations/Relations.h"
#include "Dialogs/Relations/SearchConstraintsProperties.h"
#include "Project/TemplateObjectPages.h"
#include "teppaobj/CArray.h"


// The page of `kind` over `holder` (the page takes the holder over).
Ostra::CPropertyPage* CreateTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder);
// The same, appended to `pages`: the factory the sheets of layout and classifier objects use.
void AddTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
// The kind of page `page` is; PK_Count for a page of another kind.
TTemplateObjectPageKind GetTemplateObjectPageKind(const Ostra::CPropertyPage* page);
