/*
 * Checks a crossover filter in two ways: by comparing output buffers for exact equality, and by
 * measuring the magnitude of impulse responses in decibels. Most tests get a prepared and set-up
 * filter from makeFilter and push one channel through it in place with run; those on channel
 * handling call processBlock directly with four pointers. The filter keeps state between calls, so
 * a test that needs a clean start builds a new filter, while those on mono, reset and repeated
 * preparation feed one filter several blocks on purpose. Exact comparisons only hold when both
 * filters see the same setup and the same history.
 */
#include "dsp/LinkwitzRileyFilter.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Prepares before setup, so the split frequency is applied with the sample rate already known.
// Each call gives a filter without history, which lets callers compare two results sample by
// sample.
std::unique_ptr<LinkwitzRileyFilter> makeFilter (int mode, float frequency, float sampleRate = 44100.0f)
{
    auto filter = std::make_unique<LinkwitzRileyFilter>();
    filter->prepare (sampleRate);
    filter->setup (mode, frequency);
    return filter;
}

// Works on its own copy of the signal, so the caller's input can be reused for the next filter.
// Both right pointers are null, which makes this a mono run. The filter's state stays behind: a
// second call on the same filter continues the first signal.
std::vector<float> run (LinkwitzRileyFilter& filter, std::vector<float> signal)
{
    filter.processBlock (signal.data(), nullptr, signal.data(), nullptr, static_cast<int> (signal.size()));
    return signal;
}

constexpr int modes[] = { LinkwitzRileyFilter::lowPass, LinkwitzRileyFilter::highPass, LinkwitzRileyFilter::allPass };
} // namespace

TEST (LinkwitzRileyFilter, ConstructionGivesModeZeroAndRoomFor16384Samples)
{
    LinkwitzRileyFilter filter;
    EXPECT_EQ (filter.getMode(), 0);
    EXPECT_EQ (filter.getMaxBlockSize(), 16384);
}

// Switching modes must not disturb the sections of the mode left behind. A low-pass setup leaves
// the high-pass gain at zero, and after the change to high-pass the low-pass section still reads
// its middle coefficient of 2. The sign tells the types apart: 2 places the section's zeros at
// Nyquist, -2 places them at 0 Hz.
TEST (LinkwitzRileyFilter, SetupTouchesOnlyTheSectionsOfItsMode)
{
    auto filter = makeFilter (LinkwitzRileyFilter::lowPass, 500.0f);
    EXPECT_NE (filter->getLowPass1().getGain(), 0.0f);
    EXPECT_EQ (filter->getLowPass2().getGain(), filter->getLowPass1().getGain());
    EXPECT_EQ (filter->getHighPass1().getGain(), 0.0f);

    filter->setup (LinkwitzRileyFilter::highPass, 500.0f);
    EXPECT_EQ (filter->getMode(), 1);
    EXPECT_NE (filter->getHighPass2().getGain(), 0.0f);
    EXPECT_EQ (filter->getHighPass2().getMiddle(), -2.0f);
    EXPECT_EQ (filter->getLowPass1().getMiddle(), 2.0f);
}

// Uses three separate filters, because one filter run three times would carry state from one
// mode's pass into the next.
TEST (LinkwitzRileyFilter, LowPassPlusHighPassIsTheAllPass)
{
    const auto input = filtertest::noise (4096, 10);
    const auto lowPassed = run (*makeFilter (LinkwitzRileyFilter::lowPass, 640.0f), input);
    const auto highPassed = run (*makeFilter (LinkwitzRileyFilter::highPass, 640.0f), input);
    const auto allPassed = run (*makeFilter (LinkwitzRileyFilter::allPass, 640.0f), input);

    // The all-pass runs the very same sections into its scratch buffers, so the sum is exact.
    for (size_t i = 0; i < input.size(); ++i)
        ASSERT_EQ (allPassed[i], lowPassed[i] + highPassed[i]) << "sample " << i;
}

