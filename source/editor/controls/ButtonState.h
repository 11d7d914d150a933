#pragma once

#include "viewkit/CButtonState.h"

namespace scorchwire {

/** Of the five mouse-button bits exactly the left one is set (modifiers do not matter). */
constexpr bool isLeftButtonOnly(const gui::CButtonState& buttons)
{
    return buttons.getButtonState() == gui::kLButton;
}

} // namespace scorchwire
