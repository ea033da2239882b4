#pragma once

#include "dsp/FourBandCrossoverFilter.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "dsp/LinkwitzRileyFilter.h"
#include "sequencer/PatternStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

/** What the signal-path tests share: a processor set up as a host would, a scripted transport, and the
    eight bands computed from the filter classes on their own, so that the processor's output can be
    checked against what its bands should add up to. */
namespace signalpath
{
using Channels = std::vector<std::vector<float>>;

/** A transport the test moves by hand; `advance` moves it as a host does between blocks. */
struct ScriptedPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);

        if (bpm.has_value())
            info.setBpm (*bpm);

        if (ppq.has_value())
            info.setPpqPosition (*ppq);

        if (timeInSamples.has_value())
            info.setTimeInSamples (*timeInSamples);

        return info;
    }

    void advance (int numSamples, double sampleRate)
    {
        if (timeInSamples.has_value())
            *timeInSamples += numSamples;

        if (ppq.has_value())
            *ppq += numSamples * bpm.value_or (120.0) / (60.0 * sampleRate);
    }

    bool hasPosition = true;
    bool playing = true;
    std::optional<double> bpm = 120.0;
    std::optional<double> ppq = 0.0;
    std::optional<int64_t> timeInSamples = 0;
};

enum class Layout
{
    monoToMono,
    monoToStereo,
    stereoToStereo
};

/** The layouts that the signal-path tests run the processor in. */
inline constexpr Layout kLayouts[] = { Layout::monoToMono, Layout::monoToStereo, Layout::stereoToStereo };

inline int inputChannels (Layout layout) { return layout == Layout::stereoToStereo ? 2 : 1; }
inline int outputChannels (Layout layout) { return layout == Layout::monoToMono ? 1 : 2; }

/** The layout as the traces of failing cases name it. */
inline const char* name (Layout layout)
{
    switch (layout)
    {
        case Layout::monoToMono: return "mono to mono";
        case Layout::monoToStereo: return "mono to stereo";
        case Layout::stereoToStereo: return "stereo to stereo";
    }

    return "";
}

/** A processor on the heap (it carries a megabyte of filter tables) with the chosen layout. */
inline std::unique_ptr<KorvelinTemplateAudioProcessor> makeProcessor (Layout layout = Layout::stereoToStereo)
{
    auto processor = std::make_unique<KorvelinTemplateAudioProcessor>();

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (inputChannels (layout) == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    buses.outputBuses.add (outputChannels (layout) == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo());
    processor->setBusesLayout (buses);
    return processor;
}

/** Sets a parameter to a plain value, as a host's automation would. */
inline void setParameter (KorvelinTemplateAudioProcessor& processor, const juce::String& identifier, float plainValue)
{
    auto* parameter = processor.getParameterSet().getParameter (identifier);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

/** Sets every step of one lane of one pattern open or closed. */
inline void setLane (KorvelinTemplateAudioProcessor& processor, int pattern, int lane, bool open)
{
    for (int step = 0; step < korvelin::pattern::kSteps; ++step)
        processor.getPatternStore()[korvelin::pattern::gateIndex (pattern, lane, step)].store (open ? 1.0f : 0.0f);
}

/** Runs the processor over the input in blocks of blockSize, moving the play head after each block;
    returns the output channels. */
inline Channels run (KorvelinTemplateAudioProcessor& processor, const Channels& input, int blockSize,
                     ScriptedPlayHead* playHead = nullptr, double sampleRate = 48000.0)
{
    const auto numInputs = processor.getTotalNumInputChannels();
    const auto numOutputs = processor.getTotalNumOutputChannels();
    const auto numSamples = static_cast<int> (input[0].size());
    Channels output (static_cast<size_t> (numOutputs), std::vector<float> (static_cast<size_t> (numSamples)));

    juce::AudioBuffer<float> buffer (std::max (numInputs, numOutputs), blockSize);
    juce::MidiBuffer midi;
    processor.setPlayHead (playHead);

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto length = std::min (blockSize, numSamples - start);
        buffer.setSize (buffer.getNumChannels(), length, false, false, true);
        buffer.clear();

        for (int channel = 0; channel < numInputs; ++channel)
            buffer.copyFrom (channel, 0, input[static_cast<size_t> (channel)].data() + start, length);

        processor.processBlock (buffer, midi);

        for (int channel = 0; channel < numOutputs; ++channel)
            std::copy (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + length,
                       output[static_cast<size_t> (channel)].begin() + start);

        if (playHead != nullptr)
            playHead->advance (length, sampleRate);
    }

    processor.setPlayHead (nullptr);
    return output;
}

/** Deterministic white noise in -amplitude to amplitude. */
inline std::vector<float> noise (int numSamples, uint32_t seed, float amplitude = 0.5f)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));
    auto state = seed * 2654435761u + 1u;

    for (auto& sample : signal)
    {
        state = state * 1664525u + 1013904223u;
        sample = amplitude * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }

    return signal;
}

