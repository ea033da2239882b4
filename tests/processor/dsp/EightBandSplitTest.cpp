/*  The eight-band split runs its filters' sections side by side on lanes, sample by sample, as a
    pipeline of levels; the filters run one after another over the block must give the same bands,
    bit for bit, in stereo and in mono, whatever the block lengths and split frequencies.
*/

#include "dsp/EightBandSplit.h"
#include "FilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int kBands = EightBandSplit::numBands;
using Signal = std::vector<float>;
using BandSignals = std::array<std::array<Signal, 2>, kBands>; // band, then side

// Comparing bits is stricter than comparing floats: 0.0 and -0.0 count as different, and a NaN
// matches another NaN with the same bits.
uint32_t bitsOf (float sample)
{
    uint32_t bits;
    std::memcpy (&bits, &sample, sizeof (bits));
    return bits;
}

/** The split's frequencies at a frequency factor, as the signal path sets them. */
EightBandSplit::Frequencies frequenciesAt (float factor)
{
    // The seven splits stay an octave apart for any factor. At 0.5, for example, the middle is 320
    // Hz, the low half splits at 40, 80 and 160 Hz and the high half at 640, 1280 and 2560 Hz.
    return { 640.0f * factor, { 80.0f * factor, 160.0f * factor, 320.0f * factor },
             { 1280.0f * factor, 2560.0f * factor, 5120.0f * factor } };
}

/** The same filters, set up alike and run the way the crossovers run on their own. */
struct ReferenceSplit
{
    // Runs once per case, before the first setup. The filters keep their states from block to
    // block afterwards, as those of the split under test do.
    void prepare (float sampleRate, int maxBlockSize)
    {
        lowSplit.prepare (sampleRate);
        highSplit.prepare (sampleRate);
        lowBands.prepare (sampleRate, maxBlockSize);
        highBands.prepare (sampleRate, maxBlockSize);
    }

    void setup (const EightBandSplit::Frequencies& f)
    {
        // Both halves are cut at the same middle frequency, one by a low-pass and one by a
        // high-pass, and each half then goes through its own four-band crossover.
        lowSplit.setup (LinkwitzRileyFilter::lowPass, f.middle);
        highSplit.setup (LinkwitzRileyFilter::highPass, f.middle);
        lowBands.setup (f.lowHalf[0], f.lowHalf[1], f.lowHalf[2]);
        highBands.setup (f.highHalf[0], f.highHalf[1], f.highHalf[2]);
    }

    // The vectors in bands must already hold numSamples samples, since they are written through
    // raw pointers. A null right input makes the whole call mono.
    void process (float* left, float* right, BandSignals& bands, int numSamples)
    {
        const auto n = static_cast<size_t> (numSamples);
        std::array<Signal, 2> low { Signal (n), Signal (n) }, high { Signal (n), Signal (n) };
        // These helpers turn the right pointers of each stage to null together, so no stage runs
        // in stereo behind a mono one.
        const auto r = [right] (Signal& s) { return right != nullptr ? s.data() : nullptr; };
        const auto b = [&bands] (int band, int side) { return bands[static_cast<size_t> (band)][static_cast<size_t> (side)].data(); };
        const auto br = [&] (int band) { return right != nullptr ? b (band, 1) : nullptr; };

        lowSplit.processBlock (left, right, low[0].data(), r (low[1]), numSamples);
        highSplit.processBlock (left, right, high[0].data(), r (high[1]), numSamples);
        // Bands 0 to 3 come from the low half and bands 4 to 7 from the high half, in rising
        // frequency order.
        lowBands.processBlock (low[0].data(), r (low[1]), b (0, 0), br (0), b (1, 0), br (1), b (2, 0), br (2), b (3, 0), br (3), numSamples);
        highBands.processBlock (high[0].data(), r (high[1]), b (4, 0), br (4), b (5, 0), br (5), b (6, 0), br (6), b (7, 0), br (7), numSamples);
    }

    LinkwitzRileyFilter lowSplit, highSplit;
    FourBandCrossoverFilter lowBands, highBands;
};

/** One block of a case: its length, the split's frequency factor, and whether it is stereo. */
struct Block
{
    int length;
    float factor;
    bool stereo;
};

// The blocks of a case run through the same filters in order, so each block starts from the states
// the one before it left behind.
struct Case
{
    const char* name;
    float sampleRate;
    std::vector<Block> blocks;
};

// The last case checks that the right channel's states stand still during the mono block and are
// picked up again by the stereo block after it.
const Case kCases[] = {
    { "stereo, the processor's block size", 48000.0f, { { 512, 1.0f, true }, { 512, 1.0f, true } } },
    { "stereo, blocks shorter than the pipeline", 44100.0f, { { 1, 1.0f, true }, { 2, 1.0f, true }, { 3, 1.0f, true }, { 1, 1.0f, true }, { 64, 1.0f, true } } },
    { "stereo, the splits move between blocks", 96000.0f, { { 100, 0.5f, true }, { 37, 0.8f, true }, { 256, 2.0f, true }, { 5, 1.3f, true } } },
    { "mono", 48000.0f, { { 300, 1.0f, false }, { 1, 0.7f, false }, { 211, 1.9f, false } } },
    { "stereo, then mono, then stereo again", 44100.0f, { { 128, 1.0f, true }, { 128, 1.4f, false }, { 128, 0.6f, true } } },
};

