/*
 * Runs blocks of noise through one processor per channel layout and requires a count of zero from
 * the allocation counter around processBlock. Resizing the buffer, changing parameters and moving
 * the play head happen before counting starts, so their own allocations don't matter.
 */
#include "AllocationCounter.h"
#include "SignalPathTestSupport.h"

#include <gtest/gtest.h>

using namespace signalpath;
using namespace korvelin;

TEST (ProcessorRealTime, ProcessingAllocatesAndFreesNothing)
{
    // Every layout and filter type, with the host playing, jumping (a resync every other block) and
    // stopping, blocks shorter and longer than prepared, parameters moving between blocks.
    for (const auto layout : { Layout::monoToMono, Layout::monoToStereo, Layout::stereoToStereo })
    {
        auto processor = makeProcessor (layout);
        processor->prepareToPlay (44100.0, 512);
        processor->reset();

        ScriptedPlayHead playHead;
        processor->setPlayHead (&playHead);

        juce::AudioBuffer<float> buffer (2, 2048);
        juce::MidiBuffer midi;
        const auto input = noise (2048, 5u);

        for (int type = 0; type <= 4; ++type)
        {
            setParameter (*processor, kParameter_FilterType, static_cast<float> (type));
            setParameter (*processor, kParameter_FilterSpread, 40.0f * static_cast<float> (type) - 80.0f);

            for (int block = 0; block < 24; ++block)
            {
                // Blocks 0, 3, 6 and so on hold 2048 samples, four times the prepared size; the
                // others fall within 1 to 512, such as block 7 with 1 + 679 % 512 = 168.
                const auto numSamples = block % 3 == 0 ? 2048 : 1 + (block * 97) % 512;
                buffer.setSize (2, numSamples, false, false, true);
                for (int channel = 0; channel < 2; ++channel)
                    buffer.copyFrom (channel, 0, input.data(), numSamples);

                playHead.playing = block % 8 != 7;
                *playHead.timeInSamples += block % 2 == 0 ? numSamples : 12345;

                allocationcounter::start();
                processor->processBlock (buffer, midi);
                // Counting ends before the assertion, whose failure message may itself allocate.
                const auto calls = allocationcounter::stop();

                ASSERT_EQ (calls, 0) << "type " << type << ", block " << block;
            }
        }

        // playHead is declared after processor and so destroyed first; the processor must not be
        // left pointing at it.
        processor->setPlayHead (nullptr);
    }
}
