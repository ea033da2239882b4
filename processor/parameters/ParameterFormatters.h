#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace korvelin
{
/** The unit of a parameter, which chooses the formatter its value text comes from. */
enum ParameterUnit : int
{
    Text = 0,
    Decibel,
    Degree,
    Hz,
    BipolarHz,
    Millisecond,
    Percent,
    BipolarPercent,
    Speed,
    Interpolation
};

/** Value-to-text formatters: each takes a plain (not normalised) value and the host's maximum length,
    which is ignored, in the shape of the framework's value-to-text callback.
*/
juce::String createTextValue (float value, int maximumStringLength);
juce::String createDecibelValue (float value, int maximumStringLength);
juce::String createDegreeValue (float value, int maximumStringLength);
juce::String createHzValue (float value, int maximumStringLength);
juce::String createBipolarHzValue (float value, int maximumStringLength);
juce::String createMillisecondValue (float value, int maximumStringLength);
juce::String createPercentValue (float value, int maximumStringLength);
juce::String createBipolarPercentValue (float value, int maximumStringLength);
juce::String createSpeedValue (float value, int maximumStringLength);
juce::String createInterpolationValue (float value, int maximumStringLength);

/** The formatter of a unit; empty for a value outside the unit table, so the framework's own text shows. */
std::function<juce::String (float, int)> formatterForUnit (int unit);

} // namespace korvelin
