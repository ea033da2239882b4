#pragma once

#include "dsp/FourBandCrossoverFilter.h"
#include "dsp/GateLagSmoother.h"
#include "dsp/LinkwitzRileyFilter.h"
#include "dsp/ParameterSmoother.h"
#include "sequencer/PatternStore.h"
#include "state/PreferenceManager.h"
#include "state/PresetManager.h"
#include "parameters/ProductConstants.h"
#include "sequencer/SequencerClock.h"
#include "dsp/StateVariableFilter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

/** The plug-in's audio processor: the one object a host creates per instance.

    It declares the buses and the layouts it accepts, answers the host's questions about MIDI, tail and
    programs, and owns all state of an instance: the 21 host parameters, the pattern store, the current
    step, the tempo, and every piece of signal-path state. Construction has no effect outside the object,
    because the VST3 wrapper also builds one briefly to answer a compatibility query.
*/
class KorvelinTemplateAudioProcessor : public juce::AudioProcessor
{
public:
    KorvelinTemplateAudioProcessor();
    ~KorvelinTemplateAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int samplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using juce::AudioProcessor::processBlock; // the framework's double-precision call stays as it is

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    /** Clears every filter state and lets the smoothers and gate lags start at their targets. */
    void reset() override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    /** The host parameters, addressed by their string identifiers. */
    juce::AudioProcessorValueTreeState& getParameterSet() noexcept { return parameters; }

    /** The current preset, preset files and the host-state document. */
    korvelin::PresetManager& getPresetManager() noexcept { return presetManager; }

    /** Settings kept outside the host's project, such as the editor scale. */
    korvelin::PreferenceManager& getPreferenceManager() noexcept { return preferenceManager; }

    /** The eight patterns; every element is its own atomic (see PatternStore.h). */
    std::atomic<float>* getPatternStore() noexcept { return patternStore; }

    /** The step index at the first sample of the last processed block. */
    int getCurrentStep() const noexcept { return currentStep.load(); }

private:
    void addParameters();

    /** The host's transport for one block, with 120 BPM, position 0 and stopped where it gives none. */
    struct HostPosition
    {
        double bpm = 120.0;
        double ppqPosition = 0.0;
        double timeInSamples = 0.0;
        bool isPlaying = false;
        bool hasPpqPosition = false;
        bool hasTimeInSamples = false;

        /** The position numSamples later at the same tempo; values the host didn't give stay defaults. */
        HostPosition advancedBy (int numSamples, double sampleRate) const noexcept;
    };

    /** The parameter values of one block, those that index anything held to their ranges. */
    struct BlockParameters
    {
        int pattern = 0;
        double rateRatio = 1.0 / 16.0;
        float swing = 0.5f;
        float gateTie = 0.0f;
        int filterType = 0;
        float smootherTargets[7] = {};
    };

    /** Which channels of the host's buffer carry audio in and out. */
    struct ChannelUse
    {
        int inputs = 0;
        int outputs = 0;

        bool isStereo() const noexcept { return outputs > 1; }
    };

    // The signal path of one block, in the order processBlock runs it.
    void processSegment (float* const* channels, ChannelUse use, int start, int numSamples,
                         const HostPosition& host, const BlockParameters& settings, bool isFirstPiece) noexcept;
    HostPosition readHostPosition() const noexcept;
    BlockParameters readParameters() noexcept;
    void passThroughUnprepared (juce::AudioBuffer<float>& buffer, ChannelUse use) noexcept;
    void copyInput (float* const* channels, ChannelUse use, int start, int numSamples) noexcept;
    void clearBandFiltersOnTypeChange (int filterType) noexcept;
    void runSmoothers (const BlockParameters& settings, int numSamples) noexcept;
    void runStepClock (const HostPosition& host, const BlockParameters& settings, int numSamples, bool publishStep) noexcept;
    void clearWetSums (int numSamples) noexcept;
    void computeLaneGates (const BlockParameters& settings, int numSamples) noexcept;
    void setupCrossovers() noexcept;
    void splitIntoBands (bool stereo, int numSamples) noexcept;
    void sumDryBands (bool stereo, int numSamples) noexcept;
    void spreadBands (int numSamples) noexcept;
    void filterBands (bool stereo, int filterType, int numSamples) noexcept;
    void gateAndSumBands (bool stereo, int numSamples) noexcept;
    void mixOutput (bool stereo, int numSamples) noexcept;
    void writeOutput (float* const* channels, bool stereo, int start, int numSamples) const noexcept;
    void clearNonFiniteState() noexcept;

    void allocateWorkBuffers (int numSamples);
    void releaseWorkBuffers() noexcept;

    std::atomic<float> tempo { 120.0f };
    std::atomic<int> currentStep { 0 };
    korvelin::pattern::Store patternStore;
    juce::AudioProcessorValueTreeState parameters;
    korvelin::PresetManager presetManager { parameters };
    korvelin::PreferenceManager preferenceManager;

    // Work buffers of one block, each of preparedBlockSize samples; none before the first preparation.
    int preparedBlockSize = 0;
    juce::HeapBlock<float> dryLeft, dryRight, wetLeft, wetRight, outLeft, outRight;
    juce::HeapBlock<float> gateTimeBuffer, gateLagBuffer, frequencyBuffer, resonanceBuffer;
    juce::HeapBlock<float> spreadBuffer, levelBuffer, mixBuffer;
    juce::HeapBlock<int> stepBuffer;
    juce::HeapBlock<float> positionBuffer;
    juce::HeapBlock<float> laneGate[8];
    juce::HeapBlock<float> lowLeft, lowRight, highLeft, highRight;
    juce::HeapBlock<float> bandLeft[8], bandRight[8], bandCutoff[8], bandPan[8];

    // Gate time, gate lag, frequency factor, resonance, spread, level and mix, in this order.
    ParameterSmoother smoothers[7];
    SequencerClock stepClock;
    float bandLevel[8] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    GateLagSmoother gateLags[8];
    float bandEdge[9] = {};

    // Crossover and band-filter frequencies stay below this (a share of the sample rate), so that low
    // sample rates keep every filter stable.
    float highestFilterFrequency = 0.0f;

    LinkwitzRileyFilter lowSplit, highSplit;
    FourBandCrossoverFilter lowBands, highBands;
    int lastFilterType = -1;
    StateVariableFilter bandFilters[8];

    // The step clock's record of the previous block.
    bool wasPlaying = false;
    double lastTimeInSamples = 0.0;
    int lastPatternLength = 0;
    double lastRateRatio = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvelinTemplateAudioProcessor)
};
