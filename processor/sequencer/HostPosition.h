#pragma once

/** The host's transport at the first sample of a block, as the step clock follows it.

    Where the host gives no play head or no position, the transport is 120 BPM at position 0 and
    stopped; values the host leaves out keep those defaults, and `hasPpqPosition` and
    `hasTimeInSamples` say which positions it did give.
*/
struct HostPosition
{
    double bpm = 120.0;
    double ppqPosition = 0.0;
    double timeInSamples = 0.0;
    bool isPlaying = false;
    bool hasPpqPosition = false;
    bool hasTimeInSamples = false;

    /** The position numSamples later at the same tempo; values the host didn't give stay defaults. */
    HostPosition advancedBy (int numSamples, double sampleRate) const noexcept;
};
