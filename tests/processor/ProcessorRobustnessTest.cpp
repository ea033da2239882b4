/*
 * Feeds the processor noise under extreme conditions and checks that the output stays finite and
 * below a fixed peak, or equals a reference exactly. The parameterised tests sweep filter
 * settings, layouts and block sizes at each host rate. The others pin down single rules: where
 * splits are held at a low rate, how oversized blocks are cut up, what happens before preparation,
 * and how out-of-range stored values are handled. Where a processor is prepared, the order is
 * prepareToPlay, reset, then parameters, and each combination gets a new one so that no filter
 * state carries over.
 */
#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace signalpath;
using namespace korvelin;

namespace
{
Channels noiseFor (Layout layout, int numSamples)
{
    // Each channel has its own seed, so swapped or merged stereo channels would show up in an
    // exact comparison.
    Channels input { noise (numSamples, 3u) };
    if (inputChannels (layout) > 1)
        input.push_back (noise (numSamples, 4u));
    return input;
}

void expectFiniteAndBounded (const Channels& output)
{
    for (const auto& channel : output)
    {
        // Finiteness comes first because a peak taken over NaNs can look harmless. A failed ASSERT
        // leaves only this helper, so the calling test goes on with its next combination.
        ASSERT_TRUE (allFinite (channel));
        EXPECT_LT (peak (channel), 50.0f);
    }
}

class ProcessorAtEveryRate : public testing::TestWithParam<double>
{
};
} // namespace

TEST_P (ProcessorAtEveryRate, OutputStaysFiniteForEveryFilterSetting)
{
    // At low rates the upper splits (up to 10240 Hz) and band centres (up to 15360 Hz) would reach
    // Nyquist; the processor holds them below it.
    const auto rate = GetParam();

    for (int type = 0; type <= 4; ++type)
        for (const auto resonance : { 0.0f, 100.0f })
            for (const auto frequency : { -100.0f, 0.0f, 100.0f })
            {
                SCOPED_TRACE (testing::Message() << "type " << type << ", resonance " << resonance << ", frequency " << frequency);
                auto processor = makeProcessor (Layout::stereoToStereo);
                processor->prepareToPlay (rate, 512);
                processor->reset();
                setParameter (*processor, kParameter_FilterType, static_cast<float> (type));
                setParameter (*processor, kParameter_FilterResonance, resonance);
                setParameter (*processor, kParameter_FilterFrequency, frequency);
                // Full spread is combined with both ends of the frequency control, to push the
                // band centres as far as the controls allow.
                setParameter (*processor, kParameter_FilterSpread, 100.0f);

                expectFiniteAndBounded (run (*processor, noiseFor (Layout::stereoToStereo, 8192), 512));
            }
}

TEST_P (ProcessorAtEveryRate, OutputStaysFiniteForEveryBlockSizeAndLayout)
{
    const auto rate = GetParam();

    // The sizes run from a single sample to 4096, eight times the prepared 512; 7 and 333 don't
    // divide the 8192 samples evenly.
    for (const auto layout : kLayouts)
        for (const auto blockSize : { 1, 7, 333, 512, 4096 })
        {
            SCOPED_TRACE (testing::Message() << name (layout) << ", blocks of " << blockSize);
            auto processor = makeProcessor (layout);
            processor->prepareToPlay (rate, 512);
            processor->reset();
            setParameter (*processor, kParameter_FilterType, 4.0f);
            setParameter (*processor, kParameter_FilterResonance, 100.0f);
            setParameter (*processor, kParameter_FilterFrequency, 100.0f);

            expectFiniteAndBounded (run (*processor, noiseFor (layout, 8192), blockSize));
        }
}

// GoogleTest accepts only letters, digits and underscores in these names. The cast to int gives
// "44100", where std::to_string of the double would add a decimal point.
INSTANTIATE_TEST_SUITE_P (HostRates, ProcessorAtEveryRate,
                          testing::Values (8000.0, 11025.0, 22050.0, 44100.0, 48000.0, 96000.0, 192000.0),
                          [] (const testing::TestParamInfo<double>& rate) { return std::to_string (static_cast<int> (rate.param)); });

