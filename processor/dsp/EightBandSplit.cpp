#include "EightBandSplit.h"

#include "FloatLanes.h"
#include "SecondOrderSection.h"

namespace
{
using floatlanes::Lanes;
using LaneSection = SecondOrderSection<Lanes>;
constexpr int kLanes = floatlanes::count;
constexpr int kBandsPerHalf = FourBandCrossoverFilter::numBands;

/** Lanes 0 and 1 carry the low half's left and right side, lanes 2 and 3 the high half's: the middle
    split gives exactly the input of the two crossovers side by side. */
using Channel = ButterworthFilter::Channel;
constexpr Channel kLaneChannels[kLanes] { Channel::left, Channel::right, Channel::left, Channel::right };

bool isRightLane (int lane) noexcept { return kLaneChannels[lane] == Channel::right; }

/** One section in every lane: for one piece, the working copy of four sections' coefficients and
    states, each section on its lane's channel. */
struct SectionLanes
{
    std::array<ButterworthFilter*, kLanes> sections {};
    LaneSection::Coefficients coefficients;
    LaneSection::History history;

    /** Takes the sections' coefficients and states. In mono the right lanes idle from silence, so their
        values stay finite and never reach a band. */
    void load (bool stereo) noexcept
    {
        floatlanes::Values c0, c1, gain, middle, w1, w2;

        for (int lane = 0; lane < kLanes; ++lane)
        {
            const auto& k = sections[static_cast<size_t> (lane)]->getCoefficients();
            c0.lane[lane] = k.c0;
            c1.lane[lane] = k.c1;
            gain.lane[lane] = k.gain;
            middle.lane[lane] = k.middle;

            const auto state = stereo || ! isRightLane (lane) ? sections[static_cast<size_t> (lane)]->getState (kLaneChannels[lane])
                                                              : ButterworthFilter::ChannelState {};
            w1.lane[lane] = state.w1;
            w2.lane[lane] = state.w2;
        }

        coefficients = { floatlanes::load (c0), floatlanes::load (c1), floatlanes::load (gain), floatlanes::load (middle) };
        history = { floatlanes::load (w1), floatlanes::load (w2) };
    }

    /** Hands the states back to the sections; in mono the right channels keep theirs untouched. */
    void store (bool stereo) const noexcept
    {
        const auto w1 = floatlanes::valuesOf (history.w1);
        const auto w2 = floatlanes::valuesOf (history.w2);

        for (int lane = 0; lane < kLanes; ++lane)
            if (stereo || ! isRightLane (lane))
                sections[static_cast<size_t> (lane)]->setState (kLaneChannels[lane], { w1.lane[lane], w1.lane[lane], w2.lane[lane] });
    }

    Lanes process (Lanes input) noexcept { return LaneSection::process (coefficients, history, input); }
};

/** One path of a Linkwitz-Riley filter in every lane: its two sections in series. */
struct CascadeLanes
{
    enum Path
    {
        lowPass,
        highPass
    };

    SectionLanes first, second;

    /** The path of every lane's filter. */
    CascadeLanes (const std::array<LinkwitzRileyFilter*, kLanes>& filters, const std::array<Path, kLanes>& paths) noexcept
    {
        for (size_t lane = 0; lane < kLanes; ++lane)
        {
            auto& filter = *filters[lane];
            first.sections[lane] = paths[lane] == lowPass ? &filter.getLowPass1() : &filter.getHighPass1();
            second.sections[lane] = paths[lane] == lowPass ? &filter.getLowPass2() : &filter.getHighPass2();
        }
    }

    void load (bool stereo) noexcept
    {
        first.load (stereo);
        second.load (stereo);
    }

    void store (bool stereo) const noexcept
    {
        first.store (stereo);
        second.store (stereo);
    }

    Lanes process (Lanes input) noexcept { return second.process (first.process (input)); }
};

/** An all-pass in every lane: the sum of the low-pass and the high-pass path, as the filter forms it. */
struct AllPassLanes
{
    CascadeLanes lowPath, highPath;

    explicit AllPassLanes (const std::array<LinkwitzRileyFilter*, kLanes>& filters) noexcept
        : lowPath (filters, { CascadeLanes::lowPass, CascadeLanes::lowPass, CascadeLanes::lowPass, CascadeLanes::lowPass }),
          highPath (filters, { CascadeLanes::highPass, CascadeLanes::highPass, CascadeLanes::highPass, CascadeLanes::highPass })
    {
    }

