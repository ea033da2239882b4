#pragma once

#include "KorvelinTemplateAudioProcessor.h"
#include "PatternStore.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace pattern_widget_test
{
namespace pattern = korvelin::pattern;

using StoreImage = std::array<float, pattern::kStoreSize>;

/** A fresh processor: the parameter source and the pattern store of every widget test. */
struct ProcessorFixture : public ::testing::Test
{
    KorvelinTemplateAudioProcessor processor;
    juce::AudioProcessorValueTreeState& parameters = processor.getParameterSet();
    std::atomic<float>* store = processor.getPatternStore();

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = parameters.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    /** Sets a parameter to a plain value as the host would, on the message thread. */
    void setPlain (const juce::String& id, float plainValue)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
    }

    juce::StringArray allParameterIds()
    {
        juce::StringArray ids;
        for (auto* p : processor.getParameters())
            if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
                ids.add (withId->getParameterID());
        return ids;
    }

    float getPlain (const juce::String& id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    float& at (StoreImage& image, int p, int lane, int step) { return image[(size_t) pattern::gateIndex (p, lane, step)]; }

    float gate (int p, int lane, int step) const { return store[pattern::gateIndex (p, lane, step)].load(); }
    void setGate (int p, int lane, int step, float v) { store[pattern::gateIndex (p, lane, step)].store (v); }
    float length (int p) const { return store[pattern::lengthIndex (p)].load(); }
    void setLength (int p, float v) { store[pattern::lengthIndex (p)].store (v); }

    StoreImage read() const
    {
        StoreImage image;
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = store[i].load();
        return image;
    }

    void write (const StoreImage& image)
    {
        for (size_t i = 0; i < image.size(); ++i)
            store[i].store (image[i]);
    }
};

/** Every host-visible event of a set of parameters, as text: "Band3Level begin", "Band3Level 105.00",
    "Band3Level end". Values are plain values with two decimals.
*/
class HostLog : private juce::AudioProcessorParameter::Listener
{
public:
    HostLog (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            if (auto* p = state.getParameter (id))
            {
                p->addListener (this);
                watched.push_back (p);
            }
    }

    ~HostLog() override
    {
        for (auto* p : watched)
            p->removeListener (this);
    }

    std::vector<std::string> events;

private:
    juce::RangedAudioParameter* find (int index) const
    {
        for (auto* p : watched)
            if (p->getParameterIndex() == index)
                return p;
        return nullptr;
    }

    void parameterValueChanged (int index, float newValue) override
    {
        if (auto* p = find (index))
            events.push_back ((p->getParameterID() + " " + juce::String (p->convertFrom0to1 (newValue), 2)).toStdString());
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        if (auto* p = find (index))
            events.push_back ((p->getParameterID() + (starting ? " begin" : " end")).toStdString());
    }

    std::vector<juce::RangedAudioParameter*> watched;
};

inline const juce::ModifierKeys none {};
inline const juce::ModifierKeys shift { juce::ModifierKeys::shiftModifier };
inline const juce::ModifierKeys ctrl { juce::ModifierKeys::ctrlModifier };
inline const juce::ModifierKeys alt { juce::ModifierKeys::altModifier };
inline const juce::ModifierKeys ctrlAlt { juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier };

/** Real mouse events for one component, from the framework's main mouse source. */
struct Mouse
{
    juce::Component& component;

    juce::MouseEvent event (juce::Point<float> at, juce::ModifierKeys mods, int clicks, bool button = true) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                 button ? mods.withFlags (juce::ModifierKeys::leftButtonModifier) : mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, clicks, false);
    }

    void down (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1) { component.mouseDown (event ({ x, y }, mods, clicks)); }
    void drag (float x, float y, juce::ModifierKeys mods = {}) { component.mouseDrag (event ({ x, y }, mods, 1)); }
    void up (float x, float y, juce::ModifierKeys mods = {}) { component.mouseUp (event ({ x, y }, mods, 1, false)); }

    void click (float x, float y, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        down (x, y, mods, clicks);
        up (x, y, mods);
    }

    void wheel (float x, float y, float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        component.mouseWheelMove (event ({ x, y }, mods, 0, false), details);
    }
};

/** The component drawn into a transparent ARGB image, at scale 1 unless a finer one is asked for. */
inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, scale);
}

/** True when two colours match within a small rounding tolerance on every channel. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getAlpha() - b.getAlpha()) <= tolerance && std::abs (a.getRed() - b.getRed()) <= tolerance
        && std::abs (a.getGreen() - b.getGreen()) <= tolerance && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

/** Counts the pixels inside a rectangle that are mostly covered by paint of one colour, so that
    anti-aliased text counts by the colour it was drawn in.
*/
inline int countPainted (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (const auto c = image.getPixelAt (x, y); c.getAlpha() >= 128 && near (c.withAlpha (colour.getAlpha()), colour, 4))
                ++n;
    return n;
}

/** Counts the pixels that carry any paint inside a rectangle of an image. */
inline int countInk (const juce::Image& image, juce::Rectangle<int> area)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return n;
}

// Opaque, easily told apart: the widgets' own palettes are too close to each other for probes.
inline const juce::Colour probeOpen { 0xff20c040 };
inline const juce::Colour probeClosed { 0xffc02040 };

} // namespace pattern_widget_test
