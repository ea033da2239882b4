#pragma once

// What every component test needs, and nothing of the plug-in's own: the hosted-editor test, which links
// no plug-in code, includes this header too.

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace component_test
{
//==============================================================================
// Modifier keys and mouse buttons, as flags that combine with |.

inline constexpr int none = 0;
inline constexpr int shift = juce::ModifierKeys::shiftModifier;
inline constexpr int ctrl = juce::ModifierKeys::ctrlModifier;
inline constexpr int alt = juce::ModifierKeys::altModifier;
inline constexpr int ctrlAlt = ctrl | alt;
inline constexpr int leftButton = juce::ModifierKeys::leftButtonModifier;
inline constexpr int rightButton = juce::ModifierKeys::rightButtonModifier;

//==============================================================================
/** One step of a scripted gesture, for tables of cases. */
struct MouseAction
{
    enum Type { down, drag, up } type;
    float x, y;
    juce::ModifierKeys mods = {};
    int clicks = 1;
};

/** Real mouse events for one component, from the framework's main mouse source, handed straight to its
    handlers.

    A press or a drag holds the left button unless the modifiers name another button. A release and a
    wheel turn carry the modifiers given plus `held`, and a wheel turn reports `wheelClicks` clicks.
*/
struct Mouse
{
    juce::Component& component;

    /** Buttons that releases and wheel turns report as held, on top of the modifiers of the call. */
    juce::ModifierKeys held {};

    /** The click count that wheel turns report. */
    int wheelClicks = 0;

    /** An event at `at` that carries exactly `mods`, mouse buttons included. */
    juce::MouseEvent event (juce::Point<float> at, juce::ModifierKeys mods = leftButton, int clicks = 1) const
    {
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, now, at, now, clicks, false);
    }

    void down (juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        component.mouseDown (event (at, withButton (mods), clicks));
    }

    void drag (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        component.mouseDrag (event (at, withButton (mods)));
    }

    void up (juce::Point<float> at, juce::ModifierKeys mods = {})
    {
        component.mouseUp (event (at, mods.withFlags (held.getRawFlags())));
    }

    void click (juce::Point<float> at, juce::ModifierKeys mods = {}, int clicks = 1)
    {
        down (at, mods, clicks);
        up (at, mods);
    }

    void wheel (juce::Point<float> at, float deltaY, juce::ModifierKeys mods = {}, bool reversed = false)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        details.isReversed = reversed;
        component.mouseWheelMove (event (at, mods.withFlags (held.getRawFlags()), wheelClicks), details);
    }

    void perform (const MouseAction& action)
    {
        const juce::Point<float> at { action.x, action.y };

        if (action.type == MouseAction::down)
            down (at, action.mods, action.clicks);
        else if (action.type == MouseAction::drag)
            drag (at, action.mods);
        else
            up (at, action.mods);
    }

    void perform (const std::vector<MouseAction>& actions)
    {
        for (const auto& action : actions)
            perform (action);
    }

    /** The modifiers of a press: the left button unless they name another one. */
    static juce::ModifierKeys withButton (juce::ModifierKeys mods)
    {
        return mods.isAnyMouseButtonDown() ? mods : mods.withFlags (leftButton);
    }
};

//==============================================================================
/** What a host hears from one or more parameters: gesture begins and ends and value changes, in the
    order they arrive.
*/
class HostRecorder : private juce::AudioProcessorParameter::Listener
{
public:
    enum class Kind { begin, value, end };

    struct Event
    {
        Kind kind;
        float value; ///< normalised, for value events
        juce::RangedAudioParameter* parameter;
    };

    explicit HostRecorder (juce::RangedAudioParameter& p) { watch (p); }

    /** The parameters of `state` named in `ids`; names that it does not know are left out. */
    HostRecorder (juce::AudioProcessorValueTreeState& state, const juce::StringArray& ids)
    {
        for (const auto& id : ids)
            if (auto* p = state.getParameter (id))
                watch (*p);
    }

    ~HostRecorder() override
    {
        for (auto* p : watched)
            p->removeListener (this);
    }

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

