#pragma once
// A long text edited in a window larger than a property page: the caller gives the caption and
// the text and reads the text back after OK.
#include "Dialogs/Controls/CTextEdit.h"
#include "ostra/CDialog.h"

class CTextEditorDialog : public Ostra::CDialog {
public:
    CTextEditorDialog(const TObj::CUnicodeString& caption, const TObj::CUnicodeString& text, Ostra::CWindow* parent);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

    TObj::CUnicodeString m_text;

private:
    TObj::CUnicodeString m_caption;
    CTextEdit m_edit;
};
