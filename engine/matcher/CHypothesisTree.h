#pragma once
// The hypotheses the matcher keeps: sets of hypotheses of one element (best first), each
// hypothesis continued by the set of the next element, groups holding the tree of their
// parts as the inner set. Boxes are in image pixels of their page; the qualities are 0..1.
// The whole tree turns into bytes (page data) and back.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MorvathStudio/IBox.h"
#include "MorvathStudio/IHypothesis.h"
#include "MorvathStudio/TableBoxLayout.h"
#include "teppaobj/CArchive.h"
#include "teppaobj/CRect.h"

namespace Image {
class IRegion;
}

namespace MorvathStudio {

class IElement;
class ITemplateObject;

namespace Matching {

// A box of a hypothesis, a matched layout or a search area: a region in image pixels, the
// template object, named values, and the search area it was found in.
class CMatchBox : public IBox, public IBoxWithSearchArea {
public:
    CMatchBox(ITemplateObject* object, const std::vector<TObj::CRect>& rects, std::vector<CBoxProperty> properties = {});

    Image::IRegion* GetRegion() const override { return m_region; }
    void SetRegion(const Image::IRegion*) override;
    ITemplateObject* GetTemplateObject() const override { return m_object; }
    bool IsNotPresent() const override { return false; }
    const TObj::CArray<CBoxProperty>* GetExtraProperties() const override { return m_properties.IsEmpty() ? nullptr : &m_properties; }
    Image::IRegion* GetSearchArea() const override { return m_searchArea; }
    void SetSearchArea(const Image::IRegion*) override;
    int GetDirection() const override { return 1; }
    void SetDirection(int) override;

    void SetSearchAreaRects(const std::vector<TObj::CRect>& rects);
    std::vector<TObj::CRect> Rects() const;

    // A table's box on a page carries the table's parts (image pixels): the whole table, or its
    // header or body, which then answer as the studio's table boxes.
    enum TTablePart { TP_None = 0, TP_Table = 1, TP_Header = 2, TP_Body = 3 };
    TTablePart TablePart() const { return m_tablePart; }
    const std::shared_ptr<const CTableBoxLayout>& TableLayout() const { return m_table; }

protected:
    TTablePart m_tablePart = TP_None;
    std::shared_ptr<const CTableBoxLayout> m_table;

private:
    TObj::CPtr<ITemplateObject> m_object;
    TObj::CPtr<Image::IRegion> m_region;
    TObj::CPtr<Image::IRegion> m_searchArea;
    TObj::CArray<CBoxProperty> m_properties;
};

// A box of a table hypothesis: the whole table on a page (`TP_Table`, a plain box with the parts
// kept), its header (an ITableHeaderBox) or its body (an ITableBodyBox with cells).
TObj::CPtr<CMatchBox> MakeTableMatchBox(ITemplateObject* table, CMatchBox::TTablePart part, const TObj::CRect& box,
    std::shared_ptr<const CTableBoxLayout> layout, std::vector<CBoxProperty> properties = {});

// Boxes on pages, in the form both hypotheses and search areas hand out.
class CPageBoxes {
public:
    void Add(int page, TObj::CPtr<CMatchBox> box);
    const TObj::CArray<CPageBox>* Get() const { return &m_boxes; }
    int FirstPage() const;
    int LastPage() const;
    bool IsEmpty() const { return m_boxes.IsEmpty(); }
    const TObj::CArray<CPageBox>& Boxes() const { return m_boxes; }

private:
    TObj::CArray<CPageBox> m_boxes;
};

class CHypothesisSearchArea : public IHypothesisSearchArea {
public:
    int GetFirstPage() const override { return Boxes.FirstPage(); }
    int GetLastPage() const override { return Boxes.LastPage(); }
    const TObj::CArray<CPageBox>* GetPageBoxes() const override { return Boxes.Get(); }
    TObj::CUnicodeString GetPreSearchPrint() const override { return PreSearchPrint; }

    CPageBoxes Boxes;
    TObj::CUnicodeString PreSearchPrint;
};

class CHypothesisSet;

class CHypothesis : public IHypothesis {
public:
    IElement* GetElement() const override { return Element; }
    IHypothesisSet* GetSubHypotheses() const override;
    IHypothesisSearchArea* GetSearchArea() const override { return SearchArea; }
    bool IsNullHypothesis() const override { return Null; }
    double GetParametersQuality() const override { return ParametersQuality; }
    double GetRelationsQuality() const override { return RelationsQuality; }
    double GetChainQuality() const override { return ChainQuality; }
    bool IsFromBestPath() const override { return BestPath; }
    TObj::CUnicodeString GetPostSearchPrint() const override { return PostSearchPrint; }
    int GetFirstPage() const override { return Boxes.FirstPage(); }
    int GetLastPage() const override { return Boxes.LastPage(); }
    const TObj::CArray<CPageBox>* GetPageBoxes() const override { return Boxes.Get(); }
    IHypothesisSet* GetNextSet() const override;

    // Marks this hypothesis and, for a group, the path inside it that made it.
    void MarkBestPath();

    TObj::CPtr<IElement> Element;
    bool Null = false;
    double ParametersQuality = 0;
    double RelationsQuality = 1;
    double ChainQuality = 0;
    bool BestPath = false;
    TObj::CUnicodeString PostSearchPrint;
    CPageBoxes Boxes;
    TObj::CPtr<CHypothesisSearchArea> SearchArea;
    TObj::CPtr<CHypothesisSet> Next;
    // Groups: the set of the first part (shared with the set this hypothesis is in) and the
    // hypotheses of the path through it that this hypothesis stands for.
    TObj::CPtr<CHypothesisSet> Inner;
    std::vector<CHypothesis*> InnerPath;
    // Tables: the hypotheses this one is made of (a table's pages, a page's header, footer and
    // body); the sub-hypotheses the studio draws. Null for every other element.
    TObj::CPtr<CHypothesisSet> Parts;
};

class CHypothesisSet : public IHypothesisSet {
public:
    int GetCount() const override { return int(Items.size()); }
    IHypothesis* GetHypothesis(int index) const override;
    IElement* GetElement() const override { return Element; }
    IHypothesisSet* GetInnerSet() const override { return Inner; }

    TObj::CPtr<IElement> Element;
    std::vector<TObj::CPtr<CHypothesis>> Items;
    TObj::CPtr<CHypothesisSet> Inner;
};

// The pages of a stored tree: each page number its boxes use, with the id of that page. Page
// numbers change as pages move or go; the ids stay.
using TStoredPages = std::vector<std::pair<int, int>>;
// What a page id's number is now; -1 for a page that is gone.
using TPageNumberOfId = std::function<int(int pageId)>;

// Writes a tree into page data and reads it back against the layout whose elements it names
// (by their path of names below `root`); a tree that no longer fits the layout (an element it
// names is gone, or the elements follow each other otherwise) reads as none. With
// `numberOf`, boxes read onto the numbers their pages have now, and boxes of pages gone are
// left out; without it (or for a tree stored without its pages) they keep the stored numbers.
std::vector<uint8_t> SaveHypotheses(const CHypothesisSet* set, const ITemplateObject* root, const TStoredPages& pages = {});
TObj::CPtr<CHypothesisSet> LoadHypotheses(const std::vector<uint8_t>& data, ITemplateObject* root,
    const TPageNumberOfId& numberOf = {});

// The path of names from `root` down to `object` and back.
TObj::CUnicodeString PathOf(const ITemplateObject* object);
ITemplateObject* ObjectAt(ITemplateObject* root, const TObj::CUnicodeString& path);

} // namespace Matching
} // namespace MorvathStudio
