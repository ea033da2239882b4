#include "HostFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
struct LayoutCase
{
    juce::AudioChannelSet input, output;
    bool hostResets;
    const char* name;
};

} // namespace

TEST (HostedLayouts, EveryOutputCarriesTheSignalAtItsLevel)
{
    // Hosts feeding a mono track into the plug-in set a mono input with a stereo output; whatever the
    // host leaves in the unused output channel must not reach the sound. Not every host resets a new
    // instance before its first block (Ardour activates it and starts processing straight away, with the
    // track's signal already there), so the start has to stay at the input level too.
    const LayoutCase cases[] = {
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), true, "mono to mono" },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true, "mono to stereo" },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true, "stereo to stereo" },
        { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false, "mono to stereo, never reset" },
        { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), false, "stereo to stereo, never reset" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto plugin = HostedPlugin::load();
        ASSERT_NE (plugin, nullptr);

        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        ASSERT_TRUE (plugin->setBusesLayout (layout));

        constexpr int block = 512;
        plugin->prepareToPlay (48000.0, block);

        if (c.hostResets)
            plugin->reset();

        const auto channels = juce::jmax (c.input.size(), c.output.size());
        juce::AudioBuffer<float> buffer (channels, block);
        juce::MidiBuffer midi;
        std::vector<std::vector<float>> outputs ((size_t) c.output.size());
        constexpr float amplitude = 0.125f;
        float peakFromFirstBlock = 0.0f;

        for (int start = 0; start < 48 * block; start += block)
        {
            for (int i = 0; i < block; ++i)
                for (int ch = 0; ch < c.input.size(); ++ch)
                    buffer.setSample (ch, i, amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * 400.0f * float (start + i) / 48000.0f));

            // An output-only channel holds whatever the host last left in it.
            for (int ch = c.input.size(); ch < channels; ++ch)
                juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), 3.0f, block);

            plugin->processBlock (buffer, midi);

            for (int ch = 0; ch < c.output.size(); ++ch)
                peakFromFirstBlock = std::max (peakFromFirstBlock, peakOf (buffer.getReadPointer (ch), (size_t) block));

            if (start >= 24 * block)
                for (int ch = 0; ch < c.output.size(); ++ch)
                    outputs[(size_t) ch].insert (outputs[(size_t) ch].end(), buffer.getReadPointer (ch), buffer.getReadPointer (ch) + block);
        }

        for (size_t ch = 0; ch < outputs.size(); ++ch)
        {
            const auto gainDb = 20.0f * std::log10 (peakOf (outputs[ch]) / amplitude);
            EXPECT_NEAR (gainDb, 0.0f, 1.0f) << "output channel " << ch;
        }

        // The crossover's settling may overshoot a little; a burst of start-up state may not.
        EXPECT_LT (20.0f * std::log10 (peakFromFirstBlock / amplitude), 3.0f) << "from the first block on";

        plugin->releaseResources();
    }
}
