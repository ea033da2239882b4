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

    /** How often a stage runs per sample: it behaves as a filter at this multiple of the sample rate. */
    static constexpr int passesPerSample = 4;

    /** The integrators of one stage, for one channel (float) or for several side by side (a
        juce::dsp::SIMDRegister<float>, as `BandFilterBank` runs them). */
    template <typename Sample>
    struct Stage
    {
        Sample low {}, high {}, band {};
    };

    /** One pass of a stage on its input x with frequency coefficient f and damping q: the maths of the
        filter, shared by the single channel here and the lanes of `BandFilterBank`. */
    template <typename Sample>
    static void runPass (Stage<Sample>& stage, Sample x, Sample f, Sample q) noexcept
    {
        stage.low += f * stage.band;
        stage.high = x - stage.low - q * stage.band;
        stage.band += f * stage.high;
    }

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

    /** The frequency coefficient of a centre frequency in Hz, 2 sin (pi cutoff / (4 fs)), from the table. */
    float frequencyCoefficient (float cutoff) const noexcept;

    /** The damping of every stage of a cascade of `stages` stages at a resonance of 0 to 1. */
    static float dampingFor (float resonance, int stages) noexcept;

    /** The band-pass integrator of one channel (0 left, 1 right) and stage. */
    float getBand (int channel, int stage) const noexcept { return state[channel][stage].band; }

    /** The integrators of one channel (0 left, 1 right) and stage, for a caller that runs this filter's
        passes itself, side by side with other filters (`BandFilterBank`), and hands them back with
        `setStage`. */
    Stage<float> getStage (int channel, int stage) const noexcept { return state[channel][stage]; }

    /** Takes back the integrators of one channel and stage; see `getStage`. */
    void setStage (int channel, int stage, Stage<float> newState) noexcept { state[channel][stage] = newState; }

private:
    void processChannel (int channel, float& sample, float f, float q, int stages) noexcept;

    float freqScale = 0.0f;
    Stage<float> state[2][maxStages];
    TrigLookupTable table;
};
