#pragma once
// Chooses the text languages of pre-recognition: a list of the offered languages with a check
// box each, the checked ones first. After OK the result holds the checked identifiers in the
// order of the list's rows.
#include "Project/ElementPageRules.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

// The offered languages, one row each (item data: the index of the pair), sorted checked first
// and then by name; a click on the header reverses the order.
class CPrerecognitionLanguagesList : public Ostra::CListCtrl {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CPrerecognitionLanguagesList(const TObj::CArray<CStringPair>& offered, const TObj::CArray<TObj::CUnicodeString>& chosen)
        : m_offered(offered), m_chosen(chosen) {}
    void Fill();
    void Sort();
    bool IsAscending() const { return m_ascending; }
    // The identifiers of the checked rows, first row to last.
    TObj::CArray<TObj::CUnicodeString> GetCheckedIdentifiers() const;
    void OnColumnClick(Ostra::NMHDR* header, Ostra::LRESULT* result);

private:
    static int CALLBACK_Compare(Ostra::LPARAM a, Ostra::LPARAM b, Ostra::LPARAM list);
    const TObj::CArray<CStringPair>& m_offered;
    const TObj::CArray<TObj::CUnicodeString>& m_chosen;
    TObj::CArray<int> m_checked; // by pair index, taken from the rows before sorting
    bool m_ascending = true;
};

class CSelectLanguagesDialog : public Ostra::CDialog {
public:
    CSelectLanguagesDialog(const TObj::CArray<TObj::CUnicodeString>& chosen, const TObj::CArray<CStringPair>& offered,
        Ostra::CWindow* parent);
    bool OnInitDialog() override;
    void OnOK() override;
    const TObj::CArray<TObj::CUnicodeString>& GetResult() const { return m_result; }
    CPrerecognitionLanguagesList& GetList() { return m_list; }

private:
    TObj::CArray<TObj::CUnicodeString> m_chosen;
    TObj::CArray<CStringPair> m_offered;
    TObj::CArray<TObj::CUnicodeString> m_result;
    CPrerecognitionLanguagesList m_list{m_offered, m_chosen};
};
