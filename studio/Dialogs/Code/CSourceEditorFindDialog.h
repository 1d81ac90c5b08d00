#pragma once
// The modeless find and replace dialog of a source editor in a window of its own: it searches
// and replaces through the editor's own operations and reopens where it was last closed.
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"

class CSourceEditor;

class CSourceEditorFindDialog : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CSourceEditorFindDialog(CSourceEditor* owner) : m_owner(owner) {}

    // Creates the window over the owner; a null owner is an internal error.
    bool Create();
    // The text to find, all of it selected; the window must exist.
    void SetFindText(const TObj::CUnicodeString& text);

    bool OnInitDialog() override;
    void OnIdleUpdate() override;
    void OnCancel() override;
    void OnFindNext();
    void OnReplace();
    void OnReplaceAll();
    void OnDestroy();

private:
    void report(bool found);
    CSourceEditor* m_owner;
    Ostra::CEdit m_findEdit;
    // Top left of the window when it was last closed; none at first.
    Ostra::CPoint m_lastPosition{-2147483647 - 1, -2147483647 - 1};
};
