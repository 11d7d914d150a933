#include "Checks.h"

namespace scorchwire::stress {

void checkLifecycles(host::PluginModule&, const CheckSetup&, CheckResult&)
{
}

} // namespace scorchwire::stress
