#pragma once

#include <juce_core/juce_core.h>

/** Some channels of one piece of audio, seen without owning them: what one step of the signal path
    reads or writes.

    Channel c holds getNumSamples() samples from getChannel (c) on. The steps of a block hand each other
    views instead of raw pointers, so that a reader of the block's road sees what flows where; a view of
    one channel is the mono case, a view of two the stereo one. Unlike juce::dsp::AudioBlock, a view of
    no samples is as valid as any other, because a host may send a block without samples.
*/
template <typename Sample>
class ChannelView
{
public:
    /** A view of no channels. */
    ChannelView() = default;

    /** numChannels channels of channelPointers, numSamples samples each from startSample on. */
    ChannelView (Sample* const* channelPointers, int numChannelsToView, int startSample, int numSamplesToView) noexcept
        : channels (channelPointers), numChannels (numChannelsToView), start (startSample), numSamples (numSamplesToView)
    {
    }

    /** The first sample of a channel. */
    Sample* getChannel (int channel) const noexcept
    {
        jassert (juce::isPositiveAndBelow (channel, numChannels));
        return channels[channel] + start;
    }

    /** The right side of a stereo view, or null for a mono one: the filters' way of saying mono. */
    Sample* getRightOrNull() const noexcept { return isStereo() ? getChannel (1) : nullptr; }

    int getNumChannels() const noexcept { return numChannels; }
    int getNumSamples() const noexcept { return numSamples; }
    bool isStereo() const noexcept { return numChannels > 1; }

    /** count channels from first on, with the same samples. */
    ChannelView getChannels (int first, int count) const noexcept
    {
        jassert (first >= 0 && count >= 0 && first + count <= numChannels);
        return { channels + first, count, start, numSamples };
    }

    /** count samples from the view's sample `first` on, in every channel. */
    ChannelView getSamples (int first, int count) const noexcept
    {
        jassert (first >= 0 && count >= 0 && first + count <= numSamples);
        return { channels, numChannels, start + first, count };
    }

private:
    Sample* const* channels = nullptr;
    int numChannels = 0;
    int start = 0;
    int numSamples = 0;
};
