#include "TrigLookupTable.h"

#include <cmath>

TrigLookupTable::TrigLookupTable() noexcept
    : indexScale (static_cast<float> (1024.0 / 3.14159265358979323846))
{
    // pi/1024 in single precision; the angle is formed in single precision as well.
    constexpr float stepAngle = 0.0030679617f;

    for (int i = 0; i < size; ++i)
    {
        const auto angle = static_cast<float> (i) * stepAngle;
        sinTable[i] = std::sin (angle);
        tanTable[i] = std::tan (angle);
    }

    sinTable[0] = 0.0f;
    tanTable[0] = 0.0f;
}

float TrigLookupTable::lookup (const float* t, float position) const noexcept
{
    // Written so that NaN lands on 0: no position, however it was computed, reads outside the table.
    if (! (position >= 0.0f))
        position = 0.0f;
    else if (position > highestPosition)
        position = highestPosition;

    const auto i0 = static_cast<int> (position);
    const auto i1 = (i0 + 1 == size) ? 0 : i0 + 1;
    return t[i0] + (position - static_cast<float> (i0)) * (t[i1] - t[i0]);
}
