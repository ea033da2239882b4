#pragma once

#include "TrigLookupTable.h"

/** The resonant band-pass cascade that colours one band of the signal path.

    A Chamberlin state-variable filter, run four times per sample (so it behaves as one running at four
    times the sample rate and stays stable up to high centre frequencies), of which up to eight stages
    are chained band output to input. Centre frequency and resonance come per sample; the frequency
    coefficient is read from the filter's own sine table, so nothing trigonometric runs per sample.
*/
class StateVariableFilter
{
public:
    /** The most stages a filter has room for. */
    static constexpr int maxStages = 8;

    /** All state 0, the frequency scale 0, the tables filled. */
    StateVariableFilter() = default;

    /** Sets the frequency scale, (pi / 4) / sampleRate; the state stays. */
    void prepare (float sampleRate) noexcept;

    /** Zeroes the integrators of both channels and all stages. */
    void reset() noexcept;

    /** Zeroes the integrators of a channel of which any is no longer finite (an overflowing input
        drives them to infinity for good); finite states stay exactly as they are. */
    void clearNonFiniteState() noexcept;

    /** Filters left, and right when it is non-null, in place through `stages` stages (1 to 8).
        cutoff (in Hz) and resonance (0 to 1) give one value per sample; both channels share them. */
    void processBlock (float* left, float* right, const float* cutoff, const float* resonance,
                       int stages, int numSamples) noexcept;

    /** The band-pass integrator of one channel (0 left, 1 right) and stage. */
    float getBand (int channel, int stage) const noexcept { return band[channel][stage]; }

private:
    void processChannel (int channel, float& sample, float f, float q, int stages) noexcept;

    float freqScale = 0.0f;
    float low[2][maxStages] = {};
    float high[2][maxStages] = {};
    float band[2][maxStages] = {};
    TrigLookupTable table;
};
