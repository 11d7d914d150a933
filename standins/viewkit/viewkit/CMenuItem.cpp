/*
 * Holds one menu entry's title, flags and tag, and manages the reference count of its sub-menu.
 */
#include "viewkit/CMenuItem.h"

#include "viewkit/COptionMenu.h"

namespace scorchwire::gui {

CMenuItem::CMenuItem(const std::string& title, int32_t flags) : title(title), flags(flags) {}

CMenuItem::CMenuItem(const std::string& title, COptionMenu* submenu) : title(title), submenu(submenu) {}

CMenuItem::CMenuItem(const std::string& title, int32_t tag, int32_t flags) : title(title), flags(flags), tag(tag) {}

CMenuItem::~CMenuItem()
{
    if (submenu)
        submenu->forget();
}

// The new sub-menu is remembered before the old one is forgotten, so setting the same menu again
// never drops its count to zero.
void CMenuItem::setSubmenu(COptionMenu* newSubmenu)
{
    if (newSubmenu)
        newSubmenu->remember();
    if (submenu)
        submenu->forget();
    submenu = newSubmenu;
}

} // namespace scorchwire::gui
