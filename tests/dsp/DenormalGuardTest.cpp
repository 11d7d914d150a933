/*
 * Checks that DenormalGuard flushes subnormal results to zero only while it is in scope. FLT_MIN
 * times 0.01 is subnormal, so it is nonzero before and after the guard's scope and zero inside it.
 */
#include "dsp/DenormalGuard.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

float shrink(float x)
{
    volatile float factor = 0.01f; // keeps the product out of compile-time evaluation
    return x * factor;
}

#ifdef SCORCHWIRE_HAS_MXCSR
// Only compiled when SCORCHWIRE_HAS_MXCSR is defined.
TEST(DenormalGuard, FlushesDenormalsOnlyWhileInScope)
{
    const float smallestNormal = FLT_MIN;
    EXPECT_GT(shrink(smallestNormal), 0.0f);
    {
        scorchwire::DenormalGuard guard;
        EXPECT_EQ(shrink(smallestNormal), 0.0f);
    }
    EXPECT_GT(shrink(smallestNormal), 0.0f);
}
#endif

} // namespace
