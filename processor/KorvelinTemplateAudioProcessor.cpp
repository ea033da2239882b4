/*
 * Connects the host to the band signal path. Construction registers the parameters, looks up
 * direct pointers to their values and fills the pattern store, so the audio callback reads values
 * without searching by name. For a host block, the transport and parameters are read once into
 * plain structures, and signalPath processes the buffer in place, in pieces if the block is longer
 * than prepared. Until signalPath has been prepared successfully, blocks take a plain pass-through
 * instead. The step a block starts on is published in currentStep for the editor.
 */
#include "KorvelinTemplateAudioProcessor.h"

#include "parameters/ParameterFactories.h"
#include "parameters/WholeNumber.h"

#include <cmath>

using namespace korvelin;

KorvelinTemplateAudioProcessor::KorvelinTemplateAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      parameters (*this, nullptr)
{
    // The order matters: the parameter tree expects its parameters to be created before it is
    // given a valid state.
    addParameters();
    parameters.state = juce::ValueTree (juce::Identifier ("Parameters"));
    messageThreadHeldWhileBuilding.release();

    // Must follow addParameters, because findPlainValue dereferences the parameter it looks up,
    // and the lookup yields null for an unregistered identifier.
    blockParameters = findBlockParameters();

    presetManager.setPatternStore (patternStore);

    for (int p = 0; p < pattern::kPatterns; ++p)
        patternStore[pattern::lengthIndex (p)].store (pattern::kDefaultLength);

    // Every entry from kPatterns to the end of the store starts as an open gate; the entries below
    // that index are left alone here.
    for (int i = pattern::kPatterns; i < pattern::kStoreSize; ++i)
        patternStore[i].store (pattern::kGateOpen);
}

KorvelinTemplateAudioProcessor::~KorvelinTemplateAudioProcessor() = default;

void KorvelinTemplateAudioProcessor::addParameters()
{
    // The tree takes ownership of each parameter, so it is moved in rather than copied.
    const auto add = [this] (auto parameter) { parameters.createAndAddParameter (std::move (parameter)); };

    // The order of these calls sets the parameter indices, so inserting one in the middle shifts
    // all that follow. The pattern number counts from 1 here and from 0 in the settings.
    add (createIntegerParameter (kParameter_PatternNumber, "Pattern", { 1, pattern::kPatterns }, 1, Text));
    add (createIntegerParameter (kParameter_SequencerRateN, "Seq Rate Num", { 1, 16 }, 1, Text));
    // With a numerator of 1, the default of 16 makes a step one sixteenth of a whole note.
    add (createIntegerParameter (kParameter_SequencerRateD, "Seq Rate Denom", { 1, 32 }, 16, Text));
    add (createContinuousParameter (kParameter_SequencerSwing, "Seq Swing", { 20.0f, 80.0f }, 50.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_GateTime, "Gate Time", { 0.0f, 100.0f }, 100.0f, Percent, Linear));
    add (createBooleanParameter (kParameter_GateTie, "Gate Tie"));
    add (createContinuousParameter (kParameter_GateLag, "Gate Lag", { 1.0f, 300.0f }, 5.0f, Millisecond, Cubic));
    add (createContinuousParameter (kParameter_FilterFrequency, "Filter Frequency", { -100.0f, 100.0f }, 0.0f, BipolarPercent, Linear));
    // The position in this list is the filter type itself: 0 runs no band filter, and 1 to 4 are
    // the filter stages. Reordering the names would change the sound of saved states.
    add (createChoiceParameter (kParameter_FilterType, "Filter Type", { "Clean", "-12 dB", "-24 dB", "-36 dB", "-48 dB" }));
    add (createContinuousParameter (kParameter_FilterResonance, "Filter Resonance", { 0.0f, 100.0f }, 25.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_FilterSpread, "Filter Spread", { -100.0f, 100.0f }, 0.0f, BipolarPercent, Linear));
    add (createContinuousParameter (kParameter_FilterLevel, "Filter Level", { 0.0f, 200.0f }, 100.0f, Percent, Linear));
    add (createContinuousParameter (kParameter_FilterMix, "Filter Mix", { 0.0f, 100.0f }, 100.0f, Percent, Linear));

    for (int band = 0; band < kBands; ++band)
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

//==============================================================================
void KorvelinTemplateAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    // Preparation can end without memory, which is not reported here; processBlock finds out
    // through isPrepared.
    signalPath.prepare (sampleRate, samplesPerBlock);
}

