#include "ParameterSmoother.h"

#include "SameBits.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>

void ParameterSmoother::prepare (float sampleRate) noexcept
{
    // A one-pole low-pass at 4 Hz: 2 pi / (fs / 4).
    const auto quarterRate = 0.25f * sampleRate;
    coeff = static_cast<float> (1.0 - std::exp (-juce::MathConstants<double>::twoPi / static_cast<double> (quarterRate)));
}

void ParameterSmoother::reset() noexcept
{
    state = 0;
}

void ParameterSmoother::clearNonFiniteState() noexcept
{
    if (! std::isfinite (current))
    {
        current = 0.0f;
        reset();
    }
}

void ParameterSmoother::process (float target, float* output, int numSamples) noexcept
{
    if (state != gliding)
    {
        state = gliding;
        current = target;
    }

    if (target == current)
    {
        for (int i = 0; i < numSamples; ++i)
            output[i] = target;

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        const auto next = (target - current) * coeff + current;
        output[i] = next;

        // A glide in single precision may come to rest a step short of its target, where the step is
        // below half a unit of the value: from there every sample repeats the same value, bit for bit.
        if (haveSameBits (next, current))
        {
            std::fill (output + i + 1, output + numSamples, next);
            return;
        }

        current = next;
    }
}