TEST (LinkwitzRileyFilter, MagnitudesAtAndAroundTheCrossover)
{
    // Two cascaded Butterworth sections give a magnitude of 1 / (1 + r^4), with r the distance
    // from the split as a frequency ratio. At the split r is 1, so the gain is 1/2 or -6.02 dB;
    // one octave into the stop band r is 2, so it is 1/17 or -24.6 dB. The 0.5 dB tolerance there
    // leaves room for the frequency warping of a digital filter.
    struct Case { int mode; double frequency; double expectedDb; double tolerance; };
    const Case cases[] = {
        { LinkwitzRileyFilter::lowPass, 1000.0, -6.0206, 0.05 },
        { LinkwitzRileyFilter::highPass, 1000.0, -6.0206, 0.05 },
        { LinkwitzRileyFilter::lowPass, 100.0, 0.0, 0.01 },
        { LinkwitzRileyFilter::highPass, 10000.0, 0.0, 0.01 },
        { LinkwitzRileyFilter::lowPass, 2000.0, -24.6, 0.5 },  // 24 dB per octave above
        { LinkwitzRileyFilter::highPass, 500.0, -24.6, 0.5 },  // and below
    };

    for (const auto& c : cases)
    {
        // A new filter for each case keeps the tail of the previous impulse out of the measured
        // response.
        const auto response = run (*makeFilter (c.mode, 1000.0f, 48000.0f), filtertest::impulse (16384));
        EXPECT_NEAR (filtertest::magnitudeDb (response, c.frequency, 48000.0), c.expectedDb, c.tolerance)
            << "mode " << c.mode << " at " << c.frequency << " Hz";
    }
}

// Flat within 0.01 dB wherever the sections' single-precision coefficients allow it; a split far below
// the sample rate is a few hundredths of a dB off near 20 Hz, from the rounding of its feedback
// coefficients (the same deviation shows in the response computed from the coefficients themselves).
TEST (LinkwitzRileyFilter, AllPassIsFlatOverTheAudioRange)
{
    struct Case { float sampleRate; float frequency; double toleranceDb; };
    const Case cases[] = {
        { 44100.0f, 80.0f, 0.01 }, { 44100.0f, 640.0f, 0.01 }, { 44100.0f, 10240.0f, 0.01 },
        { 48000.0f, 160.0f, 0.01 }, { 48000.0f, 640.0f, 0.01 }, { 48000.0f, 10240.0f, 0.01 },
        { 96000.0f, 320.0f, 0.01 }, { 96000.0f, 640.0f, 0.01 }, { 96000.0f, 10240.0f, 0.01 },
        // Measured +0.017, -0.015, +0.034, +0.083 and -0.016 dB near 20 Hz.
        { 44100.0f, 40.0f, 0.03 }, { 48000.0f, 80.0f, 0.03 }, { 48000.0f, 40.0f, 0.05 },
        { 96000.0f, 40.0f, 0.1 }, { 96000.0f, 160.0f, 0.03 },
    };

    for (const auto& c : cases)
    {
        // At 96 kHz these 65536 samples last about 0.68 s, more than 13 periods of 20 Hz, so the
        // lowest frequencies are measured over several cycles. The length is also four times the
        // default block size of 16384, so the all-pass has to split the work.
        const auto response = run (*makeFilter (LinkwitzRileyFilter::allPass, c.frequency, c.sampleRate),
                                   filtertest::impulse (65536));

        // The upper limit of 20 kHz stays below the lowest Nyquist frequency among the cases,
        // 22.05 kHz.
        for (const auto f : filtertest::logFrequencies (20.0, 20000.0, 61))
            EXPECT_NEAR (filtertest::magnitudeDb (response, f, c.sampleRate), 0.0, c.toleranceDb)
                << c.sampleRate << " Hz, split " << c.frequency << ", at " << f;
    }
}

