#pragma once

#include <functional>

namespace scorchwire {

/** An operation of the editor that a button runs on a click, bound by the editor when it
    creates the button (for example `[this] { previousPreset(); }`). Empty: no action. */
using EditorAction = std::function<void()>;

} // namespace scorchwire
