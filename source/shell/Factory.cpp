// The module's factory: one per loaded module, created by the first GetPluginFactory call.
#include "controller/ZuruveRizController.h"
#include "editor/ScorchwireEditor.h"
#include "pluginfactory.h"
#include "shell/PluginIds.h"
#include "shell/Processor.h"

#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace {

Steinberg::FUnknown* createController(void*)
{
    // Cast to IEditController first, so the FUnknown handed out is the object's pointer for that
    // interface.
    return static_cast<Steinberg::Vst::IEditController*>(new Steinberg::Vst::ZuruveRizController);
}

void registerClasses(Steinberg::CPluginFactory& factory)
{
    using namespace Steinberg;
    TUID processorId;
    TUID controllerId;
    // Both class IDs are converted into the TUID byte form that PClassInfo2 takes.
    scorchwire::kProcessorUID.toTUID(processorId);
    scorchwire::kControllerUID.toTUID(controllerId);

    const PClassInfo2 processor(processorId, PClassInfo::kManyInstances, kVstAudioEffectClass,
                                scorchwire::kProcessorName, Vst::kDistributable,
                                scorchwire::kSubCategories, nullptr, scorchwire::kVersionString,
                                scorchwire::kSdkVersionString);
    factory.registerClass(&processor, &Vst::Scorchwire::createInstance);

    // The controller is registered with class flags 0 and an empty subcategory string, while the
    // processor carries kDistributable and the plug-in's subcategories.
    const PClassInfo2 controller(controllerId, PClassInfo::kManyInstances,
                                 kVstComponentControllerClass, scorchwire::kControllerName, 0, "",
                                 nullptr, scorchwire::kVersionString,
                                 scorchwire::kSdkVersionString);
    factory.registerClass(&controller, &createController);
}

} // namespace

extern "C" SMTG_EXPORT_SYMBOL Steinberg::IPluginFactory* PLUGIN_API GetPluginFactory()
{
    using Steinberg::gPluginFactory;
    // Later calls share the one factory and hand back an extra reference each, which the caller
    // releases.
    if (gPluginFactory) {
        gPluginFactory->addRef();
        return gPluginFactory;
    }
    const Steinberg::PFactoryInfo info(scorchwire::kVendor, scorchwire::kVendorUrl,
                                       scorchwire::kVendorEmail,
                                       Steinberg::PFactoryInfo::kUnicode);
    // The editor factory is installed before any class is registered, so every controller this
    // factory creates can build the editor view.
    Steinberg::Vst::ZuruveRizController::setEditorFactory(&scorchwire::createEditorView);
    gPluginFactory = new Steinberg::CPluginFactory(info);
    registerClasses(*gPluginFactory);
    return gPluginFactory;
}
