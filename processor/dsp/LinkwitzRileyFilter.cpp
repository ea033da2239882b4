/*
 * Runs a signal through two Butterworth sections in series for the low-pass or high-pass, or
 * through both pairs, adding their outputs, for the all-pass. The stored mode decides which
 * sections setup tunes and which path processBlock takes. Only the all-pass needs the scratch
 * buffers, so prepare has to succeed before that mode gives sound.
 */
#include "LinkwitzRileyFilter.h"

#include <algorithm>
#include <new>

LinkwitzRileyFilter::~LinkwitzRileyFilter() = default;

void LinkwitzRileyFilter::setMaxBlockSize (int newMaxBlockSize) noexcept
{
    if (newMaxBlockSize >= 1)
        maxBlockSize = newMaxBlockSize;
}

void LinkwitzRileyFilter::prepare (float sampleRate)
{
    // The old buffers go before the new ones are requested, so the two sets never take up memory
    // together.
    lowPassLeft.reset();
    lowPassRight.reset();
    highPassLeft.reset();
    highPassRight.reset();

    const auto capacity = static_cast<size_t> (maxBlockSize);
    // With nothrow a failed allocation yields a null pointer instead of an exception, and the
    // trailing parentheses zero the samples.
    lowPassLeft.reset (new (std::nothrow) float[capacity]());
    lowPassRight.reset (new (std::nothrow) float[capacity]());
    highPassLeft.reset (new (std::nothrow) float[capacity]());
    highPassRight.reset (new (std::nothrow) float[capacity]());

    // Without all four scratch buffers the all-pass mode outputs silence (see processAllPass).
    if (lowPassLeft == nullptr || lowPassRight == nullptr || highPassLeft == nullptr || highPassRight == nullptr)
    {
        // All or nothing: processAllPass tests only lowPassLeft, so that one pointer has to stand
        // for all four.
        lowPassLeft.reset();
        lowPassRight.reset();
        highPassLeft.reset();
        highPassRight.reset();
    }

    lowPass1.prepare (sampleRate);
    lowPass2.prepare (sampleRate);
    highPass1.prepare (sampleRate);
    highPass2.prepare (sampleRate);
}

void LinkwitzRileyFilter::setup (int newMode, float frequency) noexcept
{
    mode = newMode;

    if (mode == lowPass || mode == allPass)
    {
        // Both sections share one cutoff, where each has a gain of about 0.707. The pair therefore
        // gives 0.5 there, and in the all-pass the two paths add up to 1.
        lowPass1.setupLowPass (frequency);
        lowPass2.setupLowPass (frequency);
    }

    if (mode == highPass || mode == allPass)
    {
        highPass1.setupHighPass (frequency);
        highPass2.setupHighPass (frequency);
    }
}

void LinkwitzRileyFilter::reset() noexcept
{
    // All four are reset whatever the mode, so a pair that is idle now brings no old signal back
    // after a mode change.
    lowPass1.reset();
    lowPass2.reset();
    highPass1.reset();
    highPass2.reset();
}

void LinkwitzRileyFilter::clearNonFiniteState() noexcept
{
    lowPass1.clearNonFiniteState();
    lowPass2.clearNonFiniteState();
    highPass1.clearNonFiniteState();
    highPass2.clearNonFiniteState();
}

void LinkwitzRileyFilter::processBlock (float* inputLeft, float* inputRight, float* outputLeft,
                                        float* outputRight, int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    if (inputRight == nullptr || outputRight == nullptr)
    {
        // One missing right pointer clears both, because processAllPass judges stereo by
        // inputRight alone.
        inputRight = nullptr;
        outputRight = nullptr;
    }

    switch (mode)
    {
        case lowPass:
            lowPass1.processBlock (inputLeft, inputRight, outputLeft, outputRight, numSamples);
            // The second section works in place on the first one's output, so this mode needs no
            // scratch.
            lowPass2.processBlock (outputLeft, outputRight, outputLeft, outputRight, numSamples);
            break;

        case highPass:
            highPass1.processBlock (inputLeft, inputRight, outputLeft, outputRight, numSamples);
            highPass2.processBlock (outputLeft, outputRight, outputLeft, outputRight, numSamples);
            break;

        case allPass:
            processAllPass (inputLeft, inputRight, outputLeft, outputRight, numSamples);
            break;

        default:
            break;
    }
}

void LinkwitzRileyFilter::processAllPass (float* inputLeft, float* inputRight, float* outputLeft,
                                          float* outputRight, int numSamples) noexcept
{
    const auto isStereo = inputRight != nullptr;

    if (lowPassLeft == nullptr)
    {
        // Never prepared, or the preparation found no memory: silence rather than unfiltered input.
        std::fill (outputLeft, outputLeft + numSamples, 0.0f);
        if (isStereo)
            std::fill (outputRight, outputRight + numSamples, 0.0f);
        return;
    }

    float* const lowRight = isStereo ? lowPassRight.get() : nullptr;
    float* const highRight = isStereo ? highPassRight.get() : nullptr;

    // A block longer than the scratch buffers runs in consecutive pieces; the sections' recurrences carry
    // over between pieces, so the result equals one pass over the whole block.
    for (int start = 0; start < numSamples; start += maxBlockSize)
    {
        // With a capacity of 16384, a block of 40000 samples runs as 16384, 16384 and 7232.
        const auto count = std::min (maxBlockSize, numSamples - start);
        float* const inRight = isStereo ? inputRight + start : nullptr;
        float* const outRight = isStereo ? outputRight + start : nullptr;

        lowPass1.processBlock (inputLeft + start, inRight, lowPassLeft.get(), lowRight, count);
        lowPass2.processBlock (lowPassLeft.get(), lowRight, lowPassLeft.get(), lowRight, count);
        highPass1.processBlock (inputLeft + start, inRight, highPassLeft.get(), highRight, count);
        highPass2.processBlock (highPassLeft.get(), highRight, highPassLeft.get(), highRight, count);

        // The sum is written only after both paths have read this piece of input, which lets the
        // output be the input buffer.
        for (int i = 0; i < count; ++i)
            outputLeft[start + i] = lowPassLeft[static_cast<size_t> (i)] + highPassLeft[static_cast<size_t> (i)];

        if (isStereo)
            for (int i = 0; i < count; ++i)
                outRight[i] = lowPassRight[static_cast<size_t> (i)] + highPassRight[static_cast<size_t> (i)];
    }
}
