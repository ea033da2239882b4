#include "processor/dsp/BandResponseModel.h"
#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

using namespace signalpath;
using namespace korvelin;

namespace
{
constexpr int kBlock = 512;

struct Prepared
{
    std::unique_ptr<KorvelinTemplateAudioProcessor> processor;
    double sampleRate;
};

/** A processor prepared as a host would, reset so that smoothers and lags start at their targets. */
Prepared prepare (Layout layout, double sampleRate = 48000.0, bool resetFirst = true)
{
    auto processor = makeProcessor (layout);
    processor->prepareToPlay (sampleRate, kBlock);

    if (resetFirst)
        processor->reset();

    return { std::move (processor), sampleRate };
}

/** Noise on each input channel, a different sequence on each. */
Channels noiseInput (Layout layout, int numSamples)
{
    Channels input;
    for (int channel = 0; channel < inputChannels (layout); ++channel)
        input.push_back (noise (numSamples, 11u + static_cast<uint32_t> (channel)));
    return input;
}

/** What the processor's bands are split from: a mono input feeds both sides of a stereo output. */
Channels splitInput (Layout layout, const Channels& input)
{
    if (layout == Layout::monoToStereo)
        return { input[0], input[0] };

    return input;
}
} // namespace

TEST (ProcessorBandSum, AllGatesOpenGiveExactlyTheSumOfTheBands)
{
    struct Case
    {
        float frequencyControl;
        float factor;
    };

    // The splits move with the frequency control: one octave down at -100 %, one up at +100 %.
    for (const auto layout : kLayouts)
        for (const auto rate : { 44100.0, 48000.0 })
            for (const auto c : { Case { 0.0f, 1.0f }, Case { -100.0f, 0.5f }, Case { 100.0f, 2.0f }, Case { -50.0f, 0.75f } })
            {
                SCOPED_TRACE (testing::Message() << name (layout) << " at " << rate << " Hz, frequency " << c.frequencyControl);
                auto prepared = prepare (layout, rate);
                setParameter (*prepared.processor, kParameter_FilterFrequency, c.frequencyControl);

                const auto input = noiseInput (layout, 4096);
                const auto output = run (*prepared.processor, input, kBlock);
                const auto expected = ReferenceBands (splitInput (layout, input), static_cast<float> (rate), kBlock, c.factor).sum();

                ASSERT_EQ (output.size(), expected.size());
                for (size_t channel = 0; channel < output.size(); ++channel)
                    EXPECT_EQ (largestDifference (output[channel], expected[channel]), 0.0f) << "channel " << channel;
            }
}

TEST (ProcessorBandSum, TheSumDipsNearTheMiddleSplitAsItsFiltersDescribe)
{
    // No all-pass crosses the 640 Hz split, so the two halves' phases differ there and the sum dips by
    // about 1.5 dB; elsewhere it is flat.
    const bandmodel::Model model;
    const auto settle = 12000;
    const auto window = 12000; // whole cycles of every frequency below, a multiple of 4 Hz

    for (const auto frequency : { 100.0, 400.0, 640.0, 1000.0, 4000.0, 12000.0 })
    {
        SCOPED_TRACE (frequency);
        auto prepared = prepare (Layout::monoToMono);
        const auto output = run (*prepared.processor, { sine (settle + window, frequency, 48000.0) }, kBlock);

        const auto measured = 20.0 * std::log10 (bandmodel::amplitudeAt (output[0].data() + settle, window, frequency, 48000.0) / 0.5);
        EXPECT_NEAR (measured, model.sumDb (frequency, bandmodel::allBands()), 0.02);
    }

    EXPECT_NEAR (model.sumDb (640.0, bandmodel::allBands()), -1.47, 0.05);
}

