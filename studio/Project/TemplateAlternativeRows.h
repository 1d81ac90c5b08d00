#pragma once
// The alternatives of a layout as rows of the template choice list (name and description on one
// line), and the rule a name typed for a new alternative must satisfy.
#include "Project/CListItem.h"
#include "teppaobj/CUnicodeString.h"

namespace MorvathStudio {
class ITemplate;
class ITemplateObject;
} // namespace MorvathStudio

class CTemplateAlternativeElement : public CListItem {
public:
    // A null alternative or a negative index is an internal error.
    CTemplateAlternativeElement(MorvathStudio::ITemplateObject* alternative, int index);

    MorvathStudio::ITemplateObject* GetAlternative() const { return m_alternative; }
    int GetIndex() const { return m_index; }

    int GetImage() const override { return -1; }
    int GetColumnImage(int) const override { return -1; }
    TObj::CUnicodeString GetName() const override;
    // Column 0 the name, 1 the description on one line.
    TObj::CUnicodeString GetColumnText(int column) const override;

private:
    TObj::CPtr<MorvathStudio::ITemplateObject> m_alternative;
    int m_index;
};

// Whether `name` may name a new alternative of `layout`. The engine checks the form through the
// template itself, which exists before any alternative does; a name that differs from an
// alternative's only by letter case would not be kept by the engine and is refused as taken.
bool CheckNewAlternativeName(MorvathStudio::ITemplate* layout, const TObj::CUnicodeString& name, TObj::CUnicodeString& error);
// The index of the alternative named exactly `name`; -1 for none.
int FindAlternativeNamed(MorvathStudio::ITemplate* layout, const TObj::CUnicodeString& name);
