/*  How fast the plug-in processes audio, as a real-time factor: seconds of audio per second of CPU.

    ProcessBlock/rate/block/channels/type runs the processor through its public interface only, as a
    host does, so it measures whatever signal path processBlock holds. The EightBandSplit pairs run the
    same signal through the processor's eight-band split (one Linkwitz-Riley split at 640 Hz, then a
    four-band crossover on each half, set up once per block) built once from this product's filters and
    once from the framework's juce::dsp::LinkwitzRileyFilter, so their ratio shows in one run.
    BandFilters/rate/block/channels/stages runs the eight band filters alone, each at its band's centre,
    for the share of the filter types above "Clean".
*/

#include "KorvelinTemplateAudioProcessor.h"
#include "dsp/BandFilterBank.h"
#include "dsp/EightBandSplit.h"
#include "parameters/ProductConstants.h"

#include <juce_dsp/juce_dsp.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
/** The same white noise for every benchmark, -0.5 to 0.5. */
std::vector<float> makeNoise (int numSamples, uint32_t seed)
{
    // Equal seeds give equal signals, so runs that share a seed and block size filter the same
    // samples; different seeds keep channels from being copies of each other.
    std::vector<float> signal (static_cast<size_t> (numSamples));
    auto state = seed;

    for (auto& sample : signal)
    {
        // A linear congruential generator: the unsigned product and sum wrap modulo 2^32, which is
        // defined behaviour and part of the sequence.
        state = state * 1664525u + 1013904223u;
        // The low 8 bits, the least random ones of such a generator, are dropped. The 24 bits left
        // fit a float exactly and are divided by 2^24. Seed 1 gives state 1015568748, then 3967065
        // after the shift, then about 0.2365, so the first sample is about -0.2635. The result can
        // reach -0.5 but stays below 0.5.
        sample = static_cast<float> (state >> 8) / 16777216.0f - 0.5f;
    }

    return signal;
}

// Call this after the timed loop, when the iteration count is final. The counter is a rate, so the
// library divides the audio seconds by the elapsed time: 1000 blocks of 512 samples at 48 kHz are
// 10.67 s of audio, and if they took 0.1 s the factor is about 107.
void setRealTimeFactor (benchmark::State& state, int numSamples, double sampleRate)
{
    const auto audioSeconds = static_cast<double> (state.iterations()) * numSamples / sampleRate;
    state.counters["RTF"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsRate);
}

//==============================================================================
void processBlockBenchmark (benchmark::State& state)
{
    // The range indices follow the order of the ArgNames and ArgsProduct lists at the registration
    // below; reorder both together.
    const auto sampleRate = static_cast<double> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto numChannels = static_cast<int> (state.range (2));
    const auto filterType = static_cast<int> (state.range (3));

    auto processor = std::make_unique<KorvelinTemplateAudioProcessor>();

    const auto channelSet = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);

    // The layout has to be settled before prepareToPlay. A refused one ends this run with an error
    // instead of timing the wrong channel count.
    if (! processor->setBusesLayout (layout))
    {
        state.SkipWithError ("bus layout refused");
        return;
    }

    auto* filterTypeParameter = processor->getParameterSet().getParameter (korvelin::kParameter_FilterType);
    // A parameter takes its value from the host normalised to 0 to 1, so the plain type index has
    // to be converted through the parameter's own range first.
    filterTypeParameter->setValueNotifyingHost (filterTypeParameter->convertTo0to1 (static_cast<float> (filterType)));

    // prepareToPlay does not store the rate and block size in the base class; this call does, so
    // that getSampleRate and getBlockSize answer correctly while the processor prepares.
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);

    // The buffer below has exactly numChannels channels, so a processor that expects another count
    // must not reach processBlock.
    if (processor->getTotalNumInputChannels() != numChannels || processor->getTotalNumOutputChannels() != numChannels)
    {
        state.SkipWithError ("channel counts differ from the layout");
        return;
    }

    // The noise is made once, outside the timed loop, with seeds 1 and 2 for left and right.
    std::vector<std::vector<float>> input;
    for (int channel = 0; channel < numChannels; ++channel)
        input.push_back (makeNoise (blockSize, 1u + static_cast<uint32_t> (channel)));

    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
    {
        // Fresh input every block, so the output never feeds back into the measurement.
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.copyFrom (channel, 0, input[static_cast<size_t> (channel)].data(), blockSize);

        // Processing is in place, which is why the loop refills the buffer. That copy lies inside
        // the timed region and counts towards the figure.
        processor->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        benchmark::ClobberMemory();
    }

    processor->releaseResources();
    setRealTimeFactor (state, blockSize, sampleRate);
}

