/*  The band filter bank runs its eight filters side by side on lanes, with the stages of a cascade
    skewed over samples; each filter run alone over its band must give the same samples, bit for bit,
    for every stage count, in stereo and in mono, whether the cutoffs and the resonance rest or glide,
    and for blocks shorter than the cascade is deep.
*/

#include "dsp/BandFilterBank.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kBands = BandFilterBank::numBands;
using Signal = std::vector<float>;

uint32_t bitsOf (float sample)
{
    uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return bits;
}

/** How the controls move within a block. */
enum class Controls
{
    resting,      // every cutoff and the resonance hold one value
    gliding,      // every cutoff and the resonance change at every sample
    oneBandMoves  // one band's cutoff steps once in the block; the rest hold
};

struct Case
{
    const char* name;
    bool stereo;
    Controls controls;
    std::vector<int> blockLengths;
};

const std::vector<int> kShortAndLong { 1, 2, 3, 5, 9, 64, 300 };

const Case kCases[] = {
    { "stereo, resting", true, Controls::resting, kShortAndLong },
    { "stereo, gliding", true, Controls::gliding, kShortAndLong },
    { "stereo, one band moves", true, Controls::oneBandMoves, { 200, 7, 150 } },
    { "mono, resting", false, Controls::resting, kShortAndLong },
    { "mono, gliding", false, Controls::gliding, kShortAndLong },
};

/** The centre of band k at the frequency control's centre, and a glide around it. */
float cutoffOf (int band, int sample, Controls controls)
{
    const auto centre = 60.0f * std::pow (2.0f, static_cast<float> (band));

    switch (controls)
    {
        case Controls::gliding: return centre * (1.0f + 0.4f * std::sin (0.01f * static_cast<float> (sample + 13 * band)));
        case Controls::oneBandMoves: return band == 5 && sample >= 3 ? centre * 1.25f : centre;
        case Controls::resting: break;
    }

    return centre;
}

float resonanceOf (int sample, Controls controls)
{
    return controls == Controls::gliding ? 0.5f + 0.45f * std::sin (0.003f * static_cast<float> (sample)) : 0.8f;
}

class BandFilterLanes : public testing::TestWithParam<std::tuple<Case, int>>
{
};
} // namespace

TEST_P (BandFilterLanes, GiveTheBitsOfEveryFilterRunAlone)
{
    const auto& [testCase, stages] = GetParam();
    SCOPED_TRACE (testing::Message() << testCase.name << ", " << stages << " stages");

    constexpr float sampleRate = 48000.0f;
    auto bank = std::make_unique<BandFilterBank>();
    bank->prepare (sampleRate);

    std::array<std::unique_ptr<StateVariableFilter>, kBands> reference;
    for (auto& filter : reference)
    {
        filter = std::make_unique<StateVariableFilter>();
        filter->prepare (sampleRate);
    }

    uint32_t seed = 1;
    auto start = 0;

    for (const auto length : testCase.blockLengths)
    {
        SCOPED_TRACE (testing::Message() << "block of " << length << " from sample " << start);
        const auto n = static_cast<size_t> (length);
        const auto sides = testCase.stereo ? 2 : 1;

        std::vector<Signal> signals, expected, cutoffs;
        for (int channel = 0; channel < 2 * kBands; ++channel)
            signals.push_back (filtertest::noise (length, seed++));
        expected = signals;

        Signal resonances (n);
        for (int band = 0; band < kBands; ++band)
        {
            cutoffs.emplace_back (n);
            for (size_t i = 0; i < n; ++i)
                cutoffs.back()[i] = cutoffOf (band, start + static_cast<int> (i), testCase.controls);
        }
        for (size_t i = 0; i < n; ++i)
            resonances[i] = resonanceOf (start + static_cast<int> (i), testCase.controls);

        std::vector<float*> signalPointers, cutoffPointers;
        for (auto& signal : signals)
            signalPointers.push_back (signal.data());
        for (auto& cutoff : cutoffs)
            cutoffPointers.push_back (cutoff.data());

        BandFilterBank::Bands bands;
        for (size_t band = 0; band < kBands; ++band)
            bands[band] = ChannelView<float> (signalPointers.data() + 2 * band, sides, 0, length);

        bank->process (bands, ChannelView<float> (cutoffPointers.data(), kBands, 0, length), resonances.data(), stages);

        for (size_t band = 0; band < kBands; ++band)
            reference[band]->processBlock (expected[2 * band].data(), testCase.stereo ? expected[2 * band + 1].data() : nullptr,
                                           cutoffs[band].data(), resonances.data(), stages, length);

        for (size_t channel = 0; channel < signals.size(); ++channel)
            for (size_t i = 0; i < n; ++i)
                ASSERT_EQ (bitsOf (signals[channel][i]), bitsOf (expected[channel][i]))
                    << "band " << channel / 2 << ", side " << channel % 2 << ", sample " << i;

        start += length;
    }

    // The integrators the lanes hand back are the filters' own, in the stages the cascade used and in
    // those it left alone.
    for (int band = 0; band < kBands; ++band)
        for (int side = 0; side < 2; ++side)
            for (int stage = 0; stage < StateVariableFilter::maxStages; ++stage)
            {
                const auto lanes = bank->getFilter (band).getStage (side, stage);
                const auto alone = reference[static_cast<size_t> (band)]->getStage (side, stage);
                ASSERT_EQ (bitsOf (lanes.low), bitsOf (alone.low)) << "band " << band << ", side " << side << ", stage " << stage;
                ASSERT_EQ (bitsOf (lanes.high), bitsOf (alone.high)) << "band " << band << ", side " << side << ", stage " << stage;
                ASSERT_EQ (bitsOf (lanes.band), bitsOf (alone.band)) << "band " << band << ", side " << side << ", stage " << stage;
            }
}

INSTANTIATE_TEST_SUITE_P (CasesAndStages, BandFilterLanes,
                          testing::Combine (testing::ValuesIn (kCases), testing::Values (1, 2, 3, 4, 6, 8)),
                          [] (const testing::TestParamInfo<std::tuple<Case, int>>& testCase)
                          {
                              return "Case" + std::to_string (testCase.index / 6) + "Stages" + std::to_string (std::get<1> (testCase.param));
                          });
