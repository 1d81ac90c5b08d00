#pragma once
// A form page: labels with their values on every side of them (right, left, below, above), a
// list of branch addresses in two columns, a logo picture and an inverted title. The truth
// names the values "OrderNumber" (right of "Order No:"), "Deposit" (left of "Deposit paid"),
// "CustomerReference" (below "Customer reference"), "SignedBy" (above "Authorised signature")
// and the address lines "Address1", "Address2", ... in reading order (left column first in
// each row).
#include "SamplePages.h"

namespace PageGen {

struct CFormOptions {
    int Addresses = 0;   // 0: three to six by the variant
    // A Code 128 of the order number: 0 none, 1 right under the title band, 2 at the bottom left.
    int Barcode = 0;
};

CSamplePage MakeFormPage(const CScanSettings& scan, int variant, const CFormOptions& options = {});

} // namespace PageGen
