#pragma once

#include "viewkit/IDropTarget.h"

#include <string>

namespace scorchwire::gui::x11 {

/** The items of a text/uri-list (RFC 2483, as drag sources send it): local file:// URIs become
    decoded file paths, other URIs stay text; comment lines and blank lines are skipped. A file
    URI of another host, or one whose decoded path holds a zero byte, is skipped. */
SharedPointer<CDropSource> parseUriList(const std::string& list);

/** The path of a local file:// URI, decoded ("%20" -> " "); empty when uri is not one. */
std::string filePathFromUri(const std::string& uri);

} // namespace scorchwire::gui::x11
