/*
 * Pins the exact text that each value formatter returns and the formatter that a unit selects. One
 * table pairs a formatter, a value and its text, and a loop runs each row with two different
 * length arguments. The second test goes through formatterForUnit, so it checks the choice of
 * formatter rather than the digits.
 */
#include "parameters/ParameterFormatters.h"

#include <gtest/gtest.h>

using namespace korvelin;

namespace
{
struct FormatterCase
{
    juce::String (*formatter) (float, int);
    float value;
    const char* text;
};

// Unit and decimals follow the value before rounding: 999.99 stays in Hz and prints as 1000.0 Hz,
// while 1000 becomes 1.00 kHz, and 9.999 keeps two decimals as 10.00 Hz. Plain text is cut toward
// zero, so 3.9 gives 3 and -2.5 gives -2.
const FormatterCase kFormatterCases[] = {
    { createTextValue, 3.9f, "3" },
    { createTextValue, -2.5f, "-2" },
    { createTextValue, 16.0f, "16" },
    { createPercentValue, 0.0f, "0.0 %" },
    { createPercentValue, 49.96f, "50.0 %" },
    { createBipolarPercentValue, -100.0f, "- 100.0 %" },
    { createBipolarPercentValue, 100.0f, "+ 100.0 %" },
    { createBipolarPercentValue, 0.0f, "0.0 %" },
    { createBipolarPercentValue, -0.04f, "- 0.0 %" }, // the sign follows the value, not the digits
    { createMillisecondValue, 1.0f, "1.0 ms" },
    { createMillisecondValue, 49.96f, "50.0 ms" }, // below 50, so the tenths stay
    { createMillisecondValue, 50.0f, "50 ms" },
    { createMillisecondValue, 299.96f, "300 ms" },
    { createHzValue, 999.99f, "1000.0 Hz" },
    { createHzValue, 1000.0f, "1.00 kHz" },
    { createHzValue, 9.999f, "10.00 Hz" },
    { createHzValue, -3.0f, "-3.00 Hz" },
    { createHzValue, 15360.0f, "15.36 kHz" },
    { createBipolarHzValue, -3.25f, "- 3.25 Hz" },
    { createBipolarHzValue, 0.0f, "0.00 Hz" },
    { createDecibelValue, 6.0f, "+ 6.0 dB" },
    { createDecibelValue, -0.5f, "- 0.5 dB" },
    { createDegreeValue, -45.0f, "45.0 deg" },
    { createSpeedValue, 0.0f, "stop" },
    { createSpeedValue, -1.5f, "1.50 rev" },
    { createSpeedValue, 2.0f, "2.00 fwd" },
    { createInterpolationValue, 0.0f, "Lo-Fi" },
    { createInterpolationValue, 1.0f, "Vintage" },
    { createInterpolationValue, 2.0f, "Modern" },
    { createInterpolationValue, 0.5f, "" },
};
} // namespace

TEST (ParameterFormatters, TextsForValues)
{
    for (const auto& c : kFormatterCases)
    {
        SCOPED_TRACE (juce::String (c.value) + " -> " + c.text);
        EXPECT_EQ (c.formatter (c.value, 0), c.text);
        EXPECT_EQ (c.formatter (c.value, 2), c.text) << "the length argument is ignored";
    }
}

TEST (ParameterFormatters, UnitsSelectTheirFormatters)
{
    EXPECT_EQ (formatterForUnit (Millisecond) (5.0f, 0), "5.0 ms");
    EXPECT_EQ (formatterForUnit (BipolarPercent) (25.0f, 0), "+ 25.0 %");
    EXPECT_EQ (formatterForUnit (Interpolation) (1.0f, 0), "Vintage");
    // A number with no unit behind it, above or below, gives a result that tests false, so callers
    // have to check before they call it.
    EXPECT_FALSE (formatterForUnit (10));
    EXPECT_FALSE (formatterForUnit (-1));
}
