#pragma once
// Names of settings, types and kinds in the layout text form. The names are part of the file
// format: they never change, and a new setting gets a new name.
#include "teppaobj/CUnicodeString.h"

// The text name of an element setting (TParam), null for none.
const char16_t* ParamTextName(int param);
// The setting of a text name, -1 for none.
int ParamFromTextName(const TObj::CUnicodeString& name);

// A table of names by value: `Names[i]` names value `Values[i]`.
struct CNameTable {
    const char16_t* const* Names;
    const int* Values;
    int Count;
    const char16_t* NameOf(int value) const;
    // -1 when the name is not in the table.
    int ValueOf(const TObj::CUnicodeString& name) const;
};

extern const CNameTable ElementTypeNames;
extern const CNameTable BlockTypeNames;
extern const CNameTable RelationTypeNames;
extern const CNameTable RelationPartNames;
extern const CNameTable NearestKindNames;
extern const CNameTable PageSetNames;
extern const CNameTable AnchorNames;
