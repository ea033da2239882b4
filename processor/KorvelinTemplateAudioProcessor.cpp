#include "KorvelinTemplateAudioProcessor.h"

#include "parameters/ParameterFactories.h"

#include <cmath>

using namespace korvelin;

KorvelinTemplateAudioProcessor::KorvelinTemplateAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr)
{
    addParameters();
    parameters.state = juce::ValueTree (juce::Identifier ("Parameters"));
    presetManager.setPatternStore (patternStore);

    for (int p = 0; p < pattern::kPatterns; ++p)
        patternStore[pattern::lengthIndex (p)].store (pattern::kDefaultLength);

    for (int i = pattern::kPatterns; i < pattern::kStoreSize; ++i)
        patternStore[i].store (pattern::kGateOpen);

    for (int k = 0; k < 9; ++k)
        bandEdge[k] = 40.0f * std::pow (2.0f, (float) k);
}

KorvelinTemplateAudioProcessor::~KorvelinTemplateAudioProcessor()
{
    releaseWorkBuffers();
}

void KorvelinTemplateAudioProcessor::addParameters()
{
    const auto add = [this] (auto parameter) { parameters.createAndAddParameter (std::move (parameter)); };

    add (createIntegerParameter (kParameter_PatternNumber, "Pattern", { 1, 8 }, 1, Text));
    add (createIntegerParameter (kParameter_SequencerRateN, "Seq Rate Num", { 1, 16 }, 1, Text));
    add (createIntegerParameter (kParameter_SequencerRateD, "Seq Rate Denom", { 1, 32 }, 16, Text));
    add (createContinuousParameter (kParameter_SequencerSwing, "Seq Swing", { 20.0f, 80.0f }, 50.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_GateTime, "Gate Time", { 0.0f, 100.0f }, 100.0f, Percent, Linear));
    add (createBooleanParameter (kParameter_GateTie, "Gate Tie"));
    add (createContinuousParameter (kParameter_GateLag, "Gate Lag", { 1.0f, 300.0f }, 5.0f, Millisecond, Cubic));
    add (createContinuousParameter (kParameter_FilterFrequency, "Filter Frequency", { -100.0f, 100.0f }, 0.0f, BipolarPercent, Linear));
    add (createChoiceParameter (kParameter_FilterType, "Filter Type", { "Clean", "-12 dB", "-24 dB", "-36 dB", "-48 dB" }));
    add (createContinuousParameter (kParameter_FilterResonance, "Filter Resonance", { 0.0f, 100.0f }, 25.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_FilterSpread, "Filter Spread", { -100.0f, 100.0f }, 0.0f, BipolarPercent, Linear));
    add (createContinuousParameter (kParameter_FilterLevel, "Filter Level", { 0.0f, 200.0f }, 100.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_FilterMix, "Filter Mix", { 0.0f, 100.0f }, 100.0f, Percent, Linear));

    for (int band = 0; band < 8; ++band)
        add (createContinuousParameter (kBandLevelParameters[band], "Band " + juce::String (band + 1) + " Level", { 0.0f, 200.0f }, 100.0f, Percent, Linear));
}

const juce::String KorvelinTemplateAudioProcessor::getName() const
{
    return "Quindle v4";
}

void KorvelinTemplateAudioProcessor::releaseResources()
{
    // Buffers stay allocated until the next preparation or destruction.
}

double KorvelinTemplateAudioProcessor::getTailLengthSeconds() const { return 1.0; }
bool KorvelinTemplateAudioProcessor::acceptsMidi() const { return false; }
bool KorvelinTemplateAudioProcessor::producesMidi() const { return false; }
bool KorvelinTemplateAudioProcessor::isMidiEffect() const { return false; }

// createEditor lives with the window (editor/KorvelinTemplateAudioProcessorEditor.cpp), so that the
// processor core builds without the editor.

bool KorvelinTemplateAudioProcessor::hasEditor() const { return true; }

int KorvelinTemplateAudioProcessor::getNumPrograms() { return 1; }
int KorvelinTemplateAudioProcessor::getCurrentProgram() { return 0; }
void KorvelinTemplateAudioProcessor::setCurrentProgram (int) {}

const juce::String KorvelinTemplateAudioProcessor::getProgramName (int index)
{
    // VST3 hosts see the single program as a program list, and an unnamed program fails validation.
    return index == 0 ? juce::String ("Default") : juce::String();
}

void KorvelinTemplateAudioProcessor::changeProgramName (int, const juce::String&) {}

bool KorvelinTemplateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();

    return (input == mono && output == mono)
        || (input == mono && output == stereo)
        || (input == stereo && output == stereo);
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new KorvelinTemplateAudioProcessor();
}
