#include "AnalysisGeometry.h"

#include "MorvathStudio/Types.h"

namespace MorvathStudio {

unsigned BarcodeTypeBit(const std::u16string& symbology)
{
    static const struct {
        const char16_t* Name;
        unsigned Bit;
    } table[] = {{u"CODE-39", 0x1}, {u"I2/5", 0x4}, {u"EAN-13", 0x10}, {u"ISBN-13", 0x10}, {u"CODE-128", 0x20}, {u"EAN-8", 0x40},
        {u"PDF417", 0x80}, {u"CODABAR", 0x100}, {u"UPC-A", 0x400}, {u"UPC-E", 0x800}, {u"DataMatrix", 0x200000}, {u"QR-Code", 0x400000}};
    for (const auto& row : table)
        if (symbology == row.Name)
            return row.Bit;
    return 0;
}

int BarcodeOrientationBit(int degrees)
{
    switch (((degrees % 360) + 360) % 360) {
    case 90: return BO_TopToDown;
    case 180: return BO_RightToLeft;
    case 270: return BO_DownToTop;
    default: return BO_LeftToRight;
    }
}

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
