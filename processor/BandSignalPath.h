#pragma once

#include "dsp/BandFilterBank.h"
#include "dsp/ChannelView.h"
#include "dsp/EightBandSplit.h"
#include "dsp/ParameterSmoother.h"
#include "dsp/WorkBuffer.h"
#include "parameters/ProductConstants.h"
#include "sequencer/HostPosition.h"
#include "sequencer/HostSyncRecord.h"
#include "sequencer/LaneGates.h"
#include "sequencer/PatternStore.h"
#include "sequencer/SequencerClock.h"

#include <array>
#include <optional>

/** The processor's audio road: one piece of a host block, from the input through the bands to the output.

    A Linkwitz-Riley split at the middle band edge and a four-band crossover on each half split the input
    into kBands bands, whose sum is the dry signal. In stereo the spread pans the bands across the field,
    the band filters colour them, and each band passes with its lane's gate; the gated bands add up to
    the wet signal, which the level scales and the mix blends with the dry one. The step clock follows
    the host's transport and says which step of the playing pattern every sample is in. What flows
    between the steps lives in work buffers that `prepare` allocates, so `process` allocates nothing.
*/
class BandSignalPath
{
public:
    /** Which channels of the host's buffer carry audio in and out. */
    struct ChannelUse
    {
        int inputs = 0;
        int outputs = 0;

        bool isStereo() const noexcept { return outputs > 1; }
    };

    /** The values the smoothed controls glide towards, in the units the path uses. */
    struct ControlTargets
    {
        float gateTime = 0.0f;   // the share of a step a gate stays open, 0 to 1
        float gateLag = 0.0f;    // the lane lag, in seconds
        float frequency = 0.0f;  // the factor on every band edge, 0.5 to 2
        float resonance = 0.0f;  // 0 to 1
        float spread = 0.0f;     // the pan of the lowest band, -1 (left) to 1: the spread control negated
        float level = 0.0f;      // the gain on the wet sum, 0 to 2
        float mix = 0.0f;        // the share of the wet sum in the output, 0 to 1
    };

    /** The settings of one host block, read from the parameters once per block. */
    struct Settings
    {
        int pattern = 0;                 // the playing pattern, 0 to kPatterns - 1
        double rateRatio = 1.0 / 16.0;   // the step length in whole notes
        float swing = 0.5f;              // the first step's share of a step pair, 0.2 to 0.8
        bool gateTie = false;
        int filterType = 0;              // 0 for no band filter, else the band filters' stages, 1 to 4
        ControlTargets targets;
        std::array<float, korvelin::kBands> bandLevels {};   // the gain of every band, 0 to 2
    };

    /** A path that reads its patterns from the store; it stays unprepared until `prepare`. */
    explicit BandSignalPath (const korvelin::pattern::Store& patternStore);

    /** Allocates the work buffers for blocks of up to maximumBlockSize samples (at least one) and sets
        every rate-dependent coefficient; filter states are kept. Short of memory the path stays
        unprepared. Runs on the message thread. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** Clears every filter state and lets the smoothers and gate lags start at their targets. */
    void reset() noexcept;

    /** False before the first preparation, and after one that found no memory. */
    bool isPrepared() const noexcept { return preparedBlockSize > 0; }

    /** The most samples one call of `process` takes. */
    int getMaximumBlockSize() const noexcept { return preparedBlockSize; }

    /** The prepared sample rate, as the clock counts it (rounded to single precision). */
    double getSampleRate() const noexcept { return static_cast<double> (stepClock.getSampleRate()); }

    /** Runs one piece of at most `getMaximumBlockSize` samples through the path, in place: it reads the
        piece's input channels and writes its output channels. host is the transport at the piece's first
        sample. Returns the step the piece started on, or nothing for a piece without samples (whose
        settings still take effect). Needs a prepared path. */
    std::optional<int> process (const ChannelView<float>& piece, ChannelUse use, const HostPosition& host,
                                const Settings& settings) noexcept;

private:
    using Bands = EightBandSplit::Bands;
    static_assert (EightBandSplit::numBands == korvelin::kBands && BandFilterBank::numBands == korvelin::kBands,
                   "the split and the band filters have one band per lane");

