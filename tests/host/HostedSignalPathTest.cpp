#include "HostFixture.h"

#include "processor/dsp/BandResponseModel.h"

namespace
{
constexpr double kRate = 48000.0;
constexpr int kBlock = 512;

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

/** The hosted plug-in's gain in dB for a stereo sine at frequency, measured over whole cycles after the
    bands have settled. The plug-in is reset first, as a host does before playback, so that smoothers
    and gate lags start at their targets. */
double hostedGainDb (juce::AudioPluginInstance& plugin, double frequency)
{
    plugin.prepareToPlay (kRate, kBlock);
    plugin.reset();

    constexpr int settle = 24 * kBlock;
    constexpr int window = 24000; // whole cycles of every frequency that is a multiple of 2 Hz
    constexpr float amplitude = 0.5f;

    juce::AudioBuffer<float> buffer (2, kBlock);
    juce::MidiBuffer midi;
    std::vector<float> left;

    for (int start = 0; start < settle + window; start += kBlock)
    {
        for (int i = 0; i < kBlock; ++i)
        {
            const auto sample = amplitude * static_cast<float> (std::sin (2.0 * bandmodel::kPi * frequency * (start + i) / kRate));
            buffer.setSample (0, i, sample);
            buffer.setSample (1, i, sample);
        }

        plugin.processBlock (buffer, midi);
        left.insert (left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + kBlock);
    }

    return 20.0 * std::log10 (bandmodel::amplitudeAt (left.data() + settle, window, frequency, kRate) / amplitude);
}
} // namespace

TEST (HostedSignalPath, DefaultsPassTheEightBandSum)
{
    auto plugin = HostedPlugin::load (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);

    // All gates open: the output is the sum of the bands, flat but for the dip at the middle split.
    const bandmodel::Model model;

    for (const auto frequency : { 100.0, 500.0, 640.0, 2000.0, 9000.0 })
        EXPECT_NEAR (hostedGainDb (*plugin, frequency), model.sumDb (frequency, bandmodel::allBands()), 0.02) << frequency;
}

TEST (HostedSignalPath, ABandAtZeroLevelLeavesTheOthers)
{
    auto plugin = HostedPlugin::load (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);

    // The bands overlap, so silencing band 4 takes its centre down by about 9 dB, not to silence.
    auto* level = findParameter (*plugin, "Band 4 Level");
    ASSERT_NE (level, nullptr);
    level->setValueNotifyingHost (0.0f);

    const bandmodel::Model model;
    auto gains = bandmodel::allBands();
    gains[3] = 0.0;

    for (const auto frequency : { 240.0, 480.0, 960.0 })
        EXPECT_NEAR (hostedGainDb (*plugin, frequency), model.sumDb (frequency, gains), 0.02) << frequency;

    EXPECT_NEAR (model.sumDb (480.0, gains), -9.3, 0.1);
}

TEST (HostedSignalPath, FilterLevelAtZeroSilences)
{
    auto plugin = HostedPlugin::load (kRate, kBlock);
    ASSERT_NE (plugin, nullptr);

    auto* level = findParameter (*plugin, "Filter Level");
    ASSERT_NE (level, nullptr);
    level->setValueNotifyingHost (0.0f);

    EXPECT_LT (hostedGainDb (*plugin, 1000.0), -120.0);
}