//==============================================================================
// The processor's split frequencies at "FilterFrequency" 0.
constexpr float middleSplit = 640.0f;
// Together with the middle split these make seven frequencies an octave apart, hence eight bands:
// below 80 Hz, 80 to 160 Hz and so on up to above 5120 Hz.
constexpr float lowSplits[] = { 80.0f, 160.0f, 320.0f };
constexpr float highSplits[] = { 1280.0f, 2560.0f, 5120.0f };

using Channel = std::vector<float>;

/** The eight-band split of the signal path, from the product's own filters, as the signal path runs it. */
struct ProductEightBandSplit
{
    // The channel count is ignored here; the parameter exists so that the benchmark template can
    // prepare both split types with one call.
    void prepare (float sampleRate, int blockSize, int)
    {
        split.prepare (sampleRate, blockSize);
    }

    // The two unnamed buffers are the half-band scratch that only the framework version uses. A
    // null right channel means mono.
    void process (float* left, float* right, std::array<Channel, 2>*, std::array<Channel, 2>*,
                  std::array<std::array<Channel, 8>, 2>& bands, int numSamples) noexcept
    {
        // Set up inside process, so that its cost is timed once per block, just as the framework
        // version sets its cutoffs.
        split.setup ({ middleSplit, { lowSplits[0], lowSplits[1], lowSplits[2] }, { highSplits[0], highSplits[1], highSplits[2] } });

        const auto sides = right != nullptr ? 2 : 1;
        float* input[] = { left, right };
        // The views are built from pointers into this array, so it has to stay alive until
        // split.process returns.
        std::array<std::array<float*, 2>, EightBandSplit::numBands> bandPointers;
        EightBandSplit::Bands views;

        for (size_t band = 0; band < EightBandSplit::numBands; ++band)
        {
            // The storage is indexed by channel and then band, while the split wants one view per
            // band; this swaps the order. In mono the second pointer is filled in but the view is
            // given one channel.
            bandPointers[band] = { bands[0][band].data(), bands[1][band].data() };
            views[band] = ChannelView<float> (bandPointers[band].data(), sides, 0, numSamples);
        }

        split.process (ChannelView<float> (input, sides, 0, numSamples), views);
    }

    EightBandSplit split;
};

/** The same split from the framework's filter: one filter gives both halves of a split, and all-passes
    give the lower bands of each half the phase of the splits above them, as the product's crossover does. */
struct FrameworkEightBandSplit
{
    using Filter = juce::dsp::LinkwitzRileyFilter<float>;

    // Three splits in a chain, from the lowest frequency up. Band 1 leaves the chain after f1 and
    // so misses the phase shift of the splits at f2 and f3; band 2 misses only the one at f3. The
    // all-passes make that up, so the bands add up without cancelling around the splits. Bands 3
    // and 4 pass all three splits and need none.
    struct FourBands
    {
        Filter split[3];
        Filter band1AllPass[2]; // at f2 and f3
        Filter band2AllPass;    // at f3

        void prepare (const juce::dsp::ProcessSpec& spec)
        {
            for (auto* filter : { &split[0], &split[1], &split[2], &band1AllPass[0], &band1AllPass[1], &band2AllPass })
                filter->prepare (spec);

            // The single-output processSample follows the filter's type, which is low-pass by
            // default, so these three must be switched. The splits use the two-output form, which
            // gives the low and high halves whatever the type.
            for (auto* filter : { &band1AllPass[0], &band1AllPass[1], &band2AllPass })
                filter->setType (juce::dsp::LinkwitzRileyFilterType::allpass);
        }

        void setup (const float* frequencies)
        {
            for (int i = 0; i < 3; ++i)
                split[i].setCutoffFrequency (frequencies[i]);

            band1AllPass[0].setCutoffFrequency (frequencies[1]);
            band1AllPass[1].setCutoffFrequency (frequencies[2]);
            band2AllPass.setCutoffFrequency (frequencies[2]);
        }

