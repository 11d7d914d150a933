#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CButtonState.h"
#include "viewkit/CRect.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire::gui {

/** The items of a drag: file paths, texts or bytes. */
class IDataPackage : public CBaseObject
{
public:
    enum Type
    {
        kFilePath = 0,
        kText,
        kBinary,
        kError = -1,
    };
    virtual uint32_t getCount() const = 0;
    virtual uint32_t getDataSize(uint32_t index) const = 0;
    virtual Type getDataType(uint32_t index) const = 0;
    /** Points buffer at the item's bytes (valid while the package lives) and answers their number. */
    virtual uint32_t getData(uint32_t index, const void*& buffer, Type& type) const = 0;
};

/** A data package that holds its items (drops from the platform, tests). */
class CDropSource : public IDataPackage
{
public:
    void add(const std::string& data, Type type);

    uint32_t getCount() const override;
    uint32_t getDataSize(uint32_t index) const override;
    Type getDataType(uint32_t index) const override;
    uint32_t getData(uint32_t index, const void*& buffer, Type& type) const override;

private:
    std::vector<std::pair<std::string, Type>> entries;
};

enum class DragOperation
{
    Copy,
    Move,
    None,
};

struct DragEventData
{
    IDataPackage* drag = nullptr;
    CPoint pos;
    CButtonState modifiers;
};

/** A container's receiver of dropped data. Positions are frame coordinates. */
class IDropTarget
{
public:
    virtual ~IDropTarget() = default;
    virtual DragOperation onDragEnter(DragEventData data) = 0;
    virtual DragOperation onDragMove(DragEventData data) = 0;
    virtual void onDragLeave(DragEventData data) = 0;
    virtual bool onDrop(DragEventData data) = 0;
};

} // namespace scorchwire::gui
