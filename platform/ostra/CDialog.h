#pragma once
// Dialogs built from templates of the resource module ("IDD_SH_..."), with the numeric control
// ids the program uses. DoModal runs a dialog until EndDialog and returns the result given
// there (IDOK, IDCANCEL, or the id of another button); Create shows it modeless.
#include <string>

#include "ostra/CModalFrame.h"

namespace Ostra {

class CDialog : public CModalFrame {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    CDialog() = default;
    explicit CDialog(const char* templateKey, CWindow* parent = nullptr);
    ~CDialog() override;

    // Sets the template and parent used by DoModal and Create().
    void SetTemplate(const char* templateKey, CWindow* parent = nullptr);
    const std::string& GetTemplateKey() const { return m_templateKey; }

    virtual int DoModal();
    // Modeless: builds the dialog, initialises it and shows it.
    bool Create(const char* templateKey, CWindow* parent = nullptr);
    bool Create() { return Create(m_templateKey.c_str(), m_parent); }
    // A child of `parent` at its top-left corner, as large as the template, without frame: a
    // part of another dialog or page that comes and goes with it. Hidden until shown.
    bool CreateChild(const char* templateKey, CWindow* parent);

    // Called once the controls exist; the default fills them (UpdateData(false)). True lets the
    // framework put the focus on the first control.
    virtual bool OnInitDialog();
    // OK validates and saves the data, then ends the dialog with IDOK; Cancel ends with IDCANCEL.
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result) override;
    void CloseDialog(int result) override;

    // The default push button.
    void SetDefID(UINT id);
    UINT GetDefID() const;
    void GotoDlgCtrl(CWindow* control);
    // Moves the focus to the next (or previous) control in tab order.
    void NextDlgCtrl();
    void PrevDlgCtrl();

    bool OnCmdMsg(UINT id, int code, void* extra, CCmdHandlerInfo* handlerInfo) override;
    void OnClose();

    // The topic the user guide opens at when F1 is pressed in the dialog or page: its template
    // key, unless a page that serves several purposes names one of its own.
    virtual const char* GetHelpTopic() const { return m_templateKey.c_str(); }
    // F1 opens the guide at the help topic; other keys go to the accelerators.
    bool PreTranslateMessage(MSG* msg) override;

protected:
    HWND CreateNativeWindow(const CREATESTRUCT& cs, const TObj::CUnicodeString& text) override;

private:
    bool build(bool modal, DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU);
    std::string m_templateKey;
    CWindow* m_parent = nullptr;
};

} // namespace Ostra
