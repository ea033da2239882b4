#pragma once

/** Whole-number readings of stored floats, as the signal path takes them.

    A parameter value or pattern length that comes back from a restored state can carry any number; it
    is truncated toward zero and held to its range before it indexes anything.
*/
namespace korvelin
{
/** value truncated toward zero, then held to lowest ... highest; NaN gives lowest. */
inline int truncateToRange (float value, int lowest, int highest) noexcept
{
    if (! (value >= static_cast<float> (lowest)))
        return lowest;

    if (value >= static_cast<float> (highest))
        return highest;

    return static_cast<int> (value);
}
} // namespace korvelin
