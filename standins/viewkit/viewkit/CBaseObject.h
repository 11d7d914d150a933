#pragma once

#include <cstdint>
#include <utility>

namespace scorchwire::gui {

using IdStringPtr = const char*;

enum CMessageResult
{
    kMessageUnknown = 0,
    kMessageNotified = 1,
};

/** Reference-counted base of views, bitmaps, fonts and paths. A new object holds one
    reference, which its creator owns; forget() releases one and deletes at zero. */
class CBaseObject
{
public:
    CBaseObject() = default;
    CBaseObject(const CBaseObject&) : refCount(1) {}
    CBaseObject& operator=(const CBaseObject&) { return *this; }
    virtual ~CBaseObject() = default;

    void remember() { ++refCount; }
    void forget()
    {
        if (--refCount == 0)
            delete this;
    }
    int32_t getNbReference() const { return refCount; }

    /** Messages are compared by pointer: senders use their static message constants. */
    virtual CMessageResult notify(CBaseObject* /*sender*/, IdStringPtr /*message*/) { return kMessageUnknown; }

private:
    int32_t refCount = 1;
};

/** Holds one reference of a CBaseObject. */
template <typename T>
class SharedPointer
{
public:
    SharedPointer() = default;
    SharedPointer(T* object, bool takeReference = true) : object(object)
    {
        if (object && takeReference)
            object->remember();
    }
    SharedPointer(const SharedPointer& other) : SharedPointer(other.object) {}
    SharedPointer(SharedPointer&& other) noexcept : object(std::exchange(other.object, nullptr)) {}
    template <typename U>
    SharedPointer(const SharedPointer<U>& other) : SharedPointer(other.get()) {}
    ~SharedPointer() { reset(); }

    SharedPointer& operator=(SharedPointer other) noexcept
    {
        std::swap(object, other.object);
        return *this;
    }
    void reset()
    {
        if (auto* old = std::exchange(object, nullptr))
            old->forget();
    }
    T* get() const { return object; }
    T* operator->() const { return object; }
    T& operator*() const { return *object; }
    explicit operator bool() const { return object != nullptr; }
    bool operator==(const T* p) const { return object == p; }
    bool operator!=(const T* p) const { return object != p; }

private:
    T* object = nullptr;
};

/** Adopts the creation reference of a new object. */
template <typename T, typename... Args>
SharedPointer<T> makeOwned(Args&&... args)
{
    return SharedPointer<T>(new T(std::forward<Args>(args)...), false);
}

} // namespace scorchwire::gui
