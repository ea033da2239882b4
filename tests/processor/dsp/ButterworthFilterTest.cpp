/*
 * Checks one second-order section from its coefficients outwards. A section is prepared with a
 * sample rate, set up as low- or high-pass, then run over blocks while its left and right states
 * carry on from call to call. The coefficients are compared exactly with a second writing of the
 * same single-precision steps on the lookup table, and loosely with the double-precision design.
 * The response is measured from an impulse, and the other tests cover buffer use, null pointers,
 * empty blocks and extreme cutoffs.
 */
#include "dsp/ButterworthFilter.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
constexpr double pi = 3.14159265358979323846;

std::unique_ptr<ButterworthFilter> makeSection (float sampleRate)
{
    auto section = std::make_unique<ButterworthFilter>();
    section->prepare (sampleRate);
    return section;
}

// The block runs in place with null right pointers, so just the left channel is filtered. The
// result is an impulse response only if the section starts from a cleared state.
std::vector<float> impulseResponse (ButterworthFilter& section, int numSamples)
{
    auto signal = filtertest::impulse (numSamples);
    section.processBlock (signal.data(), nullptr, signal.data(), nullptr, numSamples);
    return signal;
}

/** The written coefficient steps of a section, without any guard, for positions the guard leaves alone. */
struct Coefficients { float c0, c1, gain; };

// The tests compare these values exactly, so the grouping matters: an algebraically equal form
// such as 2 * (1 - k * k) / d may round differently in the last bit. For k = 1, a cutoff at a
// quarter of the sample rate, d is about 3.414, giving c0 = 0, c1 of about -0.172 and a gain of
// about 0.293 for both types.
Coefficients writtenCoefficients (const TrigLookupTable& table, float freqScale, float frequency, bool isLowPass)
{
    const auto k = table.lookupTan (freqScale * table.indexScale * frequency);
    // The sine of 2.3561945 is about 0.7071, so r below is the sqrt (2) * k term of the
    // Butterworth denominator.
    const auto s = table.lookupSin (table.indexScale * 2.3561945f);
    const auto r = 2.0f * k * s;
    const auto d = (k * k + 1.0f) + r;
    const auto e = 1.0f / d;
    return { ((1.0f - k * k) + (1.0f - k * k)) * e, ((-1.0f - k * k) + r) * e, isLowPass ? k * k * e : e };
}
} // namespace

TEST (ButterworthFilter, NewSectionIsAllZeros)
{
    ButterworthFilter section;
    EXPECT_EQ (section.getFeedbackCoefficient0(), 0.0f);
    EXPECT_EQ (section.getFeedbackCoefficient1(), 0.0f);
    EXPECT_EQ (section.getGain(), 0.0f);
    EXPECT_EQ (section.getMiddle(), 0.0f);
    EXPECT_EQ (section.getFrequencyScale(), 0.0f);
    EXPECT_EQ (section.getLeftState().w1, 0.0f);
    EXPECT_EQ (section.getRightState().w2, 0.0f);
}

TEST (ButterworthFilter, PrepareSetsPiOverSampleRate)
{
    const auto section = makeSection (44100.0f);
    // The quotient is formed in double and rounded once; dividing a pi already rounded to float
    // could differ in the last bit.
    EXPECT_EQ (section->getFrequencyScale(), static_cast<float> (pi / 44100.0));
}

