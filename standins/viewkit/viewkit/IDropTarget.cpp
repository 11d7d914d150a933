/*
 * Stores each added item as its bytes plus its type, in the order added. Each query checks the
 * index first, so an out-of-range index yields size 0, type kError and a null buffer instead of
 * touching the vector.
 */
#include "viewkit/IDropTarget.h"

namespace scorchwire::gui {

void CDropSource::add(const std::string& data, Type type)
{
    entries.emplace_back(data, type);
}

uint32_t CDropSource::getCount() const
{
    return static_cast<uint32_t>(entries.size());
}

uint32_t CDropSource::getDataSize(uint32_t index) const
{
    return index < entries.size() ? static_cast<uint32_t>(entries[index].first.size()) : 0;
}

IDataPackage::Type CDropSource::getDataType(uint32_t index) const
{
    return index < entries.size() ? entries[index].second : kError;
}

uint32_t CDropSource::getData(uint32_t index, const void*& buffer, Type& type) const
{
    if (index >= entries.size())
    {
        buffer = nullptr;
        type = kError;
        return 0;
    }
    // The pointer refers into the stored string, so it stays valid only while the entry lives and
    // no later add reallocates the vector.
    buffer = entries[index].first.data();
    type = entries[index].second;
    return static_cast<uint32_t>(entries[index].first.size());
}

} // namespace scorchwire::gui
