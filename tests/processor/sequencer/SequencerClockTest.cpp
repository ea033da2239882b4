#include "sequencer/SequencerClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** A clock at 48 kHz with its block set up; the step rate is numerator / denominator. */
SequencerClock makeClock (float length, double rate, float swing, float tempo = 120.0f, float sampleRate = 48000.0f)
{
    SequencerClock clock;
    clock.prepare (sampleRate);
    clock.setupBlock (length, rate, tempo, swing);
    return clock;
}

struct Run
{
    std::vector<int> steps;
    std::vector<float> positions;
};

Run runFor (SequencerClock& clock, int numSamples)
{
    Run run { std::vector<int> (static_cast<size_t> (numSamples)), std::vector<float> (static_cast<size_t> (numSamples)) };
    clock.process (run.steps.data(), run.positions.data(), numSamples);
    return run;
}

/** The steps in order of appearance, with the number of samples each lasted. */
std::vector<std::pair<int, int>> stepDurations (const std::vector<int>& steps)
{
    std::vector<std::pair<int, int>> result;

    for (auto step : steps)
    {
        if (result.empty() || result.back().first != step)
            result.push_back ({ step, 0 });

        ++result.back().second;
    }

    return result;
}
} // namespace

TEST (SequencerClock, SixteenthsAt120BpmLast6000SamplesEach)
{
    auto clock = makeClock (32.0f, 1.0 / 16.0, 0.5f);
    EXPECT_EQ (clock.getSamplesPerPair(), 12000.0f);

    const auto run = runFor (clock, 6 * 6000);
    const auto durations = stepDurations (run.steps);
    ASSERT_EQ (durations.size(), 6u);

    for (size_t i = 0; i < durations.size(); ++i)
    {
        EXPECT_EQ (durations[i].first, static_cast<int> (i));
        EXPECT_EQ (durations[i].second, 6000);
    }

    // The position runs from 0 up to just below 1 within each step.
    EXPECT_EQ (run.positions[0], 0.0f);
    EXPECT_FLOAT_EQ (run.positions[3000], 0.5f);
    EXPECT_LT (run.positions[5999], 1.0f);
    EXPECT_EQ (run.positions[6000], 0.0f);
}

TEST (SequencerClock, SwingLengthensTheFirstStepOfEachPair)
{
    struct Case
    {
        float swing;
        int first, second;
    };

    for (const auto c : { Case { 0.8f, 9600, 2400 }, Case { 0.2f, 2400, 9600 }, Case { 0.5f, 6000, 6000 } })
    {
        SCOPED_TRACE (c.swing);
        auto clock = makeClock (32.0f, 1.0 / 16.0, c.swing);
        const auto durations = stepDurations (runFor (clock, 4 * 12000).steps);
        ASSERT_EQ (durations.size(), 8u);

        for (size_t i = 0; i < durations.size(); ++i)
            EXPECT_EQ (durations[i].second, i % 2 == 0 ? c.first : c.second) << "step " << i;
    }
}

TEST (SequencerClock, OddLengthSwapsLongAndShortStepsFromRunToRun)
{
    // Length 3 at swing 75 %: a pair straddles the end of the pattern, so step 0 is long in the first
    // run and short in the second.
    auto clock = makeClock (3.0f, 1.0 / 16.0, 0.75f);
    const auto durations = stepDurations (runFor (clock, 3 * 24000).steps);

    const std::vector<std::pair<int, int>> expected { { 0, 9000 }, { 1, 3000 }, { 2, 9000 }, { 0, 3000 }, { 1, 9000 }, { 2, 3000 },
                                                      { 0, 9000 }, { 1, 3000 }, { 2, 9000 }, { 0, 3000 }, { 1, 9000 }, { 2, 3000 } };
    EXPECT_EQ (durations, expected);
}

TEST (SequencerClock, ResyncPlacesTheClockAtTheHostPosition)
{
    struct Case
    {
        double ppq;
        int step;
        int pairStart;
    };

    // 32 steps of sixteenths at 120 BPM: a quarter note is 24000 samples, four steps.
    const Case cases[] = {
        { 0.0, 0, 0 },
        { 1.0, 4, 4 },
        { -1.0, 28, 60 },   // a count-in: two pairs before time zero, folded into the 64-step cycle
        { 8.0, 0, 32 },     // 32 steps later the pattern starts over, the cycle half-way through
        { 8.5, 2, 34 },
        { -100.25, 15, 46 }, // far before zero: still folded, in one remainder
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.ppq);
        auto clock = makeClock (32.0f, 1.0 / 16.0, 0.5f);
        runFor (clock, 1234); // wherever the free-running clock was

        clock.resyncToPosition (c.ppq, 120.0);
        EXPECT_EQ (clock.getPairStart(), c.pairStart);

        const auto run = runFor (clock, 1);
        EXPECT_EQ (run.steps[0], c.step);

        if (std::floor (c.ppq * 4.0) == c.ppq * 4.0)
        {
            EXPECT_EQ (run.positions[0], 0.0f);
        }
    }
}

