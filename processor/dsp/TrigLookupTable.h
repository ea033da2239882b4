#pragma once

/** The sine and tangent tables from which the filters compute their coefficients.

    Every filter section and every band filter carries its own copy, filled once by the constructor and
    read-only afterwards, so that setting a frequency on the audio thread costs two table reads instead
    of trigonometric calls. Both tables hold one full turn in 2048 steps; a position on the tables is an
    angle in radians times `indexScale`.
*/
struct TrigLookupTable
{
    /** The number of entries per table. */
    static constexpr int size = 2048;

    /** The largest position a lookup reads at: the last float below `size`. Positions above it, and
        positions below 0 or NaN, are held to the nearest end so that no lookup ever leaves the tables. */
    static constexpr float highestPosition = 2047.9998779296875f;

    /** Fills both tables: entry i is the single-precision sine and tangent of i times pi/1024. */
    TrigLookupTable() noexcept;

    /** The table t linearly interpolated at position p, 0 <= p < 2048; the entry after the last is
        entry 0. A position outside that range reads at the nearest end (see `highestPosition`). */
    float lookup (const float* t, float position) const noexcept;

    /** sin of the angle position / indexScale, interpolated. */
    float lookupSin (float position) const noexcept { return lookup (sinTable, position); }

    /** tan of the angle position / indexScale, interpolated. */
    float lookupTan (float position) const noexcept { return lookup (tanTable, position); }

    /** Entry i = sin (i * pi / 1024). */
    float sinTable[size];

    /** Entry i = tan (i * pi / 1024). */
    float tanTable[size];

    /** 1024/pi in single precision (325.9493): table steps per radian. */
    float indexScale;
};
