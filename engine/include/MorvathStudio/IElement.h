#pragma once
// Elements: what a layout searches for on a page. Every element is also an ITemplateObject of
// type TOT_Element; the settings of its kind are on the interface of its element type, reached
// by a checked cast.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

class CElementReference;
struct CRelation;
struct CNearestCondition;
struct CAbsoluteSearchArea;

namespace MorvathStudio {

class ICodeSectionSupport;
class IPresetManager;
class ITemplateObject;
template <class TRecord> class IRecordList;

using IRelations = IRecordList<CRelation>;
using IAbsoluteSearchAreas = IRecordList<CAbsoluteSearchArea>;
using IElementReferences = IRecordList<CElementReference>;

class IElement : public virtual TObj::IObject {
public:
    virtual int GetElementType() const = 0;                                          // slot 0; TElementType
    virtual TObj::CUnicodeString GetComment() const = 0;                             // slot 1
    virtual void SetComment(const TObj::CUnicodeString& comment) = 0;                // slot 2
    virtual int GetPurpose() const = 0;                                              // slot 3; TElementPurpose
    virtual void SetPurpose(int purpose) = 0;                                        // slot 4
    // Quality given to "not found" for an optional element, 0..1.
    virtual double GetNullHypothesisQuality() const = 0;                             // slot 5
    virtual void SetNullHypothesisQuality(double quality) = 0;                       // slot 6
    virtual double GetNullHypothesisCrQuality() const = 0;                           // slot 7
    virtual void SetNullHypothesisCrQuality(double quality) = 0;                     // slot 8
    // The purpose a header element has for its document: always required.
    virtual int GetHeaderPurpose() const = 0;                                        // slot 9
    virtual IAbsoluteSearchAreas* GetAbsoluteSearchAreas() = 0;                      // slot 10
    virtual void SetAbsoluteSearchAreas(const TObj::CArray<CAbsoluteSearchArea>& areas) = 0; // slot 11
    // Whether the absolute search areas limit the search.
    virtual bool GetUseAbsoluteSearchArea() const = 0;                               // slot 12
    virtual void SetUseAbsoluteSearchArea(bool use) = 0;                             // slot 13
    // The element's relations, in place.
    virtual IRelations* GetRelations() = 0;                                          // slot 14
    virtual int GetMaxHypothesesCount() const = 0;                                   // slot 15; 2147483647: unlimited
    virtual void SetMaxHypothesesCount(int count) = 0;                               // slot 16
    // Elements whose found areas this element must not overlap, in place.
    virtual IElementReferences* GetExcludedElements() = 0;                           // slot 17
    // A header element is the first item of a compound element and opens a document; a
    // footer element is its last item and closes it.
    virtual bool IsHeaderElement() const = 0;                                        // slot 18
    virtual void SetHeaderElement(bool header) = 0;                                  // slot 19
    virtual bool IsFooterElement() const = 0;                                        // slot 20
    virtual void SetFooterElement(bool footer) = 0;                                  // slot 21
    // Code derived from the settings, run before and after the user's code.
    virtual TObj::CUnicodeString GetAutoPreSearchText() const = 0;                   // slot 22
    virtual TObj::CUnicodeString GetAutoPostSearchText() const = 0;                  // slot 23
    virtual const ICodeSectionSupport* GetPreSearchCode() const = 0;                 // slot 24
    virtual ICodeSectionSupport* GetPreSearchCode() = 0;                             // slot 25
    virtual const ICodeSectionSupport* GetPostSearchCode() const = 0;                // slot 26
    virtual ICodeSectionSupport* GetPostSearchCode() = 0;                            // slot 27
    virtual const ICodeSectionSupport* GetExternalVariablesCode() const = 0;         // slot 28
    virtual ICodeSectionSupport* GetExternalVariablesCode() = 0;                     // slot 29
    // Replaces this element by a new one of `elementType` at the same place, keeping every
    // setting the new type can hold; this element is deleted and references to it follow the
    // new one. Returns the new element.
    virtual IElement* ConvertTo(int elementType) = 0;                                // slot 30
    // Whether moving or copying this element under `newParent` would drop references that
    // cannot be kept there.
    virtual bool WillLoseReferences(ITemplateObject* newParent) const = 0;           // slot 31
    // The manager of the preset the element was built from; null without a preset.
    virtual IPresetManager* GetConversionManager() const = 0;                        // slot 32
    virtual CNearestCondition* GetNearestCondition() = 0;                            // slot 33
    virtual void SetNearestCondition(const CNearestCondition& condition) = 0;        // slot 34
    // Whether `reference` (to this element) is acceptable: its specifiers fit the element's
    // repeatable groups.
    virtual bool IsValidReference(const CElementReference& reference) const = 0;     // slot 35
    // The preset the element was built from: 0 none, 1 key-value.
    virtual int GetBaseElementType() const = 0;                                      // slot 36
    // The same manager as GetConversionManager; a key-value element's narrows to
    // IKeyValueManager.
    virtual IPresetManager* GetPresetManager() const = 0;                            // slot 37
};

// AND, OR and first-found groups and repeatable groups; the template too, whose items are its
// blocks container (index 0) followed by its alternatives.
class ICompoundElement : public virtual TObj::IObject {
public:
    virtual int GetMinSubElementsCount() const = 0;
    virtual void SetMinSubElementsCount(int count) = 0;
    // Creates a sub-element at `index` of the items (an index past the end appends). A labeled
    // AND element is a key-value element (a key text and a value). An empty name gives the
    // element a unique default name.
    virtual IElement* CreateSubElement(int elementType, bool labeled, const TObj::CUnicodeString& name, int index) = 0;
    // Moves `element` (from anywhere in the same template) to `index` of this element's items,
    // the index counting the items as they stand before the move.
    virtual void MoveSubElement(IElement* element, int index) = 0;
    // Copies `element` with everything below it to `index`; returns the copy.
    virtual IElement* CopySubElement(IElement* element, int index) = 0;
};

// A group found repeatedly (rows of an item list). Repetition limits hold for the whole
// document, or per page while HasMinRepetitionsPerPage is set.
class IRepeatableElement : public virtual TObj::IObject {
public:
    virtual const ICodeSectionSupport* GetPreSearchCodeForAllInstances() const = 0;  // slot 0
    virtual ICodeSectionSupport* GetPreSearchCodeForAllInstances() = 0;              // slot 1
    virtual const ICodeSectionSupport* GetPostSearchCodeForAllInstances() const = 0; // slot 2
    virtual ICodeSectionSupport* GetPostSearchCodeForAllInstances() = 0;             // slot 3
    virtual const ICodeSectionSupport* GetExternalVariablesCodeForAllInstances() const = 0; // slot 4
    virtual ICodeSectionSupport* GetExternalVariablesCodeForAllInstances() = 0;      // slot 5
    virtual TObj::CUnicodeString GetAutoPreSearchContainerText() const = 0;
    virtual TObj::CUnicodeString GetAutoPostSearchContainerText() const = 0;
    virtual int GetMinRepetitions() const = 0;
    virtual void SetMinRepetitions(int count) = 0;
    virtual int GetMaxRepetitions() const = 0;                                       // 2147483647: unlimited
    virtual void SetMaxRepetitions(int count) = 0;
    virtual bool HasMinRepetitionsPerPage() const = 0;
    virtual void SetHasMinRepetitionsPerPage(bool perPage) = 0;
    virtual int GetMinRepetitionsPerPage() const = 0;
    virtual void SetMinRepetitionsPerPage(int count) = 0;
    virtual int GetMaxRepetitionsPerPage() const = 0;
    virtual void SetMaxRepetitionsPerPage(int count) = 0;
};

// An element built from a preset (a key-value element is an AND group of a key and a value).
// Expanded, its parts stand as sub-elements of their own; collapsed, it is edited as one.
class IPresetManager : public virtual TObj::IObject {
public:
    virtual void ExpandPreset() = 0;
    virtual void CollapsePreset() = 0;
    // True while the preset is expanded: its parts stand as sub-elements of their own.
    virtual bool IsPresetApplicable() const = 0;
};

} // namespace MorvathStudio
