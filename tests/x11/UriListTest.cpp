/*
 * Tests the URI-list helpers: single file URIs decoded to local paths, and whole uri-lists turned
 * into ordered data package items.
 */
#include "x11/UriList.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;
using scorchwire::gui::x11::filePathFromUri;
using scorchwire::gui::x11::parseUriList;

TEST(UriListTest, FileUrisDecodeToLocalPaths)
{
    // An empty expected path means the URI is refused: another host, an encoded NUL, a non-file
    // scheme or no path at all. Malformed escapes stay as written, and query and fragment are cut
    // off.
    const struct
    {
        const char* uri;
        const char* path;
    } cases[] = {
        {"file:///tmp/a.vstpreset", "/tmp/a.vstpreset"},
        {"file:///home/u/My%20Lead%2B1.vstpreset", "/home/u/My Lead+1.vstpreset"},
        {"FILE:///x", "/x"},
        {"file://localhost/srv/p", "/srv/p"},
        {"file:///caf%C3%A9", "/caf\xC3\xA9"},
        {"file:///bad%zz%4", "/bad%zz%4"},
        {"file://otherhost/srv/p", ""},
        {"file:///nul%00byte", ""},
        {"file:///a?query#frag", "/a"},
        {"https://example.org/a", ""},
        {"file://", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filePathFromUri(c.uri), c.path) << c.uri;
}

TEST(UriListTest, ListLinesBecomeItemsInOrder)
{
    // Comment and empty lines give no item, and both CRLF and LF split lines. The file URI on
    // another host is dropped, while the https line stays as a text item, so three items remain.
    auto items = parseUriList("# comment\r\nfile:///a\r\n\r\nhttps://example.org/\nfile://far/b\nfile:///c");
    ASSERT_EQ(items->getCount(), 3u);
    const void* bytes = nullptr;
    IDataPackage::Type type;
    EXPECT_EQ(items->getData(0, bytes, type), 2u);
    EXPECT_EQ(type, IDataPackage::kFilePath);
    EXPECT_EQ(std::string(static_cast<const char*>(bytes), 2), "/a");
    EXPECT_EQ(items->getDataType(1), IDataPackage::kText);
    EXPECT_EQ(items->getDataType(2), IDataPackage::kFilePath);
    EXPECT_EQ(parseUriList("")->getCount(), 0u);
}
