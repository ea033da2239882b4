#pragma once

#include "PatternStore.h"
#include "dsp/ChannelView.h"
#include "dsp/GateLagSmoother.h"

/** Turns the playing pattern into one gate signal per lane, the gain its band passes with.

    At every sample a lane's gate is its step's gate (open or closed) times its band's level. Once the
    step has run past the gate time the gate closes, unless the step is tied and the next step is open:
    then it runs into it without a gap. Each lane's own two-stage lag smooths the result, so that gates
    open and close without clicks.
*/
class LaneGates
{
public:
    /** Every lag at 0 and no jump pending: until the first reset the gates rise from silence. */
    LaneGates() = default;

    /** Sets the lags for the sample rate; their values stay. */
    void prepare (float sampleRate) noexcept;

    /** Makes every lag start at its gate at the first sample of the next piece that has samples. */
    void reset() noexcept;

    /** A lag that is no longer finite starts over at its gate, as after `reset`; finite lags stay. */
    void clearNonFiniteState() noexcept;

    /** The playing pattern as the lanes read it for one piece. */
    struct Pattern
    {
        const korvelin::pattern::Store& store;
        int index = 0;                  // 0 to kPatterns - 1
        int length = 1;                 // in steps, as the step clock holds it
        bool tie = false;               // a step runs into an open next step
        const float* levels = nullptr;  // the level of every lane's band, 0 to 2
    };

    /** Writes the gate of every lane into gates, one channel per lane. For every sample, steps gives the
        step index, positions how far into the step it is (0 to 1), gateTimes the share of a step a gate
        stays open (0 to 1) and lagTimes the lag in seconds. The playing pattern is read once per piece,
        and the eight lags run side by side. */
    void process (const Pattern& playing, const int* steps, const float* positions, const float* gateTimes,
                  const float* lagTimes, const ChannelView<float>& gates) noexcept;

private:
    GateLagSmoother lags[korvelin::pattern::kLanes];
};
