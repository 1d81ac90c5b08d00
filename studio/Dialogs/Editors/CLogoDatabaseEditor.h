#pragma once
// The logo database editor: a modeless window over the main frame that edits a copy of the
// layout's logo database (CLogoDatabaseEdit) and on OK gives the copy to the layout. It lists
// the logos, adds, renames and deletes them, takes samples that the user cuts from the page in
// the image view, deletes clusters, and loads and saves "*.kmv" files. At most one exists; it
// deletes itself when its window goes and then tells the shell.
#include "Dialogs/Editors/CLogoClustersView.h"
#include "Project/LogoDatabaseEdit.h"
#include "ostra/CDialog.h"

class CLogoDatabaseEditor : public Ostra::CDialog {
    OSTRA_DECLARE_MESSAGE_MAP()
public:
    // Control ids of its template.
    enum : Ostra::UINT {
        IDC_LOGO_LIST = 1900, IDC_ADD_LOGO = 1901, IDC_RENAME_LOGO = 1902, IDC_DELETE_LOGO = 1903,
        IDC_COLLECT_SAMPLES = 1904, IDC_DELETE_CLUSTER = 1905, IDC_LOAD_LOGOS = 1906, IDC_SAVE_LOGOS = 1907,
        IDC_LOGO_CLUSTERS = 1908,
    };

    // Edits a copy of `layout`'s database; a null layout is an internal error.
    explicit CLogoDatabaseEditor(MorvathStudio::ITemplate* layout);
    // Makes the window over `parent` (not null) and shows it.
    bool Create(Ostra::CWindow* parent);

    CLogoDatabaseEdit& GetEdit() { return m_edit; }
    CLogoClustersView& GetClustersView() { return m_clustersView; }
    bool IsModified() const { return m_edit.IsModified(); }
    // The logo selected in the list; null for none.
    MorvathStudio::ILogo* GetSelectedLogo() const;

    // OK: the layout gets the copy, the window goes.
    void Accept();
    // The file commands' work once the file is chosen: a failure raises and changes nothing.
    void LoadFile(const TObj::CUnicodeString& path);
    // Asks before replacing an existing file; false when the user kept it.
    bool SaveFile(const TObj::CUnicodeString& path);

    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;
    void OnIdleUpdate() override;
    void OnOK() override { Accept(); }
    // Cancel and Escape: with changes the layout does not have yet, asks first whether to give
    // them to it, throw them away or go on editing.
    void OnCancel() override;
    void PostNcDestroy() override;

    void OnDestroy();
    void OnLogoSelected();
    void OnAddLogo();
    void OnRenameLogo();
    void OnDeleteLogo();
    void OnDeleteCluster();
    void OnCollectSamples();
    void OnLoad();
    void OnSave();

private:
    CLogoDatabaseEdit m_edit;
    CLogoClustersView m_clustersView;

    Ostra::CListBox& list() const;
    void fillList();
    void showSelectedLogo();
    void releaseCollectButton();
};

// Asks for a logo's name: not empty (trimmed) and not another logo's.
class CLogoNameRequestDialog : public Ostra::CDialog {
public:
    // A null parent or database is an internal error; `captionKey` null keeps the template's.
    CLogoNameRequestDialog(Ostra::CWindow* parent, const TObj::CUnicodeString& name, const MorvathStudio::ILogoDatabase* database,
        const char* captionKey = nullptr);
    enum : Ostra::UINT { IDC_LOGO_NAME_EDIT = 1910 };

    const TObj::CUnicodeString& GetName() const { return m_name; }
    bool OnInitDialog() override;
    void DoDataExchange(Ostra::CDataExchange* dx) override;

private:
    TObj::CUnicodeString m_name;
    TObj::CUnicodeString m_initial;
    const MorvathStudio::ILogoDatabase* m_database;
    const char* m_captionKey;
};
