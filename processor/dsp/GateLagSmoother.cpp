/*
 * Smooths a signal in place through two cascaded one-poles, with a fresh coefficient for each
 * sample. A reset only marks index 0; the loop in process acts on the mark when it gets there, so
 * an empty block leaves the jump pending.
 */
#include "GateLagSmoother.h"

#include <juce_core/juce_core.h>

#include <cmath>

void GateLagSmoother::prepare (float sampleRate) noexcept
{
    const auto samplePeriod = 1.0f / sampleRate;
    omega = static_cast<float> (static_cast<double> (samplePeriod) * juce::MathConstants<double>::twoPi);
}

void GateLagSmoother::reset() noexcept
{
    resetIndex = 0;
}

void GateLagSmoother::clearNonFiniteState() noexcept
{
    if (! (std::isfinite (stage1) && std::isfinite (stage2)))
    {
        stage1 = 0.0f;
        stage2 = 0.0f;
        reset();
    }
}

float GateLagSmoother::coefficientFor (float lagSeconds) const noexcept
{
    // A lag of 0.1 s at 48000 Hz gives about 0.0013.
    return 1.0f - std::exp (-omega / lagSeconds);
}

void GateLagSmoother::jumpTo (float input) noexcept
{
    stage1 = input;
    stage2 = input;
    resetIndex = noReset;
}

void GateLagSmoother::process (float* signal, const float* lagSeconds, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
    {
        const auto x = signal[i];

        if (i == resetIndex)
            jumpTo (x);

        advance (stage1, stage2, x, coefficientFor (lagSeconds[i]));
        signal[i] = stage2;
    }
}
