#pragma once
// The text edit of property pages: Ctrl+A selects the whole text, as users expect of any edit.
#include "ostra/CEdit.h"

class CTextEdit : public Ostra::CEdit {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    void OnKeyDown(Ostra::UINT key, Ostra::UINT repeat, Ostra::UINT flags);
};
