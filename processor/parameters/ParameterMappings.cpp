/*
 * Converts between a host's normalised value and a parameter's plain value in five curve shapes. A
 * map function bends the normalised value and then scales it over the range; its unmap function
 * first normalises linearly and then takes the matching root. The bipolar shapes bend the distance
 * from the middle and put the side back afterwards. mappingFunctionsFor hands out the two as a
 * pair.
 */
#include "ParameterMappings.h"

#include <algorithm>
#include <cmath>

namespace korvelin
{
namespace
{
    /** A host can send NaN (a broken automation point): it counts as 0, the start of the range, in
        both directions, so that a parameter never holds it. Every other value passes unchanged. */
    float numberOrZero (float x)
    {
        return std::isnan (x) ? 0.0f : x;
    }

    float clampUnit (float x)
    {
        // NaN would pass through both calls, since every comparison with it is false; the map
        // functions replace it beforehand.
        return std::min (std::max (x, 0.0f), 1.0f);
    }

    /** The plain value limited to the range and normalised linearly: where every unmap starts. */
    float linearUnit (float start, float end, float value)
    {
        // NaN needs its own test because it is not less than start. In a range of -24 to 24, a
        // value of 12 gives 36 / 48 = 0.75.
        if (std::isnan (value) || value < start)
            return 0.0f;

        return (std::min (value, end) - start) / (end - start);
    }

    /** Bipolar shapes are flat around the middle of the range and steep towards both ends. */
    float bipolarMap (float start, float end, float normalised, float shapedMagnitude)
    {
        // The magnitude comes in without a sign, so the side is read from the normalised value.
        // From -24 to 24, 0.75 with magnitude 0.25 gives -24 + 48 * 0.5 * 1.25 = 6.
        const auto sign = normalised < 0.5f ? -1.0f : 1.0f;
        return start + (end - start) * 0.5f * (1.0f + sign * std::min (shapedMagnitude, 1.0f));
    }

    float bipolarSign (float unit)
    {
        return unit < 0.5f ? -1.0f : 1.0f;
    }
} // namespace

float korvelinLinearMapFunction (float start, float end, float normalised)
{
    normalised = numberOrZero (normalised);
    return start + clampUnit (normalised) * (end - start);
}

float korvelinLinearUnMapFunction (float start, float end, float value)
{
    return linearUnit (start, end, value);
}

float korvelinQuadraticMapFunction (float start, float end, float normalised)
{
    normalised = numberOrZero (normalised);
    // Halfway on the host's side is a quarter of the range: 0.5 over 0 to 100 gives 25.
    return start + std::min (normalised * normalised, 1.0f) * (end - start);
}

float korvelinQuadraticUnMapFunction (float start, float end, float value)
{
    return std::sqrt (linearUnit (start, end, value));
}

float korvelinBipolarQuadraticMapFunction (float start, float end, float normalised)
{
    normalised = numberOrZero (normalised);
    // t runs from -1 to 1 with 0 in the middle; squaring it loses the side.
    const auto t = 2.0f * normalised - 1.0f;
    return bipolarMap (start, end, normalised, t * t);
}

float korvelinBipolarQuadraticUnMapFunction (float start, float end, float value)
{
    const auto u = linearUnit (start, end, value);
    // The absolute value keeps the root real below the middle. For 6 in -24 to 24, u is 0.625, the
    // root of 0.25 is 0.5, and the result is 0.75.
    return 0.5f * (1.0f + bipolarSign (u) * std::sqrt (std::abs (2.0f * u - 1.0f)));
}

float korvelinCubicMapFunction (float start, float end, float normalised)
{
    normalised = numberOrZero (normalised);
    // The cube keeps its sign, so clamping after it still sends negative input to start.
    return start + clampUnit (normalised * normalised * normalised) * (end - start);
}

float korvelinCubicUnMapFunction (float start, float end, float value)
{
    return std::cbrt (linearUnit (start, end, value));
}

float korvelinBipolarCubicMapFunction (float start, float end, float normalised)
{
    normalised = numberOrZero (normalised);
    const auto t = 2.0f * normalised - 1.0f;
    // One absolute factor is enough, as t * t is never negative.
    return bipolarMap (start, end, normalised, std::abs (t) * t * t);
}

float korvelinBipolarCubicUnMapFunction (float start, float end, float value)
{
    const auto u = linearUnit (start, end, value);
    // Without the absolute value, cbrt would return a negative root below the middle and
    // bipolarSign would flip it to the wrong side.
    return 0.5f * (1.0f + bipolarSign (u) * std::cbrt (std::abs (2.0f * u - 1.0f)));
}

MappingFunctions mappingFunctionsFor (int mapping)
{
    // Each pair lists map first, then unmap; the compiler can't tell them apart.
    switch (mapping)
    {
        case Quadratic:        return { korvelinQuadraticMapFunction, korvelinQuadraticUnMapFunction };
        case BipolarQuadratic: return { korvelinBipolarQuadraticMapFunction, korvelinBipolarQuadraticUnMapFunction };
        case Cubic:            return { korvelinCubicMapFunction, korvelinCubicUnMapFunction };
        case BipolarCubic:     return { korvelinBipolarCubicMapFunction, korvelinBipolarCubicUnMapFunction };
        case Linear:
        default:               return { korvelinLinearMapFunction, korvelinLinearUnMapFunction };
    }
}

} // namespace korvelin
