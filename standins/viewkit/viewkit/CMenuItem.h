#pragma once

#include "viewkit/CBaseObject.h"

#include <cstdint>
#include <string>

namespace scorchwire::gui {

class COptionMenu;

/** An entry of a COptionMenu: a title, flags and an optional sub-menu. */
class CMenuItem : public CBaseObject
{
public:
    enum Flags : int32_t
    {
        kNoFlags = 0,
        kDisabled = 1 << 0,
        kTitle = 1 << 1,
        kChecked = 1 << 2,
        kSeparator = 1 << 3,
    };

    explicit CMenuItem(const std::string& title, int32_t flags = kNoFlags);
    /** Takes over the caller's reference of submenu. */
    CMenuItem(const std::string& title, COptionMenu* submenu);
    CMenuItem(const std::string& title, int32_t tag, int32_t flags);
    ~CMenuItem() override;

    void setTitle(const std::string& newTitle) { title = newTitle; }
    const std::string& getTitle() const { return title; }
    /** Takes an additional reference of submenu. */
    void setSubmenu(COptionMenu* submenu);
    COptionMenu* getSubmenu() const { return submenu; }
    void setEnabled(bool state = true) { setFlag(kDisabled, !state); }
    void setChecked(bool state = true) { setFlag(kChecked, state); }
    void setIsTitle(bool state = true) { setFlag(kTitle, state); }
    void setIsSeparator(bool state = true) { setFlag(kSeparator, state); }
    void setTag(int32_t newTag) { tag = newTag; }

    bool isEnabled() const { return !(flags & kDisabled); }
    bool isChecked() const { return (flags & kChecked) != 0; }
    bool isTitle() const { return (flags & kTitle) != 0; }
    bool isSeparator() const { return (flags & kSeparator) != 0; }
    int32_t getTag() const { return tag; }
    /** Whether picking the entry is possible (not a separator, title or disabled entry). */
    bool isSelectable() const { return isEnabled() && !isTitle() && !isSeparator(); }

private:
    void setFlag(int32_t flag, bool state) { flags = state ? (flags | flag) : (flags & ~flag); }

    std::string title;
    COptionMenu* submenu = nullptr;
    int32_t flags = kNoFlags;
    int32_t tag = -1;
};

} // namespace scorchwire::gui
