#pragma once

#include "SecondOrderSection.h"
#include "TrigLookupTable.h"

/** A second-order Butterworth low-pass or high-pass section, stereo or mono, in direct form II.

    Its coefficients come from the bilinear transform with frequency prewarping, read from the section's
    own lookup tables, so `setupLowPass` and `setupHighPass` may run on the audio thread once per block.
    Setting a new frequency keeps the state, so frequency changes take effect without a click-causing
    reset. The section is the building block of `LinkwitzRileyFilter`, which prepares and resets it.
*/
class ButterworthFilter
{
public:
    /** The highest tangent-table position a cutoff is computed at: 511 table steps, that is a cutoff of
        511/1024 of the sample rate (0.49902 fs). Every lower cutoff gets exactly its own coefficients;
        a cutoff at or above it (up to and past Nyquist, where the tangent has its pole) gets the
        coefficients of this one, which keep the section stable. Negative or NaN cutoffs count as 0. */
    static constexpr float highestTangentPosition = 511.0f;

    /** The cutoff, as a fraction of the sample rate, above which `highestTangentPosition` holds. */
    static constexpr float highestCutoffRatio = highestTangentPosition / 1024.0f;

    /** A section with all state, coefficients, `middle` and `freqScale` at 0 and its tables filled. */
    ButterworthFilter() noexcept = default;

    /** Sets `freqScale` to pi / sampleRate, computed in double precision and stored as float. */
    void prepare (float sampleRate) noexcept;

    /** Zeroes the state of both channels; coefficients stay. */
    void reset() noexcept;

    /** Computes the low-pass coefficients for a cutoff in Hz at the prepared sample rate; state stays. */
    void setupLowPass (float frequency) noexcept;

    /** Computes the high-pass coefficients for a cutoff in Hz at the prepared sample rate; state stays. */
    void setupHighPass (float frequency) noexcept;

    /** Filters numSamples samples. The right channel is processed only when both right pointers are
        non-null; otherwise its state is left untouched. An input may be the same buffer as its output. */
    void processBlock (float* inputLeft, float* inputRight, float* outputLeft, float* outputRight,
                       int numSamples) noexcept;

    /** Zeroes a channel whose recurrence has left the finite numbers (an overflowing input drives it to
        infinity, and from there it never comes back); a finite state stays exactly as it is. */
    void clearNonFiniteState() noexcept;

    /** The recurrence values of one channel: the newest and the two before it. */
    struct ChannelState
    {
        float w = 0.0f, w1 = 0.0f, w2 = 0.0f;
    };

    /** The channels of a section: the left is the mono one. */
    enum class Channel
    {
        left,
        right
    };

    using Coefficients = SecondOrderSection<float>::Coefficients;

    ChannelState getLeftState() const noexcept { return left; }
    ChannelState getRightState() const noexcept { return right; }
    float getFeedbackCoefficient0() const noexcept { return coefficients.c0; }
    float getFeedbackCoefficient1() const noexcept { return coefficients.c1; }
    float getGain() const noexcept { return coefficients.gain; }
    float getMiddle() const noexcept { return coefficients.middle; }
    float getFrequencyScale() const noexcept { return freqScale; }

    /** The coefficients of the last setup, as the recurrence reads them. */
    const Coefficients& getCoefficients() const noexcept { return coefficients; }

    /** The state of a channel, for a caller that runs this section's recurrence itself, side by side
        with other sections (`EightBandSplit`), and hands the state back with `setState`. */
    ChannelState getState (Channel channel) const noexcept { return channel == Channel::left ? left : right; }

    /** Takes back the state of a channel that a caller has run on; see `getState`. */
    void setState (Channel channel, ChannelState newState) noexcept { (channel == Channel::left ? left : right) = newState; }

private:
    void setupCoefficients (float frequency, bool isLowPass) noexcept;
    void processChannel (ChannelState& state, const float* input, float* output, int numSamples) const noexcept;

    ChannelState left;
    ChannelState right;
    Coefficients coefficients;
    float freqScale = 0.0f;
    TrigLookupTable table;
};
