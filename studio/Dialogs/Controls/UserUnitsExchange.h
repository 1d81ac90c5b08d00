#pragma once
// Dialog data exchange of lengths in user units, rectangles, fuzzy intervals and decimal
// numbers with edit controls: fill writes the text, validate checks it (failing on the control
// with the reason), save reads it into the value.
#include "Shared/CShellSettings.h"
#include "ostra/CDataExchange.h"

void DDX_UserUnits(Ostra::CDataExchange* dx, Ostra::UINT id, int& value, int min, int max);
void DDX_UserUnitsRect(Ostra::CDataExchange* dx, Ostra::UINT id, TObj::CRect& rect, bool strict);
void DDX_UserUnitsQuad(Ostra::CDataExchange* dx, Ostra::UINT id, CUserUnitsQuad& quad);
// The control must be a CFloatEdit (an internal error otherwise).
void DDX_Float(Ostra::CDataExchange* dx, Ostra::UINT id, double& value, double min, double max);
