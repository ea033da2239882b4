/*  Bad values reaching the built module as a host hands them over: a non-finite or overflowing input
    sample from an upstream plug-in, and NaN from a broken automation point, sent as the normalised
    value of each of the 21 parameters. Neither may break the output for more than the block that
    brought it, nor latch after the host sends a finite value again.
*/

#include "HostFixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
constexpr int kBlocks = 12;
constexpr int kBadBlock = 3;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

struct HostedLayout
{
    juce::AudioChannelSet input, output;
    const char* name;
};

const HostedLayout kHostedLayouts[] = {
    { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), "mono to mono" },
    { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), "mono to stereo" },
    { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), "stereo to stereo" },
};

/** The built module in a layout, its band filters, spread and gating at work. */
std::unique_ptr<juce::AudioPluginInstance> loadBusy (const HostedLayout& layout)
{
    auto plugin = HostedPlugin::load (kRate, kBlock);
    if (plugin == nullptr)
        return {};

    juce::AudioProcessor::BusesLayout buses;
    buses.inputBuses.add (layout.input);
    buses.outputBuses.add (layout.output);
    if (! plugin->setBusesLayout (buses))
        return {};

    const struct
    {
        const char* name;
        float normalised;
    } settings[] = { { "Filter Type", 0.5f }, { "Filter Resonance", 0.7f }, { "Filter Spread", 0.8f },
                     { "Gate Time", 0.5f }, { "Filter Mix", 0.7f } };

    for (const auto& setting : settings)
        for (auto* parameter : plugin->getParameters())
            if (parameter->getName (100) == setting.name)
                parameter->setValueNotifyingHost (setting.normalised);

    plugin->prepareToPlay (kRate, kBlock);
    plugin->reset();
    return plugin;
}

/** Runs blocks of noise through the plug-in; `spoil` may change the input of a block before it goes
    in. Returns the output of every block, each output channel after the other. */
template <typename Spoil>
std::vector<std::vector<float>> runBlocks (juce::AudioPluginInstance& plugin, int numBlocks, Spoil&& spoil)
{
    const auto inputs = plugin.getTotalNumInputChannels();
    const auto outputs = plugin.getTotalNumOutputChannels();
    juce::AudioBuffer<float> buffer (juce::jmax (inputs, outputs), kBlock);
    juce::MidiBuffer midi;
    juce::Random random (7);
    std::vector<std::vector<float>> result;

    for (int block = 0; block < numBlocks; ++block)
    {
        buffer.clear();
        for (int channel = 0; channel < inputs; ++channel)
            for (int i = 0; i < kBlock; ++i)
                buffer.setSample (channel, i, random.nextFloat() - 0.5f);

        spoil (buffer, block);
        plugin.processBlock (buffer, midi);

        std::vector<float> out;
        for (int channel = 0; channel < outputs; ++channel)
            out.insert (out.end(), buffer.getReadPointer (channel), buffer.getReadPointer (channel) + kBlock);
        result.push_back (std::move (out));
    }

    return result;
}

bool allFinite (const std::vector<float>& samples)
{
    return std::all_of (samples.begin(), samples.end(), [] (float x) { return std::isfinite (x); });
}
} // namespace

TEST (HostedBadValues, ABadInputSampleAffectsAtMostItsBlockAndTheNext)
{
    const struct
    {
        const char* name;
        float value;
    } values[] = { { "NaN", kNaN }, { "+Inf", kInfinity }, { "-Inf", -kInfinity }, { "3e38", 3.0e38f } };

    const int offsets[] = { 0, kBlock / 2, kBlock - 1 };

    for (const auto& layout : kHostedLayouts)
    {
        auto plugin = loadBusy (layout);
        ASSERT_NE (plugin, nullptr) << layout.name;

        for (const auto& value : values)
            for (const auto offset : offsets)
                for (const auto bothChannels : { false, true })
                {
                    if (bothChannels && layout.input.size() == 1)
                        continue;

                    SCOPED_TRACE (testing::Message() << layout.name << ", " << value.name << " at sample " << offset
                                                     << (bothChannels ? " of both channels" : " of the left channel"));
                    plugin->reset();

                    const auto output = runBlocks (*plugin, kBlocks, [&] (juce::AudioBuffer<float>& buffer, int block)
                    {
                        if (block != kBadBlock)
                            return;

                        buffer.setSample (0, offset, value.value);
                        if (bothChannels)
                            buffer.setSample (1, offset, value.value);
                    });

                    for (size_t block = 0; block < output.size(); ++block)
                    {
                        ASSERT_TRUE (allFinite (output[block])) << "block " << block;

                        if (block >= kBadBlock + 2)
                        {
                            EXPECT_LT (peakOf (output[block]), 4.0f) << "block " << block;
                        }
                    }

                    EXPECT_GT (peakOf (output.back()), 0.05f);
                }
    }
}

TEST (HostedNaNAutomation, NeitherBreaksNorLatches)
{
    // A Debug build of the framework asserts when a host sends a normalised value outside 0 to 1, NaN
    // included: that host fault is what this test plays, so its run tolerates the assertion lines
    // (see CMakeLists.txt). The sound must be right in every build.
    for (const auto& layout : kHostedLayouts)
    {
        auto plugin = loadBusy (layout);
        ASSERT_NE (plugin, nullptr) << layout.name;
        const auto& parameters = plugin->getParameters();

        // The plug-in's 21 parameters; the wrapper's own bypass comes after them.
        for (int index = 0; index < 21; ++index)
        {
            auto* parameter = parameters[index];
            SCOPED_TRACE (testing::Message() << layout.name << ", " << parameter->getName (100));
            const auto finiteValue = parameter->getValue();
            const auto noChange = [] (juce::AudioBuffer<float>&, int) {};

            parameter->setValueNotifyingHost (kNaN);
            const auto whileNaN = runBlocks (*plugin, 4, noChange);

            parameter->setValueNotifyingHost (finiteValue);
            const auto afterwards = runBlocks (*plugin, 8, noChange);

            for (const auto* output : { &whileNaN, &afterwards })
            {
                for (const auto& block : *output)
                {
                    ASSERT_TRUE (allFinite (block));
                    EXPECT_LT (peakOf (block), 4.0f);
                }
            }

            EXPECT_GT (peakOf (afterwards.back()), 0.05f);
        }
    }
}
