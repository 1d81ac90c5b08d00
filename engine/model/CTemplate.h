#pragma once
// The template: the root of a layout. Its items are the blocks container followed by the
// layout alternatives; it notifies advised sinks once per change of anything below it.
#include "CModelObject.h"
#include "IGenericNotify.h"
#include "MorvathStudio/IElement.h"
#include "MorvathStudio/ILogoDatabase.h"
#include "MorvathStudio/IPersistentObject.h"
#include "MorvathStudio/ITemplate.h"

class CBlocks;
class CPreRecognitionParams;
class CTemplateConstants;

class CTemplate : public CModelObject,
                  public CModelRoot,
                  public MorvathStudio::ITemplate,
                  public MorvathStudio::ICompoundElement {
public:
    // A template with its blocks container and, unless `empty`, one alternative.
    explicit CTemplate(bool empty = false);
    ~CTemplate() override;

    // ITemplate
    MorvathStudio::ITemplateObject* GetBlocks() const override;
    TObj::CUnicodeString GetComment() const override { return m_comment; }
    void SetComment(const TObj::CUnicodeString& comment) override { SetValue(m_comment, comment); }
    int GetVersion() const override { return m_version; }
    void SetVersion(int version) override;
    MorvathStudio::ITemplateConstants* GetConstants() const override;
    MorvathStudio::IPreRecognitionParams* GetPreRecognitionParams() const override;
    void SetPreRecognitionParams(const MorvathStudio::IPreRecognitionParams* params) override;
    MorvathStudio::ITemplateObject* FindElement(const TObj::CUnicodeString& fullName) const override;
    int GetMinPages() const override { return m_minPages; }
    void SetMinPages(int pages) override;
    int GetMaxPages() const override { return m_maxPages; }
    void SetMaxPages(int pages) override;
    MorvathStudio::ITemplateObject* GetAlternative(int index) const override;
    int GetAlternativeCount() const override;
    void SelectAlternative(int index) override;
    void Build(int alternative) override;
    bool IsBuilt(int alternative) const override;
    bool PrepareBuild() override;
    bool IsModified() const override { return IsModifiedFlag(); }
    void SetModified(int alternative) override;
    MorvathStudio::IExportObject* GetExportObject() const override;
    bool GetExportWarnings(TObj::CUnicodeString& warnings) const override;
    TObj::CUnicodeString GetTextForm() const override;
    // The text form, then the logo database when it holds any logo.
    void Save(TObj::CArchive& archive) const override;
    void Load(TObj::CArchive& archive, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;
    void LoadFromText(const TObj::CUnicodeString& text, bool replace, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;
    void LoadFromExportFile(const TObj::CUnicodeString& path, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;
    bool ImportTemplate(const MorvathStudio::ITemplate* source, int alternative, TObj::CUnicodeString& message) override;
    MorvathStudio::ILogoDatabase* GetLogoDatabase() const override;
    void SetLogoDatabase(const MorvathStudio::ILogoDatabase* database) override;
    int GetMatchingAlternative() const override;
    void SetMatchingAlternative(int index) override;

    // ICompoundElement: the alternatives.
    int GetMinSubElementsCount() const override { return 1; }
    void SetMinSubElementsCount(int count) override;
    MorvathStudio::IElement* CreateSubElement(int elementType, bool labeled, const TObj::CUnicodeString& name, int index) override;
    void MoveSubElement(MorvathStudio::IElement* element, int index) override;
    MorvathStudio::IElement* CopySubElement(MorvathStudio::IElement* element, int index) override;

    // Model side.
    TObj::CPtr<CModelObject> Clone() const override;
    bool IsInFullName() const override { return false; }
    TObj::CUnicodeString GetDefaultName() const override { return u"Template"; }
    CBlocks* BlocksContainer() const;
    // Takes the blocks, alternatives and settings of `other` (read from text) in place of its
    // own, which become deleted; the logo database stays.
    void TakeContentsOf(CTemplate& other);

protected:
    void ForgetBuild() override { m_built = false; }
    // The stored form keeps the passwords of connection strings, which the text form leaves out.
    TObj::CUnicodeString WriteTextForm() const override;
    bool ReadTextForm(const TObj::CUnicodeString& text, TObj::CArray<TObj::CPtr<MorvathStudio::IError>>& errors) override;

private:
    TObj::CUnicodeString m_comment;
    int m_version = 1;
    int m_minPages = 1;
    int m_maxPages = 2147483647;
    // The root element of the alternative matching uses, held by identity so that the index
    // follows moves and deletions of alternatives; null for none.
    TObj::CPtr<CModelObject> m_matchingRoot;
    bool m_built = false;
    TObj::CPtr<CPreRecognitionParams> m_preRecognition;
    TObj::CPtr<CTemplateConstants> m_constants;
    mutable TObj::CPtr<MorvathStudio::ILogoDatabase> m_logoDatabase;

    bool checkBuild(int alternative) const;
};
