#pragma once
// The constants of a layout: names with values in the layout language, usable from every code
// section. The page edits a working copy of them (add, edit, remove, reorder), compiles it after
// every change for the errors tab, and on Apply gives it to the layout. CAddConstantDialog edits
// one constant's name and value.
#include "Dialogs/Code/CSourceEditor.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "ostra/CDialog.h"
#include "ostra/CListCtrl.h"

namespace MorvathStudio {
class IConstantsList;
class ICodeSectionSupport;
class INamedConstant;
class ITemplate;
} // namespace MorvathStudio

class CAddConstantDialog : public Ostra::CDialog {
public:
    // `edit` titles the dialog for editing a constant rather than adding one.
    CAddConstantDialog(MorvathStudio::INamedConstant* constant, Ostra::CWindow* parent, bool edit);

    CSourceEditor& GetValueEditor() { return m_valueEditor; }
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnOK() override;

private:
    MorvathStudio::INamedConstant* m_constant;
    TObj::CUnicodeString m_name;
    TObj::CUnicodeString m_value;
    CSourceEditor m_valueEditor;
    bool m_edit;
};

class CConstantsPP : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CConstantsPP(CPresentationHolder* holder);
    ~CConstantsPP() override;

    // The working copy the page edits.
    MorvathStudio::IConstantsList* GetWorkingCopy() const { return m_copy.Ptr(); }
    Ostra::CListCtrl& GetList() { return m_list; }

    // Compiles the working copy and hands its errors to `sheet` (null is an internal error);
    // `summary` gets one line per error. False when any error is not a warning.
    bool Compile(TObj::CUnicodeString& summary, CPropertiesDialogWithErrors* sheet);
    // The row of the constant whose value is `section`.
    int FindConstantRow(const MorvathStudio::ICodeSectionSupport* section) const;

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;
    void CheckCodeSections(CPropertiesDialogWithErrors* sheet) override;

    void OnAdd();
    void OnEdit();
    void OnRemove();
    void OnMoveUp();
    void OnMoveDown();
    void OnListDoubleClick(Ostra::NMHDR*, Ostra::LRESULT* result);

private:
    MorvathStudio::INamedConstant* constantAt(int row) const;
    int childCount() const;
    MorvathStudio::INamedConstant* childAt(int index) const;
    void fillRows();
    void readRow(int row);
    void selectOnly(int row);
    std::vector<int> selectedRows() const;
    void move(int row, int by);
    void compileIntoSheet();

    MorvathStudio::ITemplate* m_template;
    TObj::CPtr<MorvathStudio::IConstantsList> m_copy;
    Ostra::CListCtrl m_list;
};
