#include "BandSignalPath.h"

#include "dsp/SameBits.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>

using namespace korvelin;

namespace
{
/** Stereo signals have two sides, a left and a right channel. */
constexpr int kSides = 2;

/** The bands are two halves of four, split at the middle band edge. */
constexpr int kBandsPerHalf = FourBandCrossoverFilter::numBands;
static_assert (kBands == 2 * kBandsPerHalf, "the crossovers split two halves of four bands");
constexpr int kMiddleEdge = kBandsPerHalf;

/** The lowest band edge, in Hz at a frequency factor of 1; each edge is an octave above the one below. */
constexpr float kLowestEdge = 40.0f;

/** The step in pan from one band to the next, per unit of the lowest band's pan: the pans run in
    kBands - 1 equal steps from the lowest band's pan to its opposite. */
constexpr float kPanStepPerBand = -1.0f / static_cast<float> (kBands - 1);

/** Crossover and band-filter frequencies are held below this share of the sample rate: at low rates
    the upper splits and centres would otherwise reach Nyquist, where the filters stop being stable. */
constexpr float kHighestFilterFrequencyShare = 0.45f;

/** The splits go no lower than "FilterFrequency" at -100 % puts them. A host may start the processor without
    a reset, and then the frequency factor glides up from 0: sections set to a fraction of a hertz integrate
    the input into a state thousands of times its level, which the next block's higher splits would release
    as a burst tens of decibels above the input. */
constexpr float kLowestCrossoverFactor = 0.5f;

/** The pan of a band, -1 (left) to 1, from the pan of the lowest band: the pans run linearly from the
    (negated) spread at the lowest band to its opposite at the highest. */
float panOfBand (float panOfLowestBand, int band) noexcept
{
    const auto s = panOfLowestBand;
    const auto d = (s + s) * kPanStepPerBand;
    return s + static_cast<float> (band) * d;
}

/** How a band at one pan mixes its sides, in double precision. A band panned to one side carries the
    sum of both sides there, at half gain so that a full pan keeps the band's level. */
struct PanMix
{
    explicit PanMix (float pan) noexcept
    {
        const auto p = static_cast<double> (pan);
        towardsRight = p > 0.0;
        keep = towardsRight ? juce::jlimit (0.0, 1.0, 1.0 - p) : juce::jlimit (0.0, 1.0, 1.0 + p);
        move = 1.0 - keep;
        gain = 1.0 - 0.5 * std::abs (p);
    }

    /** Mixes numSamples samples of a band's two sides in place. */
    void apply (float* left, float* right, int numSamples) const noexcept
    {
        // Towards the right the left side keeps its share and gives the rest to the right, and the
        // other way round; each loop is plain enough for the compiler to vectorise.
        if (towardsRight)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto l = static_cast<double> (left[i]);
                const auto r = static_cast<double> (right[i]);
                left[i] = static_cast<float> ((keep * l) * gain);
                right[i] = static_cast<float> ((r + move * l) * gain);
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto l = static_cast<double> (left[i]);
                const auto r = static_cast<double> (right[i]);
                left[i] = static_cast<float> ((l + move * r) * gain);
                right[i] = static_cast<float> ((keep * r) * gain);
            }
        }
    }

    bool towardsRight;
    double keep, move, gain;
};

/** Copies audio that may carry NaN or infinity (from an upstream plug-in, a broken file): such a
    sample is silence here. Inside the filters it would stay for good; at the output a host's mixer
    would spread it to the whole bus. Finite samples are copied as they are. */
void copyFinite (float* destination, const float* source, int numSamples) noexcept
{
    for (int i = 0; i < numSamples; ++i)
        destination[i] = std::isfinite (source[i]) ? source[i] : 0.0f;
}
} // namespace

//==============================================================================
BandSignalPath::BandSignalPath (const pattern::Store& patternStore)
    : patterns (patternStore)
{
    for (int edge = 0; edge <= kBands; ++edge)
        bandEdges[static_cast<size_t> (edge)] = kLowestEdge * std::pow (2.0f, static_cast<float> (edge));
}

