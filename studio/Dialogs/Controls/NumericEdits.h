#pragma once
// The edit controls of lengths and numbers that property pages and dialogs use. Each filters
// typed characters (FilterNumericChar) and leaves everything else to the edit control; a
// read-only control filters nothing.
//   CUserUnitsEdit  lengths: letters of the "Unlimited" word, ".", "-"
//   CPosIntEdit     non-negative integers: letters of the word
//   CPosNumberEdit  non-negative decimal numbers: letters of the word, "."
//   CFloatEdit      decimal numbers: one decimal point, typed as "." or as the locale's separator
//   CIntEdit        integers of property pages: letters of the word, "-"; the rest as typed
#include "Shared/NumericEntry.h"
#include "ostra/CEdit.h"

class CNumericEdit : public Ostra::CEdit {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CNumericEdit(TNumericEditKind kind) : m_kind(kind) {}
    TNumericEditKind GetKind() const { return m_kind; }
    void OnChar(Ostra::UINT ch, Ostra::UINT repeat, Ostra::UINT flags);

private:
    TNumericEditKind m_kind;
};

class CUserUnitsEdit : public CNumericEdit {
public:
    CUserUnitsEdit() : CNumericEdit(NEK_UserUnits) {}
};

class CPosIntEdit : public CNumericEdit {
public:
    CPosIntEdit() : CNumericEdit(NEK_PositiveInt) {}
};

class CPosNumberEdit : public CNumericEdit {
public:
    CPosNumberEdit() : CNumericEdit(NEK_PositiveNumber) {}
};

class CFloatEdit : public CNumericEdit {
public:
    CFloatEdit() : CNumericEdit(NEK_Float) {}
};

class CIntEdit : public CNumericEdit {
public:
    CIntEdit() : CNumericEdit(NEK_Int) {}
};

// The decimal separator of the user's locale ("." when it has none of one character).
char16_t GetLocaleDecimalSeparator();
