#pragma once
// Boxes: regions on a page that stand for template objects (reference and matched layouts),
// image objects, table parts and drafts. Regions of page layouts are in image pixels; those of
// draft boxes in dots.
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace Image {
class IRegion;
}

namespace MorvathStudio {

class IBox;
class ITemplateObject;

// A collection of boxes.
class IBoxes : public virtual TObj::IObject {
public:
    virtual int GetSize() const = 0;
    virtual IBox* GetAt(int index) const = 0;
};

// A named value shown with a box.
struct CBoxProperty {
    TObj::CUnicodeString Name;
    TObj::CUnicodeString Value;
};

class IBox : public virtual TObj::IObject {
public:
    virtual Image::IRegion* GetRegion() const = 0;
    virtual void SetRegion(const Image::IRegion* region) = 0;
    // The template object the box stands for; null for boxes of no object.
    virtual ITemplateObject* GetTemplateObject() const = 0;
    // The object was marked as not present on the page.
    virtual bool IsNotPresent() const = 0;
    // Named values the engine found for the box; null when none.
    virtual const TObj::CArray<CBoxProperty>* GetExtraProperties() const = 0;
};

// A box of an object inside repeatable groups: one instance number per group.
class IInstantiatedBox : public virtual TObj::IObject {
public:
    virtual void GetInstanceNumbers(TObj::CArray<int>& numbers) const = 0;
    virtual const TObj::CArray<int>& InstanceNumbers() const = 0;
};

// The boxes of an editable reference layout.
class ITemplateObjectBoxes : public virtual TObj::IObject {
public:
    // Adds a box of `object` (instances per repeatable group); `flags` 0 adds it plainly.
    virtual IBox* AddBox(ITemplateObject* object, const Image::IRegion* region, const TObj::CArray<int>& instanceNumbers, int flags) = 0;
    virtual void RemoveBox(int index) = 0;
    // Whether any box stands for `object`.
    virtual bool ContainsObject(const ITemplateObject* object) const = 0;
};

// An element box with its search area (white gaps are edited through it).
class IBoxWithSearchArea : public virtual TObj::IObject {
public:
    virtual Image::IRegion* GetSearchArea() const = 0;
    virtual void SetSearchArea(const Image::IRegion* area) = 0;
    virtual int GetDirection() const = 0;                                            // TDirection
    virtual void SetDirection(int direction) = 0;
};

class ITableHeaderBox;
class ITableBodyBox;

class ITableElementBox : public virtual TObj::IObject {
public:
    virtual ITableBodyBox* GetBodyBox() const = 0;
    virtual IBox* GetExtraPartBox() const = 0;
    virtual ITableHeaderBox* GetHeaderBox() const = 0;
};

class ITableHeaderBox : public virtual TObj::IObject {
public:
    virtual IBoxes* GetPartBoxes() const = 0;
};

// A column of a table body: the column object (an ITemplateObject and ITableColumn) and its
// horizontal extent.
struct CTableBoxColumn {
    TObj::CPtr<TObj::IObject> Column;
    int Left = 0;
    int Right = 0;
};

class ITableBodyBox : public virtual TObj::IObject {
public:
    virtual void GetColumns(TObj::CArray<CTableBoxColumn>& columns) const = 0;
    virtual void GetRowSeparators(TObj::CArray<int>& separators) const = 0;
    // The cell box at `point`; null outside the body.
    virtual IBox* GetCellBox(const TObj::CPoint& point) const = 0;
};

// Marks the box of one table cell.
class ICellBox : public virtual TObj::IObject {
};

// The box of a table block in a reference layout; also an ITableBodyBox.
class ITableBlockBox : public virtual TObj::IObject {
public:
    virtual void GetVerticalSplitters(TObj::CArray<int>& splitters) const = 0;
    virtual void AddVerticalSplitter(int x) = 0;
    virtual void DeleteVerticalSplitter(int x) = 0;
    virtual void AddHorizontalSplitter(int y) = 0;
    virtual void DeleteHorizontalSplitter(int y) = 0;
    virtual void PlaceColumn(TObj::IObject* column, int left, int right) = 0;
    virtual void UnplaceColumn(TObj::IObject* column) = 0;
    virtual void Move(const TObj::CSize& offset) = 0;
};

// Kinds of extracted image objects.
enum TExtractedObjectKind {
    EOK_Text = 0,
    EOK_RecognitionLine = 1,
    EOK_Separator = 2,
    EOK_ImageObject = 3,
    EOK_Barcode = 4
};

class IExtractedImageObject : public virtual TObj::IObject {
public:
    virtual int GetKind() const = 0;                                                 // TExtractedObjectKind
};

class ITextImageObject : public virtual TObj::IObject {
public:
    virtual TObj::CUnicodeString GetText() const = 0;
};

class IPrerecognitionAreaBox : public virtual TObj::IObject {
public:
    virtual Image::IRegion* GetPrerecognizedArea() const = 0;
    virtual Image::IRegion* GetRuntimePrerecognizedArea() const = 0;
};

} // namespace MorvathStudio
