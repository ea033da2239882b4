/*
 * Compares each piece with the recorded one, then replaces the record, so update must run once for
 * every piece, stopped ones included.
 */
#include "HostSyncRecord.h"

#include <cmath>

bool HostSyncRecord::update (const HostPosition& host, int numSamples, int patternLength, double rateRatio) noexcept
{
    const auto resyncDue = host.isPlaying
                        && (! wasPlaying
                            || std::abs (host.timeInSamples - (lastTimeInSamples + static_cast<double> (numSamples))) > 1.0
                            || patternLength != lastPatternLength
                            || rateRatio != lastRateRatio);

    // Stored only now, since the test above needs the old values.
    wasPlaying = host.isPlaying;
    lastPatternLength = patternLength;
    lastRateRatio = rateRatio;
    lastTimeInSamples = host.timeInSamples;

    return resyncDue;
}
