#pragma once

#include "BandSignalPath.h"
#include "MessageThreadHold.h"
#include "sequencer/HostPosition.h"
#include "sequencer/PatternStore.h"
#include "state/PreferenceManager.h"
#include "state/PresetManager.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The plug-in's audio processor: the one object a host creates per instance.

    It declares the buses and the layouts it accepts, answers the host's questions about MIDI, tail and
    programs, and owns all state of an instance: the 21 host parameters, the pattern store, the current
    step, the presets and preferences, and the band signal path. Each block it reads the host's transport
    and the parameters once and runs the signal path over the block, in pieces of the prepared size.
    Construction has no effect outside the object, because the VST3 wrapper also builds one briefly to
    answer a compatibility query.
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

    /** The patterns; every element is its own atomic (see PatternStore.h). */
    std::atomic<float>* getPatternStore() noexcept { return patternStore; }

    /** The step index at the first sample of the last processed block. */
    int getCurrentStep() const noexcept { return currentStep.load(); }

private:
    /** A host parameter as the audio thread reads it once per block: its framework value, looked up
        once at construction instead of by name every block, and the start of its range. */
    struct PlainValue
    {
        const std::atomic<float>* value = nullptr;
        float rangeStart = 0.0f;

        /** The plain value; a broken automation point or host can hand over NaN, which reads as the
            start of the range, so that no smoother or filter ever takes it in. */
        float read() const noexcept;
    };

    /** Every parameter processBlock reads. */
    struct BlockParameters
    {
        PlainValue pattern, rateNumerator, rateDenominator, swing, gateTime, gateTie, gateLag;
        PlainValue filterFrequency, filterType, resonance, spread, level, mix;
        std::array<PlainValue, korvelin::kBands> bandLevels;
    };

    void addParameters();
    BlockParameters findBlockParameters() const;
    PlainValue findPlainValue (const juce::String& identifier) const;

    // The host glue of one block; the band signal path does the rest.
    HostPosition readHostPosition() const noexcept;
    BandSignalPath::Settings readSettings() const noexcept;
    static void passThroughUnprepared (juce::AudioBuffer<float>& buffer, BandSignalPath::ChannelUse use) noexcept;

    std::atomic<int> currentStep { 0 };
    korvelin::pattern::Store patternStore;
    MessageThreadHold messageThreadHeldWhileBuilding; // released once the parameter set stands
    juce::AudioProcessorValueTreeState parameters;
    korvelin::PresetManager presetManager { parameters };
    korvelin::PreferenceManager preferenceManager;
    BandSignalPath signalPath { patternStore };
    BlockParameters blockParameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvelinTemplateAudioProcessor)
};
