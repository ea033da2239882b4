#pragma once

#include "sequencer/PatternStore.h"
#include "editor/PluginTestSupport.h"

#include <array>

namespace pattern_widget_test
{
namespace pattern = korvelin::pattern;

using StoreImage = std::array<float, pattern::kStoreSize>;

/** A fresh processor: the parameter source and the pattern store of every widget test. */
struct ProcessorFixture : public ::testing::Test, public component_test::Plugin
{
    juce::AudioProcessorValueTreeState& parameters = processor.getParameterSet();
    std::atomic<float>* store = processor.getPatternStore();

    float gate (int p, int lane, int step) const { return store[pattern::gateIndex (p, lane, step)].load(); }
    void setGate (int p, int lane, int step, float v) { store[pattern::gateIndex (p, lane, step)].store (v); }
    float length (int p) const { return store[pattern::lengthIndex (p)].load(); }
    void setLength (int p, float v) { store[pattern::lengthIndex (p)].store (v); }

    StoreImage read() const
    {
        StoreImage image;
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = store[i].load();
        return image;
    }

    void write (const StoreImage& image)
    {
        for (size_t i = 0; i < image.size(); ++i)
            store[i].store (image[i]);
    }
};

// Opaque, easily told apart: the widgets' own palettes are too close to each other for probes.
inline const juce::Colour probeOpen { 0xff20c040 };
inline const juce::Colour probeClosed { 0xffc02040 };

} // namespace pattern_widget_test
