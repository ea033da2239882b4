#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A transport at 120 BPM and 48 kHz, playing, at a quarter-note position that the editor benchmarks
    move on between blocks, so that the processor publishes the step a host's playback would give.
*/
class MovingPlayHead : public juce::AudioPlayHead
{
public:
    explicit MovingPlayHead (double startPpq = 0.0) : ppq (startPpq) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (ppq);
        info.setTimeInSamples ((juce::int64) (ppq * 0.5 * 48000.0));
        info.setIsPlaying (true);
        return info;
    }

    double ppq = 0.0;
};