TEST (ButterworthFilter, CoefficientsFollowThePartStepsAndTheBilinearDesign)
{
    struct Case { float sampleRate; float frequency; };
    // These cutoffs take k from about 0.0013 (40 Hz at 96 kHz) to about 13 (21 kHz at 44.1 kHz),
    // covering the flat start of the tangent and its steep rise towards Nyquist.
    const Case cases[] = { { 44100.0f, 80.0f }, { 44100.0f, 1000.0f }, { 48000.0f, 10240.0f },
                           { 96000.0f, 40.0f }, { 8000.0f, 3000.0f }, { 44100.0f, 21000.0f } };
    TrigLookupTable table;

    for (const auto& c : cases)
    {
        for (const bool isLowPass : { true, false })
        {
            auto section = makeSection (c.sampleRate);
            isLowPass ? section->setupLowPass (c.frequency) : section->setupHighPass (c.frequency);

            // The expected values use the section's own frequency scale, so a wrong scale would
            // pass these exact comparisons and show up only against the double-precision design.
            const auto expected = writtenCoefficients (table, section->getFrequencyScale(), c.frequency, isLowPass);
            EXPECT_EQ (section->getFeedbackCoefficient0(), expected.c0);
            EXPECT_EQ (section->getFeedbackCoefficient1(), expected.c1);
            EXPECT_EQ (section->getGain(), expected.gain);
            EXPECT_EQ (section->getMiddle(), isLowPass ? 2.0f : -2.0f);

            // The textbook design in double precision, as a check on the tables' accuracy.
            const auto k = std::tan (pi * c.frequency / c.sampleRate);
            // For 3000 Hz at 8 kHz, k is about 2.414 and d about 10.24, so the two feedback
            // coefficients come to about -0.943 and -0.333.
            const auto d = k * k + std::sqrt (2.0) * k + 1.0;
            EXPECT_NEAR (section->getFeedbackCoefficient0(), 2.0 * (1.0 - k * k) / d, 2.0e-3);
            EXPECT_NEAR (section->getFeedbackCoefficient1(), -(k * k - std::sqrt (2.0) * k + 1.0) / d, 2.0e-3);
        }
    }
}

TEST (ButterworthFilter, MagnitudeIsTheWarpedButterworthResponse)
{
    constexpr double sampleRate = 48000.0;
    constexpr double cutoff = 1000.0;
    const auto warped = [] (double f) { return std::tan (pi * f / sampleRate); };

    for (const bool isLowPass : { true, false })
    {
        auto section = makeSection (static_cast<float> (sampleRate));
        isLowPass ? section->setupLowPass (static_cast<float> (cutoff)) : section->setupHighPass (static_cast<float> (cutoff));
        // At this cutoff the poles have a radius of about 0.91, so the response dies away within a
        // few hundred samples and 8192 cut nothing off.
        const auto response = impulseResponse (*section, 8192);

        EXPECT_NEAR (filtertest::magnitudeDb (response, cutoff, sampleRate), -3.0103, 0.01);

        for (const auto f : filtertest::logFrequencies (20.0, 20000.0, 31))
        {
            // A second-order Butterworth low-pass has the power response 1 / (1 + ratio), with the
            // ratio being the fourth power of the warped frequency over the warped cutoff. The
            // high-pass uses the inverse, hence the exponent -4. At the cutoff the ratio is 1 and
            // the level -10 * log10 (2) = -3.01 dB.
            const auto ratio = std::pow (warped (f) / warped (cutoff), isLowPass ? 4.0 : -4.0);
            EXPECT_NEAR (filtertest::magnitudeDb (response, f, sampleRate), -10.0 * std::log10 (1.0 + ratio), 0.01)
                << (isLowPass ? "low-pass" : "high-pass") << " at " << f;
        }
    }
}

TEST (ButterworthFilter, ZeroCutoffSilencesTheLowPassAndPassesTheHighPass)
{
    const auto input = filtertest::noise (256, 1);

    auto lowPass = makeSection (44100.0f);
    // With k = 0 the low-pass gain k * k / d is exactly 0, so the output can be compared with zero
    // without a tolerance.
    lowPass->setupLowPass (0.0f);
    auto silent = input;
    lowPass->processBlock (silent.data(), nullptr, silent.data(), nullptr, 256);
    EXPECT_EQ (filtertest::peak (silent), 0.0f);

    // The high-pass at 0 Hz is the input exactly in real arithmetic; its recurrence integrates twice, so
    // single-precision rounding grows with the block and a short block is the fair check.
    auto highPass = makeSection (44100.0f);
    // Here k = 0 gives feedback coefficients of 2 and -1, and the feedforward part 1 - 2z^-1 +
    // z^-2 equals the denominator. The two cancel, but both poles sit on the unit circle, so
    // rounding errors don't decay.
    highPass->setupHighPass (0.0f);
    EXPECT_EQ (highPass->getGain(), 1.0f);
    auto passed = input;
    highPass->processBlock (passed.data(), nullptr, passed.data(), nullptr, 32);
    for (size_t i = 0; i < 32; ++i)
        EXPECT_NEAR (passed[i], input[i], 1.0e-5f) << "sample " << i;
}

