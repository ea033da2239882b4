#pragma once

#include <juce_dsp/juce_dsp.h>

/** Four single-precision lanes side by side in one SIMD register (SSE2 on x86-64, NEON on ARM): the
    vector on which the crossover, the band filters and the gate lags run four channels at once.

    Each lane does exactly the operations its channel would do alone, so every lane's result has the
    bits of the single channel's. The helpers move four separate samples into the lanes and back out.
*/
namespace floatlanes
{
using Lanes = juce::dsp::SIMDRegister<float>;

/** The number of lanes the signal path lays its channels out for. */
constexpr int count = 4;

static_assert (Lanes::size() == count, "the signal path lays out its channels for four lanes (SSE2 or NEON)");

/** The samples of the four lanes, in memory. */
struct Values
{
    alignas (Lanes::SIMDRegisterSize) float lane[count];
};

/** Four samples, one per lane. */
inline Lanes make (float lane0, float lane1, float lane2, float lane3) noexcept
{
    const Values values { { lane0, lane1, lane2, lane3 } };
    return Lanes::fromRawArray (values.lane);
}

/** The same sample in every lane. */
inline Lanes broadcast (float sample) noexcept
{
    return Lanes::expand (sample);
}

/** Four lanes from Values. */
inline Lanes load (const Values& values) noexcept
{
    return Lanes::fromRawArray (values.lane);
}

/** The four lanes' samples. */
inline Values valuesOf (Lanes lanes) noexcept
{
    Values values;
    lanes.copyToRawArray (values.lane);
    return values;
}
} // namespace floatlanes
