/*
 * Implements the module's reference-counted plug-in factory. Each registered class is kept as a
 * copy of its class info plus a creation function and an opaque context, and the host enumerates
 * classes by index and instantiates them by class ID. A host context given to setHostContext is
 * retained and offered to the module-wide TickService as the best-ranked run-loop source, so that
 * timers follow the host's loop. The destructor withdraws that context and clears gPluginFactory
 * when it names this factory.
 */
#include "pluginfactory.h"

#include "timer.h"

#include "pluginterfaces/base/ustring.h"

#include <cstring>

namespace Steinberg {

CPluginFactory* gPluginFactory = nullptr;

CPluginFactory::CPluginFactory(const PFactoryInfo& info) : factoryInfo(info)
{
}

CPluginFactory::~CPluginFactory()
{
    if (gPluginFactory == this)
        gPluginFactory = nullptr;
    // Going through setHostContext(nullptr) takes the host's run loop back out of the TickService
    // and releases the retained context.
    setHostContext(nullptr);
}

bool CPluginFactory::registerClass(const PClassInfo2* info, CreateFunction createFunc, void* context)
{
    if (!info || !createFunc)
        return false;
    // Duplicate class IDs are accepted; createInstance and isClassRegistered act on the first
    // matching entry.
    classes.push_back({*info, createFunc, context});
    return true;
}

bool CPluginFactory::isClassRegistered(const FUID& cid) const
{
    for (const auto& entry : classes)
        if (FUnknownPrivate::iidEqual(entry.info.cid, cid.toTUID()))
            return true;
    return false;
}

tresult PLUGIN_API CPluginFactory::getFactoryInfo(PFactoryInfo* info)
{
    if (!info)
        return kInvalidArgument;
    *info = factoryInfo;
    return kResultOk;
}

int32 PLUGIN_API CPluginFactory::countClasses()
{
    return static_cast<int32>(classes.size());
}

tresult PLUGIN_API CPluginFactory::getClassInfo(int32 index, PClassInfo* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    const PClassInfo2& src = classes[index].info;
    // The older PClassInfo is filled field by field from the stored PClassInfo2, and strncpy8
    // bounds category and name to the destination sizes.
    memcpy(info->cid, src.cid, sizeof(TUID));
    info->cardinality = src.cardinality;
    strncpy8(info->category, src.category, PClassInfo::kCategorySize);
    strncpy8(info->name, src.name, PClassInfo::kNameSize);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfo2(int32 index, PClassInfo2* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    *info = classes[index].info;
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::getClassInfoUnicode(int32 index, PClassInfoW* info)
{
    if (!info)
        return kInvalidArgument;
    if (index < 0 || index >= countClasses())
        return kInvalidArgument;
    info->fromAscii(classes[index].info);
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::createInstance(FIDString cid, FIDString iid, void** obj)
{
    if (!cid || !iid || !obj)
        return kInvalidArgument;
    *obj = nullptr;
    for (const auto& entry : classes) {
        if (!FUnknownPrivate::iidEqual(entry.info.cid, cid))
            continue;
        FUnknown* instance = entry.create(entry.context);
        if (!instance)
            return kOutOfMemory;
        if (instance->queryInterface(iid, obj) != kResultOk)
            *obj = nullptr;
        // This drops the reference that create returned; on success the caller keeps the one
        // queryInterface added.
        instance->release();
        // A matching class without the requested interface gives kNoInterface, the same as an
        // unknown class ID.
        return *obj ? kResultOk : kNoInterface;
    }
    return kNoInterface;
}

tresult PLUGIN_API CPluginFactory::setHostContext(FUnknown* context)
{
    // The old context leaves the TickService before it is released, and the new one is retained
    // before it is offered, so the service only ever queries a context this factory holds.
    if (hostContext) {
        TickService::instance().removeRunLoopFrom(hostContext);
        hostContext->release();
    }
    hostContext = context;
    if (hostContext) {
        hostContext->addRef();
        // HostContext ranks first among run-loop sources, so this loop takes over from any
        // editor-frame loop already driving the timers.
        TickService::instance().addRunLoopFrom(hostContext, RunLoopSource::HostContext);
    }
    return kResultOk;
}

tresult PLUGIN_API CPluginFactory::queryInterface(const TUID iid, void** obj)
{
    if (!obj)
        return kInvalidArgument;
    if (FUnknownPrivate::iidEqual(iid, IPluginFactory::iid)
        || FUnknownPrivate::iidEqual(iid, IPluginFactory2::iid)
        || FUnknownPrivate::iidEqual(iid, IPluginFactory3::iid)
        || FUnknownPrivate::iidEqual(iid, FUnknown::iid)) {
        addRef();
        *obj = static_cast<IPluginFactory3*>(this);
        return kResultOk;
    }
    *obj = nullptr;
    return kNoInterface;
}

uint32 PLUGIN_API CPluginFactory::addRef()
{
    return static_cast<uint32>(++refCount);
}

uint32 PLUGIN_API CPluginFactory::release()
{
    // Deleting on the last release runs the destructor, which clears gPluginFactory and the host
    // context.
    if (--refCount == 0) {
        delete this;
        return 0;
    }
    return static_cast<uint32>(refCount);
}

} // namespace Steinberg
