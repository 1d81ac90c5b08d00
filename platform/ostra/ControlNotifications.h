#pragma once
// The framework's own command notification of controls, beside the standard ones (BN_, EN_,
// CBN_, LBN_ in OstraDefs.h).

namespace Ostra {

// The user changed a control's value where the control has no command notification of its own
// for it (a report list's check box, a check list's box, a date picker, a slider): one code for
// all, so that a window can hear every change of its controls in one range entry. It travels in
// the high word of WM_COMMAND's wParam and comes out of it sign-extended, as Windows' short
// codes do.
constexpr unsigned OCN_CHANGED = 0u - 101u;

} // namespace Ostra
