#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

void StateVariableFilter::prepare (float sampleRate) noexcept
{
    freqScale = static_cast<float> ((1.0 / static_cast<double> (sampleRate)) * (juce::MathConstants<double>::pi / 4.0));
}

void StateVariableFilter::reset() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int stage = 0; stage < maxStages; ++stage)
        {
            low[channel][stage] = 0.0f;
            high[channel][stage] = 0.0f;
            band[channel][stage] = 0.0f;
        }
    }
}

void StateVariableFilter::clearNonFiniteState() noexcept
{
    for (int channel = 0; channel < 2; ++channel)
    {
        auto finite = true;

        for (int stage = 0; stage < maxStages; ++stage)
            finite = finite && std::isfinite (low[channel][stage]) && std::isfinite (high[channel][stage])
                  && std::isfinite (band[channel][stage]);

        if (finite)
            continue;

        for (int stage = 0; stage < maxStages; ++stage)
        {
            low[channel][stage] = 0.0f;
            high[channel][stage] = 0.0f;
            band[channel][stage] = 0.0f;
        }
    }
}

void StateVariableFilter::processBlock (float* left, float* right, const float* cutoff, const float* resonance,
                                        int stages, int numSamples) noexcept
{
    stages = juce::jlimit (1, maxStages, stages);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto f = 2.0f * table.lookupSin (freqScale * table.indexScale * cutoff[i]);

        // Later stages resonate less, so a deep cascade keeps a usable peak.
        auto r = resonance[i];
        for (int stage = 1; stage < stages; ++stage)
            r *= 0.737f;
        r *= 0.65f;
        const auto q = (1.0f - r) * (1.0f - r);

        processChannel (0, left[i], f, q, stages);

        if (right != nullptr)
            processChannel (1, right[i], f, q, stages);
    }
}

void StateVariableFilter::processChannel (int channel, float& sample, float f, float q, int stages) noexcept
{
    auto x = sample;

    for (int stage = 0; stage < stages; ++stage)
    {
        auto& lo = low[channel][stage];
        auto& hi = high[channel][stage];
        auto& bp = band[channel][stage];

        // Four passes per sample: the filter runs at four times the sample rate.
        for (int pass = 0; pass < 4; ++pass)
        {
            lo += f * bp;
            hi = x - lo - q * bp;
            bp += f * hi;
        }

        x = bp;
    }

    sample = x;
}