    /** The events of one parameter as a compact trace such as "begin value(17) end"; values are shown
        in the parameter's own range.
    */
    juce::String trace() const
    {
        juce::StringArray items;

        for (const auto& e : events)
        {
            if (e.kind == Kind::value)
            {
                const auto plain = e.parameter->convertFrom0to1 (e.value);
                items.add ("value(" + juce::String (plain, 4).trimCharactersAtEnd ("0").trimCharactersAtEnd (".") + ")");
            }
            else
            {
                items.add (e.kind == Kind::begin ? "begin" : "end");
            }
        }

        return items.joinIntoString (" ");
    }

    /** The events as text, one per event with the parameter's identifier: "Band3Level begin",
        "Band3Level 105.00", "Band3Level end". Values are plain values with two decimals.
    */
    std::vector<std::string> lines() const
    {
        std::vector<std::string> result;

        for (const auto& e : events)
        {
            const auto id = e.parameter->getParameterID();

            if (e.kind == Kind::value)
                result.push_back ((id + " " + juce::String (e.parameter->convertFrom0to1 (e.value), 2)).toStdString());
            else
                result.push_back ((id + (e.kind == Kind::begin ? " begin" : " end")).toStdString());
        }

        return result;
    }

private:
    void watch (juce::RangedAudioParameter& p)
    {
        p.addListener (this);
        watched.push_back (&p);
    }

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
            events.push_back ({ Kind::value, newValue, p });
    }

    void parameterGestureChanged (int index, bool starting) override
    {
        if (auto* p = find (index))
            events.push_back ({ starting ? Kind::begin : Kind::end, 0.0f, p });
    }

    std::vector<juce::RangedAudioParameter*> watched;
};

//==============================================================================
// Parameters by identifier, read and set as the host does.

/** The parameter `id` of a parameter set; the test fails when there is none. */
inline juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    auto* p = state.getParameter (id);
    EXPECT_NE (p, nullptr) << id;
    return *p;
}

inline float plainValueOf (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }

/** Sets a parameter to a plain value the way a preset load or the host would, outside any control. */
inline void setPlainValue (juce::RangedAudioParameter& p, float plainValue)
{
    p.setValueNotifyingHost (p.convertTo0to1 (plainValue));
}

inline juce::StringArray allParameterIds (const juce::AudioProcessor& processor)
{
    juce::StringArray ids;
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            ids.add (withId->getParameterID());
    return ids;
}

//==============================================================================
/** Counts controlChanged calls of any control that has a nested Listener, and keeps the last caller. */
template <typename Control>
struct ChangeCounter : Control::Listener
{
    int calls = 0;
    Control* last = nullptr;

    void controlChanged (Control* control) override
    {
        ++calls;
        last = control;
    }
};

/** Counts the clicks that a button reports. */
struct ClickCounter : juce::Button::Listener
{
    int clicks = 0;
    void buttonClicked (juce::Button*) override { ++clicks; }
};

//==============================================================================
// Pictures of components, and their pixels.

/** The component drawn by the framework into an ARGB image that stays transparent where nothing is
    painted, at scale 1 unless a finer one is asked for.
*/
inline juce::Image snapshot (juce::Component& c, float scale = 1.0f)
{
    return c.createComponentSnapshot (c.getLocalBounds(), false, scale);
}

/** The component painted over an opaque background, so that every probed pixel is a plain colour. */
inline juce::Image render (juce::Component& c, juce::Colour background = juce::Colours::black)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    juce::Graphics g (image);
    g.fillAll (background);
    c.paintEntireComponent (g, false);
    return image;
}

/** True when two images have the same size and the same bytes in every pixel. */
inline bool sameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    const juce::Image::BitmapData da (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData db (b, juce::Image::BitmapData::readOnly);

    for (int y = 0; y < a.getHeight(); ++y)
        if (std::memcmp (da.getLinePointer (y), db.getLinePointer (y), (size_t) (a.getWidth() * da.pixelStride)) != 0)
            return false;

    return true;
}

/** How many pixels of two images of the same size differ; -1 for images of different sizes. */
inline int differingPixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return -1;

    if (sameImage (a, b))
        return 0;

    int n = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            n += a.getPixelAt (x, y) == b.getPixelAt (x, y) ? 0 : 1;

    return n;
}

/** Every area of a component that it or any of its children asks to repaint, in the component's
    pixels: for a window, what its desktop peer is told to paint again. It takes effect once set as the
    component's cached image, and the component owns it from then on.
*/
struct RepaintRecorder : public juce::CachedComponentImage
{
    explicit RepaintRecorder (juce::Component& c) : component (c) {}