    /** The smoothed controls of one piece, one value per sample each. */
    struct Controls
    {
        float* gateTime;
        float* gateLag;
        float* frequency;
        float* resonance;
        float* spread;
        float* level;
        float* mix;
    };

    /** Where the step clock stands at every sample of one piece. */
    struct StepTimes
    {
        const int* steps;       // the step index
        const float* positions; // how far into its step, 0 to 1
    };

    /** The glide of every control, one smoother each, run in this order. */
    struct Smoothers
    {
        static constexpr int count = 7;

        ParameterSmoother gateTime, gateLag, frequency, resonance, spread, level, mix;

        std::array<ParameterSmoother*, count> all() noexcept
        {
            return { &gateTime, &gateLag, &frequency, &resonance, &spread, &level, &mix };
        }
    };

    // The steps of one piece, in the order `process` runs them.
    void readInput (const ChannelView<float>& piece, ChannelUse use, const ChannelView<float>& input) const noexcept;
    void clearBandFiltersOnTypeChange (int filterType) noexcept;
    Controls smoothControls (const ControlTargets& targets, int numSamples) noexcept;
    StepTimes runStepClock (const HostPosition& host, const Settings& settings, int numSamples) noexcept;
    void computeLaneGates (const Settings& settings, StepTimes clock, const Controls& controls,
                           const ChannelView<float>& gates) noexcept;
    void setupCrossovers (float frequencyFactor) noexcept;
    void splitIntoBands (const ChannelView<float>& input, const Bands& bands) noexcept;
    static void sumBands (const Bands& bands, const ChannelView<float>& sum) noexcept;
    void spreadBands (const float* panOfLowestBand, const Bands& bands) noexcept;
    void computeCutoffs (const float* frequencyFactors, const ChannelView<float>& cutoffs) const noexcept;
    void filterBands (const ChannelView<float>& cutoffs, const float* resonances, int stages, const Bands& bands) noexcept;
    static void gateAndSumBands (const Bands& bands, const ChannelView<float>& gates, const ChannelView<float>& wet) noexcept;
    static void mixOutput (const float* levels, const float* mixes, const ChannelView<float>& wet,
                           const ChannelView<float>& dry, const ChannelView<float>& output) noexcept;
    static void silenceNonFinite (const ChannelView<float>& output) noexcept;
    void clearNonFiniteState() noexcept;

    Bands viewBands (int numSamples, int sides) const noexcept;
    bool allocateWorkBuffers (int numSamples);
    void releaseWorkBuffers() noexcept;

    const korvelin::pattern::Store& patterns;

    // Work buffers of preparedBlockSize samples a channel; the sides of a stereo signal are two channels.
    int preparedBlockSize = 0;
    WorkBuffer<float> inputBuffer;     // the input, both sides
    WorkBuffer<float> bandBuffer;      // band 0's sides, then band 1's, and so on
    WorkBuffer<float> drySumBuffer;    // the sum of the bands, both sides
    WorkBuffer<float> wetSumBuffer;    // the sum of the gated bands, both sides
    WorkBuffer<float> controlBuffer;   // the seven smoothed controls
    WorkBuffer<int> stepBuffer;        // the step of every sample
    WorkBuffer<float> positionBuffer;  // how far into its step every sample is
    WorkBuffer<float> gateBuffer;      // one gate per lane
    WorkBuffer<float> cutoffBuffer;    // one band-filter centre per band

    Smoothers smoothers;
    SequencerClock stepClock;
    HostSyncRecord hostSync;
    LaneGates laneGates;

    // The edges of band k are entries k and k + 1, in Hz at a frequency factor of 1.
    std::array<float, korvelin::kBands + 1> bandEdges {};

    // Crossover and band-filter frequencies stay below this (a share of the sample rate), so that low
    // sample rates keep every filter stable.
    float highestFilterFrequency = 0.0f;

    EightBandSplit bandSplit;
    int lastFilterType = -1;
    BandFilterBank bandFilters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BandSignalPath)
};
