#include "SequencerClock.h"

#include "parameters/WholeNumber.h"

#include <cmath>

void SequencerClock::prepare (float newSampleRate) noexcept
{
    sampleRate = newSampleRate;
}

void SequencerClock::setupBlock (float storedLength, double rateRatio, float tempo, float swing) noexcept
{
    length = korvelin::truncateToRange (storedLength, 1, maxLength);

    running = tempo > 0.0f;

    // 480 fs / tempo is two whole notes in samples: a pair holds two steps of rateRatio whole notes.
    samplesPerPair = 480.0f * sampleRate * static_cast<float> (rateRatio) / tempo;
    firstStepSamples = swing * samplesPerPair;
    secondStepSamples = (1.0f - swing) * samplesPerPair;
    firstStepScale = 1.0f / firstStepSamples;
    secondStepScale = 1.0f / secondStepSamples;
    cycleSamples = samplesPerPair * static_cast<float> (length);

    if (pairStart >= 2 * length)
        pairStart = 0;
}

void SequencerClock::resyncToPosition (double ppqPosition, double hostTempo) noexcept
{
    if (! running)
        return;

    const auto cycle = static_cast<double> (cycleSamples);
    auto target = (static_cast<double> (sampleRate) * 240.0 / hostTempo) * (ppqPosition * 0.25);

    // A count-in lies before time zero: fold it into the cycle from below. One remainder in place of
    // adding cycle after cycle, which a far negative position would repeat without end.
    if (target < 0.0)
    {
        target = std::fmod (target, cycle);

        if (target < 0.0)
            target = target + cycle;
    }

    target = std::fmod (target, cycle);
    placeAfterAdvances (std::floor (target));
}

void SequencerClock::placeAfterAdvances (double numAdvances) noexcept
{
    phase = 0.0f;
    pairStart = 0;
    secondHalf = 0;

    // NaN, from a cycle of no length, counts as no advance.
    if (! (numAdvances >= 1.0))
        return;

    // Pair by pair instead of sample by sample. Within a pair the phase counts r, r + 1, r + 2 ...
    // exactly (r, the phase at the pair's start, is a multiple of the pair length's float step), so
    // the sample at which the phase reaches the pair length, and the remainder it leaves, follow from
    // the same two float operations the single-sample advance makes there. A cycle holds at most 32
    // pairs, so this loop runs at most about 33 times.
    auto remaining = numAdvances;

    while (remaining > 0.0)
    {
        const auto untilWrap = std::fmax (1.0, std::ceil (static_cast<double> (samplesPerPair) - static_cast<double> (phase)));

        if (untilWrap > remaining)
        {
            phase = phase + static_cast<float> (remaining);
            break;
        }

        phase = phase + static_cast<float> (untilWrap);
        phase = phase - samplesPerPair;
        pairStart = pairStart + 2;

        if (pairStart >= 2 * length)
            pairStart = 0;

        remaining -= untilWrap;
    }

    secondHalf = phase >= firstStepSamples ? 1 : 0;
}

int SequencerClock::getStep() const noexcept
{
    const auto step = pairStart + secondHalf;
    return step >= length ? step - length : step;
}

void SequencerClock::process (int* stepBuffer, float* positionBuffer, int numSamples) noexcept
{
    if (! running)
    {
        const auto heldStep = pairStart >= length ? pairStart - length : pairStart;

        for (int i = 0; i < numSamples; ++i)
        {
            stepBuffer[i] = heldStep;
            positionBuffer[i] = 0.0f;
        }

        return;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        stepBuffer[i] = getStep();
        positionBuffer[i] = secondHalf == 0 ? phase * firstStepScale
                                            : (phase - firstStepSamples) * secondStepScale;
        advance();
    }
}

void SequencerClock::advance() noexcept
{
    phase = phase + 1.0f;

    if (phase >= samplesPerPair)
    {
        phase = phase - samplesPerPair;
        pairStart = pairStart + 2;
    }

    secondHalf = phase >= firstStepSamples ? 1 : 0;

    if (pairStart >= 2 * length)
        pairStart = 0;
}
