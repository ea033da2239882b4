/*
 * Checks the splitting of a signal into four bands by nine filters. A crossover is prepared, set
 * up with three rising split frequencies and run in one call; its bands are then added up or
 * measured one by one. The central property is that the bands sum to three all-passes in series,
 * which makes the sum flat in level though not in phase. The other tests cover stereo and mono
 * use, reset, block sizes, empty blocks and splits above Nyquist.
 */
#include "dsp/FourBandCrossoverFilter.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

namespace
{
using Bands = std::array<std::vector<float>, 4>;

// The tests pick rows of the table below by index (0, 1 and 2), so its order matters and new rows
// belong at the end.
struct Split
{
    float sampleRate;
    float f1, f2, f3;
};

// The processor's two crossovers at "FilterFrequency" 0 (the first two), -100 % and +100 %, at three rates.
const Split splits[] = {
    { 44100.0f, 80.0f, 160.0f, 320.0f },
    { 44100.0f, 1280.0f, 2560.0f, 5120.0f },
    { 48000.0f, 40.0f, 80.0f, 160.0f },
    { 48000.0f, 640.0f, 1280.0f, 2560.0f },
    { 96000.0f, 160.0f, 320.0f, 640.0f },
    { 96000.0f, 2560.0f, 5120.0f, 10240.0f },
};

// A block size of 0 leaves the filters at their own size. The tests still pass up to 65536 samples
// in one call, so they rely on the crossover coping with input longer than that size.
std::unique_ptr<FourBandCrossoverFilter> makeCrossover (const Split& split, int maxBlockSize = 0)
{
    auto crossover = std::make_unique<FourBandCrossoverFilter>();
    crossover->prepare (split.sampleRate, maxBlockSize);
    crossover->setup (split.f1, split.f2, split.f3);
    return crossover;
}

// The input is taken by value, so the caller's signal stays available for a comparison. Null right
// pointers throughout make the run mono.
Bands runMono (FourBandCrossoverFilter& crossover, std::vector<float> input)
{
    const auto n = static_cast<int> (input.size());
    Bands bands;
    for (auto& band : bands)
        band.assign (input.size(), 0.0f);

    crossover.processBlock (input.data(), nullptr, bands[0].data(), nullptr, bands[1].data(), nullptr,
                            bands[2].data(), nullptr, bands[3].data(), nullptr, n);
    return bands;
}

// The bands are added without weights or delays; they line up because each has passed a filter for
// each split that shapes its phase alike.
std::vector<float> sumOf (const Bands& bands)
{
    std::vector<float> sum (bands[0].size(), 0.0f);
    for (const auto& band : bands)
        for (size_t i = 0; i < sum.size(); ++i)
            sum[i] += band[i];
    return sum;
}

/** AP(f1)·AP(f2)·AP(f3): what the four bands must add up to. */
std::vector<float> allPassCascade (const Split& split, std::vector<float> signal)
{
    for (const auto frequency : { split.f1, split.f2, split.f3 })
    {
        // Each pass filters the signal in place, which puts the three all-passes in series. Each
        // gets a new filter, so no state passes from one split to the next.
        auto allPass = std::make_unique<LinkwitzRileyFilter>();
        allPass->prepare (split.sampleRate);
        allPass->setup (LinkwitzRileyFilter::allPass, frequency);
        allPass->processBlock (signal.data(), nullptr, signal.data(), nullptr, static_cast<int> (signal.size()));
    }

    return signal;
}
} // namespace

TEST (FourBandCrossoverFilter, SetupGivesTheNineFiltersTheirModes)
{
    const auto crossover = makeCrossover (splits[0]);
    // The modes are compared as plain numbers in filter order, so renumbering the modes or
    // rearranging the filters fails here. Each of the three modes occurs three times.
    const int expectedModes[] = { 0, 2, 2, 1, 0, 2, 1, 0, 1 };

    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (crossover->getFilter (i).getMode(), expectedModes[i]) << "filter " << i;
}