    void load (bool stereo) noexcept
    {
        lowPath.load (stereo);
        highPath.load (stereo);
    }

    void store (bool stereo) const noexcept
    {
        lowPath.store (stereo);
        highPath.store (stereo);
    }

    Lanes process (Lanes input) noexcept { return lowPath.process (input) + highPath.process (input); }
};

/** The whole split in lanes for one piece. Each member is named after the crossover filter whose
    sections it runs (FourBandCrossoverFilter::setup gives their modes and frequencies). */
struct SplitLanes
{
    using Filters = std::array<LinkwitzRileyFilter*, kLanes>;

    /** Filter f of the low half's crossover in the low lanes, of the high half's in the high lanes. */
    static Filters crossoverFilters (FourBandCrossoverFilter& low, FourBandCrossoverFilter& high, int f) noexcept
    {
        return { &low.getFilter (f), &low.getFilter (f), &high.getFilter (f), &high.getFilter (f) };
    }

    static CascadeLanes cascade (const Filters& filters, CascadeLanes::Path path) noexcept
    {
        return { filters, { path, path, path, path } };
    }

    SplitLanes (LinkwitzRileyFilter& lowSplit, LinkwitzRileyFilter& highSplit, FourBandCrossoverFilter& low,
                FourBandCrossoverFilter& high) noexcept
        : middle ({ &lowSplit, &lowSplit, &highSplit, &highSplit },
                  { CascadeLanes::lowPass, CascadeLanes::lowPass, CascadeLanes::highPass, CascadeLanes::highPass }),
          lowPass0 (cascade (crossoverFilters (low, high, 0), CascadeLanes::lowPass)),
          allPass1 (crossoverFilters (low, high, 1)),
          allPass2 (crossoverFilters (low, high, 2)),
          highPass3 (cascade (crossoverFilters (low, high, 3), CascadeLanes::highPass)),
          lowPass4 (cascade (crossoverFilters (low, high, 4), CascadeLanes::lowPass)),
          allPass5 (crossoverFilters (low, high, 5)),
          highPass6 (cascade (crossoverFilters (low, high, 6), CascadeLanes::highPass)),
          lowPass7 (cascade (crossoverFilters (low, high, 7), CascadeLanes::lowPass)),
          highPass8 (cascade (crossoverFilters (low, high, 8), CascadeLanes::highPass))
    {
        jassert (low.getFilter (0).getMode() == LinkwitzRileyFilter::lowPass && low.getFilter (1).getMode() == LinkwitzRileyFilter::allPass
                 && low.getFilter (5).getMode() == LinkwitzRileyFilter::allPass && low.getFilter (8).getMode() == LinkwitzRileyFilter::highPass);
    }

    template <typename Function>
    void forEachCascade (Function&& function) noexcept
    {
        for (auto* cascade : { &middle, &lowPass0, &allPass1.lowPath, &allPass1.highPath, &allPass2.lowPath,
                               &allPass2.highPath, &highPass3, &lowPass4, &allPass5.lowPath, &allPass5.highPath,
                               &highPass6, &lowPass7, &highPass8 })
            function (*cascade);
    }

    void load (bool stereo) noexcept
    {
        forEachCascade ([stereo] (CascadeLanes& cascade) { cascade.load (stereo); });
    }

    void store (bool stereo) noexcept
    {
        forEachCascade ([stereo] (CascadeLanes& cascade) { cascade.store (stereo); });
    }

    /** The tree runs as a pipeline of four levels, each its Linkwitz-Riley filters at one depth of the
        tree: in step t level L works on sample t - L, taking what the level above gave in the step
        before. The levels of a step are independent, so the processor overlaps them instead of
        waiting for one section after the other within a sample. */
    static constexpr int levels = 4;

    /** Level 0: the middle split. */
    void runLevel0 (Lanes input) noexcept
    {
        half = middle.process (input);
    }

    /** Level 1: bands 1 and 2 split off the halves. */
    void runLevel1() noexcept
    {
        band1LowPassed = lowPass0.process (half);
        band2Split = highPass3.process (half);
    }

    /** Level 2: band 3 splits off band 2 (filter 6 takes band 2 before band 2 goes on through its
        low-pass, as FourBandCrossoverFilter::processBlock orders them); band 1 passes its first all-pass. */
    void runLevel2() noexcept
    {
        band1AllPassed = allPass1.process (band1LowPassed);
        band3Split = highPass6.process (band2Split);
        band2LowPassed = lowPass4.process (band2Split);
    }

