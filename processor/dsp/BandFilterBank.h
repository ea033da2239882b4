#pragma once

#include "ChannelView.h"
#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <array>

/** The band filters of the signal path: one `StateVariableFilter` per band, run side by side.

    The filters keep their states, and `reset` and `clearNonFiniteState` work on them as on their own.
    `process`, though, runs every band and side at once on four-lane vectors, and skews the cascade:
    within one step stage s works on the sample s places behind stage 0, so the stages of a sample,
    which would wait for one another, are independent chains the processor overlaps. Each lane does its
    filter's own operations in the same order, stage by stage and sample by sample, so the bands come
    out with exactly the bits the filters would give one by one.
*/
class BandFilterBank
{
public:
    /** The number of band filters, the lowest band's first. */
    static constexpr int numBands = 8;

    /** The bands of one piece, each a view of one side (mono) or two (stereo). */
    using Bands = std::array<ChannelView<float>, numBands>;

    /** All filters with their state 0. */
    BandFilterBank() = default;

    /** Sets every filter's frequency scale for the sample rate; states stay. */
    void prepare (float sampleRate) noexcept;

    /** Zeroes every filter's state. */
    void reset() noexcept;

    /** Clears the states that are no longer finite; finite states stay exactly as they are. */
    void clearNonFiniteState() noexcept;

    /** Filters every band in place through `stages` stages (1 to 8), stereo when the bands have two
        sides. cutoffs has one channel per band, its centre frequency in Hz at every sample; resonances
        gives one value (0 to 1) per sample for all bands. */
    void process (const Bands& bands, const ChannelView<float>& cutoffs, const float* resonances, int stages) noexcept;

    /** The filter of one band, for inspection. */
    const StateVariableFilter& getFilter (int band) const noexcept { return filters[band]; }

private:
    StateVariableFilter filters[numBands];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandFilterBank)
};