TEST (SequencerClock, DirectPlacementEqualsAdvancingSampleBySample)
{
    struct Case
    {
        float length;
        double rate;
        float swing;
        float tempo;
        float sampleRate;
    };

    // Pair lengths that are whole, fractional and odd, at every swing extreme.
    const Case cases[] = {
        { 3.0f, 1.0 / 16.0, 0.5f, 120.0f, 48000.0f },
        { 3.0f, 1.0 / 16.0, 0.8f, 120.0f, 48000.0f },
        { 5.0f, 3.0 / 32.0, 0.2f, 97.3f, 44100.0f },
        { 7.0f, 1.0 / 24.0, 0.8f, 133.0f, 96000.0f },
        { 32.0f, 1.0 / 32.0, 0.66f, 174.0f, 22050.0f },
        { 1.0f, 5.0 / 7.0, 0.35f, 61.7f, 8000.0f },
        { 3.0f, 1.0 / 16.0, 0.5f, 87.8919f, 48000.0f },   // a pair just short of 2^14 samples
        { 9.0f, 1.0 / 16.0, 0.8f, 703.18f, 48000.0f },    // just short of 2^11
    };

    for (const auto& c : cases)
    {
        auto reference = makeClock (c.length, c.rate, c.swing, c.tempo, c.sampleRate);
        const auto pair = static_cast<double> (reference.getSamplesPerPair());
        const auto first = static_cast<double> (reference.getFirstStepSamples());
        const auto cycle = static_cast<double> (reference.getCycleSamples());

        // Targets on and beside every kind of boundary: pair starts, the swing point, the cycle end.
        std::vector<double> targets { 0, 1, 2, 17, cycle - 1 };

        for (int pairs : { 1, 2, 3, static_cast<int> (c.length) - 1 })
        {
            for (double offset : { -1.0, 0.0, 1.0 })
            {
                targets.push_back (std::floor (pairs * pair) + offset);
                targets.push_back (std::ceil (pairs * pair) + offset);
                targets.push_back (std::floor (pairs * pair + first) + offset);
                targets.push_back (std::ceil (pairs * pair + first) + offset);
            }
        }

        std::vector<double> sorted;
        for (auto t : targets)
            if (t >= 0 && t < cycle)
                sorted.push_back (std::floor (t));
        std::sort (sorted.begin(), sorted.end());

        // The reference walks the cycle once, one sample at a time, and is compared at every target.
        std::vector<int> steps (1);
        std::vector<float> positions (1);
        double advanced = 0;

        for (auto target : sorted)
        {
            for (; advanced < target; advanced += 1.0)
                reference.process (steps.data(), positions.data(), 1);

            auto placed = makeClock (c.length, c.rate, c.swing, c.tempo, c.sampleRate);
            placed.placeAfterAdvances (target);

            SCOPED_TRACE (testing::Message() << "length " << c.length << " pair " << pair << " swing " << c.swing << " target " << target);
            EXPECT_EQ (placed.getPhase(), reference.getPhase());
            EXPECT_EQ (placed.getPairStart(), reference.getPairStart());
            EXPECT_EQ (placed.getSecondHalf(), reference.getSecondHalf());
        }
    }
}

TEST (SequencerClock, ResyncOfTheLongestCycleTakesNoTime)
{
    // 32 steps at a rate of 16/1, 120 BPM and 48 kHz: a cycle of 98,304,000 samples.
    auto clock = makeClock (32.0f, 16.0, 0.5f);
    EXPECT_EQ (clock.getCycleSamples(), 98304000.0f);

    clock.resyncToPosition (4.0 * 16.0 * 31.5, 120.0); // half-way through step 31
    EXPECT_EQ (clock.getPairStart(), 30);
    EXPECT_EQ (clock.getSecondHalf(), 1);
    EXPECT_EQ (clock.getStep(), 31);
}

TEST (SequencerClock, ShrinkingLengthStartsTheCycleOver)
{
    auto clock = makeClock (32.0f, 1.0 / 16.0, 0.5f);
    runFor (clock, 20 * 6000 + 10);
    ASSERT_EQ (clock.getStep(), 20);

    clock.setupBlock (4.0f, 1.0 / 16.0, 120.0f, 0.5f);
    const auto run = runFor (clock, 10 * 6000);

    EXPECT_TRUE (run.steps[0] == 0 || run.steps[0] == 1);
    for (auto step : run.steps)
        ASSERT_TRUE (step >= 0 && step < 4) << step;
}

TEST (SequencerClock, StoredLengthIsTruncatedAndHeldToItsRange)
{
    struct Case
    {
        float stored;
        int length;
    };

    for (const auto c : { Case { 7.9f, 7 }, Case { 0.0f, 1 }, Case { -3.0f, 1 }, Case { 99.0f, 32 }, Case { std::nanf (""), 1 } })
    {
        auto clock = makeClock (c.stored, 1.0 / 16.0, 0.5f);
        EXPECT_EQ (clock.getLength(), c.length) << c.stored;
    }
}

TEST (SequencerClock, ATempoOfZeroOrBelowHoldsTheClock)
{
    for (const auto tempo : { 0.0f, -10.0f })
    {
        auto clock = makeClock (32.0f, 1.0 / 16.0, 0.5f);
        runFor (clock, 3 * 6000 + 100); // inside step 3, the second of its pair

        clock.setupBlock (32.0f, 1.0 / 16.0, tempo, 0.5f);
        EXPECT_FALSE (clock.isRunning());
        clock.resyncToPosition (1.0, tempo); // no resync while held

        const auto run = runFor (clock, 512);
        for (size_t i = 0; i < run.steps.size(); ++i)
        {
            ASSERT_EQ (run.steps[i], 2); // the pair's start
            ASSERT_EQ (run.positions[i], 0.0f);
        }

        EXPECT_EQ (clock.getPhase(), 3.0f * 6000.0f + 100.0f - 12000.0f);
    }
}
