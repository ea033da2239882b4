/*  One bad value must not silence the track.

    A non-finite or overflowing input sample (from an upstream plug-in, say) and a NaN automation value
    reach the filter, smoother and lag states; none of them may keep the output broken after the block
    that brought the value in, and no block may hand the host anything but finite samples.
*/

#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

using namespace signalpath;
using namespace korvelin;

namespace
{
constexpr int kBlock = 512;
constexpr int kBlocks = 12;
constexpr int kBadBlock = 3;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

/** A reset processor with every stage of the path at work: band filters, spread and gating. */
std::unique_ptr<KorvelinTemplateAudioProcessor> makeBusyProcessor (Layout layout)
{
    auto processor = makeProcessor (layout);
    processor->prepareToPlay (48000.0, kBlock);
    processor->reset();
    setParameter (*processor, kParameter_FilterType, 2.0f);
    setParameter (*processor, kParameter_FilterResonance, 70.0f);
    setParameter (*processor, kParameter_FilterSpread, 60.0f);
    setParameter (*processor, kParameter_GateTime, 50.0f);
    setParameter (*processor, kParameter_FilterMix, 70.0f);
    return processor;
}

Channels inputFor (Layout layout)
{
    Channels input { noise (kBlock * kBlocks, 21u) };
    if (inputChannels (layout) > 1)
        input.push_back (noise (kBlock * kBlocks, 22u));
    return input;
}

/** The output from block `from` on. */
std::vector<float> fromBlock (const std::vector<float>& channel, int from)
{
    return { channel.begin() + from * kBlock, channel.end() };
}
} // namespace

TEST (ProcessorBadInput, ABadSampleAffectsAtMostItsBlockAndTheNext)
{
    struct Case
    {
        const char* name;
        float value;
        bool countsAsSilence; // a value that is not a number at all is heard as a silent sample
    };

    const Case values[] = {
        { "NaN", kNaN, true },
        { "+Inf", kInfinity, true },
        { "-Inf", -kInfinity, true },
        { "3e38", 3.0e38f, false },
        { "-3e38", -3.0e38f, false },
    };

    const struct
    {
        const char* name;
        int offset;
    } places[] = { { "start", 0 }, { "middle", kBlock / 2 }, { "end", kBlock - 1 } };

    for (const auto layout : kLayouts)
        for (const auto& value : values)
            for (const auto& place : places)
                for (const auto bothChannels : { false, true })
                {
                    if (bothChannels && inputChannels (layout) == 1)
                        continue;

                    SCOPED_TRACE (testing::Message() << name (layout) << ", " << value.name << " at the " << place.name
                                                     << (bothChannels ? " of both channels" : " of the left channel"));
                    const auto clean = inputFor (layout);
                    auto bad = clean;
                    auto silent = clean;
                    const auto index = static_cast<size_t> (kBadBlock * kBlock + place.offset);

                    for (size_t c = 0; c < bad.size(); ++c)
                    {
                        if (c > 0 && ! bothChannels)
                            continue;

                        bad[c][index] = value.value;
                        silent[c][index] = 0.0f;
                    }

                    auto processor = makeBusyProcessor (layout);
                    const auto output = run (*processor, bad, kBlock);

                    for (const auto& channel : output)
                    {
                        ASSERT_TRUE (allFinite (channel));
                        EXPECT_LT (peak (fromBlock (channel, kBadBlock + 2)), 4.0f);
                    }

                    if (value.countsAsSilence)
                    {
                        auto reference = makeBusyProcessor (layout);
                        EXPECT_EQ (output, run (*reference, silent, kBlock));
                    }
                }
}

TEST (ProcessorBadInput, ANaNParameterValueNeitherBreaksNorLatches)
{
    // A broken automation point holds NaN for a few blocks, then a finite value returns. The NaN is
    // stored as the value itself: whatever way it came in (the host's normalised value through one of
    // the framework's own parameter classes, say), this is what the signal path then reads.
    const juce::String identifiers[] = {
        kParameter_PatternNumber, kParameter_SequencerRateN, kParameter_SequencerRateD, kParameter_SequencerSwing,
        kParameter_GateTime, kParameter_GateTie, kParameter_GateLag, kParameter_FilterType,
        kParameter_FilterFrequency, kParameter_FilterResonance, kParameter_FilterSpread, kParameter_FilterLevel,
        kParameter_FilterMix, kParameter_Band1Level, kParameter_Band2Level, kParameter_Band3Level,
        kParameter_Band4Level, kParameter_Band5Level, kParameter_Band6Level, kParameter_Band7Level,
        kParameter_Band8Level,
    };

    for (const auto layout : kLayouts)
        for (const auto& identifier : identifiers)
        {
            SCOPED_TRACE (testing::Message() << name (layout) << ", " << identifier);
            auto processor = makeBusyProcessor (layout);
            auto* value = processor->getParameterSet().getRawParameterValue (identifier);
            ASSERT_NE (value, nullptr);

            ScriptedPlayHead playHead;
            const auto input = inputFor (layout);
            const auto finiteValue = value->load();

            value->store (kNaN);
            const auto whileNaN = run (*processor, input, kBlock, &playHead);

            value->store (finiteValue);
            const auto afterwards = run (*processor, input, kBlock, &playHead);

            for (const auto* output : { &whileNaN, &afterwards })
            {
                for (const auto& channel : *output)
                {
                    ASSERT_TRUE (allFinite (channel));
                    EXPECT_LT (peak (channel), 4.0f);
                }
            }

            // Back at its value the parameter sounds as if it had never been NaN, once the glides settle.
            auto reference = makeBusyProcessor (layout);
            ScriptedPlayHead referenceHead;
            run (*reference, input, kBlock, &referenceHead);
            const auto expected = run (*reference, input, kBlock, &referenceHead);
            EXPECT_GT (peak (afterwards.back()), 0.5f * peak (expected.back()));
        }
}
