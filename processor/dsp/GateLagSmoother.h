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

private:
    static constexpr int noReset = -1;

    float omega = 0.0f;
    float stage1 = 0.0f;
    float stage2 = 0.0f;
    int resetIndex = noReset;
};
