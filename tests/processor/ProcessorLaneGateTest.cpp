#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

using namespace signalpath;
using namespace korvelin;

namespace
{
constexpr double kRate = 48000.0;
constexpr int kStep = 6000; // a sixteenth at 120 BPM and 48 kHz

// The steady input's settled level in the lowest band: 1 to within the single-precision rounding of
// the low splits' coefficients, a few parts in a thousand.
constexpr float kTolerance = 5.0e-3f;

/** A steady input lies in the lowest band alone, so with the other lanes closed the output shows lane
    0's gate signal directly, once the crossover has settled. The clock runs freely from step 0. */

struct LaneZeroProbe
{
    std::unique_ptr<KorvelinTemplateAudioProcessor> processor = makeProcessor (Layout::monoToMono);

    LaneZeroProbe()
    {
        processor->prepareToPlay (kRate, 512);
        processor->reset();
        setParameter (*processor, kParameter_GateLag, 1.0f);

        for (int lane = 1; lane < 8; ++lane)
            setLane (*processor, 0, lane, false);
    }

    void setLength (int steps) { processor->getPatternStore()[pattern::lengthIndex (0)].store (static_cast<float> (steps)); }

    void setSteps (std::initializer_list<int> openSteps)
    {
        setLane (*processor, 0, 0, false);
        for (auto step : openSteps)
            processor->getPatternStore()[pattern::gateIndex (0, 0, step)].store (1.0f);
    }

    std::vector<float> run (int numSamples)
    {
        return signalpath::run (*processor, { std::vector<float> (static_cast<size_t> (numSamples), 1.0f) }, 512)[0];
    }
};

/** The output at a fraction of the way through a step. */
float at (const std::vector<float>& output, int step, double fraction)
{
    return output[static_cast<size_t> (step * kStep + static_cast<int> (fraction * kStep))];
}
} // namespace

TEST (ProcessorLaneGates, GateTimeAndTieShapeEachStep)
{
    struct Case
    {
        const char* name;
        int length;
        std::initializer_list<int> open;
        float gateTime;
        bool tie;
        // The expected gate in the first and in the second half of steps 0 .. 3 of the pattern.
        float firstHalf[4];
        float secondHalf[4];
    };

    const Case cases[] = {
        { "gate time 100 %", 4, { 0, 1, 2, 3 }, 100.0f, false, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { "gate time 50 %", 4, { 0, 1, 2, 3 }, 50.0f, false, { 1, 1, 1, 1 }, { 0, 0, 0, 0 } },
        { "gate time 0 %", 4, { 0, 1, 2, 3 }, 0.0f, false, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { "closed steps", 4, { 1, 3 }, 100.0f, false, { 0, 1, 0, 1 }, { 0, 1, 0, 1 } },
        { "tie over open steps", 4, { 0, 1, 2, 3 }, 20.0f, true, { 1, 1, 1, 1 }, { 1, 1, 1, 1 } },
        { "tie before a closed step", 4, { 0, 1 }, 50.0f, true, { 1, 1, 0, 0 }, { 1, 0, 0, 0 } },
        { "tie from the last step into step 0", 4, { 3, 0 }, 50.0f, true, { 1, 0, 0, 1 }, { 0, 0, 0, 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        LaneZeroProbe probe;
        probe.setLength (c.length);
        probe.setSteps (c.open);
        setParameter (*probe.processor, kParameter_GateTime, c.gateTime);
        setParameter (*probe.processor, kParameter_GateTie, c.tie ? 1.0f : 0.0f);

        // Skip the first run of the pattern while the crossover settles; check the next two.
        const auto output = probe.run (3 * c.length * kStep);

        for (int run = 1; run < 3; ++run)
            for (int step = 0; step < 4; ++step)
            {
                SCOPED_TRACE (testing::Message() << "run " << run << " step " << step);
                EXPECT_NEAR (at (output, run * c.length + step, 0.25), c.firstHalf[step], kTolerance);
                EXPECT_NEAR (at (output, run * c.length + step, 0.75), c.secondHalf[step], kTolerance);
            }
    }
}

TEST (ProcessorLaneGates, BandLevelIsTheHeightOfAnOpenGate)
{
    for (const auto level : { 0.0f, 50.0f, 200.0f })
    {
        LaneZeroProbe probe;
        setParameter (*probe.processor, kParameter_Band1Level, level);
        const auto output = probe.run (4 * kStep);
        EXPECT_NEAR (at (output, 3, 0.5), level * 0.01f, kTolerance * 2.0f) << level;
    }
}

TEST (ProcessorLaneGates, TheLagSetsHowFastAGateOpens)
{
    // Step 4 opens after four closed steps; 300 ms of lag bring it to about 0.28 after 50 ms.
    LaneZeroProbe probe;
    probe.setSteps ({ 4, 5, 6, 7, 8, 9, 10, 11 });
    setParameter (*probe.processor, kParameter_GateLag, 300.0f);
    const auto output = probe.run (8 * kStep);

    EXPECT_NEAR (output[4 * kStep - 1], 0.0f, 1.0e-6);
    EXPECT_NEAR (output[4 * kStep + 2400], 0.28f, 0.01f);
    EXPECT_NEAR (output[4 * kStep + 4800], 0.62f, 0.01f);
}

TEST (ProcessorLaneGates, SwitchingPatternsSwitchesTheGates)
{
    LaneZeroProbe probe;
    setLane (*probe.processor, 2, 0, false);
    setLane (*probe.processor, 2, 1, true);

    auto output = probe.run (2 * kStep);
    EXPECT_NEAR (output.back(), 1.0f, kTolerance);

    // Pattern 3 closes lane 0, so the steady input disappears.
    setParameter (*probe.processor, kParameter_PatternNumber, 3.0f);
    output = probe.run (kStep);
    EXPECT_NEAR (output.back(), 0.0f, kTolerance);
}
