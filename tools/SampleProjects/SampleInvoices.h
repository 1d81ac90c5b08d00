#pragma once
// The bundled sample project's contents: invoices of three senders printed in three
// arrangements and scanned slightly skewed and noisy, and the layout that finds their fields
// in each arrangement (label texts as anchors, the invoice number and date beside them, the
// table of items, the total and the barcode).
#include <map>
#include <string>
#include <vector>

#include "SamplePages.h"

namespace MorvathStudio {
class IElement;
class ITemplate;
}

namespace SampleInvoices {

// The pages, in the order the project holds them.
std::vector<PageGen::CSamplePage> MakePages();

// Builds the layout in `layout`'s first alternative, through the engine's interfaces as a user
// builds it in the studio; the sender's logo is cut from `logoPage` into the layout's logo
// database. Returns the field elements by the generator's field names: "InvoiceNumber",
// "InvoiceDate", "Total", "CODE-128" (the barcode), "Items" (the table) and "Logo".
std::map<std::string, MorvathStudio::IElement*> BuildLayout(MorvathStudio::ITemplate* layout, const PageGen::CSamplePage& logoPage);

} // namespace SampleInvoices