class EightBandSplitLanes : public testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (EightBandSplitLanes, GiveTheBitsOfTheFiltersRunOneByOne)
{
    const auto& testCase = GetParam();
    SCOPED_TRACE (testCase.name);
    auto maxBlock = 1;
    // Both sides are prepared for the longest block of the case, 64 samples for the second case,
    // before any block is run.
    for (const auto& block : testCase.blocks)
        maxBlock = std::max (maxBlock, block.length);

    auto split = std::make_unique<EightBandSplit>();
    auto reference = std::make_unique<ReferenceSplit>();
    split->prepare (testCase.sampleRate, maxBlock);
    reference->prepare (testCase.sampleRate, maxBlock);

    // The seed runs on, so no two signals of a case are alike: the first block uses 1 and 2, the
    // second 3 and 4. Swapped channels or repeated blocks therefore show up as differences.
    uint32_t seed = 1;

    for (size_t blockIndex = 0; blockIndex < testCase.blocks.size(); ++blockIndex)
    {
        const auto& block = testCase.blocks[blockIndex];
        SCOPED_TRACE (testing::Message() << "block " << blockIndex);

        const auto n = static_cast<size_t> (block.length);
        auto left = filtertest::noise (block.length, seed++);
        auto right = filtertest::noise (block.length, seed++);
        // The reference reads its own copies, so its input doesn't depend on what the split does
        // with the buffers it is given.
        auto referenceLeft = left;
        auto referenceRight = right;

        BandSignals bands, expected;
        // The views are built on these rows of pointers, so the array has to outlive the call to
        // process.
        std::array<std::array<float*, 2>, kBands> pointers;
        EightBandSplit::Bands views;
        const auto sides = block.stereo ? 2 : 1;

        for (size_t band = 0; band < kBands; ++band)
        {
            for (size_t side = 0; side < 2; ++side)
            {
                bands[band][side].assign (n, 0.0f);
                expected[band][side].assign (n, 0.0f);
                pointers[band][side] = bands[band][side].data();
            }

            // In mono the view has one channel; the right buffer exists but isn't part of it, and
            // the comparison below skips it too.
            views[band] = ChannelView<float> (pointers[band].data(), sides, 0, block.length);
        }

        float* input[] = { left.data(), right.data() };
        // Setup comes before each block without a reset, so a moved split has to carry on from the
        // old states with new coefficients.
        split->setup (frequenciesAt (block.factor));
        split->process (ChannelView<float> (input, sides, 0, block.length), views);

        reference->setup (frequenciesAt (block.factor));
        reference->process (referenceLeft.data(), block.stereo ? referenceRight.data() : nullptr, expected, block.length);

        for (size_t band = 0; band < kBands; ++band)
            for (size_t side = 0; side < static_cast<size_t> (sides); ++side)
                for (size_t i = 0; i < n; ++i)
                    ASSERT_EQ (bitsOf (bands[band][side][i]), bitsOf (expected[band][side][i]))
                        << "band " << band << ", side " << side << ", sample " << i;
    }

    // The states the lanes hand back are the filters' own: every section of both channels agrees.
    const auto sameState = [] (const ButterworthFilter& a, const ButterworthFilter& b)
    {
        for (const auto channel : { ButterworthFilter::Channel::left, ButterworthFilter::Channel::right })
        {
            const auto x = a.getState (channel);
            const auto y = b.getState (channel);
            // Equal outputs don't prove equal states: a difference left by the last samples would
            // be heard only in a later block.
            if (bitsOf (x.w) != bitsOf (y.w) || bitsOf (x.w1) != bitsOf (y.w1) || bitsOf (x.w2) != bitsOf (y.w2))
                return false;
        }

        return true;
    };

    const auto sameFilter = [&sameState] (const LinkwitzRileyFilter& a, const LinkwitzRileyFilter& b)
    {
        // The four sections are compared whatever the filter's mode, so a write to a section that
        // should have stayed idle is found as well.
        return sameState (a.getLowPass1(), b.getLowPass1()) && sameState (a.getLowPass2(), b.getLowPass2())
            && sameState (a.getHighPass1(), b.getHighPass1()) && sameState (a.getHighPass2(), b.getHighPass2());
    };

    EXPECT_TRUE (sameFilter (split->getLowSplit(), reference->lowSplit));
    EXPECT_TRUE (sameFilter (split->getHighSplit(), reference->highSplit));

    for (int f = 0; f < 9; ++f)
    {
        EXPECT_TRUE (sameFilter (split->getLowBands().getFilter (f), reference->lowBands.getFilter (f))) << "low half, filter " << f;
        EXPECT_TRUE (sameFilter (split->getHighBands().getFilter (f), reference->highBands.getFilter (f))) << "high half, filter " << f;
    }
}

// Test names may hold letters, digits and underscores but not the spaces and commas of the case
// names, so the index is used, as in Case0. The readable name comes from the SCOPED_TRACE in the
// test.
INSTANTIATE_TEST_SUITE_P (Cases, EightBandSplitLanes, testing::ValuesIn (kCases),
                          [] (const testing::TestParamInfo<Case>& testCase) { return "Case" + std::to_string (testCase.index); });
