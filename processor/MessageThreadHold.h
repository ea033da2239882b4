#pragma once

#include <juce_events/juce_events.h>

#include <optional>

/** Keeps the framework's message thread from running anything while the object holds it, when it is
    made on another thread.

    A Linux VST3 host creates the plug-in on its own thread while the framework's message thread serves
    the plug-in's timers on a thread of its own, until the host opens an editor with a run loop. The
    parameter set starts its timer before its parameters and its tree are in place; a tick of that timer
    in between walks the parameter table while it grows and writes into trees that do not exist yet. The
    processor holds the message thread until its parameter set stands. On the message thread itself, or
    where there is no message manager, it holds nothing.
*/
class MessageThreadHold
{
public:
    MessageThreadHold()
    {
        if (auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
            messageManager != nullptr && ! messageManager->isThisTheMessageThread())
            lock.emplace();
    }

    /** Lets the message thread run again; nothing when it was not held. */
    void release() noexcept { lock.reset(); }

private:
    std::optional<juce::MessageManagerLock> lock;

    JUCE_DECLARE_NON_COPYABLE (MessageThreadHold)
};
