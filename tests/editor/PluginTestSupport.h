#pragma once

#include "ComponentTestSupport.h"
#include "KorvelinTemplateAudioProcessor.h"

namespace component_test
{
/** A fresh processor whose parameters the controls bind to, with helpers to read and set them by
    identifier as the host does.
*/
struct Plugin
{
    KorvelinTemplateAudioProcessor processor;

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterSet(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return parameterOf (state(), id); }
    float plain (const juce::String& id) { return plainValueOf (parameter (id)); }
    juce::String text (const juce::String& id) { return parameter (id).getCurrentValueAsText(); }

    /** Sets a parameter the way a preset load or the host would, outside any control. */
    void setPlain (const juce::String& id, float value) { setPlainValue (parameter (id), value); }

    juce::StringArray allParameterIds() const { return component_test::allParameterIds (processor); }
};

} // namespace component_test
