#pragma once
// Exchanges the element type pages share beside those of the base page: a check box bound to
// one bit of a mask, a date picker bound to a date, and writing a value to the engine only when
// the page changed it.
#include "ostra/CDataExchange.h"
#include "teppaobj/CTime.h"

// Fill checks the box when `bit` is set; save sets or clears that bit only.
void DdxMaskBit(Ostra::CDataExchange* dx, Ostra::UINT id, int& mask, int bit);
void DdxMaskBit(Ostra::CDataExchange* dx, Ostra::UINT id, unsigned& mask, unsigned bit);
// A share held as a fraction 0..1, shown and typed as a percentage 0..100 in a CFloatEdit.
// Saving keeps the stored fraction when the typed percentage is the one shown.
void DdxPercent(Ostra::CDataExchange* dx, Ostra::UINT id, double& fraction);
// Fill shows the date (an empty time shows nothing new); save takes the picker's date, keeping
// the stored time of day when the date is unchanged. Validation does nothing.
void DdxDateTime(Ostra::CDataExchange* dx, Ostra::UINT id, TObj::CTime& time);
// The picker's date as a time at midnight; false when the picker has none.
bool GetPickerDate(Ostra::CWindow* parent, Ostra::UINT id, TObj::CTime& time);

// Calls `setter` with `value` when it differs from `written`, then remembers it as written:
// a page writes only what changed since it read or last wrote the object.
template <class T, class Setter>
void WriteIfChanged(T& written, const T& value, Setter setter)
{
    if (written == value) return;
    setter(value);
    written = value;
}