void KorvelinTemplateAudioProcessor::reset()
{
    signalPath.reset();
}

void KorvelinTemplateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    // Decaying filter states drift into denormal numbers, which many processors handle very
    // slowly, so they are flushed to zero for the length of this call.
    juce::ScopedNoDenormals noDenormals;

    const auto numSamples = buffer.getNumSamples();
    // The bus layout and the buffer can disagree on the channel count; the smaller one keeps every
    // later channel index inside the buffer.
    const BandSignalPath::ChannelUse use { juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels()),
                                           juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels()) };

    // Outputs without a matching input may hold leftover data. With mono in and stereo out this
    // clears channel 1.
    for (int channel = use.inputs; channel < use.outputs; ++channel)
        buffer.clear (channel, 0, numSamples);

    if (! signalPath.isPrepared() || use.outputs == 0)
    {
        passThroughUnprepared (buffer, use);
        return;
    }

    // Read once, so that all pieces of a long block share the same settings and transport origin.
    const auto host = readHostPosition();
    const auto settings = readSettings();
    const ChannelView<float> channels (buffer.getArrayOfWritePointers(), buffer.getNumChannels(), 0, numSamples);

    // A host may hand over more samples than it announced: such a block runs as consecutive pieces of
    // the prepared size, exactly as if the host had sent them one by one.
    auto start = 0;

    // The body runs at least once, so a block without samples still reaches process and its
    // settings take effect.
    do
    {
        // With 512 samples prepared, a block of 1200 runs as 512, 512 and 176. The isPrepared
        // check above guarantees a maximum above zero, without which start would never advance.
        const auto pieceLength = juce::jmin (signalPath.getMaximumBlockSize(), numSamples - start);
        const auto firstStep = signalPath.process (channels.getSamples (start, pieceLength), use,
                                                   host.advancedBy (start, signalPath.getSampleRate()), settings);

        // The editor's playhead shows the step the host's block started on, also when the block runs as
        // pieces.
        if (start == 0 && firstStep.has_value())
            currentStep.exchange (*firstStep);

        start += pieceLength;
    }
    while (start < numSamples);
}

// Whatever the host leaves out keeps the defaults of HostPosition; the two flags tell a reported
// position of zero from a missing one.
HostPosition KorvelinTemplateAudioProcessor::readHostPosition() const noexcept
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

KorvelinTemplateAudioProcessor::BlockParameters KorvelinTemplateAudioProcessor::findBlockParameters() const
{
    BlockParameters values;
    values.pattern = findPlainValue (kParameter_PatternNumber);
    values.rateNumerator = findPlainValue (kParameter_SequencerRateN);
    values.rateDenominator = findPlainValue (kParameter_SequencerRateD);
    values.swing = findPlainValue (kParameter_SequencerSwing);
    values.gateTime = findPlainValue (kParameter_GateTime);
    values.gateTie = findPlainValue (kParameter_GateTie);
    values.gateLag = findPlainValue (kParameter_GateLag);
    values.filterFrequency = findPlainValue (kParameter_FilterFrequency);
    values.filterType = findPlainValue (kParameter_FilterType);
    values.resonance = findPlainValue (kParameter_FilterResonance);
    values.spread = findPlainValue (kParameter_FilterSpread);
    values.level = findPlainValue (kParameter_FilterLevel);
    values.mix = findPlainValue (kParameter_FilterMix);

    for (int band = 0; band < kBands; ++band)
        values.bandLevels[static_cast<size_t> (band)] = findPlainValue (kBandLevelParameters[band]);

    return values;
}

