#include "KorvelinTemplateAudioProcessor.h"

#include "parameters/WholeNumber.h"

#include <algorithm>
#include <cmath>

using namespace korvelin;

namespace
{
/** Crossover and band-filter frequencies are held below this share of the sample rate: at low rates
    the upper splits and centres would otherwise reach Nyquist, where the filters stop being stable. */
constexpr float kHighestFilterFrequencyShare = 0.45f;

/** The splits go no lower than "FilterFrequency" at -100 % puts them. A host may start the processor without
    a reset, and then the frequency factor glides up from 0: sections set to a fraction of a hertz integrate
    the input into a state thousands of times its level, which the next block's higher splits would release
    as a burst tens of decibels above the input. */
constexpr float kLowestCrossoverFactor = 0.5f;

void fill (float* destination, float value, int numSamples) noexcept
{
    std::fill (destination, destination + numSamples, value);
}

void copy (float* destination, const float* source, int numSamples) noexcept
{
    std::copy (source, source + numSamples, destination);
}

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
void KorvelinTemplateAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto fs = static_cast<float> (sampleRate);

    // A host announcing no block size still gets buffers: longer blocks are processed in pieces.
    allocateWorkBuffers (juce::jmax (1, samplesPerBlock));

    for (auto& smoother : smoothers)
        smoother.prepare (fs);

    stepClock.prepare (fs);

    for (auto& lag : gateLags)
        lag.prepare (fs);

    lowSplit.prepare (fs);
    highSplit.prepare (fs);
    lowBands.prepare (fs, preparedBlockSize);
    highBands.prepare (fs, preparedBlockSize);

    for (auto& filter : bandFilters)
        filter.prepare (fs);

    highestFilterFrequency = kHighestFilterFrequencyShare * fs;
}

void KorvelinTemplateAudioProcessor::reset()
{
    for (auto& smoother : smoothers)
        smoother.reset();

    lowSplit.reset();
    highSplit.reset();
    lowBands.reset();
    highBands.reset();

    for (auto& filter : bandFilters)
        filter.reset();

    for (auto& lag : gateLags)
        lag.reset();
}

void KorvelinTemplateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    const ChannelUse use { juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels()),
                           juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()) };

    for (int channel = use.inputs; channel < use.outputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (preparedBlockSize == 0 || use.outputs == 0)
    {
        passThroughUnprepared (buffer, use);
        return;
    }

    const auto host = readHostPosition();
    const auto settings = readParameters();
    auto* const* channels = buffer.getArrayOfWritePointers();

    // A host may hand over more samples than it announced: such a block runs as consecutive pieces of
    // the prepared size, exactly as if the host had sent them one by one.
    auto start = 0;

    do
    {
        const auto pieceLength = juce::jmin (preparedBlockSize, numSamples - start);
        processSegment (channels, use, start, pieceLength,
                        host.advancedBy (start, static_cast<double> (stepClock.getSampleRate())), settings,
                        start == 0);
        start += pieceLength;
    }
    while (start < numSamples);
}

void KorvelinTemplateAudioProcessor::processSegment (float* const* channels, ChannelUse use, int start, int numSamples,
                                                     const HostPosition& host, const BlockParameters& settings,
                                                     bool isFirstPiece) noexcept
{
    const auto stereo = use.isStereo();

    copyInput (channels, use, start, numSamples);
    tempo.store (static_cast<float> (host.bpm));
    clearBandFiltersOnTypeChange (settings.filterType);
    runSmoothers (settings, numSamples);
    runStepClock (host, settings, numSamples, isFirstPiece);
    clearWetSums (numSamples);
    computeLaneGates (settings, numSamples);

    if (numSamples == 0)
        return;

    setupCrossovers();
    splitIntoBands (stereo, numSamples);
    sumDryBands (stereo, numSamples);

    if (stereo)
        spreadBands (numSamples);

    if (settings.filterType >= 1)
        filterBands (stereo, settings.filterType, numSamples);

    gateAndSumBands (stereo, numSamples);
    mixOutput (stereo, numSamples);
    writeOutput (channels, stereo, start, numSamples);
    clearNonFiniteState();
}

//==============================================================================
KorvelinTemplateAudioProcessor::HostPosition KorvelinTemplateAudioProcessor::HostPosition::advancedBy (
    int numSamples, double sampleRate) const noexcept
{
    auto later = *this;

    if (numSamples == 0)
        return later;

    if (hasTimeInSamples)
        later.timeInSamples += static_cast<double> (numSamples);

    if (hasPpqPosition)
        later.ppqPosition += static_cast<double> (numSamples) * bpm / (60.0 * sampleRate);

    return later;
}

