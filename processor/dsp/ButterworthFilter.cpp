#include "ButterworthFilter.h"

#include <cmath>

void ButterworthFilter::prepare (float sampleRate) noexcept
{
    freqScale = static_cast<float> (3.14159265358979323846 / static_cast<double> (sampleRate));
}

void ButterworthFilter::reset() noexcept
{
    left = {};
    right = {};
}

void ButterworthFilter::clearNonFiniteState() noexcept
{
    const auto isFinite = [] (const ChannelState& state)
    {
        return std::isfinite (state.w) && std::isfinite (state.w1) && std::isfinite (state.w2);
    };

    if (! isFinite (left))
        left = {};

    if (! isFinite (right))
        right = {};
}

void ButterworthFilter::setupLowPass (float frequency) noexcept
{
    setupCoefficients (frequency, true);
}

void ButterworthFilter::setupHighPass (float frequency) noexcept
{
    setupCoefficients (frequency, false);
}

void ButterworthFilter::setupCoefficients (float frequency, bool isLowPass) noexcept
{
    // At Nyquist the prewarped tangent has its pole (table position 512), and the interval just below it
    // interpolates towards that pole; holding the position at 511 keeps every section stable while any
    // lower cutoff reads exactly the position it asks for.
    auto position = freqScale * table.indexScale * frequency;

    if (! (position >= 0.0f))
        position = 0.0f;
    else if (position > highestTangentPosition)
        position = highestTangentPosition;

    const auto k = table.lookupTan (position);
    const auto s = table.lookupSin (table.indexScale * 2.3561945f); // sin (3 pi / 4) = sqrt (2) / 2
    const auto r = 2.0f * k * s;
    const auto kSquared = k * k;
    const auto d = (kSquared + 1.0f) + r;
    const auto e = 1.0f / d;

    c0 = ((1.0f - kSquared) + (1.0f - kSquared)) * e;
    c1 = ((-1.0f - kSquared) + r) * e;

    if (isLowPass)
    {
        gain = kSquared * e;
        middle = 2.0f;
    }
    else
    {
        gain = e;
        middle = -2.0f;
    }
}

void ButterworthFilter::processChannel (ChannelState& state, const float* input, float* output,
                                        int numSamples) const noexcept
{
    auto w = state.w;
    auto w1 = state.w1;
    auto w2 = state.w2;

    for (int i = 0; i < numSamples; ++i)
    {
        w = (c0 * w1 + c1 * w2) + input[i];
        output[i] = ((middle * w1 + w2) + w) * gain;
        w2 = w1;
        w1 = w;
    }

    state.w = w;
    state.w1 = w1;
    state.w2 = w2;
}

void ButterworthFilter::processBlock (float* inputLeft, float* inputRight, float* outputLeft,
                                      float* outputRight, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    processChannel (left, inputLeft, outputLeft, numSamples);

    if (inputRight != nullptr && outputRight != nullptr)
        processChannel (right, inputRight, outputRight, numSamples);
}
