#pragma once

#include "PatternStore.h"
#include "ProductConstants.h"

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

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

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

    /** The eight patterns; every element is its own atomic (see PatternStore.h). */
    std::atomic<float>* getPatternStore() noexcept { return patternStore; }

    /** The step index at the first sample of the last processed block. */
    int getCurrentStep() const noexcept { return currentStep.load(); }

private:
    void addParameters();

    std::atomic<float> tempo { 120.0f };
    std::atomic<int> currentStep { 0 };
    korvelin::pattern::Store patternStore;
    juce::AudioProcessorValueTreeState parameters;

    float bandLevel[8] = { 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f };
    float bandEdge[9] = {};
    int lastFilterType = -1;

    // The step clock's record of the previous block.
    bool wasPlaying = false;
    double lastTimeInSamples = 0.0;
    int lastPatternLength = 0;
    double lastRateRatio = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvelinTemplateAudioProcessor)
};
