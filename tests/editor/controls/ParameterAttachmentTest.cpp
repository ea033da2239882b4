/*
 * Drives one attachment at a time between a processor parameter and a listener, and checks both
 * directions: normalised values going to the parameter and host, and plain values coming back to
 * the listener. RecordingListener keeps what the control side hears, while HostRecorder keeps the
 * gesture and value events of the host side. Changes made on the test's own thread are expected at
 * once; those from another thread need the message queue to run first.
 */
#include "editor/ComponentTestSupport.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "controls/Korvelin_ParameterAttachment.h"

#include <gtest/gtest.h>

#include <thread>

using korvelin::Korvelin_ParameterAttachment;
using component_test::HostRecorder;
using component_test::dispatchPendingMessages;
using component_test::runUntil;

namespace
{
// One call to the listener, with the thread noted at the moment of the call because it can't be
// found out afterwards.
struct Delivery
{
    juce::RangedAudioParameter* parameter;
    float value;
    bool onMessageThread;
};

// Keeps deliveries in arrival order, so back() is the latest one.
class RecordingListener : public korvelin::Korvelin_ParameterListener
{
public:
    void parameterChanged (juce::RangedAudioParameter* parameter, float value) override
    {
        deliveries.push_back ({ parameter, value, juce::MessageManager::getInstance()->isThisTheMessageThread() });
    }

    std::vector<Delivery> deliveries;
};

class ParameterAttachmentTest : public ::testing::Test
{
protected:
    // The lookup result is dereferenced unchecked, so the identifier must exist; the unknown one
    // is passed to the attachment instead.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.getParameterSet().getParameter (id); }

    KorvelinTemplateAudioProcessor processor;
};
} // namespace

TEST_F (ParameterAttachmentTest, ClampsAndSnapsToLegalPlainValues)
{
    // PatternNumber runs from 1 to 8, so a normalised 0.3 means 1 + 0.3 * 7 = 3.1, which snaps to
    // 3.
    const struct { const char* id; float normalised; float expectedPlain; } cases[] = {
        { "FilterResonance", 1.7f, 100.0f },  // above the range: maximum
        { "FilterResonance", -0.2f, 0.0f },   // below the range: minimum
        { "FilterResonance", 0.5f, 50.0f },
        { "GateLag", 1.7f, 300.0f },          // a cubic mapping clamps the same way
        { "GateLag", -0.2f, 1.0f },
        { "PatternNumber", 0.3f, 3.0f },      // 3.1 lands on the nearest whole number
        { "PatternNumber", 0.36f, 4.0f },     // 3.52 too
        { "PatternNumber", 1.7f, 8.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " at " + juce::String (c.normalised));
        Korvelin_ParameterAttachment attachment (processor.getParameterSet(), c.id);
        RecordingListener listener;
        attachment.setListener (&listener);
        // setListener has already delivered the current value; clearing it leaves just what the
        // gesture causes.
        listener.deliveries.clear();

        // Values are set between begin and end, so that the host sees them as part of one gesture.
        attachment.sendBeginGesture();
        attachment.setNormalisedValue (c.normalised);
        attachment.sendEndGesture();

        auto& p = parameter (c.id);
        // Converted back to plain units, since the parameter stores its value normalised.
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), c.expectedPlain);

        // The listener hears the snapped plain value before setNormalisedValue returns.
        ASSERT_FALSE (listener.deliveries.empty());
        EXPECT_EQ (listener.deliveries.back().parameter, &p);
        EXPECT_FLOAT_EQ (listener.deliveries.back().value, c.expectedPlain);
    }
}

TEST_F (ParameterAttachmentTest, TellsTheHostNothingWhenTheValueDoesNotChange)
{
    Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "PatternNumber");
    // Attached before the gesture starts, so that its begin event is recorded too.
    HostRecorder host (parameter ("PatternNumber"));

    attachment.sendBeginGesture();
    attachment.recallDefault();             // already at its default, 1
    attachment.setNormalisedValue (0.05f);  // 1.35 snaps back to 1
    attachment.setNormalisedValue (0.55f);  // 4.85 snaps to 5: one change
    attachment.setNormalisedValue (0.6f);   // 5.2 snaps to 5 again
    attachment.sendEndGesture();

    // Four value calls leave a single value event between begin and end, because three of them
    // land on the value the parameter already has.
    ASSERT_EQ (host.events.size(), 3u);
    EXPECT_EQ (host.events[0].kind, HostRecorder::Kind::begin);
    EXPECT_EQ (host.events[1].kind, HostRecorder::Kind::value);
    // The host receives the snapped value, (5 - 1) / 7 or about 0.571, not the 0.55 that was
    // passed in.
    EXPECT_FLOAT_EQ (host.events[1].value, parameter ("PatternNumber").convertTo0to1 (5.0f));
    EXPECT_EQ (host.events[2].kind, HostRecorder::Kind::end);
}

