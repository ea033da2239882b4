#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace signalpath;
using namespace korvelin;

namespace
{
constexpr double kRate = 48000.0;

/** A prepared processor and the transport it follows; blocks are silent, only the clock matters. */
struct Transport
{
    std::unique_ptr<KorvelinTemplateAudioProcessor> processor = makeProcessor (Layout::stereoToStereo);
    ScriptedPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, 4096 };
    juce::MidiBuffer midi;

    Transport()
    {
        processor->prepareToPlay (kRate, 4096);
        processor->reset();
    }

    /** Processes one block at the play head's place, then moves the play head on; returns the step
        the block started on. */
    int block (int numSamples = 512)
    {
        buffer.setSize (2, numSamples, false, false, true);
        buffer.clear();
        processor->setPlayHead (&playHead);
        processor->processBlock (buffer, midi);
        processor->setPlayHead (nullptr);
        playHead.advance (numSamples, kRate);
        return processor->getCurrentStep();
    }

    void startAt (double ppq)
    {
        playHead.playing = true;
        playHead.ppq = ppq;
        playHead.timeInSamples = static_cast<int64_t> (ppq * kRate / 2.0);
    }
};
} // namespace

TEST (ProcessorHostSync, PlaybackStartLocksToTheHostPosition)
{
    struct Case
    {
        double ppq;
        int step;
    };

    // Sixteenths at 120 BPM: four steps per quarter note; a count-in folds into the 64-step cycle.
    for (const auto c : { Case { 0.0, 0 }, Case { 1.0, 4 }, Case { -1.0, 28 }, Case { 2.6, 10 }, Case { 9.0, 4 } })
    {
        SCOPED_TRACE (c.ppq);
        Transport transport;
        transport.playHead.playing = false;
        for (int i = 0; i < 30; ++i)
            transport.block(); // free-running somewhere

        transport.startAt (c.ppq);
        EXPECT_EQ (transport.block(), c.step);
    }
}

TEST (ProcessorHostSync, SteadyBlocksRunOnWithoutResync)
{
    // The host's quarter-note position stands still while its sample position runs on: a resync would
    // pull the clock back to step 0, so only a clock that keeps running reaches step 2.
    Transport transport;
    transport.startAt (0.0);
    transport.playHead.ppq.reset();

    for (int i = 0; i < 24; ++i)
        transport.block (500);

    EXPECT_EQ (transport.block (500), 2); // 12000 samples in
}

TEST (ProcessorHostSync, JumpsLengthAndRateChangesResync)
{
    struct Case
    {
        const char* name;
        std::function<void (Transport&)> change;
        int step;
    };

    // Each case plays 12000 samples from ppq 0 (step 2 next), changes one thing, and looks at the step
    // the next block starts on. The quarter-note position is held at 0, so a resync lands on step 0.
    const Case cases[] = {
        { "steady", [] (Transport&) {}, 2 },
        { "one sample of host rounding", [] (Transport& t) { *t.playHead.timeInSamples += 1; }, 2 },
        { "a jump forward", [] (Transport& t) { *t.playHead.timeInSamples += 2; }, 0 },
        { "a jump back", [] (Transport& t) { *t.playHead.timeInSamples -= 4800; }, 0 },
        { "a shorter pattern", [] (Transport& t) { t.processor->getPatternStore()[pattern::lengthIndex (0)].store (16.0f); }, 0 },
        { "another rate", [] (Transport& t) { setParameter (*t.processor, kParameter_SequencerRateD, 8.0f); }, 0 },
        { "a pattern of the same length", [] (Transport& t) { setParameter (*t.processor, kParameter_PatternNumber, 5.0f); }, 2 },
        { "another pattern's length", [] (Transport& t) {
              t.processor->getPatternStore()[pattern::lengthIndex (4)].store (8.0f);
              setParameter (*t.processor, kParameter_PatternNumber, 5.0f); }, 0 },
        { "a tempo change", [] (Transport& t) { t.playHead.bpm = 90.0; }, 2 },
        { "stop and start", [] (Transport& t) { t.playHead.playing = false; t.block (100); t.playHead.playing = true; }, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Transport transport;
        transport.startAt (0.0);
        transport.playHead.ppq.reset();

        for (int i = 0; i < 24; ++i)
            transport.block (500);

        c.change (transport);
        EXPECT_EQ (transport.block (500), c.step);
    }
}

TEST (ProcessorHostSync, APlayingHostWithoutSamplePositionResyncsEveryBlock)
{
    Transport transport;
    transport.startAt (1.0);
    transport.playHead.timeInSamples.reset();

    // The quarter-note position advances with every block (never onto a step boundary, where rounding
    // could go either way); each block starts where it says.
    for (int i = 0; i < 30; ++i)
    {
        const auto ppq = *transport.playHead.ppq;
        ASSERT_EQ (transport.block (410), static_cast<int> (std::floor (ppq * 4.0)) % 32) << ppq;
    }

    // Without a quarter-note position as well, every block starts at step 0.
    transport.playHead.ppq.reset();
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ (transport.block (400), 0);
}

TEST (ProcessorHostSync, StoppedOrWithoutTransportTheClockRunsFreelyAtTheTempo)
{
    struct Case
    {
        const char* name;
        bool hasPosition;
        std::optional<double> bpm;
        int stepAfter24000;
    };

    // 24000 samples are four sixteenths at 120 BPM (the default without a tempo), two at 60 BPM.
    const Case cases[] = {
        { "no position", false, 120.0, 4 },
        { "stopped", true, 120.0, 4 },
        { "stopped at 60 BPM", true, 60.0, 2 },
        { "stopped, no tempo", true, std::nullopt, 4 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Transport transport;
        transport.playHead.hasPosition = c.hasPosition;
        transport.playHead.playing = false;
        transport.playHead.bpm = c.bpm;
        transport.playHead.ppq = 7.0; // ignored while stopped

        for (int i = 0; i < 48; ++i)
            transport.block (500);

        EXPECT_EQ (transport.block (500), c.stepAfter24000);
    }
}

TEST (ProcessorHostSync, ALengthShrunkWhileStoppedStartsOver)
{
    Transport transport;
    transport.playHead.playing = false;

    for (int i = 0; i < 240; ++i)
        transport.block (500);
    ASSERT_EQ (transport.block (500), 20);

    transport.processor->getPatternStore()[pattern::lengthIndex (0)].store (4.0f);
    const auto step = transport.block (500);
    EXPECT_TRUE (step == 0 || step == 1) << step;

    for (int i = 0; i < 100; ++i)
    {
        const auto next = transport.block (500);
        ASSERT_TRUE (next >= 0 && next < 4) << next;
    }
}

TEST (ProcessorHostSync, ChangingBlockSizesLandOnTheSameStep)
{
    // A block that is not where the last one ended resyncs, and lands where the running clock would be.
    Transport transport;
    transport.startAt (0.0);

    const int sizes[] = { 512, 100, 1023, 7, 4096, 333, 2000 };
    double samples = 0.0;

    for (int round = 0; round < 6; ++round)
        for (auto size : sizes)
        {
            const auto step = transport.block (size);
            ASSERT_EQ (step, static_cast<int> (samples / 6000.0) % 32) << samples;
            samples += size;
        }
}
