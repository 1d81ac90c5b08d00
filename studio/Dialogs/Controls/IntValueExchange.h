#pragma once
// Integer and string-list exchanges of dialogs and property pages.
//   DDX_IntValue       a decimal int without a range: callers that need one bound it
//                      themselves. Empty text fails with MSG_OSTRA_NEED_NOT_EMPTY_TEXT, other
//                      text that is not a number with MSG_OSTRA_INVALID_VALUE.
//   DdxIntRange        a decimal int within [min, max]; out of range fails with
//                      MSG_OSTRA_VALUE_OUT_OF_RANGE_MAX (max) when min is -2147483648,
//                      MSG_OSTRA_VALUE_OUT_OF_RANGE_MIN (min) when max is 2147483647, else
//                      MSG_OSTRA_VALUE_OUT_OF_RANGE (min, max). Digits too many for an int fail
//                      as out of range, never wrap.
//   DdxIntOrUnlimited  the same, where the "MSG_SH_INT_MAX" text stands for 2147483647 (when
//                      max is that) and "-" followed by it for -2147483648 (when min is that).
//   DdxStringList      the lines of a list box the page subclassed as a CListBox (another
//                      control is an internal error): fill shows them in order, save reads them all.
#include "ostra/CDataExchange.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CUnicodeString.h"

void DDX_IntValue(Ostra::CDataExchange* dx, Ostra::UINT id, int& value);
void DdxIntRange(Ostra::CDataExchange* dx, int id, int& value, int min, int max);
void DdxIntOrUnlimited(Ostra::CDataExchange* dx, int id, int& value, int min, int max);
void DdxStringList(Ostra::CDataExchange* dx, int id, TObj::CArray<TObj::CUnicodeString>& lines);
