#pragma once
// Small modal dialogs that type one entry of a page's list: a currency name, a phone code
// prefix, a pair of phone code brackets. Each is made at once from its template over the given
// parent and run with DoModal; in edit mode it carries the edit caption. OK stores the typed
// texts in the referenced strings.
#include "ostra/CDialog.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

// One edit of an entry dialog: its control and the text it edits, with the lengths allowed.
struct CEntryDialogField {
    Ostra::UINT ControlId;
    TObj::CUnicodeString* Text;
    int MinLength;
    int MaxLength; // -1: no limit
};

class CEntryDialog : public Ostra::CDialog {
public:
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

protected:
    CEntryDialog(const char* templateKey, Ostra::CWindow* parent, bool editMode, const char* editCaptionKey,
        TObj::CArray<CEntryDialogField> fields);

private:
    bool m_editMode;
    const char* m_editCaptionKey;
    TObj::CArray<CEntryDialogField> m_fields;
};

class CAddCurrencyNameDialog : public CEntryDialog {
public:
    CAddCurrencyNameDialog(TObj::CUnicodeString& name, Ostra::CWindow* parent, bool editMode);
};

class CAddPhonePrefixDialog : public CEntryDialog {
public:
    CAddPhonePrefixDialog(TObj::CUnicodeString& prefix, Ostra::CWindow* parent, bool editMode);
};

// Each bracket is exactly one character.
class CAddPhoneCodeBracketsDialog : public CEntryDialog {
public:
    CAddPhoneCodeBracketsDialog(
        TObj::CUnicodeString& opening, TObj::CUnicodeString& closing, Ostra::CWindow* parent, bool editMode);
};
