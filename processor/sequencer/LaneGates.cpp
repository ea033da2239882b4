#include "LaneGates.h"

#include "dsp/FloatLanes.h"
#include "dsp/SameBits.h"

using namespace korvelin;

namespace
{
using floatlanes::Lanes;
constexpr int kVectors = pattern::kLanes / floatlanes::count;
static_assert (kVectors * floatlanes::count == pattern::kLanes, "the lanes fill whole vectors");

/** The gates of every lane at one step, lane 0 first, as the lags take them in. */
struct GateRow
{
    floatlanes::Values vectors[kVectors];

    float& operator[] (int lane) noexcept { return vectors[lane / floatlanes::count].lane[lane % floatlanes::count]; }
    float operator[] (int lane) const noexcept { return vectors[lane / floatlanes::count].lane[lane % floatlanes::count]; }
};

/** Every lane's gate at every step of the playing pattern, before the gate time and after it. */
struct GateTable
{
    GateRow beforeGateTime[pattern::kSteps];
    GateRow afterGateTime[pattern::kSteps];

    const GateRow& at (int step, float position, float gateTime) const noexcept
    {
        return position > gateTime ? afterGateTime[step] : beforeGateTime[step];
    }
};

/** The eight lanes' lags side by side, four to a vector: for one piece, the working copy of the stages
    of every lane's lag. */
struct LagLanes
{
    explicit LagLanes (const GateLagSmoother* lags) noexcept
    {
        for (int v = 0; v < kVectors; ++v)
        {
            floatlanes::Values firsts, seconds;

            for (int lane = 0; lane < floatlanes::count; ++lane)
            {
                const auto stages = lags[v * floatlanes::count + lane].getStages();
                firsts.lane[lane] = stages.first;
                seconds.lane[lane] = stages.second;
            }

            first[v] = floatlanes::load (firsts);
            second[v] = floatlanes::load (seconds);
        }
    }

    void storeInto (GateLagSmoother* lags) const noexcept
    {
        for (int v = 0; v < kVectors; ++v)
        {
            const auto firsts = floatlanes::valuesOf (first[v]);
            const auto seconds = floatlanes::valuesOf (second[v]);

            for (int lane = 0; lane < floatlanes::count; ++lane)
                lags[v * floatlanes::count + lane].setStages ({ firsts.lane[lane], seconds.lane[lane] });
        }
    }

    Lanes first[kVectors], second[kVectors];
};

/** Reads the playing pattern once for the piece. The store is shared without a lock, so an edit the
    editor makes during a piece takes effect with the next one, a block later at most. */
void readGates (const LaneGates::Pattern& playing, GateTable& table) noexcept
{
    for (int lane = 0; lane < pattern::kLanes; ++lane)
    {
        const auto* stepGates = playing.store + pattern::gateIndex (playing.index, lane, 0);
        const auto level = playing.levels[lane];

        for (int step = 0; step < pattern::kSteps; ++step)
        {
            const auto gate = stepGates[step].load();
            const auto next = step + 1 >= playing.length ? step + 1 - playing.length : step + 1;

            // A tied step runs into an open next step without a gap; otherwise the gate time cuts it.
            const auto held = playing.tie && stepGates[next].load() != 0.0f;
            table.beforeGateTime[step][lane] = gate * level;
            table.afterGateTime[step][lane] = held ? gate * level : 0.0f;
        }
    }
}
} // namespace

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

    // A piece without samples leaves a pending jump for the next one.
    if (numSamples < 1)
        return;

    GateTable table;
    readGates (playing, table);

    // After a reset, a lag's stages take the first sample's gate before that sample goes through them.
    const auto& first = table.at (steps[0], positions[0], gateTimes[0]);

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        if (lags[lane].isJumpPending())
            lags[lane].jumpTo (first[lane]);

    LagLanes lanes (lags);
    float* signals[pattern::kLanes];

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        signals[lane] = gates.getChannel (lane);

    // Every lag runs at the same rate, so one coefficient serves all lanes; it is computed again only
    // when the lag time changes.
    Lanes a;

    for (int i = 0; i < numSamples; ++i)
    {
        jassert (juce::isPositiveAndBelow (steps[i], pattern::kSteps));

        if (i == 0 || ! haveSameBits (lagTimes[i], lagTimes[i - 1]))
            a = floatlanes::broadcast (lags[0].coefficientFor (lagTimes[i]));

        const auto& row = table.at (steps[i], positions[i], gateTimes[i]);

        for (int v = 0; v < kVectors; ++v)
        {
            GateLagSmoother::advance (lanes.first[v], lanes.second[v], floatlanes::load (row.vectors[v]), a);

            const auto lagged = floatlanes::valuesOf (lanes.second[v]);
            for (int lane = 0; lane < floatlanes::count; ++lane)
                signals[v * floatlanes::count + lane][i] = lagged.lane[lane];
        }
    }

    lanes.storeInto (lags);
}
