/*
 * Turns element-type and block-type codes into the rows, texts and picture indexes of a chooser,
 * with no window involved. MakeElementTypeRows expands the offered codes into rows, and each row
 * then goes back through the text and image functions here. Names come from one table of message
 * keys, so a type added to the offer needs an entry there as well. The last two functions convert
 * quality for a slider.
 */
#include "Project/TypeChoices.h"

#include <algorithm>
#include <cmath>

#include "MorvathStudio/Types.h"
#include "Project/PropertyTexts.h"
#include "Project/TemplateObjectIcons.h"
#include "teppaobj/CException.h"
#include "teppaobj/CMessage.h"

using namespace TObj;
using namespace MorvathStudio;

namespace {

// Keys are kept instead of texts, so a message is looked up when its name is asked for.
const struct {
    int Type;
    const char* Key;
} ElementTypeNames[] = {
    {ET_And, "MSG_SH_ELEMENT_TYPE_KEY_VALUE"},
    {ET_FirstFound, "MSG_SH_ELEMENT_TYPE_FIRST_FOUND"},
    {ET_StaticText, "MSG_SH_ELEMENT_TYPE_STATIC_TEXT"},
    {ET_LetterChain, "MSG_SH_ELEMENT_TYPE_LETTER_CHAIN"},
    {ET_TextChain, "MSG_SH_ELEMENT_TYPE_TEXT_CHAIN"},
    {ET_Separator, "MSG_SH_ELEMENT_TYPE_SEPARATOR"},
    {ET_WhiteGap, "MSG_SH_ELEMENT_TYPE_WHITE_GAP"},
    {ET_Barcode, "MSG_SH_ELEMENT_TYPE_BARCODE"},
    {ET_ImageObject, "MSG_SH_ELEMENT_TYPE_IMAGE_OBJECT"},
    {ET_Date, "MSG_SH_ELEMENT_TYPE_DATE"},
    {ET_Currency, "MSG_SH_ELEMENT_TYPE_CURRENCY"},
    {ET_Telephone, "MSG_SH_ELEMENT_TYPE_PHONE"},
};

// The picture of the key-value kind, which has no element type of its own in the tree.
constexpr int KeyValueImage = 31;

} // namespace

CUnicodeString GetElementTypeName(int elementType)
{
    for (const auto& name : ElementTypeNames)
        if (name.Type == elementType) return CMessage(name.Key).UnicodeStr();
    TOBJ_INTERNAL_ERROR();
    return {};
}

CUnicodeString GetWhiteGapOrientationName(int orientation)
{
    switch (orientation) {
    case 0: return CMessage("MSG_SH_PROPERTY_HORIZONTAL").UnicodeStr();
    case 1: return CMessage("MSG_SH_PROPERTY_VERTICAL").UnicodeStr();
    }
    return {};
}

std::vector<CElementTypeRow> MakeElementTypeRows(const CArray<int>& types)
{
    std::vector<CElementTypeRow> rows;
    for (int type : types) {
        rows.push_back({type, 0});
        // The codes {ET_Date, ET_WhiteGap} thus give three rows: (Date, 0), (WhiteGap, 0),
        // (WhiteGap, 1).
        if (type == ET_WhiteGap) rows.push_back({type, 1});
    }
    return rows;
}

CUnicodeString GetElementTypeRowText(const CElementTypeRow& row)
{
    CUnicodeString text = GetElementTypeName(row.Type);
    if (row.Type == ET_WhiteGap) text += u" (" + GetWhiteGapOrientationName(row.Orientation) + u")";
    return text;
}

int GetElementTypeRowImage(const CElementTypeRow& row)
{
    // ET_And is caught here so that its code does not reach the icon lookup.
    return row.Type == ET_And ? KeyValueImage : GetElementTypeIconIndex(row.Type);
}

int GetBlockTypeRowImage(int blockType)
{
    // BlockWithoutSource is added as an offset to the plain block icon's index.
    return GetBlockTypeIconIndex(blockType, false) + TemplateObjectIcons::BlockWithoutSource;
}

CUnicodeString GetBlockTypeRowText(int blockType) { return GetBlockTypeText(blockType, false); }

int QualityToPercent(double quality)
{
    // 0.125 gives 12.5 and so 13; 1.2 gives 120 and is cut to 100.
    return std::clamp(static_cast<int>(std::round(quality * 100)), 0, 100);
}

double PercentToQuality(int percent) { return std::clamp(percent / 100.0, 0.0, 1.0); }
