#pragma once
// The classification tree of a classifier: classes (nodes, each holding a layout), the list of
// layout names, the classification mode and the profiles of the automatic classifier.
#include "CAutoClassifier.h"
#include "CModelObject.h"
#include "IGenericNotify.h"
#include "MorvathStudio/IAutoClassification.h"
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/IPersistentObject.h"

class CClassificationTree;
class CPreRecognitionParams;
class CTemplate;

class CPraxelName : public CModelObject, public MorvathStudio::IClassificationPraxelName {
public:
    explicit CPraxelName(int id);
    int GetId() const override { return m_id; }
    TObj::CUnicodeString GetComment() const override { return m_comment; }
    void SetComment(const TObj::CUnicodeString& comment) override { SetValue(m_comment, comment); }
    bool GetCheckByTree() const override { return m_checkByTree; }
    void SetCheckByTree(bool check) override { SetValue(m_checkByTree, check); }
    bool GetAddSimilar() const override { return m_addSimilar; }
    void SetAddSimilar(bool add) override { SetValue(m_addSimilar, add); }
    void GetSimilarNames(TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>>& names) const override;
    void SetSimilarNames(const TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>>& names) override;

    TObj::CPtr<CModelObject> Clone() const override;
    TObj::CUnicodeString GetDefaultName() const override { return u"DocumentType"; }
    // The similar names too (names similar to each other would keep each other alive).
    void RemapHeld(const TObjectMap& map) override;
    void SetId(int id) { m_id = id; }

private:
    int m_id;
    TObj::CUnicodeString m_comment;
    bool m_checkByTree = false;
    bool m_addSimilar = false;
    TObj::CArray<TObj::CPtr<MorvathStudio::IClassificationPraxelName>> m_similar;
};

class CPraxelNames : public CModelObject, public MorvathStudio::IClassificationPraxelNames {
public:
    CPraxelNames();
    MorvathStudio::IClassificationPraxelName* CreateName(int index) override;
    void MoveName(MorvathStudio::IClassificationPraxelName* name, int index) override;
    MorvathStudio::IClassificationPraxelName* CopyName(MorvathStudio::IClassificationPraxelName* name, int index) override;
    TObj::CPtr<CModelObject> Clone() const override;
    bool IsInFullName() const override { return false; }
    TObj::CUnicodeString GetDefaultName() const override { return u"DocumentTypes"; }
    // The id the next new name gets. Ids are never given twice, not even those of deleted
    // names: pages refer to document types by id.
    int NextId() const;
    void SetNextId(int id) { m_nextId = id; }

private:
    int m_nextId = 0;
    int takeId();
};

class CClassificationNode : public CModelObject, public MorvathStudio::IClassificationNode {
public:
    // A class with a layout of one alternative; the root node has none.
    explicit CClassificationNode(bool root = false);

    MorvathStudio::ITemplateObject* GetTemplate() const override;
    void ReplaceTemplate(const MorvathStudio::ITemplate* source, int alternative, bool keepName) override;
    int GetUniqueness() const override { return m_uniqueness; }
    void SetUniqueness(int uniqueness) override;
    MorvathStudio::IClassificationPraxelName* GetPraxelName() const override;
    void SetPraxelName(MorvathStudio::IClassificationPraxelName* name) override;
    MorvathStudio::IClassificationNode* CreateChildNode(int index) override;
    void MoveChildNode(MorvathStudio::IClassificationNode* node, int index) override;
    MorvathStudio::IClassificationNode* CopyChildNode(MorvathStudio::IClassificationNode* node, int index) override;

    TObj::CPtr<CModelObject> Clone() const override;
    bool IsInFullName() const override { return !m_root; }
    TObj::CUnicodeString GetDefaultName() const override { return u"Class"; }
    bool IsRootNode() const { return m_root; }
    // Index of the first child class among the items.
    int FirstChild() const { return m_root ? 0 : 1; }

private:
    bool m_root;
    int m_uniqueness = 0;
    TObj::CPtr<CPraxelName> m_praxelName;
};

