/*
 * Splits a mono or stereo signal into four bands with nine filters arranged as a tree, whose
 * high-pass branch feeds each next band. A filter's index fixes its place in the tree: setup gives
 * it a mode and frequency, and processBlock runs it at the matching point. EightBandSplit
 * addresses the same filters by index, so renumbering them must be matched there.
 */
#include "FourBandCrossoverFilter.h"

void FourBandCrossoverFilter::prepare (float sampleRate, int maxBlockSize)
{
    for (auto& filter : filters)
    {
        // A size below 1 leaves each filter's present block size in force.
        if (maxBlockSize >= 1)
            filter.setMaxBlockSize (maxBlockSize);

        filter.prepare (sampleRate);
    }
}

// With 100, 1000 and 5000 Hz, band 2 passes a high-pass at 100, a low-pass at 1000 and an all-pass
// at 5000. The all-passes give the lower bands the phase shift of the splits they skip, so that
// the bands still add up evenly.
void FourBandCrossoverFilter::setup (float f1, float f2, float f3) noexcept
{
    filters[0].setup (LinkwitzRileyFilter::lowPass, f1);
    filters[1].setup (LinkwitzRileyFilter::allPass, f2);
    filters[2].setup (LinkwitzRileyFilter::allPass, f3);
    filters[3].setup (LinkwitzRileyFilter::highPass, f1);
    filters[4].setup (LinkwitzRileyFilter::lowPass, f2);
    filters[5].setup (LinkwitzRileyFilter::allPass, f3);
    filters[6].setup (LinkwitzRileyFilter::highPass, f2);
    filters[7].setup (LinkwitzRileyFilter::lowPass, f3);
    filters[8].setup (LinkwitzRileyFilter::highPass, f3);
}

void FourBandCrossoverFilter::reset() noexcept
{
    for (auto& filter : filters)
        filter.reset();
}

void FourBandCrossoverFilter::clearNonFiniteState() noexcept
{
    for (auto& filter : filters)
        filter.clearNonFiniteState();
}

void FourBandCrossoverFilter::processBlock (float* inputLeft, float* inputRight,
                                            float* band1Left, float* band1Right,
                                            float* band2Left, float* band2Right,
                                            float* band3Left, float* band3Right,
                                            float* band4Left, float* band4Right,
                                            int numSamples) noexcept
{
    if (numSamples < 1)
        return;

    // One missing right pointer makes the whole call mono, so no band gets a right side that the
    // others lack.
    if (inputRight == nullptr || band1Right == nullptr || band2Right == nullptr || band3Right == nullptr
        || band4Right == nullptr)
    {
        inputRight = band1Right = band2Right = band3Right = band4Right = nullptr;
    }

    // Filters 6 and 8 read bands 2 and 3 before those are filtered in place, so the order is fixed.
    filters[0].processBlock (inputLeft, inputRight, band1Left, band1Right, numSamples);
    filters[1].processBlock (band1Left, band1Right, band1Left, band1Right, numSamples);
    filters[2].processBlock (band1Left, band1Right, band1Left, band1Right, numSamples);
    // Reads the input again after band 1 is written, so the input must not share band 1's buffer.
    filters[3].processBlock (inputLeft, inputRight, band2Left, band2Right, numSamples);
    filters[6].processBlock (band2Left, band2Right, band3Left, band3Right, numSamples);
    filters[8].processBlock (band3Left, band3Right, band4Left, band4Right, numSamples);
    filters[4].processBlock (band2Left, band2Right, band2Left, band2Right, numSamples);
    filters[5].processBlock (band2Left, band2Right, band2Left, band2Right, numSamples);
    filters[7].processBlock (band3Left, band3Right, band3Left, band3Right, numSamples);
}
