/*
 * Gives the property pages of layout and classifier objects a class of their own, whose whole
 * content is the resource name it hands to CTemplateObjectPP. The holder passes through the
 * constructor to the base untouched, and the classes add no fields, message maps or overrides, so
 * what a page does is decided in the base. Code that builds a sheet goes by
 * TTemplateObjectPageKind: CreateTemplateObjectPage makes a single page, AddTemplateObjectPage
 * puts it into the sheet's array, and GetTemplateObjectPageKind leads from a page back to its
 * kind.
 */
#pragma once
// The pages of the property sheets of layout and classifier objects. Each page is built on
// CTemplateObjectPP over the presentation it edits; the pages listed here show their title only
// until they get files of their own.
#include "Dialogs/CElementGeneralPP.h"
#include "Dialogs/CTemplateObjectPP.h"
#include "Project/TemplateObjectPages.h"
#include "teppaobj/CArray.h"

class CKeyValueKeyPage : public CTemplateObjectPP {
public:
    // The resource name is all that sets this page apart from the two key-value pages below. It is
    // a plain string, so the compiler does not notice when two pages are given the same one.
    explicit CKeyValueKeyPage(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_KEY_PARAMS") {}
};

class CKeyValuePositionPage : public CTemplateObjectPP {
public:
    explicit CKeyValuePositionPage(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_POSITION") {}
};

class CKeyValueValuePage : public CTemplateObjectPP {
public:
    explicit CKeyValueValuePage(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_KEY_VALUE_VALUE_PARAMS") {}
};

// From here to CLogoGeneralPP the resource name follows from the class name: the part between C
// and GeneralPP in capitals, without a break between words, then _GENERAL. CStaticTextGeneralPP
// thus gives IPP_SH_STATICTEXT_GENERAL.
class CStaticTextGeneralPP : public CTemplateObjectPP {
public:
    explicit CStaticTextGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_STATICTEXT_GENERAL") {}
};

class CLetterChainGeneralPP : public CTemplateObjectPP {
public:
    explicit CLetterChainGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_LETTERCHAIN_GENERAL") {}
};

class CTextChainGeneralPP : public CTemplateObjectPP {
public:
    explicit CTextChainGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TEXTCHAIN_GENERAL") {}
};

class CSeparatorGeneralPP : public CTemplateObjectPP {
public:
    explicit CSeparatorGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_SEPARATOR_GENERAL") {}
};

class CWhiteGapGeneralPP : public CTemplateObjectPP {
public:
    explicit CWhiteGapGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_WHITEGAP_GENERAL") {}
};

class CBarcodeGeneralPP : public CTemplateObjectPP {
public:
    explicit CBarcodeGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_BARCODE_GENERAL") {}
};

class CImageObjectGeneralPP : public CTemplateObjectPP {
public:
    explicit CImageObjectGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_IMAGEOBJECT_GENERAL") {}
};

class CDateGeneralPP : public CTemplateObjectPP {
public:
    explicit CDateGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_DATE_GENERAL") {}
};

class CCurrencyGeneralPP : public CTemplateObjectPP {
public:
    explicit CCurrencyGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CURRENCY_GENERAL") {}
};

class CTelephoneGeneralPP : public CTemplateObjectPP {
public:
    explicit CTelephoneGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TELEPHONE_GENERAL") {}
};

class CLogoGeneralPP : public CTemplateObjectPP {
public:
    explicit CLogoGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_LOGO_GENERAL") {}
};

class CRepeatableGroupPP : public CTemplateObjectPP {
public:
    // Here the pattern of the pages above does not hold: the class says Group, the resource name
    // says REPEATABLE_GENERAL. Look for the string, not the class name, when changing the
    // template.
    explicit CRepeatableGroupPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_REPEATABLE_GENERAL") {}
};

// This page and the next two take resource names without the _GENERAL ending, and the words are
// parted by an underscore, as in SEARCH_CONSTRAINTS.
class CSearchConstraintsPP : public CTemplateObjectPP {
public:
    explicit CSearchConstraintsPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_SEARCH_CONSTRAINTS") {}
};

class CRelationsPP : public CTemplateObjectPP {
public:
    explicit CRelationsPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_RELATIONS") {}
};

class CTemplatePP : public CTemplateObjectPP {
public:
    explicit CTemplatePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_TEMPLATE") {}
};

// Shares the CLASSIFICATION prefix of its resource name with CClassificationTreePP and
// CPraxelNamePP, so only the ending tells the three templates apart.
class CClassificationGeneralPP : public CTemplateObjectPP {
public:
    explicit CClassificationGeneralPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_GENERAL") {}
};

class CClassificationTreePP : public CTemplateObjectPP {
public:
    explicit CClassificationTreePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_TREE") {}
};

class CAutoClassifierParamsPP : public CTemplateObjectPP {
public:
    explicit CAutoClassifierParamsPP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_AUTOCLASSIFIER_PARAMS") {}
};

class CPraxelNamePP : public CTemplateObjectPP {
public:
    // The class name and the resource name have no word in common; the template of this page is
    // found under CLASSIFICATION_RESULT.
    explicit CPraxelNamePP(CPresentationHolder* holder) : CTemplateObjectPP(holder, "IPP_SH_CLASSIFICATION_RESULT") {}
};

// The page of `kind` over `holder` (the page takes the holder over).
Ostra::CPropertyPage* CreateTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder);
// The same, appended to `pages`: the factory the sheets of layout and classifier objects use.
void AddTemplateObjectPage(TTemplateObjectPageKind kind, CPresentationHolder* holder, TObj::CPointerArray<Ostra::CPropertyPage>& pages);
// The kind of page `page` is; PK_Count for a page of another kind.
TTemplateObjectPageKind GetTemplateObjectPageKind(const Ostra::CPropertyPage* page);
