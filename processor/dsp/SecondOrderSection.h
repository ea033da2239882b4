#pragma once

/** The recurrence of one second-order section in direct form II: the maths every Butterworth section
    of the crossover runs, written once for any sample type.

    Sample is float when `ButterworthFilter` runs one channel over a block, and a four-lane
    juce::dsp::SIMDRegister<float> when `EightBandSplit` runs four sections side by side, one in each
    lane. Every lane does the single channel's operations in the same order, so both give the same bits.
*/
template <typename Sample>
struct SecondOrderSection
{
    /** The feedback coefficients, the output gain, and the middle numerator coefficient relative to
        the gain (+2 for a low-pass, -2 for a high-pass). */
    struct Coefficients
    {
        Sample c0 {}, c1 {}, gain {}, middle {};
    };

    /** The two intermediate values before the newest; after a sample, w1 is that sample's. */
    struct History
    {
        Sample w1 {}, w2 {};
    };

    /** Filters one sample and moves the history on by one. */
    static Sample process (const Coefficients& k, History& history, Sample input) noexcept
    {
        const auto w = (k.c0 * history.w1 + k.c1 * history.w2) + input;
        const auto output = ((k.middle * history.w1 + history.w2) + w) * k.gain;
        history.w2 = history.w1;
        history.w1 = w;
        return output;
    }
};