// In-place use is hardest on the all-pass, whose low and high paths both need the original input:
// a result written too early would feed the second path with filtered samples.
TEST (LinkwitzRileyFilter, InPlaceEqualsOutOfPlaceInEveryMode)
{
    const auto left = filtertest::noise (1000, 11);
    const auto right = filtertest::noise (1000, 12);

    for (const auto mode : modes)
    {
        auto separate = makeFilter (mode, 300.0f);
        auto inPlace = makeFilter (mode, 300.0f);

        // The out pair starts as a copy of the input, since the in-place filter reads from and
        // writes to the same buffers.
        auto inLeft = left, inRight = right, outLeft = left, outRight = right;
        std::vector<float> separateLeft (1000), separateRight (1000);
        separate->processBlock (inLeft.data(), inRight.data(), separateLeft.data(), separateRight.data(), 1000);
        inPlace->processBlock (outLeft.data(), outRight.data(), outLeft.data(), outRight.data(), 1000);

        EXPECT_EQ (inLeft, left) << "mode " << mode << " changed its input";
        EXPECT_EQ (outLeft, separateLeft) << "mode " << mode;
        EXPECT_EQ (outRight, separateRight) << "mode " << mode;
    }
}

// Gives two filters the same stereo history, then lets one of them run two extra mono blocks. If
// mono leaves the right state alone, the right outputs of a final stereo block must still agree.
TEST (LinkwitzRileyFilter, MonoLeavesTheRightChannelAndItsStateUntouched)
{
    const auto first = filtertest::noise (256, 13);
    const auto second = filtertest::noise (256, 14);

    for (const auto mode : modes)
    {
        auto withMono = makeFilter (mode, 200.0f);
        auto stereoOnly = makeFilter (mode, 200.0f);

        auto a = first, b = first;
        withMono->processBlock (a.data(), b.data(), a.data(), b.data(), 256);
        // The first call overwrote both buffers in place, so they are refilled to give the second
        // filter the same block.
        a = first, b = first;
        stereoOnly->processBlock (a.data(), b.data(), a.data(), b.data(), 256);

        // Two mono blocks, one per missing pointer; the right buffer given must stay as it was.
        auto monoLeft = second;
        std::vector<float> sentinel (256, 5.0f);
        // Here the right input is missing but an output buffer is given, and in the next call it
        // is the other way round. Either missing pointer alone must be enough to select mono.
        withMono->processBlock (monoLeft.data(), nullptr, monoLeft.data(), sentinel.data(), 256);
        withMono->processBlock (monoLeft.data(), sentinel.data(), monoLeft.data(), nullptr, 256);
        EXPECT_EQ (sentinel, std::vector<float> (256, 5.0f)) << "mode " << mode;

        std::vector<float> leftOut (256), rightOut (256), referenceLeft (256), referenceRight (256);
        auto inLeft = second, inRight = second;
        withMono->processBlock (inLeft.data(), inRight.data(), leftOut.data(), rightOut.data(), 256);
        stereoOnly->processBlock (inLeft.data(), inRight.data(), referenceLeft.data(), referenceRight.data(), 256);

        EXPECT_EQ (rightOut, referenceRight) << "mode " << mode;
        // The left outputs must differ, which shows that the mono blocks did advance the left
        // state and that the match on the right is not due to idle calls.
        EXPECT_NE (leftOut, referenceLeft) << "mode " << mode;
    }
}

TEST (LinkwitzRileyFilter, ResetClearsTheStateButKeepsTheSetup)
{
    const auto input = filtertest::noise (512, 15);

    for (const auto mode : modes)
    {
        auto used = makeFilter (mode, 150.0f);
        // Fills the state with unrelated noise first; without it, a reset that did nothing would
        // pass as well.
        run (*used, filtertest::noise (512, 16));
        used->reset();

        EXPECT_EQ (run (*used, input), run (*makeFilter (mode, 150.0f), input)) << "mode " << mode;
        EXPECT_EQ (used->getMode(), mode);
    }
}

TEST (LinkwitzRileyFilter, ModesOutsideZeroToTwoAndEmptyBlocksWriteNothing)
{
    const auto input = filtertest::noise (64, 17);

    for (const auto mode : { -1, 3, 42 })
    {
        auto filter = makeFilter (mode, 150.0f);
        std::vector<float> output (64, 9.0f);
        auto in = input;
        // Both output pointers share one buffer, so a write by either channel would replace the
        // 9s.
        filter->processBlock (in.data(), in.data(), output.data(), output.data(), 64);
        EXPECT_EQ (output, std::vector<float> (64, 9.0f)) << "mode " << mode;
    }

    for (const auto mode : modes)
    {
        auto filter = makeFilter (mode, 150.0f);
        std::vector<float> output (64, 9.0f);
        auto in = input;
        filter->processBlock (in.data(), in.data(), output.data(), output.data(), 0);
        EXPECT_EQ (output, std::vector<float> (64, 9.0f)) << "mode " << mode;
    }
}

