#pragma once

#include "KorvelinTemplateAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace toolkit_test
{
/** What a host hears from one parameter: gesture starts and ends, and value changes. */
class HostRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    enum class Kind { begin, value, end };

    struct Event
    {
        Kind kind;
        float value; ///< normalised, for value events
    };

    explicit HostRecorder (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostRecorder() override { parameter.removeListener (this); }

    std::vector<Event> events;

    int count (Kind kind) const
    {
        int n = 0;
        for (const auto& e : events)
            n += e.kind == kind ? 1 : 0;
        return n;
    }

    /** True when every value change lies inside a begin-end pair and the pairs do not nest. */
    bool valuesInsideGestures() const
    {
        bool open = false;
        for (const auto& e : events)
        {
            if (e.kind == Kind::begin) { if (open) return false; open = true; }
            if (e.kind == Kind::end)   { if (! open) return false; open = false; }
            if (e.kind == Kind::value && ! open) return false;
        }
        return ! open;
    }

    void clear() { events.clear(); }

private:
    void parameterValueChanged (int, float newValue) override { events.push_back ({ Kind::value, newValue }); }
    void parameterGestureChanged (int, bool starting) override { events.push_back ({ starting ? Kind::begin : Kind::end, 0.0f }); }

    juce::RangedAudioParameter& parameter;
};

/** Builds real mouse events for a component, as the framework's main mouse source would deliver them. */
struct Mouse
{
    juce::Component& component;

    juce::MouseEvent event (float x, float y = 10.0f, juce::ModifierKeys mods = {}, int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { x, y },
                                 mods.withFlags (juce::ModifierKeys::leftButtonModifier),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, { x, y }, now, clicks, false);
    }

    void down (float x, juce::ModifierKeys mods = {}, int clicks = 1) { component.mouseDown (event (x, 10.0f, mods, clicks)); }
    void drag (float x, juce::ModifierKeys mods = {}) { component.mouseDrag (event (x, 10.0f, mods)); }
    void up (float x, juce::ModifierKeys mods = {}) { component.mouseUp (event (x, 10.0f, mods)); }

    void wheel (float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        component.mouseWheelMove (event (10.0f, 10.0f, mods), details);
    }
};

inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };

/** Runs the message loop until `done` holds, in short slices, for at most a generous bound. */
template <typename Predicate>
void runMessageLoopUntil (Predicate done)
{
    for (int slice = 0; slice < 200 && ! done(); ++slice)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
}

/** Delivers the messages that are already posted. */
inline void dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** The component drawn at scale 1 into an ARGB image. */
inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, 1.0f);
}

} // namespace toolkit_test
