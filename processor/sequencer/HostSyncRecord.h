#pragma once

#include "HostPosition.h"

/** The step clock's record of the previous piece, from which it tells when to re-lock to the host.

    While the host plays, the clock follows its position: it re-locks when playback starts, when the
    host's sample position jumps (by more than a sample, to allow for rounding in the host), and when the
    pattern length or the step rate changes. A tempo change alone lets it run on from its place, and a
    stopped host lets it run freely.
*/
class HostSyncRecord
{
public:
    /** Nothing played before: the first piece the host plays re-locks the clock. */
    HostSyncRecord() = default;

    /** Takes this piece of numSamples samples as the previous one and returns whether the clock re-locks
        to the host for it; patternLength and rateRatio are the clock's for this piece. */
    bool update (const HostPosition& host, int numSamples, int patternLength, double rateRatio) noexcept;

private:
    bool wasPlaying = false;
    double lastTimeInSamples = 0.0;
    int lastPatternLength = 0;
    double lastRateRatio = 0.0;
};