KorvelinTemplateAudioProcessor::HostPosition KorvelinTemplateAudioProcessor::readHostPosition() const noexcept
{
    HostPosition host;

    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            if (const auto bpm = position->getBpm())
                host.bpm = *bpm;

            if (const auto ppq = position->getPpqPosition())
            {
                host.ppqPosition = *ppq;
                host.hasPpqPosition = true;
            }

            if (const auto samples = position->getTimeInSamples())
            {
                host.timeInSamples = static_cast<double> (*samples);
                host.hasTimeInSamples = true;
            }

            host.isPlaying = position->getIsPlaying();
        }
    }

    return host;
}

KorvelinTemplateAudioProcessor::BlockParameters KorvelinTemplateAudioProcessor::readParameters() noexcept
{
    // A broken automation point or host can hand over NaN: it reads as the start of the parameter's
    // range, so that no smoother or filter ever takes it in.
    const auto value = [this] (const juce::String& identifier)
    {
        const auto plain = parameters.getRawParameterValue (identifier)->load();
        return std::isfinite (plain) ? plain : parameters.getParameter (identifier)->getNormalisableRange().start;
    };

    // A restored state can carry any number: whatever indexes something is held to its range.
    BlockParameters settings;
    settings.pattern = truncateToRange (value (kParameter_PatternNumber) - 1.0f, 0, pattern::kPatterns - 1);

    const auto numerator = truncateToRange (value (kParameter_SequencerRateN), 1, 16);
    const auto denominator = truncateToRange (value (kParameter_SequencerRateD), 1, 32);
    settings.rateRatio = static_cast<double> (numerator) / static_cast<double> (denominator);

    settings.swing = value (kParameter_SequencerSwing) * 0.01f;
    settings.gateTie = value (kParameter_GateTie);
    settings.filterType = truncateToRange (value (kParameter_FilterType), 0, 4);

    // Below 0 the frequency control spans one octave down, above it one octave up.
    auto frequency = value (kParameter_FilterFrequency) * 0.01f;
    if (frequency < 0.0f)
        frequency = frequency * 0.5f;

    settings.smootherTargets[0] = value (kParameter_GateTime) * 0.01f;
    settings.smootherTargets[1] = value (kParameter_GateLag) * 0.001f;
    settings.smootherTargets[2] = frequency + 1.0f;
    settings.smootherTargets[3] = value (kParameter_FilterResonance) * 0.01f;
    settings.smootherTargets[4] = -(value (kParameter_FilterSpread) * 0.01f);
    settings.smootherTargets[5] = value (kParameter_FilterLevel) * 0.01f;
    settings.smootherTargets[6] = value (kParameter_FilterMix) * 0.01f;

    for (int band = 0; band < 8; ++band)
        bandLevel[band] = value (kBandLevelParameters[band]) * 0.01f;

    return settings;
}