TEST_F (ParameterAttachmentTest, RecallDefaultRestoresTheDefaultInsideTheGesture)
{
    Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "FilterResonance");
    auto& p = parameter ("FilterResonance");
    // Moved away from the default first, or the recall would change nothing; the recorder comes
    // afterwards so that this write isn't counted.
    p.setValueNotifyingHost (0.9f);
    HostRecorder host (p);

    attachment.sendBeginGesture();
    attachment.recallDefault();
    attachment.sendEndGesture();

    EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), 25.0f);
    EXPECT_EQ (host.count (HostRecorder::Kind::value), 1);
    EXPECT_TRUE (host.valuesInsideGestures());
}

TEST_F (ParameterAttachmentTest, SetListenerDeliversTheCurrentValueAtOnceAndNullStopsDelivery)
{
    // A value set before the attachment exists shows that the first delivery reads the parameter
    // and doesn't wait for a change.
    parameter ("SequencerRateDenom").setValueNotifyingHost (parameter ("SequencerRateDenom").convertTo0to1 (24.0f));
    Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "SequencerRateDenom");
    RecordingListener listener;

    attachment.setListener (&listener);
    ASSERT_EQ (listener.deliveries.size(), 1u);
    EXPECT_FLOAT_EQ (listener.deliveries[0].value, 24.0f);
    EXPECT_EQ (attachment.getParameterId(), "SequencerRateDenom");

    attachment.setListener (nullptr);
    attachment.sendBeginGesture();
    // Two changes follow the removal, one through the attachment and one straight to the
    // parameter, so both routes to the listener are covered.
    attachment.setNormalisedValue (0.0f);
    attachment.sendEndGesture();
    parameter ("SequencerRateDenom").setValueNotifyingHost (1.0f);
    // Runs the queue, since a delivery still waiting there would otherwise go unnoticed.
    dispatchPendingMessages();

    EXPECT_EQ (listener.deliveries.size(), 1u);
}

TEST_F (ParameterAttachmentTest, AutomationFromAnotherThreadArrivesLaterOnTheMessageThread)
{
    Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "FilterMix");
    RecordingListener listener;
    attachment.setListener (&listener);
    // Without this, the delivery made by setListener would satisfy the wait below before any
    // automation arrived.
    listener.deliveries.clear();

    auto& p = parameter ("FilterMix");
    std::thread audio ([&p]
    {
        for (const auto v : { 0.1f, 0.2f, 0.3f, 0.4f })
            p.setValueNotifyingHost (v);
    });
    // Joining first means all four writes are done and the list can be read without a race.
    audio.join();

    // Nothing reaches the control on the automating thread.
    EXPECT_TRUE (listener.deliveries.empty());

    // Stops at the first delivery; the writes are already over, so that delivery can carry the
    // final 0.4, which is 40 in plain form.
    runUntil ([&] { return ! listener.deliveries.empty(); }, 2000, 10);

    ASSERT_FALSE (listener.deliveries.empty());
    for (const auto& d : listener.deliveries)
        EXPECT_TRUE (d.onMessageThread);

    // A burst may arrive merged, but the last delivery is the latest value, in plain form.
    EXPECT_FLOAT_EQ (listener.deliveries.back().value, 40.0f);
}

TEST_F (ParameterAttachmentTest, PendingAutomationIsDroppedWhenTheAttachmentGoes)
{
    // Declared outside the inner scope so that it outlives the attachment and can still record a
    // late call.
    RecordingListener listener;
    {
        Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "FilterMix");
        attachment.setListener (&listener);
        listener.deliveries.clear();

        std::thread audio ([this] { parameter ("FilterMix").setValueNotifyingHost (0.3f); });
        // The inner scope ends right after this, destroying the attachment before any message has
        // been dispatched.
        audio.join();
    }

    // Gives a leftover notification its chance to run; one that still used the destroyed
    // attachment would show up here.
    dispatchPendingMessages();
    EXPECT_TRUE (listener.deliveries.empty());
}

TEST_F (ParameterAttachmentTest, AnUnknownIdentifierDoesNothing)
{
    // Values of all parameters, to prove that an unbound attachment doesn't fall back to some
    // other one.
    std::vector<float> before;
    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());

    HostRecorder host (parameter ("FilterMix"));
    Korvelin_ParameterAttachment attachment (processor.getParameterSet(), "NoSuchParameter");
    RecordingListener listener;

    attachment.setListener (&listener);
    attachment.sendBeginGesture();
    attachment.setNormalisedValue (0.7f);
    attachment.recallDefault();
    attachment.sendEndGesture();

    EXPECT_TRUE (listener.deliveries.empty());
    // The identifier is reported as empty, not as the name that was asked for.
    EXPECT_TRUE (attachment.getParameterId().isEmpty());
    EXPECT_TRUE (host.events.empty());

    // Compared exactly, because an untouched value has no rounding to allow for.
    for (int i = 0; i < (int) before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i]);
}