// The profiles chosen for training the automatic classifier, and the classifier itself (always
// there, untrained until the batch trains it). Both are kept with the tree.
class CAutoClassifierProfileSettings : public MorvathStudio::IAutoClassifierProfileSettings {
public:
    explicit CAutoClassifierProfileSettings(CClassificationTree* owner);
    // The classifier may outlive the settings; it then tells nobody.
    ~CAutoClassifierProfileSettings() override { m_classifier->SetChangedHandler({}); }
    MorvathStudio::IAutoClassificationProfile* GetFirstProfile() const override { return m_first; }
    void SetFirstProfile(MorvathStudio::IAutoClassificationProfile* profile) override;
    MorvathStudio::IAutoClassificationProfile* GetSecondProfile() const override { return m_second; }
    void SetSecondProfile(MorvathStudio::IAutoClassificationProfile* profile) override;
    MorvathStudio::IAutoClassifier* GetClassifier() const override { return m_classifier; }

    CAutoClassifier& Classifier() const { return *m_classifier; }
    // The tree goes: changes are no longer reported to it.
    void Detach() { m_owner = nullptr; }
    void CopyFrom(const CAutoClassifierProfileSettings& other);
    // The chosen profiles become `list`'s profiles of the same ids (none where it has none),
    // without counting as an edit: the choice by id stays what it was.
    void ResolveIn(const MorvathStudio::IAutoClassificationProfileList& list);

private:
    CClassificationTree* m_owner;
    TObj::CPtr<MorvathStudio::IAutoClassificationProfile> m_first;
    TObj::CPtr<MorvathStudio::IAutoClassificationProfile> m_second;
    TObj::CPtr<CAutoClassifier> m_classifier;
    void changed();
};

class CClassificationTree : public CModelObject,
                            public CModelRoot,
                            public MorvathStudio::IClassificationTree {
public:
    CClassificationTree();
    ~CClassificationTree() override;

    int GetClassificationMode() const override { return m_mode; }
    void SetClassificationMode(int mode) override;
    MorvathStudio::IAutoClassifier* GetAutoClassifier() const override;
    MorvathStudio::IAutoClassifierProfileSettings* GetProfile() const override { return m_profile; }
    MorvathStudio::IClassificationNode* GetRootNode() const override;
    MorvathStudio::ITemplateObject* GetPraxelNames() const override;
    TObj::CUnicodeString GetComment() const override { return m_comment; }
    void SetComment(const TObj::CUnicodeString& comment) override { SetValue(m_comment, comment); }
    int GetVersion() const override { return m_version; }
    void SetVersion(int version) override;
    void Build() override;
    bool IsBuilt() const override { return m_built; }
    bool PrepareBuild() override;
    bool IsModified() const override { return IsModifiedFlag(); }
    void SetModified() override;
    MorvathStudio::IPreRecognitionParams* GetPreRecognitionParams() const override;
    void SetPreRecognitionParams(const MorvathStudio::IPreRecognitionParams* params) override;
    void Invalidate() override { m_built = false; }
    MorvathStudio::IExportObject* GetExportObject() const override;
    void SetProfileList(MorvathStudio::IAutoClassificationProfileList* list) override;
    MorvathStudio::IAutoClassificationProfileList* GetProfileList() const override;

    TObj::CPtr<CModelObject> Clone() const override;
    bool IsInFullName() const override { return false; }
    TObj::CUnicodeString GetDefaultName() const override { return u"Classifier"; }
    // Takes the names, classes and settings of `other` (read from text) in place of its own,
    // which become deleted.
    void TakeContentsOf(CClassificationTree& other);
    CAutoClassifierProfileSettings& ProfileSettings() const { return *m_profile; }

protected:
    void ForgetBuild() override { m_built = false; }
    TObj::CUnicodeString WriteTextForm() const override;
    bool ReadTextForm(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;

private:
    int m_mode = 0;
    TObj::CUnicodeString m_comment;
    int m_version = 1;
    bool m_built = false;
    TObj::CPtr<CPreRecognitionParams> m_preRecognition;
    TObj::CPtr<CAutoClassifierProfileSettings> m_profile;
    TObj::CPtr<MorvathStudio::IAutoClassificationProfileList> m_profileList;
};
