#include "BandFilterBank.h"

#include "FloatLanes.h"
#include "SameBits.h"

#include <algorithm>

namespace
{
using floatlanes::Lanes;
using StageLanes = StateVariableFilter::Stage<Lanes>;
constexpr int kLanes = floatlanes::count;
constexpr int kSides = 2;
constexpr int kBands = BandFilterBank::numBands;
constexpr int kMaxVectors = kBands * kSides / kLanes;
constexpr int kMaxStages = StateVariableFilter::maxStages;

/** Which band and side each lane of each vector carries. */
struct LaneLayout
{
    int numVectors;
    int band[kMaxVectors][kLanes];
    int side[kMaxVectors][kLanes];
};

/** Stereo: band k's left and right, then band k + 4's, for k = 0 to 3: the lanes of the split. */
constexpr LaneLayout kStereoLayout { 4,
                                     { { 0, 0, 4, 4 }, { 1, 1, 5, 5 }, { 2, 2, 6, 6 }, { 3, 3, 7, 7 } },
                                     { { 0, 1, 0, 1 }, { 0, 1, 0, 1 }, { 0, 1, 0, 1 }, { 0, 1, 0, 1 } } };

/** Mono: four bands a vector, so that no lane idles. */
constexpr LaneLayout kMonoLayout { 2,
                                   { { 0, 1, 2, 3 }, { 4, 5, 6, 7 }, {}, {} },
                                   { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, {}, {} } };

//==============================================================================
/** For one piece, the lanes' working copy of the filters' states, and where every lane's samples are. */
struct CascadeLanes
{
    CascadeLanes (const LaneLayout& laneLayout, const BandFilterBank::Bands& bands, int numStages) noexcept
        : layout (laneLayout), stages (numStages)
    {
        for (int v = 0; v < layout.numVectors; ++v)
            for (int lane = 0; lane < kLanes; ++lane)
                samples[v][lane] = bands[static_cast<size_t> (layout.band[v][lane])].getChannel (layout.side[v][lane]);
    }

    void load (const StateVariableFilter* filters) noexcept
    {
        for (int v = 0; v < layout.numVectors; ++v)
        {
            for (int stage = 0; stage < stages; ++stage)
            {
                floatlanes::Values low, high, band;

                for (int lane = 0; lane < kLanes; ++lane)
                {
                    const auto s = filters[layout.band[v][lane]].getStage (layout.side[v][lane], stage);
                    low.lane[lane] = s.low;
                    high.lane[lane] = s.high;
                    band.lane[lane] = s.band;
                }

                state[v][stage] = { floatlanes::load (low), floatlanes::load (high), floatlanes::load (band) };
            }
        }
    }

    void store (StateVariableFilter* filters) const noexcept
    {
        for (int v = 0; v < layout.numVectors; ++v)
        {
            for (int stage = 0; stage < stages; ++stage)
            {
                const auto low = floatlanes::valuesOf (state[v][stage].low);
                const auto high = floatlanes::valuesOf (state[v][stage].high);
                const auto band = floatlanes::valuesOf (state[v][stage].band);

                for (int lane = 0; lane < kLanes; ++lane)
                    filters[layout.band[v][lane]].setStage (layout.side[v][lane], stage,
                                                            { low.lane[lane], high.lane[lane], band.lane[lane] });
            }
        }
    }

    Lanes gather (int v, int i) const noexcept
    {
        return floatlanes::make (samples[v][0][i], samples[v][1][i], samples[v][2][i], samples[v][3][i]);
    }

    void scatter (int v, int i, Lanes value) const noexcept
    {
        const auto values = floatlanes::valuesOf (value);

        for (int lane = 0; lane < kLanes; ++lane)
            samples[v][lane][i] = values.lane[lane];
    }

    const LaneLayout& layout;
    const int stages;
    float* samples[kMaxVectors][kLanes] {};
    StageLanes state[kMaxVectors][kMaxStages];
};

//==============================================================================
/** The coefficients of a piece whose cutoffs and resonance rest: the same for every sample. */
struct RestingCoefficients
{
    RestingCoefficients (const LaneLayout& layout, const StateVariableFilter* filters, const ChannelView<float>& cutoffs,
                         const float* resonances, int stages) noexcept
    {
        float f[kBands];
        for (int band = 0; band < kBands; ++band)
            f[band] = filters[band].frequencyCoefficient (cutoffs.getChannel (band)[0]);

        for (int v = 0; v < layout.numVectors; ++v)
            frequency[v] = floatlanes::make (f[layout.band[v][0]], f[layout.band[v][1]], f[layout.band[v][2]], f[layout.band[v][3]]);

        damping = floatlanes::broadcast (StateVariableFilter::dampingFor (resonances[0], stages));
    }