//==============================================================================
void KorvelinTemplateAudioProcessor::passThroughUnprepared (juce::AudioBuffer<float>& buffer, ChannelUse use) noexcept
{
    // Without buffers there is no band path; the audio goes through as it came.
    if (use.inputs == 1 && use.outputs > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

void KorvelinTemplateAudioProcessor::copyInput (float* const* channels, ChannelUse use, int start, int numSamples) noexcept
{
    copyFinite (dryLeft, channels[0] + start, numSamples);

    // A mono input feeds both sides of a stereo output.
    if (use.inputs > 1)
        copyFinite (dryRight, channels[1] + start, numSamples);
    else if (use.outputs > 1)
        copy (dryRight, dryLeft, numSamples);
}

void KorvelinTemplateAudioProcessor::clearBandFiltersOnTypeChange (int filterType) noexcept
{
    if (filterType == lastFilterType)
        return;

    for (auto& filter : bandFilters)
        filter.reset();

    lastFilterType = filterType;
}

void KorvelinTemplateAudioProcessor::runSmoothers (const BlockParameters& settings, int numSamples) noexcept
{
    float* const outputs[] = { gateTimeBuffer, gateLagBuffer, frequencyBuffer, resonanceBuffer,
                               spreadBuffer, levelBuffer, mixBuffer };

    for (int index = 0; index < 7; ++index)
        smoothers[index].process (settings.smootherTargets[index], outputs[index], numSamples);
}

void KorvelinTemplateAudioProcessor::clearWetSums (int numSamples) noexcept
{
    fill (wetLeft, 0.0f, numSamples);
    fill (wetRight, 0.0f, numSamples);
}

void KorvelinTemplateAudioProcessor::setupCrossovers() noexcept
{
    // The splits follow the frequency control once per block, at the block's first sample.
    const auto factor = juce::jmax (frequencyBuffer[0], kLowestCrossoverFactor);
    const auto split = [this, factor] (int edge) { return juce::jmin (bandEdge[edge] * factor, highestFilterFrequency); };

    lowSplit.setup (LinkwitzRileyFilter::lowPass, split (4));
    highSplit.setup (LinkwitzRileyFilter::highPass, split (4));
    lowBands.setup (split (1), split (2), split (3));
    highBands.setup (split (5), split (6), split (7));
}

void KorvelinTemplateAudioProcessor::splitIntoBands (bool stereo, int numSamples) noexcept
{
    const auto right = [stereo] (juce::HeapBlock<float>& block) { return stereo ? block.get() : nullptr; };

    lowSplit.processBlock (dryLeft, right (dryRight), lowLeft, right (lowRight), numSamples);
    highSplit.processBlock (dryLeft, right (dryRight), highLeft, right (highRight), numSamples);

    lowBands.processBlock (lowLeft, right (lowRight),
                           bandLeft[0], right (bandRight[0]), bandLeft[1], right (bandRight[1]),
                           bandLeft[2], right (bandRight[2]), bandLeft[3], right (bandRight[3]), numSamples);
    highBands.processBlock (highLeft, right (highRight),
                            bandLeft[4], right (bandRight[4]), bandLeft[5], right (bandRight[5]),
                            bandLeft[6], right (bandRight[6]), bandLeft[7], right (bandRight[7]), numSamples);
}

void KorvelinTemplateAudioProcessor::sumDryBands (bool stereo, int numSamples) noexcept
{
    fill (dryLeft, 0.0f, numSamples);
    fill (dryRight, 0.0f, numSamples);

    for (int band = 0; band < 8; ++band)
    {
        for (int i = 0; i < numSamples; ++i)
            dryLeft[i] += bandLeft[band][i];

        if (stereo)
            for (int i = 0; i < numSamples; ++i)
                dryRight[i] += bandRight[band][i];
    }
}

void KorvelinTemplateAudioProcessor::spreadBands (int numSamples) noexcept
{
    // The pans run linearly from the (negated) spread at the lowest band to its opposite at the highest.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto s = spreadBuffer[i];
        const auto d = (s + s) * -0.14285715f;

        bandPan[0][i] = s;
        bandPan[1][i] = s + d;
        bandPan[2][i] = s + (d + d);

        for (int band = 3; band < 8; ++band)
            bandPan[band][i] = s + static_cast<float> (band) * d;
    }

    // A band panned to one side carries the sum of both sides there, at half gain so that a full pan
    // keeps the band's level.
    for (int band = 0; band < 8; ++band)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto p = static_cast<double> (bandPan[band][i]);
            const auto l = static_cast<double> (bandLeft[band][i]);
            const auto r = static_cast<double> (bandRight[band][i]);
            double newLeft, newRight;

            if (p > 0.0)
            {
                const auto h = juce::jlimit (0.0, 1.0, 1.0 - p);
                newLeft = h * l;
                newRight = r + (1.0 - h) * l;
            }
            else
            {
                const auto g = juce::jlimit (0.0, 1.0, 1.0 + p);
                newLeft = l + (1.0 - g) * r;
                newRight = g * r;
            }

            const auto gain = 1.0 - 0.5 * std::abs (p);
            bandLeft[band][i] = static_cast<float> (newLeft * gain);
            bandRight[band][i] = static_cast<float> (newRight * gain);
        }
    }
}

void KorvelinTemplateAudioProcessor::filterBands (bool stereo, int filterType, int numSamples) noexcept
{
    // Each band filter sits at the centre of its band and follows the frequency control per sample.
    for (int band = 0; band < 8; ++band)
    {
        const auto centre = (bandEdge[band] + bandEdge[band + 1]) * 0.5f;

        for (int i = 0; i < numSamples; ++i)
            bandCutoff[band][i] = juce::jmin (centre * frequencyBuffer[i], highestFilterFrequency);
    }

    for (int band = 0; band < 8; ++band)
        bandFilters[band].processBlock (bandLeft[band], stereo ? bandRight[band].get() : nullptr,
                                        bandCutoff[band], resonanceBuffer, filterType, numSamples);
}

