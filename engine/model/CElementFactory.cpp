// Creates elements by element type.
#include "CCompoundElement.h"
#include "CElement.h"
#include "CGraphicElements.h"
#include "CTableElement.h"
#include "CTextElements.h"
#include "CValueElements.h"
#include "MorvathStudio/Types.h"

using namespace MorvathStudio;

// The element comes back in a CPtr, ready for InsertItem. A type that has no case here leaves the
// switch and reaches the internal error below, so a new element type needs its own case.
TObj::CPtr<CElement> CreateElement(int elementType)
{
    switch (elementType) {
    case ET_And:
    case ET_Or:
    // One class serves these three types, so the constructor must be told which of them it is.
    case ET_FirstFound: return new CCompoundElement(elementType);
    case ET_Repeatable: return new CRepeatableElement;
    case ET_StaticText: return new CStaticTextElement;
    case ET_LetterChain: return new CLetterChainElement;
    case ET_TextChain: return new CTextChainElement;
    case ET_Separator: return new CSeparatorElement;
    case ET_WhiteGap: return new CWhiteGapElement;
    case ET_Barcode: return new CBarcodeElement;
    case ET_ImageObject: return new CImageObjectElement;
    case ET_Table: return new CTableElement;
    case ET_Date: return new CDateElement;
    case ET_Currency: return new CCurrencyElement;
    case ET_Telephone: return new CTelephoneElement;
    case ET_Logo: return new CLogoElement;
    // An area adds no class of its own: the base element carries the type.
    case ET_Area: return new CElement(ET_Area);
    }
    TOBJ_INTERNAL_ERROR();
}
