#pragma once

#include "LinkwitzRileyFilter.h"

/** A four-band split from nine Linkwitz-Riley filters, stereo or mono.

    Bands 1 and 2 pass through all-passes at the splits above them, so every band carries the phase of
    all three splits and the four bands add up to the input through three all-passes: a flat magnitude.
*/
class FourBandCrossoverFilter
{
public:
    /** The number of bands the input is split into. */
    static constexpr int numBands = 4;

    FourBandCrossoverFilter() = default;

    /** Destroys the nine filters, which releases their scratch buffers. */
    ~FourBandCrossoverFilter() = default;

    /** When maxBlockSize is 1 or more, every filter takes it as its scratch capacity (otherwise each keeps
        its own); then every filter is prepared with sampleRate. Runs on the message thread. */
    void prepare (float sampleRate, int maxBlockSize);

    /** The three crossover frequencies in Hz, f1 < f2 < f3. State stays. */
    void setup (float f1, float f2, float f3) noexcept;

    /** Resets the nine filters. */
    void reset() noexcept;

    /** Zeroes every section channel whose state is no longer finite; finite states stay. */
    void clearNonFiniteState() noexcept;

    /** Splits the input into four bands, band 1 the lowest. Stereo only when inputRight and all four band
        right pointers are non-null; otherwise only the left channel is processed. The input buffers must
        not be any of the band buffers. */
    void processBlock (float* inputLeft, float* inputRight,
                       float* band1Left, float* band1Right,
                       float* band2Left, float* band2Right,
                       float* band3Left, float* band3Right,
                       float* band4Left, float* band4Right,
                       int numSamples) noexcept;

    /** Filter 0 to 8 (see `setup` for their modes and frequencies), for inspection. */
    const LinkwitzRileyFilter& getFilter (int index) const noexcept { return filters[index]; }

    /** Filter 0 to 8, for a caller that runs their sections itself (`EightBandSplit`). */
    LinkwitzRileyFilter& getFilter (int index) noexcept { return filters[index]; }

private:
    LinkwitzRileyFilter filters[9];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FourBandCrossoverFilter)
};
