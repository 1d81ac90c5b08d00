#pragma once
// A reference to an element of a layout, with one instance specifier per repeatable group on
// the way from the layout root to the element (outermost first). The engine stores and hands
// out references in exactly this form, so relations, conditions and excludes share it.
#include "MorvathStudio/ITemplateObject.h"
#include "MorvathStudio/Types.h"
#include "teppaobj/CArray.h"
#include "teppaobj/IObject.h"

class CElementReference {
public:
    CElementReference() = default;
    // A reference to `element` with an empty specifier list.
    explicit CElementReference(MorvathStudio::ITemplateObject* element) : Element(element) {}
    CElementReference(MorvathStudio::ITemplateObject* element, const TObj::CArray<int>& instances)
        : Element(element), Instances(instances) {}

    bool IsEmpty() const { return Element == nullptr; }

    // Same element (by identity) and the same specifiers in the same order.
    friend bool operator==(const CElementReference& a, const CElementReference& b)
    {
        return a.Element.Ptr() == b.Element.Ptr() && a.Instances == b.Instances;
    }

    TObj::CPtr<MorvathStudio::ITemplateObject> Element; // null: an empty reference
    TObj::CArray<int> Instances;                        // TInstanceSpecifier values
};
