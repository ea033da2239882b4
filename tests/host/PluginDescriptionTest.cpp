/*
 * Checks what a host learns about the plug-in without playing audio: its scan description, its
 * buses and accepted layouts, and its parameters with their texts. Each test that needs an
 * instance loads a new one, so values set in one test cannot reach another. The table of expected
 * parameters fixes order as well as wording, because the test compares it with the host's list
 * index by index.
 */
#include "HostFixture.h"

namespace
{
// One row of the expected list; its position in the table is the parameter's index in the host.
struct HostedParameter
{
    const char* name;
    const char* defaultText;
};

// The host order of the parameters, with the texts a host shows for their defaults.
const HostedParameter kExpectedParameters[] = {
    { "Pattern", "1" },
    { "Seq Rate Num", "1" },
    { "Seq Rate Denom", "16" },
    { "Seq Swing", "50.0 %" },
    { "Gate Time", "100.0 %" },
    { "Gate Tie", "Off" },
    { "Gate Lag", "5.0 ms" },
    { "Filter Frequency", "0.0 %" },
    { "Filter Type", "Clean" },
    { "Filter Resonance", "25.0 %" },
    { "Filter Spread", "0.0 %" },
    { "Filter Level", "100.0 %" },
    { "Filter Mix", "100.0 %" },
    { "Band 1 Level", "100.0 %" },
    { "Band 2 Level", "100.0 %" },
    { "Band 3 Level", "100.0 %" },
    { "Band 4 Level", "100.0 %" },
    { "Band 5 Level", "100.0 %" },
    { "Band 6 Level", "100.0 %" },
    { "Band 7 Level", "100.0 %" },
    { "Band 8 Level", "100.0 %" },
};

// Returns null when no name matches, so callers assert on the result before using it. The 100 is
// the longest name asked for; a longer one could come back shortened and fail to match.
juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;
    return nullptr;
}
} // namespace

TEST (HostedPlugin, ScanDescribesTheProduct)
{
    // Checked first so that a bundle that was not built fails with its path, rather than as a null
    // description below.
    ASSERT_TRUE (HostedPlugin::bundle().isDirectory()) << HostedPlugin::bundle().getFullPathName();

    const auto description = HostedPlugin::describe();
    ASSERT_NE (description, nullptr);

    EXPECT_EQ (description->name, "Quindle v4");
    EXPECT_EQ (description->manufacturerName, "Korvelin");
    EXPECT_EQ (description->version, "4.0.1");
    EXPECT_EQ (description->pluginFormatName, "VST3");
    EXPECT_EQ (description->category, "Fx");
    EXPECT_FALSE (description->isInstrument);
    EXPECT_EQ (description->numInputChannels, 2);
    EXPECT_EQ (description->numOutputChannels, 2);
}

TEST (HostedPlugin, BusesAndLayouts)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    // These two counts are asserted, not just expected, because the lines below dereference bus 0
    // in each direction.
    ASSERT_EQ (plugin->getBusCount (true), 1);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (plugin->getMainBusNumInputChannels(), 2);
    EXPECT_EQ (plugin->getMainBusNumOutputChannels(), 2);

    using Set = juce::AudioChannelSet;
    // Builds a layout with exactly one input and one output bus, matching the bus counts asserted
    // above.
    const auto layout = [] (Set in, Set out)
    {
        juce::AudioProcessor::BusesLayout l;
        l.inputBuses.add (in);
        l.outputBuses.add (out);
        return l;
    };

    // The output may be as wide as the input or wider, but not narrower: mono to stereo is
    // accepted while stereo to mono is refused. A 5.1 input is refused even with a stereo output.
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (Set::mono(), Set::mono())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (Set::mono(), Set::stereo())));
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (layout (Set::stereo(), Set::stereo())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (Set::stereo(), Set::mono())));
    EXPECT_FALSE (plugin->checkBusesLayoutSupported (layout (Set::create5point1(), Set::stereo())));

    EXPECT_EQ (plugin->getTailLengthSeconds(), 1.0);
    EXPECT_FALSE (plugin->acceptsMidi());
    EXPECT_FALSE (plugin->producesMidi());
    EXPECT_TRUE (plugin->hasEditor());
}

TEST (HostedPlugin, ParametersInHostOrderWithDefaultTexts)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    const auto& parameters = plugin->getParameters();
    // The table has 21 rows: 13 for the sequencer, gate and filter, then the 8 band levels at
    // indices 13 to 20.
    constexpr int expectedCount = (int) std::size (kExpectedParameters);

    // The VST3 wrapper appends its own bypass parameter behind the plug-in's own.
    ASSERT_GE (parameters.size(), expectedCount);

    for (int i = 0; i < expectedCount; ++i)
    {
        SCOPED_TRACE (kExpectedParameters[i].name);
        EXPECT_EQ (parameters[i]->getName (100), kExpectedParameters[i].name);
        EXPECT_EQ (parameters[i]->getCurrentValueAsText(), kExpectedParameters[i].defaultText);
        EXPECT_TRUE (parameters[i]->isAutomatable());
    }
}

TEST (HostedPlugin, SetValuesShowTheirTexts)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);

    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };

    // Mostly the ends of the ranges, where the text format changes. Gate Lag shows a decimal at
    // 1.0 ms but none at 300 ms, and Filter Spread puts a sign and a space before the number at
    // both ends, though its default text is a plain 0.0 %.
    const Case cases[] = {
        { "Filter Spread", 0.0f, "- 100.0 %" },
        { "Filter Spread", 1.0f, "+ 100.0 %" },
        { "Gate Lag", 1.0f, "300 ms" },
        { "Gate Lag", 0.0f, "1.0 ms" },
        { "Filter Type", 1.0f, "-48 dB" },
        { "Gate Tie", 1.0f, "On" },
        { "Pattern", 1.0f, "8" },
        { "Seq Swing", 0.0f, "20.0 %" },
    };

    // The cases share one instance, so a value stays set until a later case changes it; each text
    // is therefore read straight after its own set.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.name) + " at " + juce::String (c.normalised));
        auto* parameter = findParameter (*plugin, c.name);
        ASSERT_NE (parameter, nullptr);
        parameter->setValueNotifyingHost (c.normalised);
        EXPECT_EQ (parameter->getCurrentValueAsText(), c.text);
    }
}
