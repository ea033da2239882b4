#pragma once

#include "ChannelView.h"
#include "FourBandCrossoverFilter.h"
#include "LinkwitzRileyFilter.h"

#include <juce_core/juce_core.h>

#include <array>

/** The eight-band split of the signal path: a Linkwitz-Riley low-pass and high-pass at the middle band
    edge, then a four-band crossover on each half, stereo or mono.

    The filters keep their coefficients and states, and `setup` and `reset` work on them as on their
    own. `process`, though, does not run them one after another over the block, where every section
    would wait for its own previous sample: it runs the whole tree sample by sample on four lanes (the
    low half's left and right, the high half's left and right), as a pipeline whose levels work on
    successive samples, so the tree's sections are independent chains the processor overlaps. Each
    lane does its section's own operations in the same order, so the bands have exactly the bits the
    filters would give one by one.
*/
class EightBandSplit
{
public:
    /** The number of bands: the four of each half, the lowest first. */
    static constexpr int numBands = 2 * FourBandCrossoverFilter::numBands;

    /** The bands of one piece, each a view of one side (mono) or two (stereo). */
    using Bands = std::array<ChannelView<float>, numBands>;

    /** The split frequencies in Hz: the middle split, then the three of each half from the lowest. */
    struct Frequencies
    {
        float middle = 0.0f;
        std::array<float, 3> lowHalf {};
        std::array<float, 3> highHalf {};
    };

    /** The filters as constructed: no coefficients, no scratch buffers. */
    EightBandSplit() = default;

    /** Prepares every filter for the sample rate; the crossovers' scratch buffers take maxBlockSize
        samples. Runs on the message thread. */
    void prepare (float sampleRate, int maxBlockSize);

    /** Sets every filter's coefficients for the split frequencies; states stay. */
    void setup (const Frequencies& frequencies) noexcept;

    /** Zeroes every filter state. */
    void reset() noexcept;

    /** Zeroes every section channel whose state is no longer finite; finite states stay. */
    void clearNonFiniteState() noexcept;

    /** Splits input into the bands, stereo when input has two sides (and then every band too), else mono.
        The input must not be any of the bands' buffers. */
    void process (const ChannelView<float>& input, const Bands& bands) noexcept;

    /** The middle split's low-pass and high-pass, and the crossovers of the low and the high half. */
    const LinkwitzRileyFilter& getLowSplit() const noexcept { return lowSplit; }
    const LinkwitzRileyFilter& getHighSplit() const noexcept { return highSplit; }
    const FourBandCrossoverFilter& getLowBands() const noexcept { return lowBands; }
    const FourBandCrossoverFilter& getHighBands() const noexcept { return highBands; }

private:
    template <bool stereo>
    void processLanes (const ChannelView<float>& input, const Bands& bands) noexcept;

    LinkwitzRileyFilter lowSplit, highSplit;
    FourBandCrossoverFilter lowBands, highBands;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EightBandSplit)
};
