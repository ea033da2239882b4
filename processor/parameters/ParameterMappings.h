#pragma once

#include <functional>

namespace korvelin
{
/** How a parameter's normalised host value (0 to 1) spreads over its plain range. */
enum ParameterMapping : int
{
    Linear = 0,
    Quadratic,
    BipolarQuadratic,
    Cubic,
    BipolarCubic
};

/** Map functions: range start, range end, normalised value in; plain value out.
    Unmap functions: range start, range end, plain value in; normalised value out.
    Both in the shape of the remap callbacks of juce::NormalisableRange<float>; each pair is mutually
    inverse between [start, end] and [0, 1].
*/
float korvelinLinearMapFunction (float start, float end, float normalised);
float korvelinLinearUnMapFunction (float start, float end, float value);
float korvelinQuadraticMapFunction (float start, float end, float normalised);
float korvelinQuadraticUnMapFunction (float start, float end, float value);
float korvelinBipolarQuadraticMapFunction (float start, float end, float normalised);
float korvelinBipolarQuadraticUnMapFunction (float start, float end, float value);
float korvelinCubicMapFunction (float start, float end, float normalised);
float korvelinCubicUnMapFunction (float start, float end, float value);
float korvelinBipolarCubicMapFunction (float start, float end, float normalised);
float korvelinBipolarCubicUnMapFunction (float start, float end, float value);

using MapFunction = float (*) (float, float, float);

/** The map and unmap function of a mapping; a value outside the mapping table behaves as Linear. */
struct MappingFunctions
{
    MapFunction map;
    MapFunction unmap;
};

MappingFunctions mappingFunctionsFor (int mapping);

} // namespace korvelin
