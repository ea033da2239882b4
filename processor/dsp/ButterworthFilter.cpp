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

    coefficients.c0 = ((1.0f - kSquared) + (1.0f - kSquared)) * e;
    coefficients.c1 = ((-1.0f - kSquared) + r) * e;

    if (isLowPass)
    {
        coefficients.gain = kSquared * e;
        coefficients.middle = 2.0f;
    }
    else
    {
        coefficients.gain = e;
        coefficients.middle = -2.0f;
    }
}

void ButterworthFilter::processChannel (ChannelState& state, const float* input, float* output,
                                        int numSamples) const noexcept
{
    // The newest intermediate value is w1 once a sample has passed; processBlock passes at least one.
    SecondOrderSection<float>::History history { state.w1, state.w2 };

    for (int i = 0; i < numSamples; ++i)
        output[i] = SecondOrderSection<float>::process (coefficients, history, input[i]);

    state = { history.w1, history.w1, history.w2 };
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