TEST (ProcessorBandSum, MixAtZeroGivesTheBandSumWhateverElseIsSet)
{
    for (const auto layout : kLayouts)
    {
        SCOPED_TRACE (name (layout));
        auto prepared = prepare (layout);
        auto& processor = *prepared.processor;
        setParameter (processor, kParameter_FilterMix, 0.0f);
        setParameter (processor, kParameter_FilterLevel, 0.0f);
        setParameter (processor, kParameter_FilterSpread, 100.0f);
        setParameter (processor, kParameter_FilterType, 4.0f);
        setParameter (processor, kParameter_FilterResonance, 100.0f);
        setParameter (processor, kParameter_GateTime, 30.0f);
        for (int lane = 0; lane < 8; lane += 2)
            setLane (processor, 0, lane, false);

        const auto input = noiseInput (layout, 4096);
        const auto output = run (processor, input, kBlock);
        const auto expected = ReferenceBands (splitInput (layout, input), 48000.0f, kBlock).sum();

        for (size_t channel = 0; channel < output.size(); ++channel)
            EXPECT_EQ (largestDifference (output[channel], expected[channel]), 0.0f);
    }
}

TEST (ProcessorBandSum, LevelAtZeroWithFullMixIsSilence)
{
    auto prepared = prepare (Layout::stereoToStereo);
    setParameter (*prepared.processor, kParameter_FilterLevel, 0.0f);

    const auto output = run (*prepared.processor, noiseInput (Layout::stereoToStereo, 2048), kBlock);
    EXPECT_EQ (peak (output[0]), 0.0f);
    EXPECT_EQ (peak (output[1]), 0.0f);
}

TEST (ProcessorBandSum, AClosedLaneRemovesExactlyItsBand)
{
    for (const auto lane : { 0, 3, 4, 7 })
        for (const auto layout : { Layout::monoToMono, Layout::stereoToStereo })
        {
            SCOPED_TRACE (testing::Message() << "lane " << lane << ", " << name (layout));
            auto prepared = prepare (layout);
            setLane (*prepared.processor, 0, lane, false);

            const auto input = noiseInput (layout, 4096);
            const auto output = run (*prepared.processor, input, kBlock);
            const auto expected = ReferenceBands (input, 48000.0f, kBlock).sum ({ lane });

            for (size_t channel = 0; channel < output.size(); ++channel)
                EXPECT_EQ (largestDifference (output[channel], expected[channel]), 0.0f);
        }
}

TEST (ProcessorBandSum, BandLevelsScaleTheirBands)
{
    // A band level at 0 % silences the band like a closed lane; at 200 % the band counts twice.
    auto prepared = prepare (Layout::monoToMono);
    setParameter (*prepared.processor, kParameter_Band3Level, 0.0f);
    setParameter (*prepared.processor, kParameter_Band6Level, 200.0f);

    const auto input = noiseInput (Layout::monoToMono, 4096);
    const auto output = run (*prepared.processor, input, kBlock);

    const ReferenceBands reference (input, 48000.0f, kBlock);
    auto expected = reference.sum ({ 2 });
    for (size_t i = 0; i < expected[0].size(); ++i)
        expected[0][i] += reference.bands[5][0][i];

    EXPECT_LT (largestDifference (output[0], expected[0]), 1.0e-6f);
}

TEST (ProcessorBandSum, WithoutResetTheSmoothedValuesGlideUpFromZero)
{
    // After construction the smoothers start from 0 unless the host resets the processor: with the level
    // at 0 the output starts as the unprocessed band sum (a mix of 0) and fades to silence as the mix
    // glides to its 100 %. With a reset it is silent from the first sample.
    for (const auto resetFirst : { false, true })
    {
        SCOPED_TRACE (resetFirst ? "reset" : "not reset");
        auto prepared = prepare (Layout::monoToMono, 48000.0, resetFirst);
        setParameter (*prepared.processor, kParameter_FilterLevel, 0.0f);

        const auto input = noiseInput (Layout::monoToMono, 36000);
        const auto output = run (*prepared.processor, input, kBlock);

        const std::vector<float> start (output[0].begin(), output[0].begin() + 512);
        const std::vector<float> end (output[0].begin() + 24000, output[0].end());

        if (resetFirst)
        {
            EXPECT_EQ (peak (output[0]), 0.0f);
        }
        else
        {
            EXPECT_GT (peak (start), 0.5f * peak (input[0]));
            EXPECT_LT (peak (end), 1.0e-4f);
        }
    }
}
