#pragma once

/** Turns a parameter's once-per-block value into a per-sample glide.

    A one-pole low-pass at 4 Hz (a time constant of about 40 ms) runs from the smoothed value towards the
    block's target, so that moving a control or automating it never steps the sound. After `reset` the
    next block starts at its target instead, as a host expects after it repositions or restarts audio.
*/
class ParameterSmoother
{
public:
    /** Coefficient and value 0, no jump pending: an unreset smoother glides up from 0. */
    ParameterSmoother() = default;

    /** Sets the coefficient for the sample rate; the smoothed value and a pending jump stay. */
    void prepare (float sampleRate) noexcept;

    /** Makes the next call of `process` start at its target instead of gliding there. */
    void reset() noexcept;

    /** Writes numSamples smoothed values that move towards target. A pending jump takes effect even
        when numSamples is 0. */
    void process (float target, float* output, int numSamples) noexcept;

    /** A smoothed value that is no longer finite jumps to the next block's target, as after `reset`;
        a finite value glides on exactly as it was. */
    void clearNonFiniteState() noexcept;

    /** The value of the last sample written. */
    float getCurrentValue() const noexcept { return current; }

    /** The one-pole coefficient set by `prepare`. */
    float getCoefficient() const noexcept { return coeff; }

private:
    static constexpr int gliding = -1;

    float coeff = 0.0f;
    float current = 0.0f;
    int state = gliding;
};
