#pragma once

#include "ButterworthFilter.h"

#include <juce_core/juce_core.h>

#include <memory>

/** A fourth-order Linkwitz-Riley low-pass, high-pass or all-pass, stereo or mono.

    Each path cascades two Butterworth sections at the same cutoff. The all-pass is the sum of the
    low-pass and the high-pass paths: its magnitude is flat, and it gives a band the phase of a split it
    did not go through, which is how `FourBandCrossoverFilter` makes its bands add up flat.
*/
class LinkwitzRileyFilter
{
public:
    enum Mode
    {
        lowPass = 0,
        highPass = 1,
        allPass = 2
    };

    /** Mode 0, `maxBlockSize` 16384, no scratch buffers yet. */
    LinkwitzRileyFilter() = default;

    /** Releases the scratch buffers. */
    ~LinkwitzRileyFilter();

    /** Replaces the scratch buffers with four of `maxBlockSize` floats each, and sets the frequency
        scale of the four sections for sampleRate. Runs on the message thread. */
    void prepare (float sampleRate);

    /** Stores the mode; mode 0 sets the low-pass sections, mode 1 the high-pass sections, mode 2 both,
        to the frequency in Hz. State stays. */
    void setup (int newMode, float frequency) noexcept;

    /** Zeroes the state of the four sections; coefficients, mode and buffers stay. */
    void reset() noexcept;

    /** Zeroes every section channel whose state is no longer finite; finite states stay. */
    void clearNonFiniteState() noexcept;

    /** Filters numSamples samples by the mode; any mode outside 0 to 2 writes nothing. Stereo only when
        both right pointers are non-null. Input and output may be the same buffer in every mode. */
    void processBlock (float* inputLeft, float* inputRight, float* outputLeft, float* outputRight,
                       int numSamples) noexcept;

    /** The capacity of each scratch buffer, taken by the next `prepare`. Values below 1 are ignored. */
    void setMaxBlockSize (int newMaxBlockSize) noexcept;
    int getMaxBlockSize() const noexcept { return maxBlockSize; }

    int getMode() const noexcept { return mode; }

    /** The four sections, for inspection. */
    const ButterworthFilter& getLowPass1() const noexcept { return lowPass1; }
    const ButterworthFilter& getLowPass2() const noexcept { return lowPass2; }
    const ButterworthFilter& getHighPass1() const noexcept { return highPass1; }
    const ButterworthFilter& getHighPass2() const noexcept { return highPass2; }

    /** The four sections, for a caller that runs their recurrences itself (`EightBandSplit`). */
    ButterworthFilter& getLowPass1() noexcept { return lowPass1; }
    ButterworthFilter& getLowPass2() noexcept { return lowPass2; }
    ButterworthFilter& getHighPass1() noexcept { return highPass1; }
    ButterworthFilter& getHighPass2() noexcept { return highPass2; }

private:
    void processAllPass (float* inputLeft, float* inputRight, float* outputLeft, float* outputRight,
                         int numSamples) noexcept;

    int mode = lowPass;
    int maxBlockSize = 16384;
    ButterworthFilter lowPass1;
    ButterworthFilter lowPass2;
    ButterworthFilter highPass1;
    ButterworthFilter highPass2;
    std::unique_ptr<float[]> lowPassLeft;
    std::unique_ptr<float[]> lowPassRight;
    std::unique_ptr<float[]> highPassLeft;
    std::unique_ptr<float[]> highPassRight;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LinkwitzRileyFilter)
};
