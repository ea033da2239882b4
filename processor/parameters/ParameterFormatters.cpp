/*
 * Turns plain parameter values into display text with the unit included. formatterForUnit picks
 * one function by unit number, and the parameter factories pass it on to JUCE. The formatters keep
 * no state; they differ in decimals, in how they show a sign and in where they change precision.
 */
#include "ParameterFormatters.h"

#include <cmath>

namespace korvelin
{
namespace
{
    // The number of decimals is fixed and trailing zeros stay: 3 with one decimal gives "3.0".
    juce::String withDecimals (float value, int decimals)
    {
        return juce::String ((double) value, decimals);
    }

    /** Magnitude with a sign word in front: "- " below zero, "+ " above, none at exactly zero. */
    juce::String signedMagnitude (float value, int decimals, const char* suffix)
    {
        const auto magnitude = withDecimals (std::abs (value), decimals) + suffix;

        // The number itself is already without its sign, so the minus appears once: -6.02 with one
        // decimal and " dB" gives "- 6.0 dB".
        if (value < 0.0f)
            return "- " + magnitude;
        if (value > 0.0f)
            return "+ " + magnitude;
        return magnitude;
    }
} // namespace

juce::String createTextValue (float value, int)
{
    // The cast cuts toward zero and doesn't round: 2.9 gives "2".
    return juce::String ((int) value);
}

juce::String createDecibelValue (float value, int)
{
    return signedMagnitude (value, 1, " dB");
}

juce::String createDegreeValue (float value, int)
{
    return withDecimals (std::abs (value), 1) + " deg";
}

juce::String createHzValue (float value, int)
{
    // The unrounded value decides, so 1500 gives "1.50 kHz" but 999.96 still gives "1000.0 Hz".
    if (value >= 1000.0f)
        return withDecimals (value * 0.001f, 2) + " kHz";

    return withDecimals (value, value >= 10.0f ? 1 : 2) + " Hz";
}

juce::String createBipolarHzValue (float value, int)
{
    return signedMagnitude (value, 2, " Hz");
}

juce::String createMillisecondValue (float value, int)
{
    // The single decimal must match the two characters dropped below: 62.7 becomes "62.7", then
    // "62", cut and not rounded.
    auto text = withDecimals (value, 1);

    // From 50 ms on the tenths are noise to the ear and only crowd the label.
    if (value >= 50.0f)
        text = text.dropLastCharacters (2);

    return text + " ms";
}

juce::String createPercentValue (float value, int)
{
    return withDecimals (value, 1) + " %";
}

juce::String createBipolarPercentValue (float value, int)
{
    return signedMagnitude (value, 1, " %");
}

juce::String createSpeedValue (float value, int)
{
    // The direction is a word instead of a sign: -0.5 gives "0.50 rev".
    if (value < 0.0f)
        return withDecimals (std::abs (value), 2) + " rev";
    if (value > 0.0f)
        return withDecimals (value, 2) + " fwd";
    return "stop";
}

juce::String createInterpolationValue (float value, int)
{
    // Exact comparison works because floats hold small whole numbers exactly; a value between them
    // gives empty text.
    if (value == 0.0f)
        return "Lo-Fi";
    if (value == 1.0f)
        return "Vintage";
    if (value == 2.0f)
        return "Modern";
    return {};
}

std::function<juce::String (float, int)> formatterForUnit (int unit)
{
    // A unit added to the enum needs its own case here, or it falls through to the empty
    // formatter.
    switch (unit)
    {
        case Text:           return createTextValue;
        case Decibel:        return createDecibelValue;
        case Degree:         return createDegreeValue;
        case Hz:             return createHzValue;
        case BipolarHz:      return createBipolarHzValue;
        case Millisecond:    return createMillisecondValue;
        case Percent:        return createPercentValue;
        case BipolarPercent: return createBipolarPercentValue;
        case Speed:          return createSpeedValue;
        case Interpolation:  return createInterpolationValue;
        default:             return {};
    }
}

} // namespace korvelin
