#pragma once
// A classifier: the classification tree with its classes (nodes, each holding a layout), the
// list of layout names (the classes pages are sorted into) and the automatic classifier.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IAutoClassifier;
class IAutoClassifierProfileSettings;
class IAutoClassificationProfileList;
class IExportObject;
class IPageItem;
class IPreRecognitionParams;
class ITemplate;
class ITemplateObject;
class IClassificationPraxelName;

// A class of the tree. Its items are its layout's template followed by its child classes.
class IClassificationNode : public virtual TObj::IObject {
public:
    // The layout pages of this class must match (an ITemplate); the same operation as
    // ITemplateObject::GetTemplate.
    virtual ITemplateObject* GetTemplate() const = 0;                                // slot 0
    // Replaces the class's layout by a copy of `source`, of all its alternatives (-1) or of
    // alternative `alternative` alone; with `keepName` the layout keeps the class's name.
    virtual void ReplaceTemplate(const ITemplate* source, int alternative, bool keepName) = 0; // slot 1
    virtual int GetUniqueness() const = 0;                                           // slot 2; TClassificationNodeUniqueness
    virtual void SetUniqueness(int uniqueness) = 0;                                  // slot 3
    // The layout name (document type) pages of this class get; null for none.
    virtual IClassificationPraxelName* GetPraxelName() const = 0;                    // slot 4
    virtual void SetPraxelName(IClassificationPraxelName* name) = 0;                 // slot 5
    // Creates a child class at `index` of the child classes (past the end appends).
    virtual IClassificationNode* CreateChildNode(int index) = 0;
    // Moves `node` (from anywhere in the tree, not this node or above) to child index `index`,
    // counted before the move.
    virtual void MoveChildNode(IClassificationNode* node, int index) = 0;
    virtual IClassificationNode* CopyChildNode(IClassificationNode* node, int index) = 0;
};

// A layout name: a class pages are sorted into.
class IClassificationPraxelName : public virtual TObj::IObject {
public:
    virtual int GetId() const = 0;                                                   // slot 0
    virtual TObj::CUnicodeString GetComment() const = 0;                             // slot 1
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;                // slot 2
    // A page of this name is confirmed by the classification tree.
    virtual bool GetCheckByTree() const = 0;                                         // slot 3
    virtual void SetCheckByTree(bool check) = 0;                                     // slot 4
    // A page of this name is also given the similar names.
    virtual bool GetAddSimilar() const = 0;                                          // slot 5
    virtual void SetAddSimilar(bool add) = 0;                                        // slot 6
    virtual void GetSimilarNames(TObj::CArray<TObj::CPtr<IClassificationPraxelName>>& names) const = 0; // slot 7
    virtual void SetSimilarNames(const TObj::CArray<TObj::CPtr<IClassificationPraxelName>>& names) = 0; // slot 8
};

// The list of layout names; its items are the names.
class IClassificationPraxelNames : public virtual TObj::IObject {
public:
    // Creates a name with a unique default name at `index` (-1 or past the end appends).
    virtual IClassificationPraxelName* CreateName(int index) = 0;
    virtual void MoveName(IClassificationPraxelName* name, int index) = 0;
    virtual IClassificationPraxelName* CopyName(IClassificationPraxelName* name, int index) = 0;
};

class IClassificationTree : public virtual TObj::IObject {
public:
    virtual int GetClassificationMode() const = 0;                                   // slot 0; TClassificationMode
    virtual void SetClassificationMode(int mode) = 0;                                // slot 1
    virtual IAutoClassifier* GetAutoClassifier() const = 0;                          // slot 2
    // The profiles chosen for training the automatic classifier.
    virtual IAutoClassifierProfileSettings* GetProfile() const = 0;                  // slot 3
    // The root class; its children are the top-level classes.
    virtual IClassificationNode* GetRootNode() const = 0;                            // slot 4
    virtual ITemplateObject* GetPraxelNames() const = 0;                             // slot 5
    virtual TObj::CUnicodeString GetComment() const = 0;                             // slot 6
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;                // slot 7
    virtual int GetVersion() const = 0;                                              // slot 8
    virtual void SetVersion(int version) = 0;                                        // slot 9
    virtual void Build() = 0;                                                        // slot 10
    virtual bool IsBuilt() const = 0;                                                // slot 11
    virtual bool PrepareBuild() = 0;                                                 // slot 12
    virtual bool IsModified() const = 0;                                             // slot 13
    virtual void SetModified() = 0;                                                  // slot 14
    virtual IPreRecognitionParams* GetPreRecognitionParams() const = 0;              // slot 15
    virtual void SetPreRecognitionParams(const IPreRecognitionParams* params) = 0;   // slot 16
    // Tells the tree it was edited: its compiled form no longer holds.
    virtual void Invalidate() = 0;                                                   // slot 17
    virtual IExportObject* GetExportObject() const = 0;                              // slot 18
    // The list the profiles are chosen from (the project hands its list over when it opens): the
    // chosen profiles become the list's profiles of the same ids, a choice the list does not know
    // is dropped, and training picks its default profile from it. Null: the engine's own list.
    virtual void SetProfileList(IAutoClassificationProfileList* list) = 0;           // slot 19
    virtual IAutoClassificationProfileList* GetProfileList() const = 0;              // slot 20
};

// Reports of a classification run, called synchronously on the calling thread. The studio
// implements it (the classification log).
class IClassificationCallback {
public:
    virtual ~IClassificationCallback() = default;
    // The tree checked `node` for the current page.
    virtual void NodeChecked(IClassificationNode* node, bool matched) = 0;           // slot 0
    // The automatic classifier's verdict, with the layout names it gave.
    virtual void AutoClassified(bool matched, const TObj::CArray<TObj::CPtr<ITemplateObject>>& names) = 0; // slot 1
    virtual void PageText(const TObj::CArray<TObj::CPtr<IPageItem>>& pages, const TObj::CUnicodeString& text) = 0; // slot 2
};

} // namespace MorvathStudio
