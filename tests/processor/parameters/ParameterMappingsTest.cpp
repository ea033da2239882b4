/*
 * Checks the curves that turn a normalised value into a plain one and back. Known points fix the
 * shape of each curve, a sweep over several ranges shows that map and unmap undo each other, and
 * the remaining tests cover input outside the range, NaN and mapping numbers that do not exist.
 * The functions are fetched as a pair through mappingFunctionsFor.
 */
#include "parameters/ParameterMappings.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <limits>

using namespace korvelin;

namespace
{
struct MappingCase
{
    ParameterMapping mapping;
    float start, end, normalised, plain;
};

// Cubic over 1 to 300 at 0.5 gives 1 + 299 * 0.125 = 38.375. The bipolar curves bend away from the
// centre and keep the sign: 0.25 lies half-way down the lower side, so the quadratic gives -0.25 *
// 100 = -25 and the cubic -0.125 * 100 = -12.5.
const MappingCase kMappingCases[] = {
    { Linear, 20.0f, 80.0f, 0.5f, 50.0f },
    { Linear, 0.0f, 100.0f, 1.5f, 100.0f }, // normalised values outside 0..1 are limited
    { Linear, 0.0f, 100.0f, -0.5f, 0.0f },
    { Quadratic, 0.0f, 100.0f, 0.5f, 25.0f },
    { Cubic, 1.0f, 300.0f, 0.5f, 38.375f },
    { Cubic, 1.0f, 300.0f, 1.0f, 300.0f },
    { BipolarQuadratic, -100.0f, 100.0f, 0.0f, -100.0f },
    { BipolarQuadratic, -100.0f, 100.0f, 0.25f, -25.0f },
    { BipolarQuadratic, -100.0f, 100.0f, 0.5f, 0.0f },
    { BipolarQuadratic, -100.0f, 100.0f, 1.0f, 100.0f },
    { BipolarCubic, -100.0f, 100.0f, 0.25f, -12.5f },
    { BipolarCubic, -100.0f, 100.0f, 0.75f, 12.5f },
};

// The loops below cover just what is listed here, so a new mapping needs an entry to be tested.
const ParameterMapping kAllMappings[] = { Linear, Quadratic, BipolarQuadratic, Cubic, BipolarCubic };
} // namespace

TEST (ParameterMappings, MapKnownPoints)
{
    for (const auto& c : kMappingCases)
    {
        SCOPED_TRACE ("mapping " + juce::String ((int) c.mapping) + " at " + juce::String (c.normalised));
        EXPECT_NEAR (mappingFunctionsFor (c.mapping).map (c.start, c.end, c.normalised), c.plain, 1.0e-4f);
    }
}

TEST (ParameterMappings, CubicGateLagUnmapsFiveMilliseconds)
{
    // (5 - 1) / 299 is about 0.01338, and its cube root is 0.2374.
    EXPECT_NEAR (korvelinCubicUnMapFunction (1.0f, 300.0f, 5.0f), 0.2374f, 1.0e-4f);
}

TEST (ParameterMappings, EachPairIsInverseOverItsRange)
{
    const std::pair<float, float> ranges[] = { { 20.0f, 80.0f }, { 1.0f, 300.0f }, { -100.0f, 100.0f }, { 0.0f, 200.0f } };

    for (auto mapping : kAllMappings)
    {
        const auto functions = mappingFunctionsFor (mapping);

        for (auto [start, end] : ranges)
        {
            for (int i = 0; i <= 100; ++i)
            {
                const auto x = (float) i / 100.0f;
                const auto plain = functions.map (start, end, x);
                SCOPED_TRACE ("mapping " + juce::String ((int) mapping) + " x " + juce::String (x));
                // Where a curve is nearly flat, a tiny rounding error in the plain value grows
                // when unmapped, hence the wide tolerance here. Mapping the result again must
                // still land close to the same plain value.
                EXPECT_NEAR (functions.unmap (start, end, plain), x, 2.0e-3f);
                EXPECT_NEAR (functions.map (start, end, functions.unmap (start, end, plain)), plain, (end - start) * 1.0e-5f);
            }
        }
    }
}

TEST (ParameterMappings, UnmapLimitsValuesOutsideTheRange)
{
    for (auto mapping : kAllMappings)
    {
        const auto functions = mappingFunctionsFor (mapping);
        EXPECT_EQ (functions.unmap (1.0f, 300.0f, -50.0f), 0.0f);
        EXPECT_EQ (functions.unmap (1.0f, 300.0f, 1000.0f), 1.0f);
    }
}

TEST (ParameterMappings, NotANumberReadsAsTheRangeStart)
{
    // A broken automation point sends NaN; the parameter then holds the start of its range, never NaN.
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    for (auto mapping : kAllMappings)
    {
        SCOPED_TRACE ("mapping " + juce::String ((int) mapping));
        const auto functions = mappingFunctionsFor (mapping);
        EXPECT_EQ (functions.map (1.0f, 300.0f, nan), 1.0f);
        EXPECT_EQ (functions.map (-100.0f, 100.0f, nan), -100.0f);
        EXPECT_EQ (functions.unmap (1.0f, 300.0f, nan), 0.0f);
    }
}

TEST (ParameterMappings, UnknownMappingBehavesAsLinear)
{
    // Comparing the function addresses shows that the linear pair itself is returned, not just one
    // with similar results.
    EXPECT_EQ (mappingFunctionsFor (7).map, &korvelinLinearMapFunction);
    EXPECT_EQ (mappingFunctionsFor (-1).unmap, &korvelinLinearUnMapFunction);
}
