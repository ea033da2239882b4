#pragma once

/** The two-stage lag that lets one lane's gate open and close smoothly.

    Two cascaded one-pole low-passes, each with its corner at 1 / lag Hz, smooth the lane's raw on/off
    signal in place. The lag time comes per sample, so a change of the lag control glides as well.
    After `reset` both stages jump to the first input of the next block, so a restarted transport
    doesn't fade every band in.
*/
class GateLagSmoother
{
public:
    /** The two one-pole stages; the second is the lag's output. */
    struct Stages
    {
        float first = 0.0f, second = 0.0f;
    };

    /** One sample through both stages with coefficient a: the maths of the lag, shared by the single
        lane here and the lanes side by side that `LaneGates` runs (a juce::dsp::SIMDRegister<float>). */
    template <typename Sample>
    static void advance (Sample& first, Sample& second, Sample input, Sample a) noexcept
    {
        first = first + (input - first) * a;
        second = second + (first - second) * a;
    }

    /** Both stages at 0 and no jump pending: until the first reset the lag rises from silence. */
    GateLagSmoother() = default;

    /** Sets the angular step per sample for the sample rate; the stages keep their values. */
    void prepare (float sampleRate) noexcept;

    /** Makes both stages take the first input sample of the next block that has samples. */
    void reset() noexcept;

    /** A lag whose stages are no longer finite jumps to its input at the next block, as after `reset`;
        finite stages stay exactly as they are. */
    void clearNonFiniteState() noexcept;

    /** Lags numSamples samples of signal in place; lagSeconds gives the lag time of every sample. */
    void process (float* signal, const float* lagSeconds, int numSamples) noexcept;

    /** The coefficient of both stages for a lag time in seconds at the prepared sample rate. */
    float coefficientFor (float lagSeconds) const noexcept;

    /** The stages, for a caller that runs this lag itself, side by side with others (`LaneGates`),
        and hands them back with `setStages`. */
    Stages getStages() const noexcept { return { stage1, stage2 }; }

    /** Takes back the stages; see `getStages`. */
    void setStages (Stages newStages) noexcept
    {
        stage1 = newStages.first;
        stage2 = newStages.second;
    }

    /** True while a `reset` waits for the first sample of the next block that has samples. */
    bool isJumpPending() const noexcept { return resetIndex == 0; }

    /** Both stages take input, as after `reset` at the first sample, and the pending jump is done. */
    void jumpTo (float input) noexcept;

private:
    static constexpr int noReset = -1;

    float omega = 0.0f;
    float stage1 = 0.0f;
    float stage2 = 0.0f;
    int resetIndex = noReset;
};
