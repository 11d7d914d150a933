#pragma once

// The parameter IDs shared by host, controller, editor, engine and render tool.
namespace scorchwire {

enum ParameterId : int {
    kCutoff = 0,
    kResonance = 1,
    kEnvelope = 2,
    kFilterType = 3,
    kDistoSelect = 4,
    kDistoParam1 = 5,
    kDistoParam2 = 6,
    kAbsorption = 7,
    kPunch = 8,
    kQuadLowDrive = 9,
    kQuadLowMidDrive = 10,
    kQuadHighMidDrive = 11,
    kQuadHighDrive = 12,
    kProgramChange = 13,
    kBypass = 14,
    kKnobSpeed = 15,
    kSettingsTab = 16,
};

constexpr int kNumParameters = 17;

// Algorithm indices of "Disto Select".
enum Algorithm : int {
    kOverdrive = 0,
    kClipInferno = 1,
    kHotValve = 2,
    kUltracrunch = 3,
    kBitReducer = 4,
    kTurboFuzz = 5,
    kRageClip = 6,
    kBrutalBill = 7,
    kQuadrafuzz = 8,
};

constexpr int kNumAlgorithms = 9;

// True when entry i of a table has the ID i, so that the table can be indexed by ID.
template <typename Entry, int Size>
constexpr bool isIndexedById(const Entry (&table)[Size])
{
    for (int i = 0; i < Size; ++i)
        if (static_cast<int>(table[i].id) != i)
            return false;
    return true;
}

} // namespace scorchwire