TEST (ButterworthFilter, InPlaceEqualsOutOfPlace)
{
    const auto input = filtertest::noise (500, 2);
    const auto inputRight = filtertest::noise (500, 3);

    auto separate = makeSection (44100.0f);
    auto inPlace = makeSection (44100.0f);
    separate->setupHighPass (300.0f);
    inPlace->setupHighPass (300.0f);

    auto left = input, right = inputRight;
    std::vector<float> outLeft (500), outRight (500);
    // The separate run must come first: the in-place run overwrites left and right, which are the
    // input of both.
    separate->processBlock (left.data(), right.data(), outLeft.data(), outRight.data(), 500);
    inPlace->processBlock (left.data(), right.data(), left.data(), right.data(), 500);

    EXPECT_EQ (left, outLeft);
    EXPECT_EQ (right, outRight);
}

TEST (ButterworthFilter, NullRightPointerLeavesTheRightStateUntouched)
{
    auto section = makeSection (44100.0f);
    section->setupLowPass (500.0f);

    auto left = filtertest::noise (64, 4), right = filtertest::noise (64, 5);
    // A stereo block first gives the right channel a state of its own, so that a state wrongly
    // cleared later would differ from the snapshot.
    section->processBlock (left.data(), right.data(), left.data(), right.data(), 64);
    const auto rightBefore = section->getRightState();
    const auto leftBefore = section->getLeftState();

    std::vector<float> sentinel (64, 7.0f);
    // Either missing right pointer is enough to drop the right channel: first the output is null,
    // then the input.
    section->processBlock (left.data(), right.data(), left.data(), nullptr, 64);
    section->processBlock (left.data(), nullptr, left.data(), sentinel.data(), 64);

    EXPECT_EQ (section->getRightState().w, rightBefore.w);
    EXPECT_EQ (section->getRightState().w1, rightBefore.w1);
    EXPECT_EQ (section->getRightState().w2, rightBefore.w2);
    // The left state must have moved on, which shows that the two mono calls did filter and didn't
    // just return early.
    EXPECT_NE (section->getLeftState().w1, leftBefore.w1);
    EXPECT_EQ (sentinel, std::vector<float> (64, 7.0f));
}

TEST (ButterworthFilter, ZeroSamplesWriteNothingAndResetClearsTheState)
{
    auto section = makeSection (44100.0f);
    section->setupLowPass (500.0f);
    auto left = filtertest::noise (64, 6), right = filtertest::noise (64, 7);
    section->processBlock (left.data(), right.data(), left.data(), right.data(), 64);

    // This is a copy taken before the empty call, since auto drops a reference.
    const auto stateBefore = section->getLeftState();
    std::vector<float> sentinel (8, 3.0f);
    section->processBlock (left.data(), right.data(), sentinel.data(), sentinel.data(), 0);
    EXPECT_EQ (sentinel, std::vector<float> (8, 3.0f));
    EXPECT_EQ (section->getLeftState().w1, stateBefore.w1);

    // Reset is for the signal history alone; the coefficients must survive it, so a section can go
    // on without a new setup.
    const auto gain = section->getGain();
    section->reset();
    for (const auto& state : { section->getLeftState(), section->getRightState() })
    {
        EXPECT_EQ (state.w, 0.0f);
        EXPECT_EQ (state.w1, 0.0f);
        EXPECT_EQ (state.w2, 0.0f);
    }
    EXPECT_EQ (section->getGain(), gain);
}

