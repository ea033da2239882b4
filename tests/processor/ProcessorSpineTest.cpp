/*
 * Checks what a host can ask of the processor before any audio runs: its parameters, bus layouts,
 * programs, MIDI answers and the starting contents of the pattern store. Each test builds a
 * processor of its own, so no state passes between tests and their order is free. Parameter values
 * go in as plain numbers, pass through the parameter's own conversion to the normalised 0 to 1,
 * and are read back as the text a host would show.
 */
#include "KorvelinTemplateAudioProcessor.h"

#include <gtest/gtest.h>

using namespace korvelin;

namespace
{
struct ParameterRow
{
    // Bound by reference, so whatever it refers to must live as long as the table.
    const juce::String& identifier;
    const char* name;
    // Plain values in the parameter's own units, not normalised ones.
    float minimum, maximum, defaultValue;
    const char* defaultText;
};

// The host order, which differs from the order of the identifier constants.
const ParameterRow kParameterTable[] = {
    { kParameter_PatternNumber, "Pattern", 1, 8, 1, "1" },
    { kParameter_SequencerRateN, "Seq Rate Num", 1, 16, 1, "1" },
    { kParameter_SequencerRateD, "Seq Rate Denom", 1, 32, 16, "16" },
    { kParameter_SequencerSwing, "Seq Swing", 20, 80, 50, "50.0 %" },
    { kParameter_GateTime, "Gate Time", 0, 100, 100, "100.0 %" },
    { kParameter_GateTie, "Gate Tie", 0, 1, 0, "Off" },
    { kParameter_GateLag, "Gate Lag", 1, 300, 5, "5.0 ms" },
    { kParameter_FilterFrequency, "Filter Frequency", -100, 100, 0, "0.0 %" },
    { kParameter_FilterType, "Filter Type", 0, 4, 0, "Clean" },
    { kParameter_FilterResonance, "Filter Resonance", 0, 100, 25, "25.0 %" },
    { kParameter_FilterSpread, "Filter Spread", -100, 100, 0, "0.0 %" },
    { kParameter_FilterLevel, "Filter Level", 0, 200, 100, "100.0 %" },
    { kParameter_FilterMix, "Filter Mix", 0, 100, 100, "100.0 %" },
    { kParameter_Band1Level, "Band 1 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band2Level, "Band 2 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band3Level, "Band 3 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band4Level, "Band 4 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band5Level, "Band 5 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band6Level, "Band 6 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band7Level, "Band 7 Level", 0, 200, 100, "100.0 %" },
    { kParameter_Band8Level, "Band 8 Level", 0, 200, 100, "100.0 %" },
};

// Builds a layout with exactly one bus each way. A disabled set still takes its slot, so the bus
// count stays the same and only the channels differ.
juce::AudioProcessor::BusesLayout layoutOf (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (ProcessorSpine, ParametersInHostOrderWithRangesDefaultsAndTexts)
{
    KorvelinTemplateAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops the test on a mismatch, because the loop indexes the table by parameter position and a
    // longer list would read past its 21 rows.
    ASSERT_EQ (parameters.size(), (int) std::size (kParameterTable));

    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& row = kParameterTable[i];
        SCOPED_TRACE (row.name);

        // The host's list holds the base class, which has no range or identifier; the check that
        // follows ends the test before a null pointer is used.
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (ranged, nullptr);
        EXPECT_EQ (ranged->getParameterID(), row.identifier);
        EXPECT_EQ (ranged->getVersionHint(), 0);
        // 100 is the length limit for the name, well above the longest one here, so nothing is cut
        // off.
        EXPECT_EQ (ranged->getName (100), row.name);
        // Units are already part of the value text, as in "5.0 ms", so the label has to stay
        // empty.
        EXPECT_EQ (ranged->getLabel(), "");
        EXPECT_TRUE (ranged->isAutomatable());
        EXPECT_FALSE (ranged->isMetaParameter());
        EXPECT_EQ (ranged->getCategory(), juce::AudioProcessorParameter::genericParameter);
        EXPECT_EQ (ranged->getNormalisableRange().start, row.minimum);
        EXPECT_EQ (ranged->getNormalisableRange().end, row.maximum);
        // The default is stored normalised and mapped back through the range, which can round,
        // hence the tolerant comparison; the range ends above are compared exactly.
        EXPECT_FLOAT_EQ (ranged->convertFrom0to1 (ranged->getDefaultValue()), row.defaultValue);
        EXPECT_EQ (ranged->getCurrentValueAsText(), row.defaultText);
        // Compares pointers: the host's list and the parameter set must hand out the same object,
        // not two with equal settings.
        EXPECT_EQ (processor.getParameterSet().getParameter (row.identifier), ranged);
    }
}

TEST (ProcessorSpine, ValueTextsAndStepsOfSetValues)
{
    KorvelinTemplateAudioProcessor processor;
    auto& set = processor.getParameterSet();

    struct Case
    {
        const juce::String& identifier;
        float plain;
        const char* text;
    };

    // Signed percentages put a space after the sign, while zero has none (see the table). The lag
    // shows a decimal at 49 but not at 300; these cases don't fix where between them it changes.
    const Case cases[] = {
        { kParameter_FilterSpread, 25.0f, "+ 25.0 %" },
        { kParameter_FilterSpread, -100.0f, "- 100.0 %" },
        { kParameter_GateLag, 300.0f, "300 ms" },
        { kParameter_GateLag, 49.0f, "49.0 ms" },
        { kParameter_SequencerRateD, 32.0f, "32" },
        { kParameter_FilterType, 2.0f, "-24 dB" },
        { kParameter_GateTie, 1.0f, "On" },
        { kParameter_PatternNumber, 5.4f, "5" }, // integer parameters snap to whole steps
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.identifier + " " + juce::String (c.plain));
        auto* parameter = set.getParameter (c.identifier);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (c.plain));
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.text);
    }

    // The step count includes both ends: 0 to 4 gives 5, and 1 to 16 gives 16.
    EXPECT_EQ (set.getParameter (kParameter_FilterType)->getNumSteps(), 5);
    EXPECT_EQ (set.getParameter (kParameter_SequencerRateN)->getNumSteps(), 16);
    EXPECT_EQ (set.getParameter (kParameter_SequencerRateD)->getValueForText ("8"),
               set.getParameter (kParameter_SequencerRateD)->convertTo0to1 (8.0f));
    // Text is parsed to a normalised value: this is type 3 of 0 to 4, so 3 / 4 = 0.75, which a
    // float holds exactly.
    EXPECT_EQ (set.getParameter (kParameter_FilterType)->getValueForText ("-36 dB"), 0.75f);
}