TEST (ProcessorRobustness, LowRatesHoldTheSplitsBelowNyquist)
{
    // At 22050 Hz the top split of +100 % (10240 Hz) lies above 0.45 of the rate and is held there;
    // everything else splits where it always does.
    auto processor = makeProcessor (Layout::monoToMono);
    processor->prepareToPlay (22050.0, 512);
    processor->reset();
    setParameter (*processor, kParameter_FilterFrequency, 100.0f);

    const auto input = noiseFor (Layout::monoToMono, 4096);
    const auto output = run (*processor, input, 512);
    // The last two arguments are the frequency factor, 2 for one octave up, and the highest split
    // allowed: 0.45 * 22050 = 9922.5 Hz, which replaces 10240 Hz. The comparison is exact, so the
    // limit must be computed in single precision here too.
    const auto expected = ReferenceBands (input, 22050.0f, 512, 2.0f, 0.45f * 22050.0f).sum();
    EXPECT_EQ (largestDifference (output[0], expected[0]), 0.0f);
}

TEST (ProcessorRobustness, BlocksLongerThanPreparedRunAsConsecutivePieces)
{
    // 1500-sample blocks after preparing 512 give exactly what the host would get sending the same
    // audio in pieces of 512, 512 and 476, each with its own place on the transport.
    const auto makePrepared = []
    {
        auto processor = makeProcessor (Layout::stereoToStereo);
        processor->prepareToPlay (48000.0, 512);
        processor->reset();
        setParameter (*processor, kParameter_FilterType, 2.0f);
        setParameter (*processor, kParameter_FilterSpread, 60.0f);
        setParameter (*processor, kParameter_GateTime, 40.0f);
        // At 120 BPM and 48 kHz a thirty-second lasts 24000 / 8 = 3000 samples, so a 1500-sample
        // block covers half a step and some blocks cross a step boundary.
        setParameter (*processor, kParameter_SequencerRateD, 32.0f);
        return processor;
    };

    constexpr int blockSize = 1500;
    const auto input = noiseFor (Layout::stereoToStereo, 6 * blockSize);
    auto whole = makePrepared();
    auto pieces = makePrepared();
    Channels wholeOutput (2, std::vector<float> (input[0].size()));
    Channels piecesOutput = wholeOutput;

    // Sends one slice of the input as a single block, since its length is also passed as the block
    // size. The play head is new on each call, while the processor keeps its filter and gate
    // state, so slices must be sent in order.
    const auto processAt = [&input] (KorvelinTemplateAudioProcessor& processor, Channels& output,
                                     int start, int length, double ppq, int64_t timeInSamples)
    {
        ScriptedPlayHead playHead;
        playHead.ppq = ppq;
        playHead.timeInSamples = timeInSamples;

        Channels piece;
        for (const auto& channel : input)
            piece.emplace_back (channel.begin() + start, channel.begin() + start + length);

        const auto out = run (processor, piece, length, &playHead);
        for (size_t c = 0; c < 2; ++c)
            std::copy (out[c].begin(), out[c].end(), output[c].begin() + start);
    };

    for (int block = 0; block < 6; ++block)
    {
        const auto start = block * blockSize;
        // Both clocks describe the same place: 0.3 quarter notes are 0.3 * 24000 = 7200 samples,
        // and 1500 samples are 0.0625 quarter notes. Changing the block size, tempo or rate means
        // changing these together.
        const auto ppq = 0.3 + block * 0.0625;
        const auto timeInSamples = static_cast<int64_t> (7200 + start);
        processAt (*whole, wholeOutput, start, blockSize, ppq, timeInSamples);
        auto firstStep = -1;

        for (const auto& [offset, length] : { std::pair { 0, 512 }, std::pair { 512, 512 }, std::pair { 1024, 476 } })
        {
            // The offset in samples becomes quarter notes at 120 BPM, so 512 samples add 512 /
            // 24000, about 0.0213.
            processAt (*pieces, piecesOutput, start + offset, length, ppq + offset * 120.0 / (60.0 * 48000.0),
                       timeInSamples + offset);

            // Read after the first piece only, because the later pieces move the current step on.
            if (offset == 0)
                firstStep = pieces->getCurrentStep();
        }

        // The playhead shows the step of the host block's first sample, not that of its last piece
        // (the last block starts on step 4 and its last piece on step 5).
        EXPECT_EQ (whole->getCurrentStep(), firstStep) << "block " << block;
    }

    // Two silent outputs would also match, so this makes sure there is something to compare.
    EXPECT_GT (peak (wholeOutput[0]), 0.05f);

    for (size_t c = 0; c < 2; ++c)
        EXPECT_EQ (wholeOutput[c], piecesOutput[c]) << "channel " << c;
}