TEST (FourBandCrossoverFilter, BandsAddUpToTheCascadeOfThreeAllPasses)
{
    for (const auto& split : splits)
    {
        const auto input = filtertest::noise (8192, 30);
        // At each split the low- and high-pass add up to an all-pass. Bands 3 and 4 together give
        // HP(f1)·HP(f2)·AP(f3), adding band 2 gives HP(f1)·AP(f2)·AP(f3), and band 1 completes the
        // three all-passes. This works only because bands 1 and 2 pass all-passes for the splits
        // they don't otherwise meet.
        const auto sum = sumOf (runMono (*makeCrossover (split), input));
        const auto expected = allPassCascade (split, input);

        // Equal up to single-precision rounding, which the sections of the lowest splits amplify (measured
        // 1.9e-4 at most, for 40 Hz at 48 kHz, with noise of unit peak; a wrong band differs by tenths).
        float worst = 0.0f;
        // The largest error is collected first, so a failing split gives one message and not one
        // per sample.
        for (size_t i = 0; i < input.size(); ++i)
            worst = std::max (worst, std::abs (sum[i] - expected[i]));
        EXPECT_LT (worst, 5.0e-4f) << split.sampleRate << " Hz, splits from " << split.f1;
    }
}

// The bands add up to three all-passes; how flat those are is set by the product's single-precision
// sections, whose rounded feedback coefficients leave an all-pass split far below the sample rate
// (f / fs under about 0.002) a few hundredths of a dB off flat near 20 Hz.
TEST (FourBandCrossoverFilter, BandSumIsFlatOverTheAudioRange)
{
    struct Case { Split split; double toleranceDb; };
    const Case cases[] = {
        { { 44100.0f, 80.0f, 160.0f, 320.0f }, 0.01 },
        { { 44100.0f, 160.0f, 320.0f, 640.0f }, 0.01 },
        { { 44100.0f, 640.0f, 1280.0f, 2560.0f }, 0.01 },
        { { 44100.0f, 1280.0f, 2560.0f, 5120.0f }, 0.01 },
        { { 44100.0f, 2560.0f, 5120.0f, 10240.0f }, 0.01 },
        { { 48000.0f, 160.0f, 320.0f, 640.0f }, 0.01 },
        { { 48000.0f, 640.0f, 1280.0f, 2560.0f }, 0.01 },
        { { 48000.0f, 1280.0f, 2560.0f, 5120.0f }, 0.01 },
        { { 48000.0f, 2560.0f, 5120.0f, 10240.0f }, 0.01 },
        { { 96000.0f, 640.0f, 1280.0f, 2560.0f }, 0.01 },
        { { 96000.0f, 1280.0f, 2560.0f, 5120.0f }, 0.01 },
        { { 96000.0f, 2560.0f, 5120.0f, 10240.0f }, 0.01 },
        // Lowest splits, limited by single precision (measured: +0.021, -0.016, +0.017, -0.017,
        // +0.027 and +0.111 dB at 20 Hz).
        { { 44100.0f, 40.0f, 80.0f, 160.0f }, 0.03 },
        { { 48000.0f, 80.0f, 160.0f, 320.0f }, 0.03 },
        { { 48000.0f, 40.0f, 80.0f, 160.0f }, 0.03 },
        { { 96000.0f, 160.0f, 320.0f, 640.0f }, 0.03 },
        { { 96000.0f, 80.0f, 160.0f, 320.0f }, 0.04 },
        { { 96000.0f, 40.0f, 80.0f, 160.0f }, 0.15 },
    };

    for (const auto& c : cases)
    {
        // The response has to die out within the window. The slowest sections, 40 Hz at 96 kHz,
        // fall by a factor of e in about 540 samples, so 65536 samples are ample.
        const auto response = sumOf (runMono (*makeCrossover (c.split), filtertest::impulse (65536)));

        // Sixty steps over three decades put neighbouring frequencies about 12 % apart. An
        // all-pass has magnitude 1, hence the target of 0 dB.
        for (const auto f : filtertest::logFrequencies (20.0, 20000.0, 61))
            EXPECT_NEAR (filtertest::magnitudeDb (response, f, c.split.sampleRate), 0.0, c.toleranceDb)
                << c.split.sampleRate << " Hz, splits from " << c.split.f1 << ", at " << f;
    }
}

