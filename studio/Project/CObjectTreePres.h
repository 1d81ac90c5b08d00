#pragma once
// The root of the objects tree of the open project: the engine's root of the description (the
// template of a layout project, the classification tree of a classifier project) with the node
// made for it. It is the one place that asks the engine whether the description is compiled,
// modified and versioned; it finds nodes, finds the first object with errors after a failed
// build and writes exports with their resource files.
#include "MorvathStudio/IClassification.h"
#include "MorvathStudio/ITemplate.h"
#include "MorvathStudio/ITemplateObject.h"
#include "Project/CTemplateObjectPres.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class IObjectsTreeView;

class CObjectTreePres : public virtual TObj::IObject {
public:
    // A null root is an internal error. Makes the root node; nothing is shown yet.
    explicit CObjectTreePres(MorvathStudio::ITemplateObject* root);
    ~CObjectTreePres() override;

    // Brings the description up to date after changes; called right before Build.
    virtual bool PrepareBuild() = 0;
    virtual bool IsBuilt() const = 0;
    virtual bool IsModified() const = 0;
    virtual void SetModified() = 0;
    // Raises the version by one; false (and nothing changed) at the largest version.
    virtual bool IncrementVersion() = 0;
    // Compiles the description under a wait cursor.
    virtual void Build() = 0;
    // The caption of the tree pane.
    virtual TObj::CUnicodeString GetCaption() const = 0;

    // Shows the node tree in `view` with the root expanded; a null view is an internal error.
    void AttachView(IObjectsTreeView* view);
    // Empties the view and forgets it; the nodes stay.
    void DetachView();
    IObjectsTreeView* GetView() const { return m_view; }
    MorvathStudio::ITemplateObject* GetRoot() const { return m_root; }
    CTemplateObjectPres* GetRootPresentation() const { return m_rootNode; }

    // The caption, followed by " - [*]" while the description has unsaved changes.
    TObj::CUnicodeString GetCaptionWithState() const;
    // Prepares and builds; whether the description is built afterwards.
    bool BuildAndCheck();
    // Builds; on failure shows the first object with errors in the tree and raises
    // "ERR_SH_CANT_BUILD_TEMPLATE".
    void BuildOrFail();
    // The node of exactly this engine object; null when it has none.
    CTemplateObjectPres* FindPresentation(const MorvathStudio::ITemplateObject* object) const;
    // Selects the node of the object, or of its parent when it has none.
    void SelectObject(const MorvathStudio::ITemplateObject* object);
    // The first object, depth first, that has errors and is not switched off; null for none.
    static MorvathStudio::ITemplateObject* FindFirstError(MorvathStudio::ITemplateObject* object);

protected:
    // Writes the export and copies its resource files into "<export name>Res" beside it. With
    // `askBeforeReplace` an existing resource file is replaced only after a Yes.
    static void ExportWithResources(MorvathStudio::IExportObject* exported, const TObj::CUnicodeString& path,
        bool askBeforeReplace);

private:
    IObjectsTreeView* m_view = nullptr;
    TObj::CPtr<MorvathStudio::ITemplateObject> m_root;
    TObj::CPtr<CTemplateObjectPres> m_rootNode;
};

class CTemplateTreePres : public CObjectTreePres {
public:
    explicit CTemplateTreePres(MorvathStudio::ITemplate* layout);
    MorvathStudio::ITemplate* GetTemplate() const { return m_template; }

    bool PrepareBuild() override;
    bool IsBuilt() const override;
    bool IsModified() const override;
    void SetModified() override;
    bool IncrementVersion() override;
    void Build() override;
    TObj::CUnicodeString GetCaption() const override;

    // Writes the layout's text form; the layout must be built.
    void ExportTemplateText(const TObj::CUnicodeString& path);
    // Writes the exported layout with its resource files; the layout must be built.
    void Export(const TObj::CUnicodeString& path, bool askBeforeReplace);
    // Imports another layout's alternatives and blocks (into alternative `alternative`, or as
    // new alternatives with -1) and shows them; the engine's answer.
    bool ImportTemplate(const MorvathStudio::ITemplate* source, int alternative, TObj::CUnicodeString& message);

private:
    MorvathStudio::ITemplate* m_template;
};

class CClassificationTreePres : public CObjectTreePres {
public:
    explicit CClassificationTreePres(MorvathStudio::IClassificationTree* tree);
    MorvathStudio::IClassificationTree* GetClassificationTree() const { return m_tree; }

    bool PrepareBuild() override;
    bool IsBuilt() const override;
    bool IsModified() const override;
    void SetModified() override;
    bool IncrementVersion() override;
    void Build() override;
    TObj::CUnicodeString GetCaption() const override;

    // False (after saying why) when the classifier cannot be used yet.
    bool Export(const TObj::CUnicodeString& path, bool askBeforeReplace);
    // Whether the classifier can classify in its mode: a trained automatic classifier, classes
    // and layout names as the mode needs them. A refusal is shown after `prefix`.
    bool CheckCanUseClassifier(const TObj::CUnicodeString& prefix) const;
    // The classes below the root class, at every depth.
    int CountClassificationNodes() const;

private:
    MorvathStudio::IClassificationTree* m_tree;
};

// Raises a version by one unless it stands at the largest value: false then, and unchanged.
// A negative version is an internal error.
template <class TRoot>
bool IncrementRootVersion(TRoot* root)
{
    const int version = root->GetVersion();
    if (version < 0) TObj::GenerateInternalError(__FILE__, __LINE__);
    if (version == 2147483647) return false;
    root->SetVersion(version + 1);
    return true;
}
