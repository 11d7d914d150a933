#include "Checks.h"

namespace scorchwire::stress {

void checkThreads(host::PluginModule&, const CheckSetup&, CheckResult&)
{
}

} // namespace scorchwire::stress
