#pragma once

#include "KorvelinTemplateAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace control_test
{
/** The host's side of one parameter: gesture begins and ends and value changes, in the order sent,
    as a compact trace such as "begin value(17) end"; values are shown in the parameter's own range.
*/
class HostTrace : private juce::AudioProcessorParameter::Listener
{
public:
    explicit HostTrace (juce::RangedAudioParameter& p) : parameter (p) { parameter.addListener (this); }
    ~HostTrace() override { parameter.removeListener (this); }

    juce::String str() const { return trace.joinIntoString (" "); }
    void clear() { trace.clear(); }

private:
    void parameterValueChanged (int, float newValue) override
    {
        const auto plain = parameter.convertFrom0to1 (newValue);
        trace.add ("value(" + juce::String (plain, 4).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + ")");
    }

    void parameterGestureChanged (int, bool starting) override { trace.add (starting ? "begin" : "end"); }

    juce::RangedAudioParameter& parameter;
    juce::StringArray trace;
};

/** A processor whose parameters the controls bind to, with helpers to read and set them as the host. */
struct Plugin
{
    KorvelinTemplateAudioProcessor processor;

    juce::AudioProcessorValueTreeState& state() { return processor.getParameterSet(); }
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *state().getParameter (id); }
    float plain (const juce::String& id) { auto& p = parameter (id); return p.convertFrom0to1 (p.getValue()); }
    juce::String text (const juce::String& id) { auto& p = parameter (id); return p.getCurrentValueAsText(); }

    /** Sets a parameter the way a preset load or the host would, outside any control. */
    void setPlain (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }
};

/** Real mouse events for one component, from the framework's main mouse source. */
struct Mouse
{
    juce::Component& component;

    static constexpr auto left = juce::ModifierKeys::leftButtonModifier;
    static constexpr auto right = juce::ModifierKeys::rightButtonModifier;
    static constexpr auto alt = juce::ModifierKeys::altModifier;
    static constexpr auto shift = juce::ModifierKeys::shiftModifier;

    juce::MouseEvent event (juce::Point<float> position, int flags = left, int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, juce::ModifierKeys (flags),
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, position, now, clicks, false);
    }

    void down (juce::Point<float> p, int flags = left, int clicks = 1) { component.mouseDown (event (p, flags, clicks)); }
    void drag (juce::Point<float> p, int flags = left) { component.mouseDrag (event (p, flags)); }
    void up (juce::Point<float> p, int flags = 0) { component.mouseUp (event (p, flags)); }

    void wheel (juce::Point<float> p, float deltaY, int flags = 0, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        component.mouseWheelMove (event (p, flags), details);
    }
};

/** Counts controlChanged calls of any control that has a nested Listener. */
template <typename Control>
struct ChangeCounter : Control::Listener
{
    int calls = 0;
    void controlChanged (Control*) override { ++calls; }
};

/** The component painted over an opaque background, so that every probed pixel is a plain colour. */
inline juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, false);
    return image;
}

/** How far two colours lie apart in their worst channel, 0 to 255. */
inline int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

/** Fails with the pixel's position unless it lies within `tolerance` of `expected`. */
inline ::testing::AssertionResult pixelIs (const juce::Image& image, int x, int y, juce::Colour expected, int tolerance = 8)
{
    const auto actual = image.getPixelAt (x, y);

    if (distance (actual, expected) <= tolerance)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << actual.toDisplayString (false)
                                         << ", expected " << expected.toDisplayString (false);
}

/** The share of `ink` in a pixel painted with it over `background`, 0 to 1, judged by the channel
    in which the two differ most.
*/
inline float coverage (const juce::Image& image, int x, int y, juce::Colour ink, juce::Colour background = juce::Colours::black)
{
    const auto pixel = image.getPixelAt (x, y);
    const auto channel = [] (juce::Colour c, int i) { return i == 0 ? c.getRed() : i == 1 ? c.getGreen() : c.getBlue(); };

    int best = 0;
    for (int i = 1; i < 3; ++i)
        if (std::abs (channel (ink, i) - channel (background, i)) > std::abs (channel (ink, best) - channel (background, best)))
            best = i;

    const auto span = (float) (channel (ink, best) - channel (background, best));
    return span == 0.0f ? 0.0f : (float) (channel (pixel, best) - channel (background, best)) / span;
}

/** The bounding box, within `area`, of the pixels that `ink` covers by more than `threshold`. */
inline juce::Rectangle<int> findInk (const juce::Image& image, juce::Colour ink, juce::Rectangle<int> area,
                                     juce::Colour background = juce::Colours::black, float threshold = 0.5f)
{
    juce::Rectangle<int> bounds;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (coverage (image, x, y, ink, background) > threshold)
            {
                const juce::Rectangle<int> pixel (x, y, 1, 1);
                bounds = bounds.isEmpty() ? pixel : bounds.getUnion (pixel);
            }

    return bounds;
}

/** The horizontal middle of a pixel box, in pixels. */
inline float middleX (juce::Rectangle<int> box) { return (float) box.getX() + (float) box.getWidth() * 0.5f; }

} // namespace control_test