TEST (ProcessorSpine, AcceptsMonoAndStereoLayoutsOnly)
{
    KorvelinTemplateAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    EXPECT_TRUE (processor.checkBusesLayoutSupported (layoutOf (Set::mono(), Set::mono())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layoutOf (Set::mono(), Set::stereo())));
    EXPECT_TRUE (processor.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::stereo())));

    // The output may be wider than the input but not narrower.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::mono())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (Set::disabled(), Set::stereo())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (Set::stereo(), Set::disabled())));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (Set::create5point1(), Set::stereo())));
    // Equal sets on both sides are not enough to be accepted.
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (Set::createLCR(), Set::createLCR())));

    // Two channels that are not left and right: a check that only counted channels would accept
    // this pair.
    juce::AudioChannelSet surroundPair;
    surroundPair.addChannel (juce::AudioChannelSet::leftSurround);
    surroundPair.addChannel (juce::AudioChannelSet::rightSurround);
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layoutOf (surroundPair, surroundPair)));
}

TEST (ProcessorSpine, BusesProgramsMidiAndTail)
{
    KorvelinTemplateAudioProcessor processor;

    EXPECT_EQ (processor.getName(), "Quindle v4");
    // Both counts must hold before bus 0 is dereferenced below.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (false));

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // Index 3 is out of range with a single program, so the selection must stay at 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default"); // hosts reject an unnamed program
    processor.changeProgramName (0, "Other");
    EXPECT_EQ (processor.getProgramName (0), "Default");

    EXPECT_EQ (processor.getTailLengthSeconds(), 1.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
}

TEST (ProcessorSpine, PatternStoreStartsFullAndOpen)
{
    KorvelinTemplateAudioProcessor processor;
    const auto* store = processor.getPatternStore();

    for (int p = 0; p < pattern::kPatterns; ++p)
        EXPECT_EQ (store[pattern::lengthIndex (p)].load(), 32.0f);

    // The pattern lengths fill the first slots and the gates follow, so counting starts at
    // kPatterns.
    int openGates = 0;
    for (int i = pattern::kPatterns; i < pattern::kStoreSize; ++i)
        openGates += store[i].load() == 1.0f ? 1 : 0;

    // 8 patterns of 8 lanes of 32 steps make 2048 gates; with the 8 lengths that is 2056 slots, so
    // this count means every gate is open.
    EXPECT_EQ (openGates, 2048);
    EXPECT_EQ (pattern::kStoreSize, 2056);
    // The last gate lands on the last slot: 8 + (7 * 8 + 7) * 32 + 31 = 2055.
    EXPECT_EQ (pattern::gateIndex (7, 7, 31), 2055);
    EXPECT_EQ (processor.getCurrentStep(), 0);
}