void BandSignalPath::prepare (double sampleRate, int maximumBlockSize)
{
    const auto fs = static_cast<float> (sampleRate);

    // A host announcing no block size still gets buffers: longer blocks are processed in pieces.
    allocateWorkBuffers (juce::jmax (1, maximumBlockSize));

    for (auto* smoother : smoothers.all())
        smoother->prepare (fs);

    stepClock.prepare (fs);
    laneGates.prepare (fs);

    bandSplit.prepare (fs, preparedBlockSize);
    bandFilters.prepare (fs);

    highestFilterFrequency = kHighestFilterFrequencyShare * fs;
}

void BandSignalPath::reset() noexcept
{
    for (auto* smoother : smoothers.all())
        smoother->reset();

    bandSplit.reset();
    bandFilters.reset();
    laneGates.reset();
}

std::optional<int> BandSignalPath::process (const ChannelView<float>& piece, ChannelUse use, const HostPosition& host,
                                            const Settings& settings) noexcept
{
    jassert (isPrepared() && piece.getNumSamples() <= preparedBlockSize);

    const auto numSamples = piece.getNumSamples();
    const auto sides = use.isStereo() ? kSides : 1;
    const auto input = inputBuffer.view (numSamples).getChannels (0, sides);
    const auto gates = gateBuffer.view (numSamples);

    readInput (piece, use, input);
    clearBandFiltersOnTypeChange (settings.filterType);
    const auto controls = smoothControls (settings.targets, numSamples);
    const auto clock = runStepClock (host, settings, numSamples);
    computeLaneGates (settings, clock, controls, gates);

    if (numSamples == 0)
        return std::nullopt;

    const auto bands = viewBands (numSamples, sides);
    const auto dry = drySumBuffer.view (numSamples).getChannels (0, sides);
    const auto wet = wetSumBuffer.view (numSamples).getChannels (0, sides);
    const auto output = piece.getChannels (0, sides);

    setupCrossovers (controls.frequency[0]);
    splitIntoBands (input, bands);
    sumBands (bands, dry);

    if (sides == kSides)
        spreadBands (controls.spread, bands);

    if (settings.filterType >= 1)
    {
        const auto cutoffs = cutoffBuffer.view (numSamples);
        computeCutoffs (controls.frequency, cutoffs);
        filterBands (cutoffs, controls.resonance, settings.filterType, bands);
    }

    gateAndSumBands (bands, gates, wet);
    mixOutput (controls.level, controls.mix, wet, dry, output);
    silenceNonFinite (output);
    clearNonFiniteState();

    return clock.steps[0];
}

//==============================================================================
void BandSignalPath::readInput (const ChannelView<float>& piece, ChannelUse use, const ChannelView<float>& input) const noexcept
{
    const auto numSamples = input.getNumSamples();
    copyFinite (input.getChannel (0), piece.getChannel (0), numSamples);

    // A mono input feeds both sides of a stereo output.
    if (input.isStereo())
    {
        if (use.inputs > 1)
            copyFinite (input.getChannel (1), piece.getChannel (1), numSamples);
        else
            juce::FloatVectorOperations::copy (input.getChannel (1), input.getChannel (0), numSamples);
    }
}

void BandSignalPath::clearBandFiltersOnTypeChange (int filterType) noexcept
{
    if (filterType == lastFilterType)
        return;

    bandFilters.reset();
    lastFilterType = filterType;
}

BandSignalPath::Controls BandSignalPath::smoothControls (const ControlTargets& targets, int numSamples) noexcept
{
    const auto signals = controlBuffer.view (numSamples);
    const Controls controls { signals.getChannel (0), signals.getChannel (1), signals.getChannel (2), signals.getChannel (3),
                              signals.getChannel (4), signals.getChannel (5), signals.getChannel (6) };

    smoothers.gateTime.process (targets.gateTime, controls.gateTime, numSamples);
    smoothers.gateLag.process (targets.gateLag, controls.gateLag, numSamples);
    smoothers.frequency.process (targets.frequency, controls.frequency, numSamples);
    smoothers.resonance.process (targets.resonance, controls.resonance, numSamples);
    smoothers.spread.process (targets.spread, controls.spread, numSamples);
    smoothers.level.process (targets.level, controls.level, numSamples);
    smoothers.mix.process (targets.mix, controls.mix, numSamples);

    return controls;
}

