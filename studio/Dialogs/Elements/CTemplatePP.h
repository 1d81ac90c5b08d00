#pragma once
// The first page of a layout's sheet: the template's name, comment, version and page counts,
// and how pages are pre-recognised before matching (text types, mode, languages, the area of
// the page and 2D barcodes).
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "Project/ElementPageRules.h"
#include "ostra/CEdit.h"

// The pre-recognition buttons of the layout's and the classification tree's pages: each opens its
// dialog over `parent` and writes the result into `fields`; true when something changed.
bool ChoosePreRecognitionLanguages(CPreRecognitionFields& fields, Ostra::CWindow* parent);
bool EditPreRecognitionArea(CPreRecognitionFields& fields, Ostra::CWindow* parent);

class CTemplatePP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CTemplatePP(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

    void OnChooseLanguages();
    void OnEditArea();
    const CPreRecognitionFields& GetPreRecognition() const { return m_values.PreRecognition; }

private:
    struct CFields {
        TObj::CUnicodeString Name, Comment;
        int Version = 0, MinPages = 1, MaxPages = INT32_MAX;
        CPreRecognitionFields PreRecognition;
    };
    void OnBoxClicked(Ostra::UINT) { OnControlChanged(); }
    void showLanguages();
    void showArea();

    CFields m_values;
    CFields m_written;  // the area of this one is a copy of its own
    Ostra::CEdit m_name, m_comment;
};
