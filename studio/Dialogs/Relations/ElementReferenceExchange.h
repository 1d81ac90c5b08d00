#pragma once
// Data exchange of an edit box that holds an element reference as dotted text.
#include "MorvathStudio/ElementReference.h"
#include "ostra/OstraDefs.h"

namespace Ostra {
class CDataExchange;
}
namespace MorvathStudio {
class ITemplateObject;
}

// Fill shows the reference's text. Validate parses the text against the owner's template and
// asks the owner whether it may hold the reference: "MSG_SH_INCORRECT_ELEMENT_REFERENCE", the
// engine's reason or "MSG_SH_CANNOT_REFERENCE_TO" fail the exchange on the edit. Save parses
// the text into the reference.
void DdxElementReference(Ostra::CDataExchange* dx, Ostra::UINT id, CElementReference& reference,
    const MorvathStudio::ITemplateObject* owner);
