#pragma once
// The commands of the objects tree, kept apart from the window: which command applies to the
// selected node (and with what menu text), what each command does to the engine's description
// and to the node tree, and how the tree prepares the menus it shows. The pane forwards its
// commands, update requests and menus here; everything it must do as a window comes back
// through IObjectsTreeCommandHost.
#include <functional>
#include <vector>

#include "MorvathStudio/IBatch.h"
#include "Project/CObjectTreePres.h"
#include "Project/ObjectsTreeRules.h"

// What the commands need of the pane and the shell around it.
class IObjectsTreeCommandHost : public IObjectsTreeDropHost {
public:
    // Null while no project tree is shown.
    virtual CObjectTreePres* GetTreePresentation() const = 0;
    virtual CTemplateObjectPres* GetSelectedPresentation() const = 0;
    // The node cut or copied last (null: none) and whether it was copied.
    virtual CTemplateObjectPres* GetClipboard() const = 0;
    virtual bool IsClipboardCopy() const = 0;
    // Holds `node` (null empties the slot); a held cut loses its mark, a new cut gets one.
    virtual void SetClipboard(CTemplateObjectPres* node, bool copy) = 0;
    // A node just made: selected, with its property sheet open.
    virtual void ShowNewObject(CTemplateObjectPres* node) = 0;
    virtual bool IsTrainingMode() const = 0;
    // The image view loads the pages it shows again.
    virtual void ReloadVisiblePages() = 0;
    // Aborts the command (a user exception) while a sheet edits the table block.
    virtual void CheckTableElementNotEdited(MorvathStudio::IBlock* block) = 0;
    // The pages a page command works on: the image view's selected pages, or the batch view's
    // selected rows while the batch view has the focus.
    virtual MorvathStudio::CPageItems GetTargetPages() const = 0;
    // After one element was matched on opened pages.
    virtual void FocusHypothesisView() = 0;
    // The layout file to import; empty when the user cancelled.
    virtual TObj::CUnicodeString ChooseTemplateFile() = 0;
    // The alternative of `layout` (which has several) that goes into a class; -1 when the user
    // cancelled.
    virtual int ChooseLayoutAlternative(MorvathStudio::ITemplate* layout) = 0;
    virtual void CloseAllPropertySheets() = 0;

    // ---- Training: the dialogs of the review, each modal over the main frame ----
    // The parameters the engine trained, reviewed and written into the element.
    virtual void ShowTrainedParameters(MorvathStudio::IElement* element, MorvathStudio::IElement* trained) = 0;
    // The reference elements the user picks for relation training; empty when cancelled.
    virtual TObj::CArray<TObj::CPtr<MorvathStudio::ITemplateObject>> ChooseRelationReferences(MorvathStudio::IElement* element) = 0;
    // The relations the engine created, chosen among and written into the element.
    virtual void ShowCreatedRelations(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& relations) = 0;
    // The offsets the engine corrected, reviewed and written into the element.
    virtual void ShowCorrectedRelations(MorvathStudio::IElement* element, const TObj::CArray<CRelation>& relations) = 0;
    // Shows the classification statistics of a layout name (`singleName`) or of the list.
    virtual void ShowClassificationStatistics(CTemplateObjectPres* node, bool singleName) = 0;
};

// What an update request answers for one command.
struct CObjectsTreeCommandState {
    bool Enabled = false;
    // -1: the command has no check mark; 0 or 1 otherwise (drawn as a radio mark when Radio).
    int Check = -1;
    bool Radio = false;
    // Replaces the item's text when not empty.
    TObj::CUnicodeString Text;
};

// One entry of a popup the tree builds: Id 0 is a separator.
struct CObjectsTreeMenuEntry {
    int Id = 0;
    TObj::CUnicodeString Text;
    bool Radio = false;
    bool Checked = false;
};

// A menu as the tree prepares it.
class IObjectsTreeMenu {
public:
    virtual ~IObjectsTreeMenu() = default;
    virtual bool Contains(int id) const = 0;
    // Removes the item when present.
    virtual void Remove(int id) = 0;
    // Removes the item and the separator just before it (`before`) or just after it; that
    // neighbour must be a separator (an internal error otherwise). Nothing without the item.
    virtual void RemoveWithSeparator(int id, bool before) = 0;
    // A popup of `entries` titled `text` goes directly after the placeholder item.
    virtual void InsertPopupAfter(int placeholder, int kind, const TObj::CUnicodeString& text,
        const std::vector<CObjectsTreeMenuEntry>& entries) = 0;
};