// The identifier must belong to a registered parameter. The returned pointer refers to the tree's
// own atomic value, so it stays usable as long as parameters lives.
KorvelinTemplateAudioProcessor::PlainValue KorvelinTemplateAudioProcessor::findPlainValue (const juce::String& identifier) const
{
    return { parameters.getRawParameterValue (identifier), parameters.getParameter (identifier)->getNormalisableRange().start };
}

// NaN and infinity become the start of the parameter's range, so a broken swing value reads as 20
// percent. Finite values are returned unclamped, even outside the range, so callers clamp those
// they use as an index or divisor.
float KorvelinTemplateAudioProcessor::PlainValue::read() const noexcept
{
    const auto plain = value->load();
    return std::isfinite (plain) ? plain : rangeStart;
}

BandSignalPath::Settings KorvelinTemplateAudioProcessor::readSettings() const noexcept
{
    const auto& p = blockParameters;

    // A restored state can carry any number: whatever indexes something is held to its range.
    BandSignalPath::Settings settings;
    settings.pattern = truncateToRange (p.pattern.read() - 1.0f, 0, pattern::kPatterns - 1);

    const auto numerator = truncateToRange (p.rateNumerator.read(), 1, 16);
    // The lower limit of 1 rules out a division by zero. A rate of 3 over 8 gives 0.375 whole
    // notes, and the casts keep the division from truncating.
    const auto denominator = truncateToRange (p.rateDenominator.read(), 1, 32);
    settings.rateRatio = static_cast<double> (numerator) / static_cast<double> (denominator);

    settings.swing = p.swing.read() * 0.01f;
    settings.gateTie = p.gateTie.read() != 0.0f;
    settings.filterType = truncateToRange (p.filterType.read(), 0, 4);

    // Below 0 the frequency control spans one octave down, above it one octave up.
    auto frequency = p.filterFrequency.read() * 0.01f;
    if (frequency < 0.0f)
        frequency = frequency * 0.5f;

    auto& targets = settings.targets;
    targets.gateTime = p.gateTime.read() * 0.01f;
    targets.gateLag = p.gateLag.read() * 0.001f;
    // A control at -100 percent gives -0.5 + 1 = 0.5, 0 gives 1, and 100 gives 2. Between these
    // points the factor is linear, so 50 percent gives 1.5.
    targets.frequency = frequency + 1.0f;
    targets.resonance = p.resonance.read() * 0.01f;
    // The target is the pan of the lowest band, hence the sign: a spread of 100 percent puts that
    // band at -1, fully left.
    targets.spread = -(p.spread.read() * 0.01f);
    targets.level = p.level.read() * 0.01f;
    targets.mix = p.mix.read() * 0.01f;

    for (size_t band = 0; band < kBands; ++band)
        settings.bandLevels[band] = p.bandLevels[band].read() * 0.01f;

    return settings;
}

// The buffer is processed in place, so matching inputs and outputs need no work. For mono to
// stereo, processBlock has just cleared channel 1, and without this copy the right side would stay
// silent.
void KorvelinTemplateAudioProcessor::passThroughUnprepared (juce::AudioBuffer<float>& buffer,
                                                            BandSignalPath::ChannelUse use) noexcept
{
    // Without buffers there is no band path; the audio goes through as it came.
    if (use.inputs == 1 && use.outputs > 1)
        buffer.copyFrom (1, 0, buffer, 0, 0, buffer.getNumSamples());
}

// Tells the host to keep calling for one second after the input ends, so that filter ringing can
// fade out.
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

// Stereo to mono is refused, as is a disabled main input or output, since an empty set matches
// none of the pairs. An accepted layout therefore never has more main inputs than outputs.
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
    // The caller takes ownership of the new instance.
    return new KorvelinTemplateAudioProcessor();
}
