/*  Renders through the processor compared exactly with digests recorded from an earlier build.

    Every filter type in every layout, at three sample rates and four block sizes, with the host
    playing, then jumping in tempo and position, and the frequency, resonance, spread, lag, level and
    mix controls moving between segments. Work on the signal path that is meant to keep the sound
    (restructuring, optimisation) must leave every digest as it is; a changed digest names the render
    and shows a few samples beside the recorded ones.

    To record anew after a change that is meant to alter the sound, run the test program with
    QUINDLE_RECORD_RENDERS set to a file name; it writes the table of RecordedRenders.inc there.
*/

#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <tuple>

using namespace signalpath;
using namespace korvelin;

namespace
{
/** One recorded render: its settings, the digest of every output sample and three samples to read. */
struct RecordedRender
{
    int filterType;
    int layout;
    int sampleRate;
    int blockSize;
    uint64_t digest;
    float samples[3];
};

const RecordedRender kRecordedRenders[] = {
#include "RecordedRenders.inc"
};

constexpr int kSegmentLength = 4096;
constexpr int kSegments = 3;
constexpr int kRenderLength = kSegmentLength * kSegments;

/** The samples shown beside a digest: early, middle and late in the last output channel. */
constexpr int kShownSamples[] = { 1500, 6000, 11000 };

/** The controls of one segment; every block size divides the segment, so all see the same changes. */
struct Segment
{
    float frequency, resonance, spread, lag, level, mix;
    double bpm, ppqJump;
    bool playing;
};

constexpr Segment kSegmentSettings[kSegments] = {
    { 0.0f, 25.0f, 0.0f, 5.0f, 100.0f, 100.0f, 120.0, 0.0, true },
    { -60.0f, 90.0f, 70.0f, 40.0f, 150.0f, 80.0f, 97.0, 3.3, true },
    { 85.0f, 50.0f, -100.0f, 1.0f, 60.0f, 35.0f, 97.0, 0.0, false },
};

uint64_t digestOf (const Channels& output)
{
    // FNV-1a over the bit pattern of every sample, channel after channel.
    uint64_t hash = 14695981039346656037ull;

    for (const auto& channel : output)
        for (const auto sample : channel)
        {
            uint32_t bits;
            std::memcpy (&bits, &sample, sizeof (bits));

            for (int byte = 0; byte < 4; ++byte)
            {
                hash ^= (bits >> (8 * byte)) & 0xffu;
                hash *= 1099511628211ull;
            }
        }

    return hash;
}

Channels renderInput (Layout layout, double sampleRate)
{
    Channels input { noise (kRenderLength, 11u, 0.3f) };
    const auto tone = sine (kRenderLength, 180.0, sampleRate, 0.4f);

    for (size_t i = 0; i < input[0].size(); ++i)
        input[0][i] += tone[i];

    if (inputChannels (layout) > 1)
        input.push_back (noise (kRenderLength, 12u, 0.6f));

    return input;
}

/** Runs one render: the processor as a host drives it, segment by segment. */
Channels render (int filterType, Layout layout, double sampleRate, int blockSize)
{
    auto processor = makeProcessor (layout);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->reset();

    setParameter (*processor, kParameter_FilterType, static_cast<float> (filterType));
    setParameter (*processor, kParameter_SequencerRateD, 32.0f);
    setParameter (*processor, kParameter_GateTime, 60.0f);

    // A pattern in which every lane opens and closes on steps of its own.
    for (int lane = 0; lane < pattern::kLanes; ++lane)
        for (int step = 0; step < pattern::kSteps; ++step)
            processor->getPatternStore()[pattern::gateIndex (0, lane, step)].store ((lane + step) % 3 == 0 ? 0.0f : 1.0f);

    const auto input = renderInput (layout, sampleRate);
    Channels output (static_cast<size_t> (outputChannels (layout)), std::vector<float> (kRenderLength));
    ScriptedPlayHead playHead;

    for (int segment = 0; segment < kSegments; ++segment)
    {
        const auto& settings = kSegmentSettings[segment];
        setParameter (*processor, kParameter_FilterFrequency, settings.frequency);
        setParameter (*processor, kParameter_FilterResonance, settings.resonance);
        setParameter (*processor, kParameter_FilterSpread, settings.spread);
        setParameter (*processor, kParameter_GateLag, settings.lag);
        setParameter (*processor, kParameter_FilterLevel, settings.level);
        setParameter (*processor, kParameter_FilterMix, settings.mix);
        playHead.bpm = settings.bpm;
        playHead.playing = settings.playing;
        *playHead.ppq += settings.ppqJump;

        Channels piece;
        for (const auto& channel : input)
            piece.emplace_back (channel.begin() + segment * kSegmentLength, channel.begin() + (segment + 1) * kSegmentLength);

        const auto out = run (*processor, piece, blockSize, &playHead, sampleRate);

        for (size_t c = 0; c < output.size(); ++c)
            std::copy (out[c].begin(), out[c].end(), output[c].begin() + segment * kSegmentLength);
    }

    return output;
}

const char* layoutName (int layout)
{
    return name (kLayouts[layout]);
}

class RecordedRenders : public testing::TestWithParam<std::tuple<int, int>>
{
};
} // namespace

TEST_P (RecordedRenders, EqualTheRecordedDigests)
{
    const auto [filterType, layout] = GetParam();
    auto* recordTo = std::getenv ("QUINDLE_RECORD_RENDERS");
    auto compared = 0;

    for (const auto& recorded : kRecordedRenders)
    {
        if (recorded.filterType != filterType || recorded.layout != layout)
            continue;

        SCOPED_TRACE (testing::Message() << "type " << filterType << ", " << layoutName (layout) << ", "
                                         << recorded.sampleRate << " Hz, blocks of " << recorded.blockSize);
        const auto output = render (filterType, kLayouts[layout], recorded.sampleRate, recorded.blockSize);
        const auto& shown = output.back();
        ++compared;

        for (const auto& channel : output)
            ASSERT_TRUE (allFinite (channel));

        if (recordTo != nullptr)
        {
            // One line of the table, appended; the rows of every case together make RecordedRenders.inc.
            if (auto* file = std::fopen (recordTo, "a"))
            {
                std::fprintf (file, "{ %d, %d, %d, %d, 0x%016" PRIx64 "ull, { %.9gf, %.9gf, %.9gf } },\n",
                              filterType, layout, recorded.sampleRate, recorded.blockSize, digestOf (output),
                              static_cast<double> (shown[kShownSamples[0]]), static_cast<double> (shown[kShownSamples[1]]),
                              static_cast<double> (shown[kShownSamples[2]]));
                std::fclose (file);
            }

            continue;
        }

        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (shown[static_cast<size_t> (kShownSamples[i])], recorded.samples[i]) << "sample " << kShownSamples[i];

        EXPECT_EQ (digestOf (output), recorded.digest);
    }

    // Every rate and block size of the table is recorded for each type and layout.
    EXPECT_EQ (compared, 12);
}

INSTANTIATE_TEST_SUITE_P (EveryTypeAndLayout, RecordedRenders,
                          testing::Combine (testing::Range (0, 5), testing::Range (0, 3)),
                          [] (const testing::TestParamInfo<std::tuple<int, int>>& testCase)
                          {
                              return "Type" + std::to_string (std::get<0> (testCase.param)) + "Layout"
                                   + std::to_string (std::get<1> (testCase.param));
                          });
