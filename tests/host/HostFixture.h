#pragma once

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <cmath>
#include <vector>

/** The largest magnitude among the samples; infinity when any of them is not finite. */
inline float peakOf (const float* samples, size_t numSamples)
{
    float peak = 0.0f;
    for (size_t i = 0; i < numSamples; ++i)
        peak = std::isfinite (samples[i]) ? std::max (peak, std::abs (samples[i])) : INFINITY;
    return peak;
}

inline float peakOf (const std::vector<float>& samples) { return peakOf (samples.data(), samples.size()); }

/** Loads the freshly built bundle the way a DAW does: scan the file, then instantiate the description. */
struct HostedPlugin
{
    static juce::File bundle() { return juce::File (QUINDLE_BUNDLE_PATH); }

    static std::unique_ptr<juce::PluginDescription> describe()
    {
        juce::VST3PluginFormat format;
        juce::OwnedArray<juce::PluginDescription> found;
        format.findAllTypesForFile (found, bundle().getFullPathName());

        if (found.isEmpty())
            return {};

        return std::make_unique<juce::PluginDescription> (*found.getFirst());
    }

    static std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate = 48000.0, int blockSize = 512)
    {
        auto description = describe();
        if (description == nullptr)
            return {};

        juce::VST3PluginFormat format;
        juce::String error;
        return format.createInstanceFromDescription (*description, sampleRate, blockSize, error);
    }
};
