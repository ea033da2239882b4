/*
 * Moves a copy of the transport forward, touching only positions the host gave.
 */
#include "HostPosition.h"

HostPosition HostPosition::advancedBy (int numSamples, double sampleRate) const noexcept
{
    auto later = *this;

    if (numSamples == 0)
        return later;

    if (hasTimeInSamples)
        later.timeInSamples += static_cast<double> (numSamples);

    // 24000 samples at 48 kHz and 120 BPM add 1 quarter note.
    if (hasPpqPosition)
        later.ppqPosition += static_cast<double> (numSamples) * bpm / (60.0 * sampleRate);

    return later;
}
