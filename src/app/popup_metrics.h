#pragma once

#include "app/popup_state.h"

namespace veltaro {

// The panel's content height for a state, in points.
double popupHeight(const State& state);
// Whether rendering the state with focus requested puts the focus into the search field.
bool focusesSearch(const State& state);

} // namespace veltaro