    void paint (juce::Graphics& g) override { component.paintEntireComponent (g, false); }
    bool invalidateAll() override { areas.add (component.getLocalBounds()); return true; }
    bool invalidate (const juce::Rectangle<int>& area) override { areas.add (area.getIntersection (component.getLocalBounds())); return true; }
    void releaseResources() override {}

    juce::Component& component;
    juce::RectangleList<int> areas;
};

/** `lastFrame` with the window painted again within `areas` only, with the device origin at the
    window's own corner as in a paint of the whole window.
*/
inline juce::Image repaintedOver (juce::Component& window, const juce::Image& lastFrame, const juce::RectangleList<int>& areas)
{
    auto image = lastFrame.convertedToFormat (juce::Image::ARGB);

    {
        juce::Graphics g (image);
        g.reduceClipRegion (areas);
        window.paintEntireComponent (g, false);
    }

    return image;
}

/** What the screen shows of a window that has no desktop window of its own: the pixels that its paints
    leave, kept from one paint to the next. The window's repaint requests are recorded as its desktop
    peer would collect them, and `present` paints only those areas over the last frame, as the
    framework paints a window's dirty areas when the message loop comes round to them. Compare it with
    a fresh paint of the whole window to see what a partial repaint left behind. It starts with a paint
    of the whole window pending.
*/
class RepaintedScreen : public RepaintRecorder
{
public:
    explicit RepaintedScreen (juce::Component& window)
        : RepaintRecorder (window), pixels (juce::Image::ARGB, window.getWidth(), window.getHeight(), true)
    {
        areas.add (window.getLocalBounds());
    }

    /** Paints the areas asked for since the last call, and nothing else, over what the screen shows. */
    void present()
    {
        if (areas.isEmpty())
            return;

        pixels = repaintedOver (component, pixels, areas);
        areas.clear();
    }

    const juce::Image& getPixels() const noexcept { return pixels; }

private:
    juce::Image pixels;
};

/** How far two colours lie apart in their worst colour channel, 0 to 255; alpha is left out. */
inline int distance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()),
                       std::abs (a.getBlue() - b.getBlue()));
}

/** The largest difference between two pixels at the same place in two images of the same size, in
    their worst colour channel (0 to 255, alpha left out); 256 for images of different sizes.
*/
inline int largestDifference (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return 256;

    int largest = 0;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            largest = juce::jmax (largest, distance (a.getPixelAt (x, y), b.getPixelAt (x, y)));

    return largest;
}

/** True when two colours match within a small rounding tolerance on every channel, alpha included. */
inline bool near (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return distance (a, b) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

inline std::string describe (juce::Colour c)
{
    return c.toDisplayString (true).toStdString();
}

/** Fails with the pixel's position unless its colour lies within `tolerance` of `expected`. */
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

/** Counts the pixels inside a rectangle of an image whose alpha exceeds `alphaAbove`: by default every
    pixel that carries any paint.
*/
inline int countInk (const juce::Image& image, juce::Rectangle<int> area, int alphaAbove = 0)
{
    int n = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            n += image.getPixelAt (x, y).getAlpha() > alphaAbove ? 1 : 0;
    return n;
}

//==============================================================================
// The message loop.

/** Runs the message loop in slices until the condition holds or the bound is reached; true when it held. */
inline bool runUntil (const std::function<bool()>& condition, int boundMilliseconds = 3000, int sliceMilliseconds = 5)
{
    for (int waited = 0; waited < boundMilliseconds; waited += sliceMilliseconds)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (sliceMilliseconds);
    }

    return condition();
}

/** Delivers the messages that are already posted. */
inline void dispatchPendingMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

/** A host transport that plays at 120 BPM at a quarter-note position the test sets. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    explicit TestPlayHead (double startPpq = 0.0) : ppq (startPpq) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        const auto position = ppq.load();
        PositionInfo info;
        info.setBpm (120.0);
        info.setPpqPosition (position);
        info.setTimeInSamples ((juce::int64) (position * 0.5 * 48000.0));
        info.setIsPlaying (true);
        return info;
    }

    std::atomic<double> ppq;
};

} // namespace component_test
