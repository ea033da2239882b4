/*
 * Filters one or two channels in place through a cascade of band-pass stages. For each sample
 * processBlock derives one coefficient and one damping, which processChannel applies to every
 * stage of a channel. Without prepare the coefficient is 0 and the band outputs never move.
 */
#include "StateVariableFilter.h"

#include <juce_core/juce_core.h>

#include <cmath>

void StateVariableFilter::prepare (float sampleRate) noexcept
{
    freqScale = static_cast<float> ((1.0 / static_cast<double> (sampleRate)) * (juce::MathConstants<double>::pi / 4.0));
}

void StateVariableFilter::reset() noexcept
{
    for (auto& channel : state)
        for (auto& stage : channel)
            stage = {};
}

void StateVariableFilter::clearNonFiniteState() noexcept
{
    for (auto& channel : state)
    {
        // One bad stage clears the whole channel, since each stage feeds the next.
        auto finite = true;

        for (const auto& stage : channel)
            finite = finite && std::isfinite (stage.low) && std::isfinite (stage.high) && std::isfinite (stage.band);

        if (finite)
            continue;

        for (auto& stage : channel)
            stage = {};
    }
}

float StateVariableFilter::frequencyCoefficient (float cutoff) const noexcept
{
    // For 1000 Hz at 48000 Hz the table position is about 5.33 and the result about 0.0327.
    return 2.0f * table.lookupSin (freqScale * table.indexScale * cutoff);
}

float StateVariableFilter::dampingFor (float resonance, int stages) noexcept
{
    // Later stages resonate less, so a deep cascade keeps a usable peak.
    auto r = resonance;
    // At resonance 1, one stage gives a damping of 0.35 squared, about 0.12; three stages give
    // about 0.42.
    for (int stage = 1; stage < stages; ++stage)
        r *= 0.737f;
    r *= 0.65f;
    return (1.0f - r) * (1.0f - r);
}

void StateVariableFilter::processBlock (float* left, float* right, const float* cutoff, const float* resonance,
                                        int stages, int numSamples) noexcept
{
    stages = juce::jlimit (1, maxStages, stages);

    for (int i = 0; i < numSamples; ++i)
    {
        const auto f = frequencyCoefficient (cutoff[i]);
        const auto q = dampingFor (resonance[i], stages);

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
        auto& integrators = state[channel][stage];

        // The input is held for all passes; only the last pass's band value moves on.
        for (int pass = 0; pass < passesPerSample; ++pass)
            runPass (integrators, x, f, q);

        x = integrators.band;
    }

    sample = x;
}
