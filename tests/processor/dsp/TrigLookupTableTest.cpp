/*
 * Checks sine and tangent tables that cover one full turn in 2048 steps, and the interpolated
 * reads from them. The fixture builds a new table object for each test. Stored entries are checked
 * first, then the factor that turns radians into table positions, then reads between entries and
 * beyond both ends.
 */
#include "dsp/TrigLookupTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
// Each table set holds 16 KB; the heap keeps the test's stack small.
struct TrigLookupTables : ::testing::Test
{
    // The owner must be declared before the reference, because members are initialised in
    // declaration order and the reference binds to the object it holds.
    std::unique_ptr<TrigLookupTable> owner = std::make_unique<TrigLookupTable>();
    const TrigLookupTable& table = *owner;
};
} // namespace

TEST_F (TrigLookupTables, EntriesAreTheSingleStepAnglesSineAndTangent)
{
    for (int i = 0; i < TrigLookupTable::size; ++i)
    {
        // The angle is one single-precision product per entry. Adding up the step instead would
        // gather rounding errors and break the exact comparison.
        const auto angle = static_cast<float> (i) * 0.0030679617f;
        ASSERT_EQ (table.sinTable[i], std::sin (angle)) << "entry " << i;
        ASSERT_EQ (table.tanTable[i], std::tan (angle)) << "entry " << i;
    }
}

TEST_F (TrigLookupTables, KnownPoints)
{
    EXPECT_EQ (table.sinTable[0], 0.0f);
    EXPECT_EQ (table.tanTable[0], 0.0f);
    // Entry 256 is an eighth of a turn, so 512, 1024 and 1536 are a quarter, a half and three
    // quarters. The tangent is not checked at 512 and 1536, where it has its poles.
    EXPECT_NEAR (table.sinTable[256], std::sqrt (0.5f), 1.0e-6f);
    EXPECT_NEAR (table.sinTable[512], 1.0f, 1.0e-6f);
    EXPECT_NEAR (table.sinTable[1024], 0.0f, 1.0e-6f);
    EXPECT_NEAR (table.sinTable[1536], -1.0f, 1.0e-6f);
    EXPECT_NEAR (table.tanTable[256], 1.0f, 1.0e-6f);
    EXPECT_NEAR (table.tanTable[768], -1.0f, 1.0e-6f);
    EXPECT_NEAR (table.tanTable[1280], 1.0f, 1.0e-5f);
}

TEST_F (TrigLookupTables, IndexScaleIsStepsPerRadianAndPlacesThreeQuarterPiOnEntry768)
{
    EXPECT_EQ (table.indexScale, static_cast<float> (1024.0 / 3.14159265358979323846));
    EXPECT_NEAR (table.indexScale, 325.9493f, 1.0e-4f);
    // The product must land on 768 exactly: a value just below would start from entry 767 and
    // interpolate.
    EXPECT_EQ (table.indexScale * 2.3561945f, 768.0f);
    EXPECT_EQ (table.lookupSin (table.indexScale * 2.3561945f), table.sinTable[768]);
}

TEST_F (TrigLookupTables, LookupInterpolatesBetweenNeighbours)
{
    struct Case { float position; int i0; int i1; float fraction; };
    // These fractions are exact in binary, so the expected values can be compared without a
    // tolerance.
    const Case cases[] = {
        { 0.0f, 0, 1, 0.0f },
        { 100.25f, 100, 101, 0.25f },
        { 256.5f, 256, 257, 0.5f },
        { 511.75f, 511, 512, 0.75f },
        { 2047.5f, 2047, 0, 0.5f }, // the entry after the last is entry 0
    };

    for (const auto& c : cases)
    {
        const auto expectedSin = table.sinTable[c.i0] + c.fraction * (table.sinTable[c.i1] - table.sinTable[c.i0]);
        const auto expectedTan = table.tanTable[c.i0] + c.fraction * (table.tanTable[c.i1] - table.tanTable[c.i0]);
        EXPECT_EQ (table.lookupSin (c.position), expectedSin) << "at " << c.position;
        EXPECT_EQ (table.lookupTan (c.position), expectedTan) << "at " << c.position;
        EXPECT_EQ (table.lookup (table.sinTable, c.position), expectedSin) << "at " << c.position;
    }

    // Linear interpolation with this step is off by at most about 1.2e-6 for the sine, well inside
    // the tolerance.
    EXPECT_NEAR (table.lookupSin (table.indexScale * 1.0f), std::sin (1.0f), 1.0e-5f);
    EXPECT_NEAR (table.lookupTan (table.indexScale * 0.5f), std::tan (0.5f), 1.0e-5f);
}

TEST_F (TrigLookupTables, PositionsOutsideTheTablesReadAtTheNearestEnd)
{
    const auto atStart = table.sinTable[0];
    // The last valid position lies between entry 2047 and entry 0, so it reads almost entry 0
    // rather than entry 2047.
    const auto atEnd = table.lookupSin (TrigLookupTable::highestPosition);

    EXPECT_EQ (table.lookupSin (-1.0f), atStart);
    EXPECT_EQ (table.lookupSin (-std::numeric_limits<float>::infinity()), atStart);
    // NaN fails every ordered comparison, so the limiting has to send it to the start explicitly
    // or by the order of its tests.
    EXPECT_EQ (table.lookupSin (std::numeric_limits<float>::quiet_NaN()), atStart);
    EXPECT_EQ (table.lookupSin (2048.0f), atEnd);
    EXPECT_EQ (table.lookupSin (1.0e9f), atEnd);
    EXPECT_EQ (table.lookupSin (std::numeric_limits<float>::infinity()), atEnd);
    EXPECT_TRUE (std::isfinite (table.lookupTan (1.0e9f)));
    EXPECT_LT (TrigLookupTable::highestPosition, 2048.0f);
    // No float lies between the highest position and 2048, so limiting to it gives up no valid
    // position.
    EXPECT_EQ (std::nextafter (TrigLookupTable::highestPosition, 3000.0f), 2048.0f);
}
