#include "KorvelinTemplateAudioProcessor.h"
#include "MessageThreadHold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
/** A timer on the message thread, as the parameter set's own, that counts its ticks. */
struct TickCounter : public juce::Timer
{
    void timerCallback() override
    {
        ++ticks;

        if (whileHeld != nullptr && whileHeld->load())
            ++ticksWhileHeld;
    }

    const std::atomic<bool>* whileHeld = nullptr;
    std::atomic<int> ticks { 0 };
    std::atomic<int> ticksWhileHeld { 0 };
};

/** Runs the message loop until `finished` holds, as the host's message thread would meanwhile. */
void serveMessagesUntil (const std::atomic<bool>& finished)
{
    while (! finished)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
}

TEST (MessageThreadHold, NothingRunsOnTheMessageThreadWhileAnotherThreadHoldsIt)
{
    std::atomic<bool> held { false }, finished { false };
    TickCounter counter;
    counter.whileHeld = &held;
    counter.startTimer (1);

    std::thread host ([&]
    {
        MessageThreadHold hold;
        held = true;
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        held = false;
        hold.release();
        finished = true;
    });

    serveMessagesUntil (finished);
    host.join();

    // Once released, the timer goes on.
    const auto ticksAfterRelease = counter.ticks.load();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    counter.stopTimer();

    EXPECT_EQ (counter.ticksWhileHeld, 0);
    EXPECT_GT (counter.ticks.load(), ticksAfterRelease);
}

TEST (MessageThreadHold, OnTheMessageThreadItHoldsNothing)
{
    TickCounter counter;
    counter.startTimer (1);

    MessageThreadHold hold;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (30);
    counter.stopTimer();

    EXPECT_GT (counter.ticks.load(), 0);
}

TEST (MessageThreadHold, AProcessorBuiltOnAHostThreadWhileTheMessageThreadRunsIsWhole)
{
    // As a Linux host builds the plug-in: on its own thread, with the message thread serving timers.
    std::atomic<bool> finished { false };
    std::unique_ptr<KorvelinTemplateAudioProcessor> processor;

    std::thread host ([&]
    {
        processor = std::make_unique<KorvelinTemplateAudioProcessor>();
        finished = true;
    });

    serveMessagesUntil (finished);
    host.join();

    ASSERT_NE (processor, nullptr);
    EXPECT_EQ (processor->getParameters().size(), 21);
    EXPECT_EQ (processor->getParameterSet().state.getNumChildren(), 21);
}

} // namespace