// At low sample rates the crossover frequencies reach Nyquist, where the prewarped tangent has its
// pole: the section must then stay stable instead of indexing past it.
TEST (ButterworthFilter, CutoffsAtOrAboveTheTableLimitKeepTheSectionStable)
{
    constexpr float sampleRate = 8000.0f;

    for (const bool isLowPass : { true, false })
    {
        // Twice Nyquist: far past the pole, certainly held at the limit.
        auto atLimit = makeSection (sampleRate);
        isLowPass ? atLimit->setupLowPass (sampleRate) : atLimit->setupHighPass (sampleRate);

        // The list starts at 3995 Hz, just under the 4000 Hz Nyquist frequency, which must already
        // give the held coefficients, and ends with infinity, which has no usable table position.
        const float requests[] = { 3995.0f, 4000.0f, 5120.0f, 10240.0f, 16000.0f, 1.0e9f,
                                   std::numeric_limits<float>::infinity() };

        for (const auto frequency : requests)
        {
            auto section = makeSection (sampleRate);
            isLowPass ? section->setupLowPass (frequency) : section->setupHighPass (frequency);

            EXPECT_EQ (section->getFeedbackCoefficient0(), atLimit->getFeedbackCoefficient0()) << frequency;
            EXPECT_EQ (section->getFeedbackCoefficient1(), atLimit->getFeedbackCoefficient1()) << frequency;
            EXPECT_EQ (section->getGain(), atLimit->getGain()) << frequency;

            // Poles inside the unit circle: |c1| < 1 and |c0| < 1 - c1.
            EXPECT_LT (std::abs (section->getFeedbackCoefficient1()), 1.0f);
            EXPECT_LT (std::abs (section->getFeedbackCoefficient0()), 1.0f - section->getFeedbackCoefficient1());

            auto signal = filtertest::noise (8000, 8);
            section->processBlock (signal.data(), nullptr, signal.data(), nullptr, 8000);
            EXPECT_TRUE (filtertest::allFinite (signal));
            // The noise peaks at 1, so this wide bound doesn't judge the response; it catches an
            // output that grows over the 8000 samples.
            EXPECT_LT (filtertest::peak (signal), 8.0f);
        }
    }
}

TEST (ButterworthFilter, NegativeOrNanCutoffsCountAsZero)
{
    // NaN compares false with every number, so a plain test for frequency < 0 would let it
    // through. The expected values are those of k = 0: d = 1, gain 0 and feedback coefficients 2
    // and -1.
    for (const auto frequency : { -100.0f, std::numeric_limits<float>::quiet_NaN(),
                                  -std::numeric_limits<float>::infinity() })
    {
        auto section = makeSection (44100.0f);
        section->setupLowPass (frequency);
        EXPECT_EQ (section->getGain(), 0.0f);
        EXPECT_EQ (section->getFeedbackCoefficient0(), 2.0f);
        EXPECT_EQ (section->getFeedbackCoefficient1(), -1.0f);
    }
}

TEST (ButterworthFilter, EveryCutoffBelowTheTableLimitGetsExactlyThePartCoefficients)
{
    TrigLookupTable table;

    for (const float sampleRate : { 8000.0f, 44100.0f, 48000.0f, 96000.0f })
    {
        auto section = makeSection (sampleRate);
        const auto limitFrequency = ButterworthFilter::highestCutoffRatio * sampleRate;

        // A sweep from 0 to 0.999 of the limit, one cutoff per thousandth.
        for (int i = 0; i < 1000; ++i)
        {
            const auto frequency = limitFrequency * static_cast<float> (i) / 1000.0f;
            // One section is set up again for each cutoff, so the coefficients must depend on the
            // latest setup alone. The high-pass is enough here because the feedback coefficients
            // are the same for both types.
            section->setupHighPass (frequency);
            const auto expected = writtenCoefficients (table, section->getFrequencyScale(), frequency, false);
            // ASSERT ends the test at the first mismatch, where EXPECT could report thousands of
            // them.
            ASSERT_EQ (section->getFeedbackCoefficient0(), expected.c0) << sampleRate << " Hz, " << frequency;
            ASSERT_EQ (section->getFeedbackCoefficient1(), expected.c1) << sampleRate << " Hz, " << frequency;
            ASSERT_EQ (section->getGain(), expected.gain) << sampleRate << " Hz, " << frequency;
        }
    }
}
