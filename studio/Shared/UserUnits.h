#pragma once
// Lengths in the user's units: the unit types, their exact ratio to layout dots (1/300 inch) and
// their names. The settings record formats and reads lengths with these (CShellSettings).
#include "teppaobj/CUnicodeString.h"
#include "teppaobj/Rational.h"

enum TUserUnitsType { UUT_Dot = 0, UUT_Centimeter = 1, UUT_Millimeter = 2, UUT_Point = 3, UUT_Inch = 4 };

// Four lengths in dots, in order (a fuzzy interval of distances).
struct CUserUnitsQuad {
    int Values[4] = {0, 0, 0, 0};
    friend bool operator==(const CUserUnitsQuad&, const CUserUnitsQuad&) = default;
};

// Dots per step, steps per unit and decimals of a user-units type; another type is an internal
// error.
TObj::rational GetUserUnitsRatio(TUserUnitsType type);
int GetUserUnitsScale(TUserUnitsType type);
int GetUserUnitsDecimals(TUserUnitsType type);

// "MSG_SH_DOT" ... "MSG_SH_INCH" for the user-units types 0 to 4; another is an internal error.
TObj::CUnicodeString GetUserUnitsName(int type);
