#include "dsp/GateLagSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** A lag at 48 kHz fed a gate that opens from 0 to 1 at the first sample; returns its output. */
std::vector<float> openingGate (float lagSeconds, int numSamples, bool resetFirst = false)
{
    GateLagSmoother lag;
    lag.prepare (48000.0f);

    if (resetFirst)
        lag.reset();

    std::vector<float> signal (static_cast<size_t> (numSamples), 1.0f);
    const std::vector<float> lagTimes (signal.size(), lagSeconds);
    lag.process (signal.data(), lagTimes.data(), numSamples);
    return signal;
}

int samplesIn (double milliseconds) { return static_cast<int> (milliseconds * 48.0); }
} // namespace

TEST (GateLagSmoother, TwoStagesReachTheWrittenLevelsOverTime)
{
    struct Case
    {
        float lag;
        double afterMilliseconds;
        float level;
        float tolerance;
    };

    // Two cascaded one-poles, each with its corner at 1 / lag Hz.
    const Case cases[] = {
        { 0.3f, 50.0, 0.28f, 0.01f },
        { 0.3f, 100.0, 0.62f, 0.01f },
        { 0.3f, 200.0, 0.92f, 0.01f },
        { 0.005f, 5.0, 0.99f, 0.01f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.lag << " s after " << c.afterMilliseconds << " ms");
        const auto output = openingGate (c.lag, samplesIn (c.afterMilliseconds) + 1);
        EXPECT_NEAR (output.back(), c.level, c.tolerance);
    }
}

TEST (GateLagSmoother, CoefficientFollowsTheLagPerSample)
{
    // One sample of a lag from 0 towards 1 moves stage 1 by a, stage 2 by a squared.
    struct Case
    {
        float lag;
        float a;
    };

    for (const auto c : { Case { 0.005f, 0.0258f }, Case { 0.001f, 0.1227f }, Case { 0.3f, 0.000436f } })
    {
        const auto output = openingGate (c.lag, 1);
        EXPECT_NEAR (std::sqrt (output[0]), c.a, c.a * 0.005f) << c.lag;
    }
}

TEST (GateLagSmoother, ResetJumpsToTheFirstInputOfTheNextBlock)
{
    const auto fromReset = openingGate (0.3f, 64, true);
    for (auto sample : fromReset)
        ASSERT_EQ (sample, 1.0f);

    // Without a reset the same gate rises from silence.
    EXPECT_LT (openingGate (0.3f, 64)[0], 1.0e-6f);
}

TEST (GateLagSmoother, AnEmptyBlockKeepsTheResetPending)
{
    GateLagSmoother lag;
    lag.prepare (48000.0f);
    lag.reset();

    lag.process (nullptr, nullptr, 0);

    float signal[] = { 0.75f, 0.75f };
    const float lags[] = { 0.1f, 0.1f };
    lag.process (signal, lags, 2);
    EXPECT_EQ (signal[0], 0.75f);
    EXPECT_EQ (signal[1], 0.75f);
}