        // The output buffers double as scratch, so the order of the loops matters: after the first
        // one b2 holds everything above f1, and after the second b3 holds everything above f2. The
        // channel selects the filter state and must be below the count given to prepare.
        void process (int channel, const float* input, float* b1, float* b2, float* b3, float* b4, int numSamples) noexcept
        {
            for (int i = 0; i < numSamples; ++i)
                split[0].processSample (channel, input[i], b1[i], b2[i]);
            // Working in place is fine because the input sample is passed by value before the low
            // output overwrites it.
            for (int i = 0; i < numSamples; ++i)
                split[1].processSample (channel, b2[i], b2[i], b3[i]);
            for (int i = 0; i < numSamples; ++i)
                split[2].processSample (channel, b3[i], b3[i], b4[i]);
            // Band 1 can be corrected only now, when its split at f1 is done; it runs through the
            // f2 all-pass and then the f3 one.
            for (int i = 0; i < numSamples; ++i)
                b1[i] = band1AllPass[1].processSample (channel, band1AllPass[0].processSample (channel, b1[i]));
            for (int i = 0; i < numSamples; ++i)
                b2[i] = band2AllPass.processSample (channel, b2[i]);
        }
    };

    void prepare (float sampleRate, int blockSize, int numChannels)
    {
        // The casts are needed because brace initialisation does not allow narrowing from int to
        // an unsigned type.
        const juce::dsp::ProcessSpec spec { sampleRate, static_cast<juce::uint32> (blockSize),
                                            static_cast<juce::uint32> (numChannels) };
        middle.prepare (spec);
        lowBands.prepare (spec);
        highBands.prepare (spec);
    }

    // Unlike in the product version, low and high are used here: each must hold numSamples per
    // channel, since the middle split writes its halves there.
    void process (float* left, float* right, std::array<Channel, 2>* low, std::array<Channel, 2>* high,
                  std::array<std::array<Channel, 8>, 2>& bands, int numSamples) noexcept
    {
        // The cutoffs are shared by both channels, so they are set once per block, ahead of the
        // channel loop.
        middle.setCutoffFrequency (middleSplit);
        lowBands.setup (lowSplits);
        highBands.setup (highSplits);

        float* const inputs[] = { left, right };

        for (int channel = 0; channel < (right != nullptr ? 2 : 1); ++channel)
        {
            const auto c = static_cast<size_t> (channel);
            auto* lowHalf = (*low)[c].data();
            auto* highHalf = (*high)[c].data();
            auto& b = bands[c];

            for (int i = 0; i < numSamples; ++i)
                middle.processSample (channel, inputs[c][i], lowHalf[i], highHalf[i]);

            // The low half fills bands 0 to 3 and the high half bands 4 to 7; index 5, for
            // example, receives 1280 to 2560 Hz.
            lowBands.process (channel, lowHalf, b[0].data(), b[1].data(), b[2].data(), b[3].data(), numSamples);
            highBands.process (channel, highHalf, b[4].data(), b[5].data(), b[6].data(), b[7].data(), numSamples);
        }
    }

    Filter middle;
    FourBands lowBands;
    FourBands highBands;
};

// Split may be any type with the prepare and process signatures of the two structs above. Both get
// the same noise and buffers, so their figures differ only by the split itself.
template <typename Split>
void eightBandSplitBenchmark (benchmark::State& state)
{
    const auto sampleRate = static_cast<float> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto numChannels = static_cast<int> (state.range (2));

    auto split = std::make_unique<Split>();
    split->prepare (sampleRate, blockSize, numChannels);

    const auto size = static_cast<size_t> (blockSize);
    auto left = makeNoise (blockSize, 1u);
    auto right = makeNoise (blockSize, 2u);
    // Scratch and bands are allocated for two channels even in mono, and before the loop, so that
    // no allocation is timed.
    std::array<Channel, 2> low { Channel (size), Channel (size) };
    std::array<Channel, 2> high { Channel (size), Channel (size) };
    std::array<std::array<Channel, 8>, 2> bands;
    for (auto& channel : bands)
        for (auto& band : channel)
            band.assign (size, 0.0f);

    for (auto _ : state)
    {
        // The filters keep their state from block to block, as in continuous playback.
        split->process (left.data(), numChannels == 2 ? right.data() : nullptr, &low, &high, bands, blockSize);
        benchmark::DoNotOptimize (bands[0][7].data());
        benchmark::ClobberMemory();
    }

    setRealTimeFactor (state, blockSize, sampleRate);
}