TEST (FourBandCrossoverFilter, EachBandHasTheMagnitudeOfItsLowAndHighPasses)
{
    const Split split { 48000.0f, 80.0f, 160.0f, 320.0f };
    const auto bands = runMono (*makeCrossover (split), filtertest::impulse (65536));

    // Fourth-order Linkwitz-Riley magnitudes after the bilinear transform's frequency warping.
    const auto warped = [&] (double f) { return std::tan (3.14159265358979323846 * f / split.sampleRate); };
    // Squaring a Butterworth section turns its magnitude 1 / sqrt (1 + r) into 1 / (1 + r). At the
    // split r is 1, so low- and high-pass are both 0.5, or -6.02 dB, and at any frequency the two
    // magnitudes add up to 1.
    const auto lowPass = [&] (double fc, double f) { const auto r = std::pow (warped (f) / warped (fc), 4.0); return 1.0 / (1.0 + r); };
    const auto highPass = [&] (double fc, double f) { const auto r = std::pow (warped (f) / warped (fc), 4.0); return r / (1.0 + r); };

    for (const auto f : filtertest::logFrequencies (20.0, 20000.0, 61))
    {
        // The all-passes in the first two bands are left out because they change the phase and not
        // the magnitude.
        const double expected[] = { lowPass (split.f1, f),
                                    lowPass (split.f2, f) * highPass (split.f1, f),
                                    lowPass (split.f3, f) * highPass (split.f2, f) * highPass (split.f1, f),
                                    highPass (split.f3, f) * highPass (split.f2, f) * highPass (split.f1, f) };

        for (size_t b = 0; b < 4; ++b)
        {
            const auto expectedDb = 20.0 * std::log10 (expected[b]);
            // Below -40 dB, a hundredth of full level, a small absolute error weighs too much for
            // a tolerance of 0.05 dB.
            if (expectedDb > -40.0)
            {
                EXPECT_NEAR (filtertest::magnitudeDb (bands[b], f, split.sampleRate), expectedDb, 0.05)
                    << "band " << b + 1 << " at " << f << " Hz";
            }
        }
    }

    // Neighbouring bands meet at -6 dB.
    EXPECT_NEAR (filtertest::magnitudeDb (bands[0], 80.0, 48000.0), -6.02, 0.05);
    // At 320 Hz the top band also carries the high-pass at 160 Hz: r is about 16, so it takes off
    // another 0.53 dB and the target is about -6.55 dB. The high-pass at 80 Hz costs just 0.03 dB
    // more, which the tolerance absorbs.
    EXPECT_NEAR (filtertest::magnitudeDb (bands[3], 320.0, 48000.0), -6.02 + 20.0 * std::log10 (highPass (160.0, 320.0)), 0.05);
}

TEST (FourBandCrossoverFilter, StereoChannelsAreSplitAlike)
{
    const auto input = filtertest::noise (2048, 31);
    const auto monoBands = runMono (*makeCrossover (splits[1]), input);

    auto crossover = makeCrossover (splits[1]);
    // Both channels get the same signal, so each must match the mono run exactly; any leak between
    // their states would break that.
    auto left = input, right = input;
    Bands bandsLeft, bandsRight;
    for (size_t b = 0; b < 4; ++b)
    {
        bandsLeft[b].assign (2048, 0.0f);
        bandsRight[b].assign (2048, 0.0f);
    }
    crossover->processBlock (left.data(), right.data(), bandsLeft[0].data(), bandsRight[0].data(),
                             bandsLeft[1].data(), bandsRight[1].data(), bandsLeft[2].data(), bandsRight[2].data(),
                             bandsLeft[3].data(), bandsRight[3].data(), 2048);

    for (size_t b = 0; b < 4; ++b)
    {
        EXPECT_EQ (bandsLeft[b], monoBands[b]) << "band " << b + 1;
        EXPECT_EQ (bandsRight[b], monoBands[b]) << "band " << b + 1;
    }
    // The bands go to separate buffers, and the input must come out unchanged.
    EXPECT_EQ (left, input);
}

