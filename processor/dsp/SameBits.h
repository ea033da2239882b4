#pragma once

#include <cstdint>
#include <cstring>

/** True when two samples have the same bit pattern: then a coefficient computed from one is exactly
    the coefficient of the other, so it may be reused. (Equality is not enough: 0 and -0 compare equal
    and may give different coefficients; a NaN equals nothing, not even itself.) */
inline bool haveSameBits (float a, float b) noexcept
{
    uint32_t bitsOfA, bitsOfB;
    std::memcpy (&bitsOfA, &a, sizeof (bitsOfA));
    std::memcpy (&bitsOfB, &b, sizeof (bitsOfB));
    return bitsOfA == bitsOfB;
}

/** True when every one of numSamples values has the bits of the first: a control at rest over a piece,
    whose coefficients may then be worked out once. */
inline bool restsThroughout (const float* values, int numSamples) noexcept
{
    for (int i = 1; i < numSamples; ++i)
        if (! haveSameBits (values[i], values[0]))
            return false;

    return true;
}