//==============================================================================
/** The band filters of the signal path alone, every band at its centre at "FilterFrequency" 0. */
void bandFilterBenchmark (benchmark::State& state)
{
    const auto sampleRate = static_cast<float> (state.range (0));
    const auto blockSize = static_cast<int> (state.range (1));
    const auto numChannels = static_cast<int> (state.range (2));
    const auto stages = static_cast<int> (state.range (3));
    constexpr auto numBands = BandFilterBank::numBands;

    auto bank = std::make_unique<BandFilterBank>();
    bank->prepare (sampleRate);

    const auto size = static_cast<size_t> (blockSize);
    std::vector<Channel> input, signal, cutoffs;
    std::vector<float*> signalPointers, cutoffPointers;

    for (int band = 0; band < numBands; ++band)
    {
        // One octave per band: band 0 gets 60 Hz, band 1 gets 120 Hz, midway between the splits at
        // 80 and 160, and band 7 gets 7680 Hz.
        const auto centre = 60.0f * std::pow (2.0f, static_cast<float> (band));
        // The cutoff is handed over as a curve with one value per sample, here constant over the
        // block.
        cutoffs.emplace_back (size, centre);

        for (int channel = 0; channel < 2; ++channel)
        {
            // Each band and channel gets its own seed; band 3, channel 1 uses 1 + 6 + 1 = 8.
            input.push_back (makeNoise (blockSize, static_cast<uint32_t> (1 + 2 * band + channel)));
            signal.emplace_back (size);
        }
    }

    for (auto& channel : signal)
        signalPointers.push_back (channel.data());
    for (auto& channel : cutoffs)
        cutoffPointers.push_back (channel.data());

    BandFilterBank::Bands bands;
    // Two pointers are stored per band, also in mono, so band 3 starts at pointer 6. The views
    // refer to places inside signalPointers, which must not grow from here on.
    for (size_t band = 0; band < numBands; ++band)
        bands[band] = ChannelView<float> (signalPointers.data() + 2 * band, numChannels, 0, blockSize);

    // In this view a channel is a band, not an audio channel: both sides of a band share one
    // cutoff curve, and all bands share the resonance curve below.
    const ChannelView<float> cutoffView (cutoffPointers.data(), numBands, 0, blockSize);
    const Channel resonances (size, 0.25f);

    for (auto _ : state)
    {
        // Fresh input every block, as the split gives it.
        for (size_t channel = 0; channel < signal.size(); ++channel)
            std::copy (input[channel].begin(), input[channel].end(), signal[channel].begin());

        bank->process (bands, cutoffView, resonances.data(), stages);
        benchmark::DoNotOptimize (signal[0].data());
        benchmark::ClobberMemory();
    }

    setRealTimeFactor (state, blockSize, sampleRate);
}
} // namespace

// The product of the lists gives 3 x 3 x 2 x 5 = 90 runs.
BENCHMARK (processBlockBenchmark)
    ->Name ("ProcessBlock")
    ->ArgNames ({ "rate", "block", "channels", "type" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 64, 512, 2048 }, { 1, 2 }, { 0, 1, 2, 3, 4 } });

BENCHMARK_TEMPLATE (eightBandSplitBenchmark, ProductEightBandSplit)
    ->Name ("EightBandSplit/Product")
    ->ArgNames ({ "rate", "block", "channels" })
    ->ArgsProduct ({ { 48000 }, { 64, 512, 2048 }, { 1, 2 } });

// Keep these lists equal to those of the product version, so that every run has a counterpart to
// compare with.
BENCHMARK_TEMPLATE (eightBandSplitBenchmark, FrameworkEightBandSplit)
    ->Name ("EightBandSplit/Framework")
    ->ArgNames ({ "rate", "block", "channels" })
    ->ArgsProduct ({ { 48000 }, { 64, 512, 2048 }, { 1, 2 } });

BENCHMARK (bandFilterBenchmark)
    ->Name ("BandFilters")
    ->ArgNames ({ "rate", "block", "channels", "stages" })
    ->ArgsProduct ({ { 48000 }, { 512 }, { 1, 2 }, { 1, 2, 3, 4 } });

// The initialiser is declared first and so destroyed last, after every processor the benchmarks
// create.
int main (int argc, char** argv)
{
    // The parameter set's timers and the processor need the framework initialised, as in a host.
    juce::ScopedJuceInitialiser_GUI framework;

    // Initialize removes the options it knows from argv; whatever is left is reported and ends the
    // program with 1 before anything runs.
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
