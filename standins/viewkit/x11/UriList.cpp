/*
 * Parses text/uri-list data from drops line by line, turning local file URIs into decoded paths
 * and every other line into a text item of one CDropSource.
 */
#include "x11/UriList.h"

#include <cctype>

namespace scorchwire::gui::x11 {

namespace {
constexpr char kFileScheme[] = "file://";

// -1 marks a character that is not a hex digit.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool startsWithIgnoringCase(const std::string& text, const char* prefix)
{
    for (size_t i = 0; prefix[i]; ++i)
    {
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}
} // namespace

std::string filePathFromUri(const std::string& uri)
{
    if (!startsWithIgnoringCase(uri, kFileScheme))
        return {};
    const size_t authorityStart = sizeof kFileScheme - 1;
    const size_t pathStart = uri.find('/', authorityStart);
    if (pathStart == std::string::npos)
        return {};
    const std::string host = uri.substr(authorityStart, pathStart - authorityStart);
    if (!host.empty() && host != "localhost")
        return {};
    std::string path;
    path.reserve(uri.size() - pathStart);
    for (size_t i = pathStart; i < uri.size(); ++i)
    {
        const char c = uri[i];
        // The query and the fragment are not part of the path.
        if (c == '?' || c == '#')
            break;
        // A percent sign not followed by two hex digits is kept literally, so "100%" stays "100%"
        // while "%41" becomes "A".
        if (c == '%' && i + 2 < uri.size() && hexValue(uri[i + 1]) >= 0 && hexValue(uri[i + 2]) >= 0)
        {
            const char decoded = static_cast<char>(hexValue(uri[i + 1]) * 16 + hexValue(uri[i + 2]));
            // A decoded zero byte rejects the whole URI.
            if (decoded == '\0')
                return {};
            path += decoded;
            i += 2;
        }
        else
            path += c;
    }
    return path;
}

SharedPointer<CDropSource> parseUriList(const std::string& list)
{
    auto items = makeOwned<CDropSource>();
    size_t begin = 0;
    while (begin < list.size())
    {
        size_t end = list.find('\n', begin);
        if (end == std::string::npos)
            end = list.size();
        std::string line = list.substr(begin, end - begin);
        begin = end + 1;
        // Trailing carriage returns, zero bytes and spaces are stripped, which covers CRLF line
        // ends and zero-terminated data.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\0' || line.back() == ' '))
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (startsWithIgnoringCase(line, kFileScheme))
        {
            const std::string path = filePathFromUri(line);
            // A file URI that yields no path is dropped, not kept as text.
            if (!path.empty())
                items->add(path, IDataPackage::kFilePath);
        }
        else
            items->add(line, IDataPackage::kText);
    }
    return items;
}

} // namespace scorchwire::gui::x11
