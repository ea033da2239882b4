/*
 * Builds the plug-in's JUCE parameters and hands each to the caller as a unique_ptr. The two
 * numeric kinds look up a text formatter by unit, and the continuous one also looks up a map and
 * unmap pair; JUCE keeps these functions inside the parameter and calls them whenever it converts
 * or shows a value. Nothing is stored here, so the factories can be called in any order.
 */
#include "ParameterFactories.h"

namespace korvelin
{
namespace
{
    // Every parameter built here shares this hint, so it sets no order among them where JUCE sorts
    // by it, as for Audio Units.
    constexpr int kVersionHint = 0;
}

std::unique_ptr<juce::AudioParameterInt> createIntegerParameter (juce::String identifier,
                                                                 juce::String name,
                                                                 juce::Range<int> range,
                                                                 int defaultValue,
                                                                 ParameterUnit unit)
{
    // The label stays empty because the formatters write the unit into the text themselves; a host
    // that appends the label would show it twice.
    auto attributes = juce::AudioParameterIntAttributes().withLabel ({});

    // An integer parameter calls back with an int, while the formatters take a float, hence the
    // wrapper. It captures the formatter by copy because the parameter outlives this call.
    if (auto formatter = formatterForUnit (unit))
        attributes = attributes.withStringFromValueFunction ([formatter] (int value, int maximumStringLength)
                                                             { return formatter ((float) value, maximumStringLength); });

    // The end of the range is passed as the highest value itself, so a range of 1 to 8 gives eight
    // settings.
    return std::make_unique<juce::AudioParameterInt> (juce::ParameterID { identifier, kVersionHint },
                                                      name,
                                                      range.getStart(),
                                                      range.getEnd(),
                                                      defaultValue,
                                                      attributes);
}

std::unique_ptr<juce::AudioParameterFloat> createContinuousParameter (juce::String identifier,
                                                                      juce::String name,
                                                                      juce::Range<float> range,
                                                                      float defaultValue,
                                                                      ParameterUnit unit,
                                                                      ParameterMapping mapping)
{
    const auto functions = mappingFunctionsFor (mapping);
    // Map comes before unmap; both have the same type, so swapping them would still compile. With
    // no interval and no snap function given, values are not rounded to steps.
    const juce::NormalisableRange<float> normalisableRange (range.getStart(), range.getEnd(), functions.map, functions.unmap);

    auto attributes = juce::AudioParameterFloatAttributes()
                          .withLabel ({})
                          .withCategory (juce::AudioProcessorParameter::genericParameter);

    if (auto formatter = formatterForUnit (unit))
        attributes = attributes.withStringFromValueFunction (formatter);

    return std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { identifier, kVersionHint },
                                                        name,
                                                        normalisableRange,
                                                        defaultValue,
                                                        attributes);
}

std::unique_ptr<juce::AudioParameterBool> createBooleanParameter (juce::String identifier, juce::String name)
{
    return std::make_unique<juce::AudioParameterBool> (juce::ParameterID { identifier, kVersionHint }, name, false);
}

std::unique_ptr<juce::AudioParameterChoice> createChoiceParameter (juce::String identifier,
                                                                   juce::String name,
                                                                   juce::StringArray choices)
{
    // The 0 is an index into choices, so the order of the entries decides both the default and
    // what each index means.
    return std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { identifier, kVersionHint }, name, choices, 0);
}

} // namespace korvelin
