/*
 * Runs a platform file dialog asynchronously and reports its end to a delegate. create takes the
 * dialog from the factory when one is set; run holds the delegate until the back end calls
 * finished, which trims and stores the files, then notifies.
 */
#include "viewkit/CNewFileSelector.h"

#include "viewkit/IPlatformFrame.h"

namespace scorchwire::gui {

namespace {
CNewFileSelector::PlatformFactory& platformFactory()
{
    static CNewFileSelector::PlatformFactory factory;
    return factory;
}
} // namespace

const IdStringPtr CNewFileSelector::kSelectEndMessage = "CNewFileSelector Select End Message";

void CNewFileSelector::setPlatformFactory(PlatformFactory factory)
{
    platformFactory() = std::move(factory);
}

CNewFileSelector* CNewFileSelector::create(CFrame* parent, Style style)
{
    return platformFactory() ? platformFactory()(parent, style) : createPlatformFileSelector(parent, style);
}

bool CNewFileSelector::run(CBaseObject* newDelegate)
{
    if (delegate)
        return false;
    delegate = newDelegate;
    result.clear();
    if (runInternal())
        return true;
    delegate.reset();
    return false;
}

void CNewFileSelector::cancel()
{
    if (!delegate)
        return;
    SharedPointer<CBaseObject> keep(this);
    cancelInternal();
    delegate.reset();
}

void CNewFileSelector::finished(std::vector<std::string> files)
{
    // The local reference keeps this selector alive if notifying makes the delegate drop its last
    // reference.
    SharedPointer<CBaseObject> keep(this);
    result = std::move(files);
    if (!allowMultiFileSelection && result.size() > 1)
        result.resize(1);
    // The delegate is cleared before the notification, so its handler may call run again.
    SharedPointer<CBaseObject> target = std::move(delegate);
    delegate.reset();
    if (target)
        target->notify(this, kSelectEndMessage);
}

} // namespace scorchwire::gui
