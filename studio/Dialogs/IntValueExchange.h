#pragma once
// A decimal int exchanged with an edit, without a range: callers that need one bound it
// themselves. An empty text fails with MSG_OSTRA_NEED_NOT_EMPTY_TEXT, other text that is not a
// number with MSG_OSTRA_INVALID_VALUE.
#include "ostra/CDataExchange.h"

void DDX_IntValue(Ostra::CDataExchange* dx, Ostra::UINT id, int& value);