    /** True when every cutoff and the resonance keep the bits of their first sample over the piece. */
    static bool restThroughout (const ChannelView<float>& cutoffs, const float* resonances) noexcept
    {
        const auto numSamples = cutoffs.getNumSamples();

        for (int band = 0; band < kBands; ++band)
            if (! restsThroughout (cutoffs.getChannel (band), numSamples))
                return false;

        return restsThroughout (resonances, numSamples);
    }

    void prepare (int) noexcept {}
    Lanes f (int, int v) const noexcept { return frequency[v]; }
    Lanes q (int) const noexcept { return damping; }

    Lanes frequency[kMaxVectors] {};
    Lanes damping {};
};

/** The coefficients of a piece whose cutoffs or resonance glide. Stage s works on the sample s places
    behind stage 0, so the coefficients of the last kMaxStages samples are kept in a ring. f and q are
    computed again only when their input changes: the same input gives the same bits. */
struct GlidingCoefficients
{
    static constexpr int ringSize = kMaxStages;
    static_assert ((ringSize & (ringSize - 1)) == 0, "the ring is indexed with a mask");

    GlidingCoefficients (const LaneLayout& laneLayout, const StateVariableFilter* bandFilters, const ChannelView<float>& cutoffs,
                         const float* resonanceValues, int numStages) noexcept
        : layout (laneLayout), filters (bandFilters), resonances (resonanceValues), stages (numStages)
    {
        for (int band = 0; band < kBands; ++band)
            cutoff[band] = cutoffs.getChannel (band);
    }

    /** Works out the coefficients of sample i, after those of sample i - 1. */
    void prepare (int i) noexcept
    {
        auto changed = i == 0;

        for (int band = 0; band < kBands; ++band)
        {
            if (i == 0 || ! haveSameBits (cutoff[band][i], cutoff[band][i - 1]))
            {
                bandF[band] = filters[band].frequencyCoefficient (cutoff[band][i]);
                changed = true;
            }
        }

        if (changed)
            for (int v = 0; v < layout.numVectors; ++v)
                currentF[v] = floatlanes::make (bandF[layout.band[v][0]], bandF[layout.band[v][1]],
                                                bandF[layout.band[v][2]], bandF[layout.band[v][3]]);

        if (i == 0 || ! haveSameBits (resonances[i], resonances[i - 1]))
            currentQ = floatlanes::broadcast (StateVariableFilter::dampingFor (resonances[i], stages));

        auto& slot = ring[i & (ringSize - 1)];
        std::copy (std::begin (currentF), std::end (currentF), std::begin (slot.f));
        slot.q = currentQ;
    }

    Lanes f (int i, int v) const noexcept { return ring[i & (ringSize - 1)].f[v]; }
    Lanes q (int i) const noexcept { return ring[i & (ringSize - 1)].q; }

    struct Slot
    {
        Lanes f[kMaxVectors] {};
        Lanes q {};
    };

