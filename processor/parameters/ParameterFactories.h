#pragma once

#include "ParameterFormatters.h"
#include "ParameterMappings.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvelin
{
/** An integer host parameter stepping by 1, its value text from the unit's formatter. */
std::unique_ptr<juce::AudioParameterInt> createIntegerParameter (juce::String identifier,
                                                                 juce::String name,
                                                                 juce::Range<int> range,
                                                                 int defaultValue,
                                                                 ParameterUnit unit);

/** An unquantised continuous host parameter, shaped by the mapping and formatted by the unit. */
std::unique_ptr<juce::AudioParameterFloat> createContinuousParameter (juce::String identifier,
                                                                      juce::String name,
                                                                      juce::Range<float> range,
                                                                      float defaultValue,
                                                                      ParameterUnit unit,
                                                                      ParameterMapping mapping);

/** A switch, off by default, showing and parsing the framework's own words for off and on. */
std::unique_ptr<juce::AudioParameterBool> createBooleanParameter (juce::String identifier, juce::String name);

/** A choice, first entry by default, showing its own texts. */
std::unique_ptr<juce::AudioParameterChoice> createChoiceParameter (juce::String identifier,
                                                                   juce::String name,
                                                                   juce::StringArray choices);

} // namespace korvelin