namespace ObjectsTreeCommands {

// Popups the tree owns, one per kind.
enum TPopupKind { PK_Alternatives = 0, PK_Convert = 1, PK_Train = 2 };

// The element type an add or convert command makes; an unmapped id is an internal error.
int ElementCommandToType(int id);
// The block type an add-block command makes; an unmapped id is an internal error.
int BlockCommandToType(int id);
// Every command id the tree handles (the alternatives' popup ids 40600..40900 included).
bool IsTreeCommand(int id);

// Blocks and layout names; classes below the root; elements except a template's last
// alternative.
bool CanDeleteObject(const CTemplateObjectPres* node);
// Blocks, elements, layout names and classes below the root.
bool CanCopyObject(const CTemplateObjectPres* node);
// Where paste lands on `target`: into (TDP_Into) when the held node may go there, else after
// it (TDP_After); -1 when neither.
int GetPastePosition(const CTemplateObjectPres* held, const CTemplateObjectPres* target, bool copy);
// The header (or footer) element of the alternative that holds `element`; null without one.
MorvathStudio::ITemplateObject* GetHeaderFooterElement(MorvathStudio::ITemplateObject* element, bool footer);
// The name a new header or footer element gets: `base`, else `base` and 1, 2, ... The first
// that `accepts` takes; none among the first 1000 is a check error.
TObj::CUnicodeString MakeRoleName(const TObj::CUnicodeString& base, const std::function<bool(const TObj::CUnicodeString&)>& accepts);

// Entries of the convert popup for an element (not an alternative: an internal error).
std::vector<CObjectsTreeMenuEntry> GetConvertEntries(const CTemplateObjectPres* element);
// Entries of the alternatives popup: none, then at most 299 alternatives.
std::vector<CObjectsTreeMenuEntry> GetAlternativeEntries(const MorvathStudio::ITemplate* layout);

} // namespace ObjectsTreeCommands

class CObjectsTreeCommands {
public:
    explicit CObjectsTreeCommands(IObjectsTreeCommandHost& host) : m_host(host) {}

    // Whether the command applies now, and its text and check mark.
    CObjectsTreeCommandState GetState(int id) const;
    // Runs the command on the selected node (or the whole tree).
    void Run(int id);
    // The pane's commands that the main frame takes over when the tree does not want them:
    // matching a layout without an alternative to match.
    bool WantsCommand(int id) const;
    // Removes what does not apply and puts the tree's popups in, for a menu about to open.
    void PrepareMenu(IObjectsTreeMenu& menu) const;

    // ---- Operations other parts use ----
    // A new element of `elementType` where the selection calls for one (appended); selected.
    CTemplateObjectPres* AddElement(int elementType);
    // A new block in `container` (null: the blocks container); selected.
    CTemplateObjectPres* AddBlock(int blockType, bool repeatable, CTemplateObjectPres* container);
    // Deletes a node's object after its dialogs closed; false when it is still there.
    bool DeleteObject(CTemplateObjectPres* node);
    // Replaces an element by one of `elementType`: the engine converts first, so a refusal
    // leaves the node as it was; the new node is selected with its sheet open.
    CTemplateObjectPres* ConvertElement(CTemplateObjectPres* node, int elementType);

private:
    IObjectsTreeCommandHost& m_host;

    MorvathStudio::ITemplate* layoutTemplate() const;
    bool isClassifier() const;
    CTemplateObjectPres* selection() const { return m_host.GetSelectedPresentation(); }
    CTemplateObjectPres* selectedElement() const;
    int selectedAlternativeIndex() const;
    int alternativeToMatch() const;

    void deleteSelected();
    void deleteChildren();
    void paste();
    void addSubElement(int id);
    void addBlockCommand(int id);
    void addAlternative();
    void convert(int id);
    void convertToGroup();
    void makeHeaderOrFooter(bool footer);
    bool confirmConversion(CTemplateObjectPres* node) const;
    void clearHeaderFooterRole(CTemplateObjectPres* node);
    void expandPreset(CTemplateObjectPres* node);
    void collapsePreset(CTemplateObjectPres* node);
    void addHeaderOrFooter(bool footer);
    void toggleDisabled();
    void chooseMatchingAlternative(int index);
    void matchElement(MorvathStudio::IElement* element);
    void importTemplate(bool intoAlternative);
    void importIntoClass();
    // The layout file the user picks, loaded under a progress scope; null when cancelled.
    TObj::CPtr<MorvathStudio::ITemplate> loadTemplateFile();
    bool canEnableDisable(const CTemplateObjectPres* node) const;
    bool canMakeHeaderOrFooter(const CTemplateObjectPres* node, bool footer) const;
    bool canConvertToGroup(const CTemplateObjectPres* node) const;
    // The batch rows show alternative and layout names; the pages their boxes.
    void afterStructureChange(bool namesChanged);
    // Trains the selected element's parameters (41264), relations (41270) or relation offsets
    // (41273) on the pages checked for training.
    void trainElement(int id);
    bool canTrainRelations(const CTemplateObjectPres* element) const;
};
