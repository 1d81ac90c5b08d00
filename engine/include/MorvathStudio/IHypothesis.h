#pragma once
// Matching results: for each element the hypotheses of where it lies, with their qualities,
// their boxes on the pages and the search areas they were found in.
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace MorvathStudio {

class IBox;
class IElement;
class IHypothesisSet;

// The box of a hypothesis or search area on one page.
struct CPageBox {
    int PageNumber = -1;
    TObj::CPtr<IBox> Box;
};

class IHypothesisSearchArea : public virtual TObj::IObject {
public:
    virtual int GetFirstPage() const = 0;                                            // -1: unknown
    virtual int GetLastPage() const = 0;
    virtual const TObj::CArray<CPageBox>* GetPageBoxes() const = 0;
    // What the pre-search code printed.
    virtual TObj::CUnicodeString GetPreSearchPrint() const = 0;
};

class IHypothesis : public virtual TObj::IObject {
public:
    virtual IElement* GetElement() const = 0;
    // The hypotheses of the sub-elements; null for a simple element.
    virtual IHypothesisSet* GetSubHypotheses() const = 0;
    virtual IHypothesisSearchArea* GetSearchArea() const = 0;
    // "Not found".
    virtual bool IsNullHypothesis() const = 0;
    virtual double GetParametersQuality() const = 0;
    virtual double GetRelationsQuality() const = 0;
    virtual double GetChainQuality() const = 0;
    virtual bool IsFromBestPath() const = 0;
    // What the post-search code printed.
    virtual TObj::CUnicodeString GetPostSearchPrint() const = 0;
    virtual int GetFirstPage() const = 0;                                            // -1: unknown
    virtual int GetLastPage() const = 0;
    virtual const TObj::CArray<CPageBox>* GetPageBoxes() const = 0;
    // The hypotheses of the next element that continue this one; null at the end.
    virtual IHypothesisSet* GetNextSet() const = 0;
};

// The hypotheses of one element, best first.
class IHypothesisSet : public virtual TObj::IObject {
public:
    virtual int GetCount() const = 0;
    virtual IHypothesis* GetHypothesis(int index) const = 0;
    virtual IElement* GetElement() const = 0;
    // The first level inside a compound element, table or repeatable group; null otherwise.
    virtual IHypothesisSet* GetInnerSet() const = 0;
};

} // namespace MorvathStudio