inline std::vector<float> sine (int numSamples, double frequency, double sampleRate, float amplitude = 0.5f)
{
    std::vector<float> signal (static_cast<size_t> (numSamples));

    for (size_t i = 0; i < signal.size(); ++i)
        signal[i] = amplitude * static_cast<float> (std::sin (2.0 * 3.14159265358979323846 * frequency * static_cast<double> (i) / sampleRate));

    return signal;
}

/** The eight bands of a signal, split by the filter classes alone in the processor's arrangement:
    a Linkwitz-Riley split at the middle edge, then a four-band crossover on each half. */
class ReferenceBands
{
public:
    /** bands[k][channel] holds band k of each input channel. */
    std::vector<Channels> bands;

    ReferenceBands (const Channels& input, float sampleRate, int blockSize, float frequencyFactor = 1.0f,
                    float highestFrequency = 1.0e9f)
        : filters (std::make_unique<Filters>())
    {
        const auto stereo = input.size() > 1;
        const auto numSamples = static_cast<int> (input[0].size());
        const auto perChannel = std::vector<float> (static_cast<size_t> (numSamples));
        bands.assign (8, Channels (input.size(), perChannel));

        filters->lowSplit.prepare (sampleRate);
        filters->highSplit.prepare (sampleRate);
        filters->lowBands.prepare (sampleRate, blockSize);
        filters->highBands.prepare (sampleRate, blockSize);

        const auto edge = [frequencyFactor, highestFrequency] (int k)
        {
            return std::min (40.0f * static_cast<float> (1 << k) * frequencyFactor, highestFrequency);
        };

        filters->lowSplit.setup (LinkwitzRileyFilter::lowPass, edge (4));
        filters->highSplit.setup (LinkwitzRileyFilter::highPass, edge (4));
        filters->lowBands.setup (edge (1), edge (2), edge (3));
        filters->highBands.setup (edge (5), edge (6), edge (7));

        Channels in (2, std::vector<float> (static_cast<size_t> (blockSize)));
        Channels low = in, high = in;

        for (int start = 0; start < numSamples; start += blockSize)
        {
            const auto n = std::min (blockSize, numSamples - start);

            for (size_t c = 0; c < input.size(); ++c)
                std::copy (input[c].begin() + start, input[c].begin() + start + n, in[c].begin());

            const auto right = [stereo] (std::vector<float>& v) { return stereo ? v.data() : nullptr; };
            filters->lowSplit.processBlock (in[0].data(), right (in[1]), low[0].data(), right (low[1]), n);
            filters->highSplit.processBlock (in[0].data(), right (in[1]), high[0].data(), right (high[1]), n);

            const auto bandPointer = [this, start] (int k, size_t c) { return bands[static_cast<size_t> (k)][c].data() + start; };
            const auto bandRight = [&] (int k) { return stereo ? bandPointer (k, 1) : nullptr; };

            filters->lowBands.processBlock (low[0].data(), right (low[1]),
                                            bandPointer (0, 0), bandRight (0), bandPointer (1, 0), bandRight (1),
                                            bandPointer (2, 0), bandRight (2), bandPointer (3, 0), bandRight (3), n);
            filters->highBands.processBlock (high[0].data(), right (high[1]),
                                             bandPointer (4, 0), bandRight (4), bandPointer (5, 0), bandRight (5),
                                             bandPointer (6, 0), bandRight (6), bandPointer (7, 0), bandRight (7), n);
        }
    }

    /** The bands whose gain is 1 added in order from the lowest, as the processor adds them. */
    Channels sum (const std::vector<int>& leftOut = {}) const
    {
        Channels result (bands[0].size(), std::vector<float> (bands[0][0].size(), 0.0f));

        for (int k = 0; k < 8; ++k)
        {
            if (std::find (leftOut.begin(), leftOut.end(), k) != leftOut.end())
                continue;

            for (size_t c = 0; c < result.size(); ++c)
                for (size_t i = 0; i < result[c].size(); ++i)
                    result[c][i] += bands[static_cast<size_t> (k)][c][i];
        }

        return result;
    }

private:
    struct Filters
    {
        LinkwitzRileyFilter lowSplit, highSplit;
        FourBandCrossoverFilter lowBands, highBands;
    };

    std::unique_ptr<Filters> filters;
};

inline float peak (const std::vector<float>& signal)
{
    float result = 0.0f;

    for (auto sample : signal)
        result = std::max (result, std::abs (sample));

    return result;
}

inline bool allFinite (const std::vector<float>& signal)
{
    return std::all_of (signal.begin(), signal.end(), [] (float sample) { return std::isfinite (sample); });
}

/** The largest difference between two signals from sample `from` on. */
inline float largestDifference (const std::vector<float>& a, const std::vector<float>& b, size_t from = 0)
{
    float result = 0.0f;

    for (size_t i = from; i < std::min (a.size(), b.size()); ++i)
        result = std::max (result, std::abs (a[i] - b[i]));

    return result;
}
} // namespace signalpath
