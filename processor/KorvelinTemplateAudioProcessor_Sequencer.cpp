#include "KorvelinTemplateAudioProcessor.h"

#include <cmath>

using namespace korvelin;

void KorvelinTemplateAudioProcessor::runStepClock (const HostPosition& host, const BlockParameters& settings,
                                                   int numSamples, bool publishStep) noexcept
{
    const auto storedLength = patternStore[pattern::lengthIndex (settings.pattern)].load();
    stepClock.setupBlock (storedLength, settings.rateRatio, tempo.load(), settings.swing);

    const auto length = stepClock.getLength();

    // While the host plays, the clock follows its position: it re-locks when playback starts, when the
    // host's sample position jumps (by more than a sample, to allow for rounding in the host), and when
    // the pattern length or the step rate changes. A tempo change alone lets it run on from its place.
    const auto resyncDue = host.isPlaying
                        && (! wasPlaying
                            || std::abs (host.timeInSamples - (lastTimeInSamples + static_cast<double> (numSamples))) > 1.0
                            || length != lastPatternLength
                            || settings.rateRatio != lastRateRatio);

    wasPlaying = host.isPlaying;
    lastPatternLength = length;
    lastRateRatio = settings.rateRatio;
    lastTimeInSamples = host.timeInSamples;

    if (resyncDue)
        stepClock.resyncToPosition (host.ppqPosition, host.bpm);

    stepClock.process (stepBuffer, positionBuffer, numSamples);

    // The editor's playhead shows the step the host's block started on, also when the block runs as
    // pieces.
    if (publishStep && numSamples > 0)
        currentStep.exchange (stepBuffer[0]);
}

void KorvelinTemplateAudioProcessor::computeLaneGates (const BlockParameters& settings, int numSamples) noexcept
{
    const auto length = stepClock.getLength();
    const auto tie = settings.gateTie != 0.0f;

    for (int lane = 0; lane < pattern::kLanes; ++lane)
    {
        const auto* gates = patternStore + pattern::gateIndex (settings.pattern, lane, 0);
        const auto level = bandLevel[lane];
        auto* signal = laneGate[lane].get();

        for (int i = 0; i < numSamples; ++i)
        {
            const auto step = stepBuffer[i];
            const auto gate = gates[step].load();
            const auto next = step + 1 >= length ? step + 1 - length : step + 1;

            // A tied step runs into an open next step without a gap; otherwise the gate time cuts it.
            const auto held = tie && gates[next].load() != 0.0f;
            signal[i] = (held || ! (positionBuffer[i] > gateTimeBuffer[i])) ? gate * level : 0.0f;
        }
    }

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        gateLags[lane].process (laneGate[lane], gateLagBuffer, numSamples);
}
