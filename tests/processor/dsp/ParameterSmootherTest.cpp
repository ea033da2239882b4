#include "dsp/ParameterSmoother.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST (ParameterSmoother, GlidesAtFourHertzFromZeroUntilReset)
{
    ParameterSmoother smoother;
    smoother.prepare (48000.0f);
    EXPECT_NEAR (smoother.getCoefficient(), 1.0 - std::exp (-2.0 * 3.14159265358979 / 12000.0), 1.0e-9);

    // About 90 ms to come within a tenth of the target.
    std::vector<float> output (static_cast<size_t> (48 * 90));
    smoother.process (1.0f, output.data(), static_cast<int> (output.size()));
    EXPECT_GT (output.front(), 0.0f);
    EXPECT_LT (output.front(), 0.001f);
    EXPECT_NEAR (output.back(), 0.9f, 0.01f);

    for (size_t i = 1; i < output.size(); ++i)
        ASSERT_GT (output[i], output[i - 1]);
}

TEST (ParameterSmoother, AfterResetTheNextBlockStartsAtItsTarget)
{
    ParameterSmoother smoother;
    smoother.prepare (44100.0f);
    smoother.reset();

    std::vector<float> output (100);
    smoother.process (0.37f, output.data(), 100);
    for (auto sample : output)
        ASSERT_EQ (sample, 0.37f);

    // From then on it glides again.
    smoother.process (0.5f, output.data(), 100);
    EXPECT_GT (output[0], 0.37f);
    EXPECT_LT (output[99], 0.5f);
}

TEST (ParameterSmoother, AnEmptyBlockStillTakesThePendingJump)
{
    ParameterSmoother smoother;
    smoother.prepare (48000.0f);
    smoother.reset();
    smoother.process (2.0f, nullptr, 0);
    EXPECT_EQ (smoother.getCurrentValue(), 2.0f);

    float output[4];
    smoother.process (2.0f, output, 4);
    for (auto sample : output)
        EXPECT_EQ (sample, 2.0f);
}

TEST (ParameterSmoother, AGlideComingToRestKeepsTheBitsOfEveryStep)
{
    // In single precision a glide may stop a step short of its target, where the step rounds away, and
    // then repeats that value: every sample still has the bits one step of the glide gives from the
    // sample before, block after block.
    for (const auto target : { 1.0f, 0.37f, -0.7f, 2.0f, 0.001f })
    {
        SCOPED_TRACE (target);
        ParameterSmoother smoother;
        smoother.prepare (48000.0f);

        const auto coefficient = smoother.getCoefficient();
        auto expected = 0.0f;
        std::vector<float> output (1000);

        // Fifty blocks: about 25 time constants, far past where the glide comes to rest.
        for (int block = 0; block < 50; ++block)
        {
            smoother.process (target, output.data(), static_cast<int> (output.size()));

            for (size_t i = 0; i < output.size(); ++i)
            {
                expected = (target - expected) * coefficient + expected;
                ASSERT_EQ (output[i], expected) << "block " << block << ", sample " << i;
            }
        }

        // At rest, a little short of the target: there the step is below half a unit of the value.
        EXPECT_EQ (output.front(), output.back());
        EXPECT_NEAR (output.back(), target, std::abs (target) * 2.0e-4f);
    }
}
