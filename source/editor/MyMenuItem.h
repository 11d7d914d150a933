#pragma once

#include "viewkit/CMenuItem.h"

#include <string>

namespace scorchwire {

// An entry of the preset menu that stands for a preset file.
class MyMenuItem : public gui::CMenuItem {
public:
    MyMenuItem(const std::string& title, std::string path) : CMenuItem(title), path(std::move(path)) {}

    std::string path;
};

} // namespace scorchwire
