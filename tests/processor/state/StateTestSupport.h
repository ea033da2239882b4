#pragma once

#include "KorvelinTemplateAudioProcessor.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <vector>

namespace state_test
{
using namespace korvelin;

using test_support::TemporaryFolder;
using test_support::TemporaryHome;

/** The factory folder that kDefaultPresetPath names in the current home. */
inline juce::File factoryFolder() { return juce::File (kDefaultPresetPath).getParentDirectory(); }

/** Every element of the pattern store, copied out. */
inline std::vector<float> storeSnapshot (KorvelinTemplateAudioProcessor& processor)
{
    std::vector<float> values;
    const auto* store = processor.getPatternStore();

    for (int i = 0; i < pattern::kStoreSize; ++i)
        values.push_back (store[i].load());

    return values;
}

/** The normalised value of every host parameter, in host order. */
inline std::vector<float> parameterSnapshot (KorvelinTemplateAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());

    return values;
}

/** Sets a parameter to a plain value as a host would. */
inline void setPlainValue (KorvelinTemplateAudioProcessor& processor, const juce::String& identifier, float plainValue)
{
    auto* parameter = processor.getParameterSet().getParameter (identifier);
    ASSERT_NE (parameter, nullptr) << identifier;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

inline float plainValue (KorvelinTemplateAudioProcessor& processor, const juce::String& identifier)
{
    return processor.getParameterSet().getRawParameterValue (identifier)->load();
}

inline void setLength (KorvelinTemplateAudioProcessor& processor, int patternIndex, float length)
{
    processor.getPatternStore()[pattern::lengthIndex (patternIndex)].store (length);
}

inline void setGate (KorvelinTemplateAudioProcessor& processor, int patternIndex, int lane, int step, float gate)
{
    processor.getPatternStore()[pattern::gateIndex (patternIndex, lane, step)].store (gate);
}

inline float gateOf (KorvelinTemplateAudioProcessor& processor, int patternIndex, int lane, int step)
{
    return processor.getPatternStore()[pattern::gateIndex (patternIndex, lane, step)].load();
}

inline float lengthOf (KorvelinTemplateAudioProcessor& processor, int patternIndex)
{
    return processor.getPatternStore()[pattern::lengthIndex (patternIndex)].load();
}

/** Fills the processor with a state unlike the defaults: the seed shifts every value, so that two
    processors filled with different seeds differ in every parameter, length and almost every gate.
*/
inline void fillWithDistinctState (KorvelinTemplateAudioProcessor& processor, int seed)
{
    const float fractions[] = { 0.1f, 0.5f, 0.25f, 0.0f, 1.0f, 0.75f, 0.3f };

    int index = 0;
    for (auto* parameter : processor.getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto steps = ranged->getNumSteps();
        const auto position = (float) ((seed * 5 + index * 3) % 11 + 1) / 13.0f;
        const auto normalised = steps < 0x7fffffff && steps > 1 ? std::round (position * (float) (steps - 1)) / (float) (steps - 1) : position;
        parameter->setValueNotifyingHost (normalised);
        ++index;
    }

    for (int p = 0; p < pattern::kPatterns; ++p)
    {
        setLength (processor, p, (float) ((p * 7 + seed * 3) % 32 + 1));

        for (int l = 0; l < pattern::kLanes; ++l)
            for (int s = 0; s < pattern::kSteps; ++s)
                setGate (processor, p, l, s, fractions[(p * 3 + l * 5 + s + seed) % 7]);
    }
}

/** The text a document has when written as a preset file. */
inline juce::String presetFileText (const juce::XmlElement& document)
{
    juce::MemoryOutputStream out;
    document.writeTo (out, juce::XmlElement::TextFormat());
    return out.toString();
}

} // namespace state_test
