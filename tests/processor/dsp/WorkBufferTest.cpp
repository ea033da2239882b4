#include "dsp/WorkBuffer.h"

#include <gtest/gtest.h>

#include <set>

TEST (WorkBuffer, ChannelsStartSilentAndKeepTheirOwnSamples)
{
    WorkBuffer<float> buffer;
    ASSERT_TRUE (buffer.allocate (5, 64));

    const auto all = buffer.view (64);
    ASSERT_EQ (all.getNumChannels(), 5);

    for (int channel = 0; channel < 5; ++channel)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (all.getChannel (channel)[i], 0.0f) << "channel " << channel << ", sample " << i;

    // Each channel written with its own number reads back whole: no channel overlaps another.
    for (int channel = 0; channel < 5; ++channel)
        std::fill (all.getChannel (channel), all.getChannel (channel) + 64, static_cast<float> (channel + 1));

    for (int channel = 0; channel < 5; ++channel)
    {
        const std::set<float> values (all.getChannel (channel), all.getChannel (channel) + 64);
        EXPECT_EQ (values, std::set<float> { static_cast<float> (channel + 1) }) << "channel " << channel;
    }

    // A view of some channels and samples reads the same memory as the whole.
    const auto part = all.getChannels (2, 2).getSamples (10, 20);
    EXPECT_EQ (part.getNumSamples(), 20);
    EXPECT_EQ (part.getChannel (1), all.getChannel (3) + 10);
    EXPECT_EQ (part.getRightOrNull(), part.getChannel (1));
    EXPECT_EQ (all.getChannels (4, 1).getRightOrNull(), nullptr);
}

TEST (WorkBuffer, MemoryItCannotHaveLeavesItEmpty)
{
   #if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer stops the program at an allocation that fails instead of returning null";
   #endif

    // Petabytes: no machine hands them out, so the allocation fails, also when it replaces an earlier
    // one. The signal path then stays unprepared instead of keeping buffers of the old size.
    WorkBuffer<float> buffer;
    ASSERT_TRUE (buffer.allocate (2, 512));

    EXPECT_FALSE (buffer.allocate (1 << 20, 1 << 30));
    EXPECT_EQ (buffer.view (0).getNumChannels(), 0);

    EXPECT_TRUE (buffer.allocate (2, 512));
    EXPECT_EQ (buffer.view (512).getNumChannels(), 2);
}