    const LaneLayout& layout;
    const StateVariableFilter* filters;
    const float* cutoff[kBands];
    const float* resonances;
    const int stages;
    float bandF[kBands] {};
    Lanes currentF[kMaxVectors] {};
    Lanes currentQ {};
    Slot ring[ringSize] {};
};

//==============================================================================
/*  Step t takes sample t into stage 0 and sample t - s through stage s; the last stage gives sample
    t - (stages - 1). Within a step the stages are independent chains: each takes the band the stage
    below gave in the step before. Every input of a step is read first; then the chains run pass by
    pass side by side, so that the processor works on all of them at once instead of waiting out the
    latency of one after the other.
*/

/** One step while the cascade fills or drains, when only some stages have a sample. */
template <typename Coefficients>
void runPartialStep (CascadeLanes& lanes, Coefficients& k, int t, int numSamples) noexcept
{
    const auto highest = juce::jmin (lanes.stages - 1, t);
    const auto lowest = juce::jmax (0, t - (numSamples - 1));

    if (t < numSamples)
        k.prepare (t);

    for (int v = 0; v < lanes.layout.numVectors; ++v)
    {
        auto* state = lanes.state[v];

        // From the highest stage down, so that each reads the band below before that stage moves on.
        for (int s = highest; s >= lowest; --s)
        {
            const auto input = s == 0 ? lanes.gather (v, t) : state[s - 1].band;

            for (int pass = 0; pass < StateVariableFilter::passesPerSample; ++pass)
                StateVariableFilter::runPass (state[s], input, k.f (t - s, v), k.q (t - s));
        }

        if (highest == lanes.stages - 1)
            lanes.scatter (v, t - highest, state[highest].band);
    }
}

/** The steps from begin to end, in each of which every stage has a sample. */
template <int numVectors, int stages, typename Coefficients>
void runFullSteps (CascadeLanes& lanes, Coefficients& k, int begin, int end) noexcept
{
    auto& state = lanes.state;

    for (int t = begin; t < end; ++t)
    {
        k.prepare (t);

        Lanes inputs[static_cast<size_t> (numVectors)][static_cast<size_t> (stages)];

        for (int v = 0; v < numVectors; ++v)
        {
            inputs[v][0] = lanes.gather (v, t);

            for (int s = 1; s < stages; ++s)
                inputs[v][s] = state[v][s - 1].band;
        }

        for (int pass = 0; pass < StateVariableFilter::passesPerSample; ++pass)
            for (int v = 0; v < numVectors; ++v)
                for (int s = 0; s < stages; ++s)
                    StateVariableFilter::runPass (state[v][s], inputs[v][s], k.f (t - s, v), k.q (t - s));

        for (int v = 0; v < numVectors; ++v)
            lanes.scatter (v, t - (stages - 1), state[v][stages - 1].band);
    }
}

template <int numVectors, typename Coefficients>
bool runFullStepsFor (int stages, CascadeLanes& lanes, Coefficients& k, int begin, int end) noexcept
{
    switch (stages)
    {
        case 1: runFullSteps<numVectors, 1> (lanes, k, begin, end); return true;
        case 2: runFullSteps<numVectors, 2> (lanes, k, begin, end); return true;
        case 3: runFullSteps<numVectors, 3> (lanes, k, begin, end); return true;
        case 4: runFullSteps<numVectors, 4> (lanes, k, begin, end); return true;
        default: return false;
    }
}

template <typename Coefficients>
void runCascades (CascadeLanes& lanes, Coefficients& k, int numSamples) noexcept
{
    const auto lastStage = lanes.stages - 1;
    const auto numSteps = numSamples + lastStage;
    auto t = 0;

    for (; t < juce::jmin (lastStage, numSteps); ++t)
        runPartialStep (lanes, k, t, numSamples);

    // The filter types' one to four stages run unrolled; deeper cascades step by step.
    if (t < numSamples)
    {
        const auto unrolled = lanes.layout.numVectors == 4 ? runFullStepsFor<4> (lanes.stages, lanes, k, t, numSamples)
                                                           : runFullStepsFor<2> (lanes.stages, lanes, k, t, numSamples);

        if (! unrolled)
            for (int step = t; step < numSamples; ++step)
                runPartialStep (lanes, k, step, numSamples);

        t = numSamples;
    }

    for (; t < numSteps; ++t)
        runPartialStep (lanes, k, t, numSamples);
}
} // namespace

//==============================================================================
void BandFilterBank::prepare (float sampleRate) noexcept
{
    for (auto& filter : filters)
        filter.prepare (sampleRate);
}

void BandFilterBank::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
}

void BandFilterBank::clearNonFiniteState() noexcept
{
    for (auto& filter : filters)
        filter.clearNonFiniteState();
}

void BandFilterBank::process (const Bands& bands, const ChannelView<float>& cutoffs, const float* resonances,
                              int stages) noexcept
{
    const auto numSamples = cutoffs.getNumSamples();

    if (numSamples < 1)
        return;

    stages = juce::jlimit (1, kMaxStages, stages);
    const auto& layout = bands[0].isStereo() ? kStereoLayout : kMonoLayout;
    static_assert (kStereoLayout.numVectors == 4 && kMonoLayout.numVectors == 2, "the unrolled steps know both layouts");

    CascadeLanes lanes (layout, bands, stages);
    lanes.load (filters);

    // While the frequency and resonance controls rest, as they do most of the time, the coefficients
    // are worked out once for the piece.
    if (RestingCoefficients::restThroughout (cutoffs, resonances))
    {
        RestingCoefficients coefficients (layout, filters, cutoffs, resonances, stages);
        runCascades (lanes, coefficients, numSamples);
    }
    else
    {
        GlidingCoefficients coefficients (layout, filters, cutoffs, resonances, stages);
        runCascades (lanes, coefficients, numSamples);
    }

    lanes.store (filters);
}
