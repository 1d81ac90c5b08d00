#pragma once
// How pages are pre-recognised before matching: text languages, text types, recognition mode,
// the area of the page to recognise and whether two-dimensional barcodes are extracted.
// A fresh object is made by the name "PreRecognitionParams".
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/IObject.h"

namespace VozeVuzeduva {
class IRestrictionRect;
}

namespace MorvathStudio {

class IStringList;

class IPreRecognitionParams : public virtual TObj::IObject {
public:
    virtual int GetRecognitionMode() const = 0;                                      // slot 0; TRecognitionMode
    virtual void SetRecognitionMode(int mode) = 0;                                   // slot 1
    virtual int GetTextType() const = 0;                                             // slot 2; TTextType bits
    virtual void SetTextType(int types) = 0;                                         // slot 3
    // Identifiers of the text languages (those of "PredefinedLanguages").
    virtual IStringList* GetTextLanguage() const = 0;                                // slot 4
    virtual void SetTextLanguage(const TObj::CArray<TObj::CUnicodeString>& languages) = 0; // slot 5
    // The area to pre-recognise; never null, changed in place.
    virtual VozeVuzeduva::IRestrictionRect* GetPrerecognitionArea() const = 0;       // slot 6
    // The settings the recognizer takes (languages, text types, mode) as one object.
    virtual TObj::IObject* GetRecognitionObject() const = 0;                         // slot 7
    virtual bool GetExtract2DBarcodes() const = 0;
    virtual void SetExtract2DBarcodes(bool extract) = 0;
};

} // namespace MorvathStudio