// With room for 64 samples, 1000 samples take 16 pieces, the last holding 40. The reference
// handles them in one go, so equality requires the state to carry over each boundary without a gap
// or a repeated sample.
TEST (LinkwitzRileyFilter, AllPassLongerThanItsScratchBuffersRunsInPieces)
{
    const auto input = filtertest::noise (1000, 18);

    auto small = std::make_unique<LinkwitzRileyFilter>();
    small->setMaxBlockSize (64);
    small->prepare (44100.0f);
    small->setup (LinkwitzRileyFilter::allPass, 400.0f);
    EXPECT_EQ (small->getMaxBlockSize(), 64);

    EXPECT_EQ (run (*small, input), run (*makeFilter (LinkwitzRileyFilter::allPass, 400.0f), input));
}

// The buffer starts as noise, so a peak of zero means the filter wrote silence over it. That
// differs from an unknown mode, which leaves the output as it was.
TEST (LinkwitzRileyFilter, AllPassBeforeAnyPreparationOutputsSilence)
{
    LinkwitzRileyFilter filter;
    filter.setup (LinkwitzRileyFilter::allPass, 400.0f);
    auto signal = filtertest::noise (64, 19);
    filter.processBlock (signal.data(), nullptr, signal.data(), nullptr, 64);
    EXPECT_EQ (filtertest::peak (signal), 0.0f);
}

// Both filters reach the same state before one is prepared again at the same rate. Clearing the
// state there would drop the ringing left from the first block and change the second output.
TEST (LinkwitzRileyFilter, PreparingAgainKeepsTheState)
{
    const auto input = filtertest::noise (256, 20);
    auto prepared = makeFilter (LinkwitzRileyFilter::allPass, 300.0f);
    auto preparedTwice = makeFilter (LinkwitzRileyFilter::allPass, 300.0f);

    run (*prepared, input);
    run (*preparedTwice, input);
    preparedTwice->prepare (44100.0f);

    EXPECT_EQ (run (*prepared, input), run (*preparedTwice, input));
}

// At 8 kHz the splits at "FilterFrequency" +100 % (up to 10240 Hz) lie at or past Nyquist.
TEST (LinkwitzRileyFilter, SplitsAtOrAboveNyquistAtEightKilohertzStayFiniteBoundedAndFlat)
{
    // Nyquist is 4000 Hz at this rate, so the first split lies on it and the other two beyond it.
    for (const auto frequency : { 4000.0f, 5120.0f, 10240.0f })
    {
        for (const auto mode : modes)
        {
            auto filter = makeFilter (mode, frequency, 8000.0f);
            const auto output = run (*filter, filtertest::noise (16000, 21));
            EXPECT_TRUE (filtertest::allFinite (output)) << "mode " << mode << " at " << frequency;
            // A loose bound that catches growing oscillation over two seconds of noise rather than
            // checking an exact level.
            EXPECT_LT (filtertest::peak (output), 8.0f) << "mode " << mode << " at " << frequency;
        }

        const auto response = run (*makeFilter (LinkwitzRileyFilter::allPass, frequency, 8000.0f),
                                   filtertest::impulse (8192));
        for (const auto f : filtertest::logFrequencies (20.0, 3900.0, 31))
            EXPECT_NEAR (filtertest::magnitudeDb (response, f, 8000.0), 0.0, 0.01) << frequency << " at " << f;

        // Held just below Nyquist, the low-pass passes the audio band and the high-pass removes it.
        const auto lowPassed = run (*makeFilter (LinkwitzRileyFilter::lowPass, frequency, 8000.0f), filtertest::impulse (8192));
        EXPECT_NEAR (filtertest::magnitudeDb (lowPassed, 1000.0, 8000.0), 0.0, 0.01) << frequency;
    }
}
