#pragma once
// Finding and replacing a text in the code sections of every element and block below one object of
// the layout: the walk, the arithmetic of occurrences and replacements, the texts of the result
// rows and what is left of a result once the layout has changed. The dialog only shows and forwards.
#include <functional>
#include <optional>

#include "MorvathStudio/ICodeSectionSupport.h"
#include "MorvathStudio/ITemplateObject.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"

class CObjectTreePres;
class CTemplateObjectPres;

// The bits of the sections searched (TSearchSectionKind 0 to 6; both external-variables kinds share
// one bit).
enum TSearchFlags : unsigned {
    SF_RegionExpressions = 0x01,
    SF_PreSearch = 0x02,
    SF_PostSearch = 0x04,
    SF_PreSearchForAllInstances = 0x08,
    SF_PostSearchForAllInstances = 0x10,
    SF_ExternalVariables = 0x20,
    SF_All = 0x3F,
};

// The name of a section kind as the result rows show it; a kind outside 0 to 6 is an internal error.
TObj::CUnicodeString GetSearchSectionName(int kind, int index);

// One occurrence found.
struct CSearchOccurrence {
    TObj::CPtr<MorvathStudio::ITemplateObject> Owner;
    int Kind = 0;      // TSearchSectionKind
    int Index = -1;    // the alternative of a region expression, -1 otherwise
    int Position = 0;  // in the section's text (after the replacements before it)
    int Length = 0;    // of the found text, or of the replacement when replacing
};

// One code section to search.
struct CSearchSection {
    MorvathStudio::ITemplateObject* Owner = nullptr;
    MorvathStudio::ICodeSectionSupport* Section = nullptr;
    int Kind = 0;
    int Index = -1;
};

// The section of `kind` (and `index` for a region expression) of an element or block; null where
// it has none.
MorvathStudio::ICodeSectionSupport* FindSearchSection(MorvathStudio::ITemplateObject* object, int kind, int index);
// The sections of `root` and everything below it that `flags` select, depth first, an object
// before its children. Objects switched off are skipped with everything below them.
TObj::CArray<CSearchSection> CollectSearchSections(MorvathStudio::ITemplateObject* root, unsigned flags);

// The occurrences of `find` in `text` as (position, length) pairs; with `replace` the text is
// changed in place and the lengths are those of the replacement. Occurrences never overlap: the
// search goes on after the found (or inserted) text. Ignoring case folds one code unit at a time,
// so positions stay those of the text. An empty `find` is an internal error.
struct CTextMatch {
    int Position;
    int Length;
};
TObj::CArray<CTextMatch> FindInText(TObj::CUnicodeString& text, const TObj::CUnicodeString& find, bool matchCase,
    const TObj::CUnicodeString* replace);

// A whole search: every section below the root, in order. `onFound` sees each occurrence as it is
// found (the dialog adds its row). With `replace`, each section's text is written back, and the
// tree is marked modified afterwards, or, when a write fails midway, as soon as anything was
// written, before the failure goes on.
TObj::CArray<CSearchOccurrence> RunGlobalSearch(CObjectTreePres& tree, MorvathStudio::ITemplateObject* root,
    unsigned flags, const TObj::CUnicodeString& find, bool matchCase, const TObj::CUnicodeString* replace,
    const std::function<void(const CSearchOccurrence&)>& onFound);

// The row text of result `index` (0-based) for a buffer of `capacity` characters: "N: name, section,
// position", the name shortened from the left ("..." and its tail) when room is short; never more
// than capacity - 1 characters.
TObj::CUnicodeString FormatSearchResultRow(int index, const TObj::CUnicodeString& ownerName, const TObj::CUnicodeString& sectionName,
    int position, int capacity);

// Where a result leads now: the owner's node and the selection in its section, clamped to the
// section's current text. Nothing when the owner was deleted (or converted) or lost its node or
// section.
struct CResultTarget {
    CTemplateObjectPres* Node = nullptr;
    int Start = 0;
    int End = 0;
};
std::optional<CResultTarget> ResolveSearchResult(const CObjectTreePres& tree, const CSearchOccurrence& occurrence);

// The search root to use: `root` while it is still part of the layout with a node, else the tree's root.
MorvathStudio::ITemplateObject* EffectiveSearchRoot(const CObjectTreePres& tree, MorvathStudio::ITemplateObject* root);

// The dialog's size changes: none is applied before the first client size is known or while the
// window is minimised (or has no area), and those are not remembered.
class CFindDialogResizing {
public:
    void Initialise(TObj::CSize clientSize) { m_last = clientSize; }
    // The change since the last size taken; nothing for sizes to ignore.
    std::optional<TObj::CSize> OnSize(TObj::CSize clientSize, bool minimised);
    TObj::CSize GetLastSize() const { return m_last; }

private:
    TObj::CSize m_last{-1, -1};
};
