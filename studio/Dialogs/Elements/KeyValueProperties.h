#pragma once
// The pages of a key-value element: how the key text is searched, where the value lies beside
// it, and what the value contains with the parameters of each content type in a nested dialog.
// The three pages edit the element's key-value manager, not the element itself: each opens an
// edit when its window is made, writes its own values on Apply followed by ApplyChanges, and
// closes the edit when its window goes.
#include "Dialogs/Controls/CEntryListBox.h"
#include "Dialogs/Controls/NumericEdits.h"
#include "Dialogs/Elements/CTemplateObjectPP.h"
#include "MorvathStudio/LayoutRecords.h"
#include "ostra/CComboBox.h"
#include "ostra/CDialog.h"
#include "ostra/CEdit.h"
#include "ostra/Controls.h"

#include <unordered_map>

namespace MorvathStudio {
class IKeyValueManager;
}

// The key-value manager of the page's element; a missing one is an internal error.
MorvathStudio::IKeyValueManager* GetKeyValueManager(CTemplateObjectPP* page);

// The controls of a text search (the key, or the fixed variants of a value), in the window
// that holds them: exchange, validation against the manager, and enabling.
void ExchangeTextSearchParams(
    Ostra::CDataExchange* dx, CTextSearchParams& params, const MorvathStudio::IKeyValueManager* manager);
void EnableTextSearchControls(Ostra::CWindow* window);
// The float, int and length edits of a text search, subclassed over the window's controls.
struct CTextSearchEdits {
    CFloatEdit MaxErrorPart, LineBreakPenalty, WordOmissionPenalty;
    CIntEdit MaxErrorCount;
    CUserUnitsEdit MaxGapInLine;
    Ostra::CEdit Text;
    void Subclass(Ostra::CWindow* window);
};
void AddTextSearchToolTips(CTemplateObjectPP* page);

class CKeyValueKeyPage : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CKeyValueKeyPage(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;
    const CTextSearchParams& GetKeyText() const { return m_key; }

    // Selects the whole key text while it is the default text of a new static text.
    void OnKeyTextSetFocus();

private:
    void OnBoxClicked(Ostra::UINT) { OnControlChanged(); }
    void OnDestroy();

    MorvathStudio::IKeyValueManager* m_manager;
    bool m_editing = false;
    CTextSearchParams m_key, m_writtenKey;
    CTextSearchEdits m_edits;
};

class CKeyValuePositionPage : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CKeyValuePositionPage(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool OnApply() override;

    void FillCombos();
    void OnValuePositionChanged();

private:
    struct CFields {
        int Position = 0, Alignment = 0;
        bool DetectIndent = false;
        int MinValueIndent = 0, Width = 0, Height = 0;
        friend bool operator==(const CFields&, const CFields&) = default;
    };
    void fillAlignments(bool vertical);
    void OnChanged() { OnControlChanged(); }
    void OnDestroy();

    MorvathStudio::IKeyValueManager* m_manager;
    bool m_editing = false;
    CFields m_values, m_written;
    int m_shownPosition = 0; // the position whose alignment captions the combo shows
    Ostra::CComboBox m_positions, m_alignments;
    CUserUnitsEdit m_indent, m_width, m_height;
};

// The parameters of one content type of a value, shown in the value page below the type.
class CValueParamsNestedDialog : public Ostra::CDialog {
public:
    // Makes the window as a child of `page` with its top-left corner at `topLeft`.
    void Create(CTemplateObjectPP* page, const Ostra::CPoint& topLeft);
    bool OnInitDialog() override;
    // Enabling rules of the controls, run by the page on its idle updates.
    virtual void DoUpdateUI() {}
    // Marks the page that holds the dialog modified.
    void MarkPageModified();
    // Writes the dialog's parameters through the manager when they changed; whether it wrote.
    virtual bool Apply(MorvathStudio::IKeyValueManager* manager) = 0;

protected:
    explicit CValueParamsNestedDialog(const char* templateKey) : m_templateKey(templateKey) {}
    virtual void SubclassControls() {}
    virtual void AddToolTips() {}
    void AddToolTip(Ostra::UINT id, const char* key);
    void OnControlChanged() { MarkPageModified(); }
    void OnControlChangedRange(Ostra::UINT) { MarkPageModified(); }

private:
    const char* m_templateKey;
    CTemplateObjectPP* m_page = nullptr;
    bool m_filling = false; // the first fill's change notifications are no edits
    Ostra::CToolTipCtrl m_toolTip;
};

class CFixedVariantsValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CFixedVariantsValueDialog(MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override { EnableTextSearchControls(this); }
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const CTextSearchParams& GetParams() const { return m_params; }

private:
    void SubclassControls() override { m_edits.Subclass(this); }
    void AddToolTips() override;

    MorvathStudio::IKeyValueManager* m_manager;
    CTextSearchParams m_params;
    CTextSearchEdits m_edits;
};

class CNumberValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CNumberValueDialog(const MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const CNumberValueParams& GetParams() const { return m_params; }

private:
    void SubclassControls() override;
    CNumberValueParams m_params;
    CIntEdit m_lower, m_upper;
    CFloatEdit m_maxErrorPart;
};

class CDateValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CDateValueDialog(const MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const CDateValueParams& GetParams() const { return m_params; }

private:
    void SubclassControls() override;
    void AddToolTips() override;
    void OnDateChanged(Ostra::UINT, Ostra::NMHDR*, Ostra::LRESULT*) { MarkPageModified(); }
    CDateValueParams m_params;
    Ostra::CDateTimeCtrl m_minDate, m_maxDate;
    CUserUnitsEdit m_maxGap;
};

class CCurrencyValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CCurrencyValueDialog(const MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const TObj::CArray<TObj::CUnicodeString>& GetNames() const { return m_names; }

    void OnAddName();
    void OnEditName();
    void OnDeleteName();

private:
    void SubclassControls() override;
    void OnNameDoubleClick();
    TObj::CArray<TObj::CUnicodeString> m_names;
    CEntryListBox m_list;
};

class CPhoneValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CPhoneValueDialog(const MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const CPhoneValueParams& GetParams() const { return m_params; }

private:
    CPhoneValueParams m_params;
};

class CRegularExpressionValueDialog : public CValueParamsNestedDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CRegularExpressionValueDialog(MorvathStudio::IKeyValueManager* manager);
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    bool Apply(MorvathStudio::IKeyValueManager* manager) override;
    const CRegularExpressionValueParams& GetParams() const { return m_params; }

    // The menu of expression elements beside the expression, and its commands.
    void OnInsertRegexElementMenu();
    void OnInsertRegexElement(Ostra::UINT command);

private:
    void SubclassControls() override;
    MorvathStudio::IKeyValueManager* m_manager;
    CRegularExpressionValueParams m_params;
    CIntEdit m_minLength, m_maxLength;
    Ostra::CEdit m_expression;
};

class CKeyValueValuePage : public CTemplateObjectPP {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    explicit CKeyValueValuePage(CPresentationHolder* holder);
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void DoUpdateUI() override;
    bool OnApply() override;

    void OnContentTypeChanged();
    // The nested dialog of a content type (null for Any), and the one shown now.
    CValueParamsNestedDialog* GetParamsDialog(int contentType) const;
    CValueParamsNestedDialog* GetCurrentParamsDialog() const { return m_current; }

private:
    void ShowParamsDialog();
    void OnDestroy();

    MorvathStudio::IKeyValueManager* m_manager;
    bool m_editing = false;
    int m_contentType, m_writtenContentType;
    TObj::CPointerArray<CValueParamsNestedDialog> m_dialogs;
    std::unordered_map<int, CValueParamsNestedDialog*> m_byType;
    CValueParamsNestedDialog* m_current = nullptr;
    Ostra::CComboBox m_types;
};