BandSignalPath::StepTimes BandSignalPath::runStepClock (const HostPosition& host, const Settings& settings,
                                                        int numSamples) noexcept
{
    const auto storedLength = patterns[pattern::lengthIndex (settings.pattern)].load();
    stepClock.setupBlock (storedLength, settings.rateRatio, static_cast<float> (host.bpm), settings.swing);

    if (hostSync.update (host, numSamples, stepClock.getLength(), settings.rateRatio))
        stepClock.resyncToPosition (host.ppqPosition, host.bpm);

    auto* const steps = stepBuffer.view (numSamples).getChannel (0);
    auto* const positions = positionBuffer.view (numSamples).getChannel (0);
    stepClock.process (steps, positions, numSamples);

    return { steps, positions };
}

void BandSignalPath::computeLaneGates (const Settings& settings, StepTimes clock, const Controls& controls,
                                       const ChannelView<float>& gates) noexcept
{
    const LaneGates::Pattern playing { patterns, settings.pattern, stepClock.getLength(), settings.gateTie,
                                       settings.bandLevels.data() };

    laneGates.process (playing, clock.steps, clock.positions, controls.gateTime, controls.gateLag, gates);
}

void BandSignalPath::setupCrossovers (float frequencyFactor) noexcept
{
    // The splits follow the frequency control once per block, at the block's first sample.
    const auto factor = juce::jmax (frequencyFactor, kLowestCrossoverFactor);
    const auto split = [this, factor] (int edge)
    {
        return juce::jmin (bandEdges[static_cast<size_t> (edge)] * factor, highestFilterFrequency);
    };

    bandSplit.setup ({ split (kMiddleEdge),
                       { split (1), split (2), split (3) },
                       { split (kMiddleEdge + 1), split (kMiddleEdge + 2), split (kMiddleEdge + 3) } });
}

void BandSignalPath::splitIntoBands (const ChannelView<float>& input, const Bands& bands) noexcept
{
    bandSplit.process (input, bands);
}

void BandSignalPath::sumBands (const Bands& bands, const ChannelView<float>& sum) noexcept
{
    const auto numSamples = sum.getNumSamples();

    // Band after band from the lowest, so that every sample adds up in the same order.
    for (int side = 0; side < sum.getNumChannels(); ++side)
    {
        juce::FloatVectorOperations::clear (sum.getChannel (side), numSamples);

        for (const auto& band : bands)
            juce::FloatVectorOperations::add (sum.getChannel (side), band.getChannel (side), numSamples);
    }
}

void BandSignalPath::spreadBands (const float* panOfLowestBand, const Bands& bands) noexcept
{
    const auto numSamples = bands[0].getNumSamples();
    // While the spread control rests, as it does most of the time, every band keeps one pan over the
    // piece and its mix is worked out once.
    if (restsThroughout (panOfLowestBand, numSamples))
    {
        for (int band = 0; band < kBands; ++band)
        {
            const auto& signal = bands[static_cast<size_t> (band)];
            PanMix (panOfBand (panOfLowestBand[0], band)).apply (signal.getChannel (0), signal.getChannel (1), numSamples);
        }

        return;
    }

    for (int band = 0; band < kBands; ++band)
    {
        auto* left = bands[static_cast<size_t> (band)].getChannel (0);
        auto* right = bands[static_cast<size_t> (band)].getChannel (1);

        for (int i = 0; i < numSamples; ++i)
            PanMix (panOfBand (panOfLowestBand[i], band)).apply (left + i, right + i, 1);
    }
}

void BandSignalPath::computeCutoffs (const float* frequencyFactors, const ChannelView<float>& cutoffs) const noexcept
{
    // Each band filter sits at the centre of its band and follows the frequency control per sample.
    for (int band = 0; band < kBands; ++band)
    {
        const auto centre = (bandEdges[static_cast<size_t> (band)] + bandEdges[static_cast<size_t> (band + 1)]) * 0.5f;
        auto* cutoff = cutoffs.getChannel (band);

        for (int i = 0; i < cutoffs.getNumSamples(); ++i)
            cutoff[i] = juce::jmin (centre * frequencyFactors[i], highestFilterFrequency);
    }
}

