#pragma once
// Taking the user from a find result or a reference to the page of a property sheet where it is
// edited: the page of a code section and the selection in its editor, or the control of a setting.
#include "Project/ElementReferences.h"

namespace Ostra {
class CPropertyPage;
class CPropertySheet;
} // namespace Ostra
class CTemplateObjectPres;

// The first page of `node`'s open sheet that edits code sections of `kind` (TSearchSectionKind);
// null when none does. A null sheet or node is an internal error.
Ostra::CPropertyPage* FindPageForCodeSection(Ostra::CPropertySheet* sheet, const CTemplateObjectPres* node, int kind);
// Brings the sheet forward on that page, shows alternative `index` (-1: none), selects `start` to
// `end` in the section's editor and focuses it. A missing page or editor is an internal error.
void ShowCodeSectionSelection(Ostra::CPropertySheet* sheet, const CTemplateObjectPres* node, int kind, int index, int start, int end);
// Opens the page of the referring object's sheet where the reference is edited and points at it.
void NavigateToReference(Ostra::CPropertySheet* sheet, const CTemplateObjectPres* node, const CReferenceNavigation& navigation);
