#pragma once

#include "ChannelView.h"

#include <juce_core/juce_core.h>

/** A fixed number of channels of the prepared block length, in one allocation, for the passes of the
    signal path.

    The processor allocates its work buffers while it is being prepared, so the audio thread never
    allocates; short of memory, `allocate` says so and leaves the buffer empty, and the processor stays
    unprepared and passes audio through instead of writing into memory it does not have.
*/
template <typename Sample>
class WorkBuffer
{
public:
    /** No channels until `allocate`. */
    WorkBuffer() = default;

    /** Replaces the channels with numChannels zeroed channels of numSamples samples each. Returns false,
        and holds no channels, when the memory cannot be had. Runs on the message thread. */
    bool allocate (int numChannels, int numSamples)
    {
        release();
        jassert (numChannels > 0 && numSamples > 0);

        const auto stride = strideFor (numSamples);
        samples.allocate (static_cast<size_t> (numChannels) * stride, true);
        channelPointers.allocate (static_cast<size_t> (numChannels), false);

        if (samples == nullptr || channelPointers == nullptr)
        {
            release();
            return false;
        }

        for (int channel = 0; channel < numChannels; ++channel)
            channelPointers[channel] = samples + static_cast<size_t> (channel) * stride;

        channels = numChannels;
        capacity = numSamples;
        return true;
    }

    /** Frees the channels; the buffer holds none afterwards. */
    void release() noexcept
    {
        samples.free();
        channelPointers.free();
        channels = 0;
        capacity = 0;
    }

    /** The first numSamples samples (at most the capacity) of every channel. */
    ChannelView<Sample> view (int numSamples) const noexcept
    {
        jassert (juce::isPositiveAndNotGreaterThan (numSamples, capacity));
        return { channelPointers.get(), channels, 0, numSamples };
    }

private:
    /** How many samples apart the channels start: the length rounded up to whole cache lines, plus one
        line. With a power-of-two length the channels would otherwise all start in the same cache set,
        and a pass that reads or writes all bands at once, sample by sample, would evict its own lines. */
    static size_t strideFor (int numSamples) noexcept
    {
        constexpr size_t line = 64 / sizeof (Sample);
        return (static_cast<size_t> (numSamples) + line - 1) / line * line + line;
    }

    juce::HeapBlock<Sample> samples;
    juce::HeapBlock<Sample*> channelPointers;
    int channels = 0;
    int capacity = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WorkBuffer)
};