void BandSignalPath::filterBands (const ChannelView<float>& cutoffs, const float* resonances, int stages,
                                  const Bands& bands) noexcept
{
    bandFilters.process (bands, cutoffs, resonances, stages);
}

void BandSignalPath::gateAndSumBands (const Bands& bands, const ChannelView<float>& gates, const ChannelView<float>& wet) noexcept
{
    const auto numSamples = wet.getNumSamples();

    // Every band times its lane's gate, added up band after band from the lowest.
    for (int side = 0; side < wet.getNumChannels(); ++side)
    {
        juce::FloatVectorOperations::clear (wet.getChannel (side), numSamples);

        for (int band = 0; band < kBands; ++band)
            juce::FloatVectorOperations::addWithMultiply (wet.getChannel (side), bands[static_cast<size_t> (band)].getChannel (side),
                                                          gates.getChannel (band), numSamples);
    }
}

void BandSignalPath::mixOutput (const float* levels, const float* mixes, const ChannelView<float>& wet,
                                const ChannelView<float>& dry, const ChannelView<float>& output) noexcept
{
    // The level scales the gated sum only; the mix blends it with the ungated band sum.
    for (int side = 0; side < output.getNumChannels(); ++side)
    {
        const auto* wetSide = wet.getChannel (side);
        const auto* drySide = dry.getChannel (side);
        auto* out = output.getChannel (side);

        for (int i = 0; i < output.getNumSamples(); ++i)
            out[i] = (levels[i] * wetSide[i]) * mixes[i] + (1.0f - mixes[i]) * drySide[i];
    }
}

void BandSignalPath::silenceNonFinite (const ChannelView<float>& output) noexcept
{
    // A finite input so large that it overflows a filter (3e38, say) gives infinities for the rest of
    // its block; the host hears them as silence, and the states are cleared after the block.
    for (int side = 0; side < output.getNumChannels(); ++side)
        copyFinite (output.getChannel (side), output.getChannel (side), output.getNumSamples());
}

void BandSignalPath::clearNonFiniteState() noexcept
{
    // Only an overflow puts a non-finite value into a state once the input is finite; what the block
    // has driven to infinity starts over from silence in the next block.
    bandSplit.clearNonFiniteState();
    bandFilters.clearNonFiniteState();

    laneGates.clearNonFiniteState();

    for (auto* smoother : smoothers.all())
        smoother->clearNonFiniteState();
}

//==============================================================================
BandSignalPath::Bands BandSignalPath::viewBands (int numSamples, int sides) const noexcept
{
    const auto all = bandBuffer.view (numSamples);
    Bands bands;

    for (int band = 0; band < kBands; ++band)
        bands[static_cast<size_t> (band)] = all.getChannels (band * kSides, sides);

    return bands;
}

bool BandSignalPath::allocateWorkBuffers (int numSamples)
{
    releaseWorkBuffers();

    const auto allocated = inputBuffer.allocate (kSides, numSamples)
                        && bandBuffer.allocate (kBands * kSides, numSamples)
                        && drySumBuffer.allocate (kSides, numSamples)
                        && wetSumBuffer.allocate (kSides, numSamples)
                        && controlBuffer.allocate (Smoothers::count, numSamples)
                        && stepBuffer.allocate (1, numSamples)
                        && positionBuffer.allocate (1, numSamples)
                        && gateBuffer.allocate (pattern::kLanes, numSamples)
                        && cutoffBuffer.allocate (kBands, numSamples);

    // Short of memory, the path stays unprepared and the processor passes audio through.
    if (! allocated)
    {
        releaseWorkBuffers();
        return false;
    }

    preparedBlockSize = numSamples;
    return true;
}

void BandSignalPath::releaseWorkBuffers() noexcept
{
    preparedBlockSize = 0;

    for (auto* buffer : { &inputBuffer, &bandBuffer, &drySumBuffer, &wetSumBuffer, &controlBuffer,
                          &positionBuffer, &gateBuffer, &cutoffBuffer })
        buffer->release();

    stepBuffer.release();
}
