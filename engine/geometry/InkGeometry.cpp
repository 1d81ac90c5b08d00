#include "InkGeometry.h"

namespace MorvathStudio {

TObj::CRect InkBox(const TObj::CRect& word, const std::vector<FormLayout::CAnalysisComponent>& components)
{
    // The letters: components of text size whose centre lies in the word's box.
    TObj::CRect letters;
    for (const FormLayout::CAnalysisComponent& c : components)
        if (c.Class == FormLayout::IOC_Text && word.PtInRect(c.Box.CenterPoint()))
            letters = letters.IsRectEmpty() ? c.Box : (letters | c.Box);
    if (letters.IsRectEmpty())
        return word;
    // Small marks count where they stand beside the letters (points, commas, hyphens), not
    // where they float above or below them (specks).
    TObj::CRect ink = letters;
    for (const FormLayout::CAnalysisComponent& c : components)
        if (c.Class == FormLayout::IOC_Punctuation && word.PtInRect(c.Box.CenterPoint()) &&
            c.Box.bottom > letters.top && c.Box.top < letters.bottom)
            ink |= c.Box;
    ink &= word;
    return ink.IsRectEmpty() ? word : ink;
}

} // namespace MorvathStudio