    /** Level 3: band b of both halves (lanes as the middle split's), b = 0 the lowest. */
    std::array<Lanes, kBandsPerHalf> runLevel3() noexcept
    {
        return { allPass2.process (band1AllPassed), allPass5.process (band2LowPassed), lowPass7.process (band3Split),
                 highPass8.process (band3Split) };
    }

    CascadeLanes middle; // the low-pass of the low split in the low lanes, the high split's high-pass in the high lanes
    CascadeLanes lowPass0;
    AllPassLanes allPass1, allPass2;
    CascadeLanes highPass3, lowPass4;
    AllPassLanes allPass5;
    CascadeLanes highPass6, lowPass7, highPass8;

    // What each level hands the next, one step later.
    Lanes half, band1LowPassed, band2Split, band1AllPassed, band3Split, band2LowPassed;
};
} // namespace

//==============================================================================
void EightBandSplit::prepare (float sampleRate, int maxBlockSize)
{
    lowSplit.prepare (sampleRate);
    highSplit.prepare (sampleRate);
    lowBands.prepare (sampleRate, maxBlockSize);
    highBands.prepare (sampleRate, maxBlockSize);
}

void EightBandSplit::setup (const Frequencies& frequencies) noexcept
{
    lowSplit.setup (LinkwitzRileyFilter::lowPass, frequencies.middle);
    highSplit.setup (LinkwitzRileyFilter::highPass, frequencies.middle);
    lowBands.setup (frequencies.lowHalf[0], frequencies.lowHalf[1], frequencies.lowHalf[2]);
    highBands.setup (frequencies.highHalf[0], frequencies.highHalf[1], frequencies.highHalf[2]);
}

void EightBandSplit::reset() noexcept
{
    lowSplit.reset();
    highSplit.reset();
    lowBands.reset();
    highBands.reset();
}

void EightBandSplit::clearNonFiniteState() noexcept
{
    lowSplit.clearNonFiniteState();
    highSplit.clearNonFiniteState();
    lowBands.clearNonFiniteState();
    highBands.clearNonFiniteState();
}

void EightBandSplit::process (const ChannelView<float>& input, const Bands& bands) noexcept
{
    if (input.getNumSamples() < 1)
        return;

    if (input.isStereo())
        processLanes<true> (input, bands);
    else
        processLanes<false> (input, bands);
}

template <bool stereo>
void EightBandSplit::processLanes (const ChannelView<float>& input, const Bands& bands) noexcept
{
    SplitLanes lanes (lowSplit, highSplit, lowBands, highBands);
    lanes.load (stereo);

    const auto* inputLeft = input.getChannel (0);
    const auto* inputRight = stereo ? input.getChannel (1) : nullptr;
    float* left[numBands];
    float* right[numBands];

    for (int band = 0; band < numBands; ++band)
    {
        left[band] = bands[static_cast<size_t> (band)].getChannel (0);
        right[band] = stereo ? bands[static_cast<size_t> (band)].getChannel (1) : nullptr;
    }

    const auto numSamples = input.getNumSamples();
    const auto lastLevel = SplitLanes::levels - 1;

    // From the last level up, so that each level takes what the level above gave in the step before.
    for (int t = 0; t < numSamples + lastLevel; ++t)
    {
        if (t >= lastLevel)
        {
            const auto i = t - lastLevel;
            const auto split = lanes.runLevel3();

            for (int band = 0; band < kBandsPerHalf; ++band)
            {
                const auto out = floatlanes::valuesOf (split[static_cast<size_t> (band)]);
                left[band][i] = out.lane[0];
                left[band + kBandsPerHalf][i] = out.lane[2];

                if (stereo)
                {
                    right[band][i] = out.lane[1];
                    right[band + kBandsPerHalf][i] = out.lane[3];
                }
            }
        }

        if (t >= 2 && t - 2 < numSamples)
            lanes.runLevel2();

        if (t >= 1 && t - 1 < numSamples)
            lanes.runLevel1();

        if (t < numSamples)
        {
            // The input of the middle split's low-pass (low lanes) and high-pass (high lanes).
            const auto x = inputLeft[t];
            const auto y = stereo ? inputRight[t] : 0.0f;
            lanes.runLevel0 (floatlanes::make (x, y, x, y));
        }
    }

    lanes.store (stereo);
}