void KorvelinTemplateAudioProcessor::gateAndSumBands (bool stereo, int numSamples) noexcept
{
    for (int band = 0; band < 8; ++band)
    {
        for (int i = 0; i < numSamples; ++i)
        {
            bandLeft[band][i] *= laneGate[band][i];
            wetLeft[i] += bandLeft[band][i];
        }

        if (stereo)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                bandRight[band][i] *= laneGate[band][i];
                wetRight[i] += bandRight[band][i];
            }
        }
    }
}

void KorvelinTemplateAudioProcessor::mixOutput (bool stereo, int numSamples) noexcept
{
    // The level scales the gated sum only; the mix blends it with the ungated band sum.
    for (int i = 0; i < numSamples; ++i)
        outLeft[i] = (levelBuffer[i] * wetLeft[i]) * mixBuffer[i] + (1.0f - mixBuffer[i]) * dryLeft[i];

    if (stereo)
        for (int i = 0; i < numSamples; ++i)
            outRight[i] = (levelBuffer[i] * wetRight[i]) * mixBuffer[i] + (1.0f - mixBuffer[i]) * dryRight[i];
}

void KorvelinTemplateAudioProcessor::writeOutput (float* const* channels, bool stereo, int start, int numSamples) const noexcept
{
    // A finite input so large that it overflows a filter (3e38, say) gives infinities for the rest of
    // its block; the host hears them as silence, and the states are cleared after the block.
    copyFinite (channels[0] + start, outLeft, numSamples);

    if (stereo)
        copyFinite (channels[1] + start, outRight, numSamples);
}

void KorvelinTemplateAudioProcessor::clearNonFiniteState() noexcept
{
    // Only an overflow puts a non-finite value into a state once the input is finite; what the block
    // has driven to infinity starts over from silence in the next block.
    lowSplit.clearNonFiniteState();
    highSplit.clearNonFiniteState();
    lowBands.clearNonFiniteState();
    highBands.clearNonFiniteState();

    for (auto& filter : bandFilters)
        filter.clearNonFiniteState();

    for (auto& lag : gateLags)
        lag.clearNonFiniteState();

    for (auto& smoother : smoothers)
        smoother.clearNonFiniteState();
}

//==============================================================================
void KorvelinTemplateAudioProcessor::allocateWorkBuffers (int numSamples)
{
    releaseWorkBuffers();

    juce::HeapBlock<float>* const floatBuffers[] = {
        &dryLeft, &dryRight, &wetLeft, &wetRight, &outLeft, &outRight,
        &gateTimeBuffer, &gateLagBuffer, &frequencyBuffer, &resonanceBuffer, &spreadBuffer, &levelBuffer, &mixBuffer,
        &positionBuffer, &lowLeft, &lowRight, &highLeft, &highRight
    };

    auto allAllocated = true;

    const auto allocate = [numSamples, &allAllocated] (auto& block)
    {
        block.allocate (static_cast<size_t> (numSamples), true);
        allAllocated = allAllocated && block != nullptr;
    };

    for (auto* block : floatBuffers)
        allocate (*block);

    allocate (stepBuffer);

    for (int band = 0; band < 8; ++band)
    {
        allocate (laneGate[band]);
        allocate (bandLeft[band]);
        allocate (bandRight[band]);
        allocate (bandCutoff[band]);
        allocate (bandPan[band]);
    }

    // Short of memory, the processor stays unprepared and passes audio through.
    if (! allAllocated)
    {
        releaseWorkBuffers();
        return;
    }

    preparedBlockSize = numSamples;
}

void KorvelinTemplateAudioProcessor::releaseWorkBuffers() noexcept
{
    preparedBlockSize = 0;

    juce::HeapBlock<float>* const floatBuffers[] = {
        &dryLeft, &dryRight, &wetLeft, &wetRight, &outLeft, &outRight,
        &gateTimeBuffer, &gateLagBuffer, &frequencyBuffer, &resonanceBuffer, &spreadBuffer, &levelBuffer, &mixBuffer,
        &positionBuffer, &lowLeft, &lowRight, &highLeft, &highRight
    };

    for (auto* block : floatBuffers)
        block->free();

    stepBuffer.free();

    for (int band = 0; band < 8; ++band)
    {
        laneGate[band].free();
        bandLeft[band].free();
        bandRight[band].free();
        bandCutoff[band].free();
        bandPan[band].free();
    }
}
