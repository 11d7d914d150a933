#pragma once

namespace scorchwire {

// The instruction sets the signal chain is built for. Every set gives exactly the same samples;
// the wider one only runs faster.
enum class InstructionSet {
    sse2, // every x86-64 processor
    avx2, // 256-bit vectors and three-operand forms (no fused multiply-add: it would round differently)
};

// Whether this processor runs the set.
bool processorSupports(InstructionSet set);

// The widest set this processor runs, unless the environment variable SCORCHWIRE_INSTRUCTION_SET
// names another ("sse2" or "avx2", for tests and comparisons); a set the processor lacks is never
// chosen. Main thread: reads the environment.
InstructionSet chosenInstructionSet();

const char* instructionSetName(InstructionSet set);

} // namespace scorchwire
