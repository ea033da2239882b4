#include "LaneGates.h"

using namespace korvelin;

void LaneGates::prepare (float sampleRate) noexcept
{
    for (auto& lag : lags)
        lag.prepare (sampleRate);
}

void LaneGates::reset() noexcept
{
    for (auto& lag : lags)
        lag.reset();
}

void LaneGates::clearNonFiniteState() noexcept
{
    for (auto& lag : lags)
        lag.clearNonFiniteState();
}

void LaneGates::process (const Pattern& playing, const int* steps, const float* positions, const float* gateTimes,
                         const float* lagTimes, const ChannelView<float>& gates) noexcept
{
    jassert (gates.getNumChannels() == pattern::kLanes);
    const auto numSamples = gates.getNumSamples();

    for (int lane = 0; lane < pattern::kLanes; ++lane)
    {
        const auto* stepGates = playing.store + pattern::gateIndex (playing.index, lane, 0);
        const auto level = playing.levels[lane];
        auto* signal = gates.getChannel (lane);

        for (int i = 0; i < numSamples; ++i)
        {
            const auto step = steps[i];
            const auto gate = stepGates[step].load();
            const auto next = step + 1 >= playing.length ? step + 1 - playing.length : step + 1;

            // A tied step runs into an open next step without a gap; otherwise the gate time cuts it.
            const auto held = playing.tie && stepGates[next].load() != 0.0f;
            signal[i] = (held || ! (positions[i] > gateTimes[i])) ? gate * level : 0.0f;
        }
    }

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        lags[lane].process (gates.getChannel (lane), lagTimes, numSamples);
}
