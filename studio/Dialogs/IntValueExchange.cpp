/*
 * Passes a fill, validation or save on to DDX_Int and treats any other exchange status as an
 * internal error.
 */
#include "Dialogs/IntValueExchange.h"

#include "teppaobj/CException.h"

void DDX_IntValue(Ostra::CDataExchange* dx, Ostra::UINT id, int& value)
{
    switch (dx->GetStatus()) {
    case Ostra::CDataExchange::Fill:
    case Ostra::CDataExchange::Validate:
    case Ostra::CDataExchange::Save: Ostra::DDX_Int(dx, id, value); break;
    default: TOBJ_INTERNAL_ERROR();
    }
}
