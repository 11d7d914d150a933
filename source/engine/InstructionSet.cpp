/*
 * Chooses the instruction set for the signal chain by querying the processor at run time. An
 * environment variable can force sse2.
 */
#include "engine/InstructionSet.h"

#include <cstdlib>
#include <cstring>

namespace scorchwire {

bool processorSupports(InstructionSet set)
{
#if defined(__x86_64__)
    // Initialises the processor feature data before __builtin_cpu_supports reads it.
    __builtin_cpu_init();
    switch (set) {
    case InstructionSet::sse2: return true;
    case InstructionSet::avx2: return __builtin_cpu_supports("avx2");
    }
#endif
    // Off x86-64, only sse2 is reported as supported.
    return set == InstructionSet::sse2;
}

InstructionSet chosenInstructionSet()
{
    const char* wanted = std::getenv("SCORCHWIRE_INSTRUCTION_SET");
    // Only "sse2" is honoured here. Any other value, including "avx2", falls through to detection,
    // so avx2 is still chosen only when the processor supports it.
    if (wanted && std::strcmp(wanted, instructionSetName(InstructionSet::sse2)) == 0)
        return InstructionSet::sse2;
    return processorSupports(InstructionSet::avx2) ? InstructionSet::avx2 : InstructionSet::sse2;
}

const char* instructionSetName(InstructionSet set)
{
    return set == InstructionSet::avx2 ? "avx2" : "sse2";
}

} // namespace scorchwire