TEST (ProcessorRobustness, BeforePreparationAudioPassesThrough)
{
    for (const auto layout : kLayouts)
    {
        SCOPED_TRACE (name (layout));
        auto processor = makeProcessor (layout);
        const auto input = noiseFor (layout, 600);
        const auto output = run (*processor, input, 300);

        // With mono to stereo, output channel 1 has no input of its own; min (1, 0) picks input 0,
        // so both sides must carry the mono signal unchanged.
        for (size_t c = 0; c < output.size(); ++c)
            EXPECT_EQ (output[c], input[std::min (c, input.size() - 1)]);
    }
}

TEST (ProcessorRobustness, ValuesOutsideTheirRangesIndexNothingOutside)
{
    // A restored state can carry any number into the parameter values and the pattern lengths.
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    const auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        const juce::String& identifier;
        float value;
    };

    // Pattern numbers count from 1, so 0 would give index -1. A rate part of 0 invites a division
    // by zero, and NaN fails every ordered comparison, so it can slip through a simple clamp and
    // has no defined conversion to int.
    const Case cases[] = {
        { kParameter_PatternNumber, 0.0f }, { kParameter_PatternNumber, 9.0f }, { kParameter_PatternNumber, -40.0f },
        { kParameter_PatternNumber, nan }, { kParameter_PatternNumber, 1.0e9f },
        { kParameter_FilterType, -1.0f }, { kParameter_FilterType, 7.0f }, { kParameter_FilterType, nan },
        { kParameter_SequencerRateN, 0.0f }, { kParameter_SequencerRateN, 100.0f }, { kParameter_SequencerRateN, nan },
        { kParameter_SequencerRateD, 0.0f }, { kParameter_SequencerRateD, -inf }, { kParameter_SequencerRateD, nan },
    };

    for (const auto& c : cases)
        for (const auto length : { 0.0f, 99.0f, nan, -1.0f })
        {
            SCOPED_TRACE (testing::Message() << c.identifier << " = " << c.value << ", length " << length);
            auto processor = makeProcessor (Layout::stereoToStereo);
            processor->prepareToPlay (48000.0, 256);
            processor->reset();

            // Written straight into the raw value, without passing through the parameter's own
            // range, which could pull the number back to a legal one.
            processor->getParameterSet().getRawParameterValue (c.identifier)->store (c.value);
            // Every pattern gets the bad length, so the test needn't know which one an
            // out-of-range pattern number ends up selecting.
            for (int p = 0; p < pattern::kPatterns; ++p)
                processor->getPatternStore()[pattern::lengthIndex (p)].store (length);

            ScriptedPlayHead playHead;
            // A count-in makes the step position negative. In sixteenths, floor (-3.7 * 4) is -15,
            // and since % keeps the sign in C++, -15 % 32 is still -15, not the valid step 17.
            playHead.ppq = -3.7;
            const auto output = run (*processor, noiseFor (Layout::stereoToStereo, 1024), 256, &playHead);

            expectFiniteAndBounded (output);
            // The step must stay within 0 to 31 even with a stored length of 99 or NaN.
            EXPECT_GE (processor->getCurrentStep(), 0);
            EXPECT_LT (processor->getCurrentStep(), 32);
        }
}