TEST (FourBandCrossoverFilter, AnyNullRightPointerMakesItMonoAndLeavesTheRightUntouched)
{
    const auto input = filtertest::noise (512, 32);
    const auto expected = runMono (*makeCrossover (splits[0]), input);

    // Index 0 removes the right input and 1 to 4 the right output of one band. With 3, for
    // example, the third band has no right buffer, and the other right outputs must keep their 4.0
    // as well.
    for (int missing = 0; missing < 5; ++missing)
    {
        // A new crossover for each round is what allows the right states to be compared with zero
        // at the end.
        auto crossover = makeCrossover (splits[0]);
        auto left = input, right = input;
        Bands bandsLeft;
        std::array<std::vector<float>, 4> bandsRight;
        for (size_t b = 0; b < 4; ++b)
        {
            bandsLeft[b].assign (512, 0.0f);
            bandsRight[b].assign (512, 4.0f);
        }

        float* rightPointers[5] = { right.data(), bandsRight[0].data(), bandsRight[1].data(), bandsRight[2].data(),
                                    bandsRight[3].data() };
        rightPointers[missing] = nullptr;

        crossover->processBlock (left.data(), rightPointers[0], bandsLeft[0].data(), rightPointers[1],
                                 bandsLeft[1].data(), rightPointers[2], bandsLeft[2].data(), rightPointers[3],
                                 bandsLeft[3].data(), rightPointers[4], 512);

        for (size_t b = 0; b < 4; ++b)
        {
            EXPECT_EQ (bandsLeft[b], expected[b]) << "missing " << missing << ", band " << b + 1;
            EXPECT_EQ (bandsRight[b], std::vector<float> (512, 4.0f)) << "missing " << missing << ", band " << b + 1;
        }

        // The right state is still that of a new crossover.
        for (int i = 0; i < 9; ++i)
        {
            const auto& filter = crossover->getFilter (i);
            for (const auto* section : { &filter.getLowPass1(), &filter.getLowPass2(), &filter.getHighPass1(),
                                         &filter.getHighPass2() })
            {
                EXPECT_EQ (section->getRightState().w1, 0.0f);
                EXPECT_EQ (section->getRightState().w2, 0.0f);
            }
        }
    }
}

TEST (FourBandCrossoverFilter, ResetClearsTheStateOfAllNineFilters)
{
    const auto input = filtertest::noise (1024, 33);
    auto used = makeCrossover (splits[2]);
    // The bands are thrown away; this run is there to fill the states with something other than
    // the later input leaves.
    runMono (*used, filtertest::noise (1024, 34));
    used->reset();

    const auto expected = runMono (*makeCrossover (splits[2]), input);
    // There is no new setup after the reset, so the exact match also shows that reset keeps the
    // coefficients.
    const auto afterReset = runMono (*used, input);
    for (size_t b = 0; b < 4; ++b)
        EXPECT_EQ (afterReset[b], expected[b]) << "band " << b + 1;
}

TEST (FourBandCrossoverFilter, PrepareHandsOnlyAPositiveBlockSizeToTheFilters)
{
    auto crossover = std::make_unique<FourBandCrossoverFilter>();
    crossover->prepare (44100.0f, 0);
    // Nothing was handed down for a size of 0, so this is the size the filters start with.
    EXPECT_EQ (crossover->getFilter (5).getMaxBlockSize(), 16384);

    crossover->prepare (44100.0f, 512);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ (crossover->getFilter (i).getMaxBlockSize(), 512);

    // A negative size is ignored like 0, and the 512 from the call before stays in force.
    crossover->prepare (44100.0f, -3);
    EXPECT_EQ (crossover->getFilter (1).getMaxBlockSize(), 512);
}

TEST (FourBandCrossoverFilter, EmptyBlocksWriteNothing)
{
    auto crossover = makeCrossover (splits[0]);
    auto input = filtertest::noise (16, 35);
    std::vector<float> band (16, 2.0f);
    // The four bands can share one buffer here because no sample may be written.
    crossover->processBlock (input.data(), nullptr, band.data(), nullptr, band.data(), nullptr, band.data(), nullptr,
                             band.data(), nullptr, 0);
    EXPECT_EQ (band, std::vector<float> (16, 2.0f));
}

// At 8 kHz the top split of the high crossover at +100 % asks for 10240 Hz, above Nyquist.
TEST (FourBandCrossoverFilter, SplitsAtOrAboveNyquistStayFiniteBoundedAndFlat)
{
    // At this rate Nyquist is 4000 Hz, so the lowest split is an ordinary one and the upper two
    // are both out of range.
    const Split split { 8000.0f, 2560.0f, 5120.0f, 10240.0f };
    auto crossover = makeCrossover (split);
    const auto bands = runMono (*crossover, filtertest::noise (32000, 36));

    for (const auto& band : bands)
    {
        EXPECT_TRUE (filtertest::allFinite (band));
        EXPECT_LT (filtertest::peak (band), 8.0f);
    }

    // A second crossover is needed because the first one still holds the states of the noise,
    // which would mix into the impulse response.
    const auto response = sumOf (runMono (*makeCrossover (split), filtertest::impulse (8192)));
    // The sweep stops at 3900 Hz to stay below Nyquist. The sum stays flat even for the held
    // splits, as low-, high- and all-pass at one split share the same cutoff.
    for (const auto f : filtertest::logFrequencies (20.0, 3900.0, 31))
        EXPECT_NEAR (filtertest::magnitudeDb (response, f, 8000.0), 0.0, 0.01) << f;
}
