/*
 * Plays mouse presses, drags and wheel turns on a slider and checks the result in up to four
 * places: the slider's value, the bound parameter, the events the host receives and the painted
 * pixels. The fixture's slider is 120 pixels wide with an 11-pixel thumb, so most expected values
 * follow from valueAt, which turns a mouse x into a normalised value. A press comes before its
 * drags and a release after them, because fine dragging is measured from the press and the release
 * closes the host gesture.
 */
#include "look/Colours.h"
#include "editor/ComponentTestSupport.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "controls/Korvelin_Slider.h"

#include <gtest/gtest.h>

using namespace component_test;
using korvelin::Korvelin_Slider;

namespace
{
// A 120-pixel slider's thumb travels 109 pixels; its centre follows the mouse.
float valueAt (float x) { return (x - 5.5f) / 109.0f; }

/** A mouse position on the slider's middle row, where its thumb and track lie. */
juce::Point<float> at (float x) { return { x, 10.0f }; }

/** A 120 x 20 slider on "FilterResonance" (0 to 100 %, default 25 %, linear). */
class SliderTest : public ::testing::Test
{
protected:
    // Mouse positions, thumb edges and probed pixels in the tests all depend on this size.
    SliderTest() { slider.setBounds (0, 0, 120, 20); }

    juce::RangedAudioParameter& parameter() { return *processor.getParameterSet().getParameter ("FilterResonance"); }
    float parameterValue() { return parameter().getValue(); }

    KorvelinTemplateAudioProcessor processor;
    // The order of these members matters: the slider is built from the processor's parameter set
    // and the mouse from the slider, and they are destroyed in reverse.
    Korvelin_Slider slider { processor.getParameterSet(), "FilterResonance" };
    Mouse mouse { slider, leftButton, 1 }; // every event holds the left button, a wheel turn one click
};

bool isColour (const juce::Image& image, int x, int y, juce::Colour colour)
{
    // Compares the exact ARGB value, so a probed pixel must be fully covered; an antialiased edge
    // would fail.
    return image.getPixelAt (x, y).getARGB() == colour.getARGB();
}
} // namespace

TEST_F (SliderTest, StartsAtTheParameterValue)
{
    EXPECT_FLOAT_EQ (slider.getValue(), 0.25f);
}

TEST_F (SliderTest, APressMovesTheThumbCentreToTheMouse)
{
    // For example, x 32.75 gives (32.75 - 5.5) / 109 = 0.25. Positions within half a thumb of
    // either end, such as 0 and 119, clamp to 0 and 1.
    const struct { float x; float expected; } cases[] = {
        { 0.0f, 0.0f }, { 5.5f, 0.0f }, { 32.75f, 0.25f }, { 60.0f, 0.5f }, { 114.5f, 1.0f }, { 119.0f, 1.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        mouse.down (at (c.x));
        mouse.up (at (c.x));
        EXPECT_NEAR (parameterValue(), c.expected, 1.0e-6f);
        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-6f);
    }
}

TEST_F (SliderTest, DrawsTheThumbWhereTheValueIsOverTheTrack)
{
    // Thumb left edges 0, 54.5 and 109: probe inside the thumb above the track, and the track beside it.
    const struct { float x; int inside; int trackBeside; } cases[] = {
        { 0.0f, 5, 14 }, { 60.0f, 60, 51 }, { 120.0f, 114, 105 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        mouse.down (at (c.x));
        mouse.up (at (c.x));
        const auto image = snapshot (slider);

        // Rows 7 and 12 lie above and below the track, so white there can come only from the
        // thumb.
        EXPECT_TRUE (isColour (image, c.inside, 7, korvelin::Colours::white));
        EXPECT_TRUE (isColour (image, c.inside, 12, korvelin::Colours::white));
        EXPECT_TRUE (isColour (image, c.trackBeside, 10, korvelin::Colours::black));
        EXPECT_EQ (image.getPixelAt (c.trackBeside, 7).getAlpha(), 0);  // above the 2-pixel track
        EXPECT_EQ (image.getPixelAt (c.inside, 3).getAlpha(), 0);       // above the thumb
    }
}

TEST_F (SliderTest, PaintsWithTheColoursSetOnIt)
{
    // As the probes below show, the first identifier colours the track and the second the thumb.
    slider.setColour (0x2000300, korvelin::Colours::red);
    slider.setColour (0x2000301, korvelin::Colours::blue);
    mouse.down (at (60.0f));
    mouse.up (at (60.0f));
    const auto image = snapshot (slider);

    // A value of 0.5 puts the thumb's left edge at 54.5, so x 51 is bare track and x 60 is thumb.
    EXPECT_TRUE (isColour (image, 51, 10, korvelin::Colours::red));
    EXPECT_TRUE (isColour (image, 60, 7, korvelin::Colours::blue));
}

TEST_F (SliderTest, TheCentreDotSitsRightOfTheMiddle)
{
    // At the starting value of 0.25 the thumb covers about x 27 to 38, well clear of the dot. The
    // plain picture proves that the same pixels are track without it.
    const auto plain = snapshot (slider);
    slider.showCentreDot();
    const auto dotted = snapshot (slider);

    // The dot covers x 60 to 62 and y 9 to 11, in the thumb colour over the track.
    for (const auto x : { 60, 61 })
        for (const auto y : { 9, 10 })
        {
            EXPECT_TRUE (isColour (plain, x, y, korvelin::Colours::black));
            EXPECT_GT (dotted.getPixelAt (x, y).getBrightness(), 0.3f) << x << ", " << y;
        }

    // The dot's right edge at 62 is exclusive, so columns 62 and 63 stay black, as do the two to
    // its left.
    for (const auto x : { 58, 59, 62, 63 })
        EXPECT_TRUE (isColour (dotted, x, 10, korvelin::Colours::black)) << x;
}

TEST_F (SliderTest, PressDragReleaseIsOneGestureForTheHost)
{
    HostRecorder host (parameter());

    mouse.down (at (20.0f));
    // Twelve drags from 25 to 80, each at a new position, so the values keep changing.
    for (float x = 25.0f; x <= 80.0f; x += 5.0f)
        mouse.drag (at (x));
    mouse.up (at (80.0f));

    EXPECT_EQ (host.count (HostRecorder::Kind::begin), 1);
    EXPECT_EQ (host.count (HostRecorder::Kind::end), 1);
    // A lower bound is enough, since the point is that values flow during the drag and not just at
    // its end.
    EXPECT_GE (host.count (HostRecorder::Kind::value), 10);
    EXPECT_TRUE (host.valuesInsideGestures());
    EXPECT_NEAR (parameterValue(), valueAt (80.0f), 1.0e-6f);
}

TEST_F (SliderTest, EveryWheelEventIsAGestureOfItsOwn)
{
    HostRecorder host (parameter());

    mouse.wheel (at (10.0f), 0.2f);
    mouse.wheel (at (10.0f), 0.2f);

    // Begin, value and end for each of the two turns, which raise the value from 0.25 to 0.30 and
    // then to 0.35.
    ASSERT_EQ (host.events.size(), 6u);
    EXPECT_EQ (host.count (HostRecorder::Kind::begin), 2);
    EXPECT_TRUE (host.valuesInsideGestures());
}

TEST_F (SliderTest, WheelStepsFollowTheToolkitRule)
{
    // Each case starts from 0.25. A delta of 0.2 adds 0.2 * 0.25 = 0.05, or with Shift 0.2 * 0.025
    // = 0.005; a delta of 4 would reach 1.25 and is held at 1.
    const struct { float deltaY; juce::ModifierKeys mods; bool reversed; float expected; } cases[] = {
        { 0.2f, {}, false, 0.30f },      // wheel up raises by 0.25 per unit of delta
        { 0.2f, shift, false, 0.255f },  // fine: 0.025 per unit
        { -0.2f, {}, false, 0.20f },
        { 0.2f, {}, true, 0.20f },       // a reversed wheel turns the other way
        { 4.0f, {}, false, 1.0f },       // clamped
        { -4.0f, {}, false, 0.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.deltaY);
        // Undoes the previous case, as wheel steps are relative to the current value.
        parameter().setValueNotifyingHost (0.25f);
        mouse.wheel (at (10.0f), c.deltaY, c.mods, c.reversed);
        EXPECT_NEAR (slider.getValue(), c.expected, 1.0e-6f);
        EXPECT_NEAR (parameterValue(), c.expected, 1.0e-6f);
    }
}

TEST_F (SliderTest, ShiftDragsEightThousandPixelsPerRange)
{
    mouse.down (at (60.0f), shift);
    EXPECT_FLOAT_EQ (parameterValue(), 0.25f);  // a fine press does not jump

    for (float x = 70.0f; x <= 140.0f; x += 10.0f)
        mouse.drag (at (x), shift);
    // The mouse is 80 pixels from the press, and 80 / 8000 = 0.01 on top of 0.25. The last
    // positions lie beyond the slider's right edge and still count.
    EXPECT_NEAR (parameterValue(), 0.26f, 1.0e-6f);

    mouse.up (at (140.0f), shift);
    EXPECT_NEAR (parameterValue(), 0.26f, 1.0e-6f);
}

TEST_F (SliderTest, ShiftIsReadAtEveryEvent)
{
    mouse.down (at (60.0f));
    mouse.drag (at (90.0f));
    EXPECT_NEAR (parameterValue(), valueAt (90.0f), 1.0e-6f);

    // Pressing Shift continues from the thumb, measured from the press position.
    mouse.drag (at (100.0f), shift);
    // The base is the value reached at x 90, but the distance runs from the press at 60 to 100,
    // which makes 40 pixels at 1 / 8000 each.
    const auto fine = valueAt (90.0f) + 40.0f * 0.000125f;
    EXPECT_NEAR (parameterValue(), fine, 1.0e-6f);

    mouse.drag (at (104.0f), shift);
    // The base stays fixed while Shift is held, so four more pixels add just four more fine steps.
    EXPECT_NEAR (parameterValue(), fine + 4.0f * 0.000125f, 1.0e-6f);

    // Releasing it jumps back to the mouse.
    mouse.drag (at (30.0f));
    EXPECT_NEAR (parameterValue(), valueAt (30.0f), 1.0e-6f);
    mouse.up (at (30.0f));
}

TEST_F (SliderTest, ResetPressesHoldTheDefaultUntilRelease)
{
    const struct { const char* name; juce::ModifierKeys mods; bool doubleClick; } cases[] = {
        { "double-click", {}, true },
        { "alt-click", alt, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        parameter().setValueNotifyingHost (0.8f);
        // Created anew for each case, and after the parameter was moved, so its counts cover this
        // case's presses alone.
        HostRecorder host (parameter());

        if (c.doubleClick)
        {
            mouse.down (at (100.0f));  // the first press is an ordinary one
            EXPECT_NEAR (parameterValue(), valueAt (100.0f), 1.0e-6f);
            mouse.up (at (100.0f));
        }

        // The click count of 2 marks the second press of a double-click; the Alt case resets on
        // its first press.
        mouse.down (at (100.0f), c.mods, c.doubleClick ? 2 : 1);
        EXPECT_FLOAT_EQ (parameterValue(), 0.25f);
        // An ordinary drag to x 30 would give about 0.225, so a default that survives shows that
        // the drag is ignored.
        mouse.drag (at (30.0f), c.mods);
        mouse.up (at (30.0f), c.mods);

        EXPECT_FLOAT_EQ (parameterValue(), 0.25f);
        EXPECT_FLOAT_EQ (slider.getValue(), 0.25f);
        // The double-click case has two presses and so two gestures, the Alt case one.
        EXPECT_EQ (host.count (HostRecorder::Kind::begin), c.doubleClick ? 2 : 1);
        EXPECT_TRUE (host.valuesInsideGestures());

        // The next ordinary press works as usual.
        mouse.down (at (60.0f));
        mouse.up (at (60.0f));
        EXPECT_NEAR (parameterValue(), 0.5f, 1.0e-6f);
    }
}

TEST_F (SliderTest, ShowsTheHostValueWhilePressedUntilTheNextDrag)
{
    mouse.down (at (60.0f));
    parameter().setValueNotifyingHost (0.9f);
    // No message is dispatched in between: a host change made on this thread must show at once,
    // even with the button down.
    EXPECT_FLOAT_EQ (slider.getValue(), 0.9f);
    // The thumb then spans 98.1 to 109.1, and x 104 lies inside it.
    EXPECT_TRUE (isColour (snapshot (slider), 104, 7, korvelin::Colours::white));  // thumb from 98.1

    // The drag takes over from the host value and follows the mouse again, to 55.5 / 109 or about
    // 0.509.
    mouse.drag (at (61.0f));
    EXPECT_NEAR (slider.getValue(), valueAt (61.0f), 1.0e-6f);
    mouse.up (at (61.0f));
}

TEST_F (SliderTest, ShowsTheSnappedValueOfAStepParameter)
{
    Korvelin_Slider pattern (processor.getParameterSet(), "PatternNumber");
    pattern.setBounds (0, 0, 120, 20);
    Mouse m { pattern, leftButton, 1 };

    // The position is valueAt turned round for a normalised 0.3, half a thumb plus 0.3 of the
    // travel.
    m.down (at (5.5f + 0.3f * 109.0f));  // 3.1 in the range 1 to 8
    // 3.1 snaps to 3, which is (3 - 1) / 7 when normalised, so the slider shows 2 / 7 and not the
    // 0.3 under the mouse.
    EXPECT_FLOAT_EQ (pattern.getValue(), 2.0f / 7.0f);
    m.up (at (5.5f + 0.3f * 109.0f));
    EXPECT_FLOAT_EQ (processor.getParameterSet().getParameter ("PatternNumber")->convertFrom0to1 (pattern.getValue()), 3.0f);
}

TEST_F (SliderTest, UnboundOrThumbWideSlidersChangeNoParameter)
{
    // Taken before the unbound slider exists, so that any parameter it touched would show.
    std::vector<float> before;
    for (auto* p : processor.getParameters())
        before.push_back (p->getValue());

    Korvelin_Slider unbound (processor.getParameterSet(), "NoSuchParameter");
    unbound.setBounds (0, 0, 120, 20);
    Mouse m { unbound, leftButton, 1 };
    // Goes through press, plain and fine drag, release, wheel, double-click and painting, since
    // each of them has to cope without a parameter.
    m.down (at (10.0f));
    m.drag (at (50.0f));
    m.drag (at (60.0f), shift);
    m.up (at (70.0f));
    m.wheel (at (10.0f), 0.5f);
    m.down (at (70.0f), {}, 2);
    m.up (at (70.0f));
    snapshot (unbound);

    for (int i = 0; i < (int) before.size(); ++i)
        EXPECT_EQ (processor.getParameters()[i]->getValue(), before[(size_t) i]);

    // A slider no wider than its thumb has no travel: it pins its value to the minimum.
    slider.setBounds (0, 0, 11, 20);
    mouse.down (at (8.0f));
    mouse.drag (at (3.0f));
    mouse.up (at (3.0f));
    // Exactly 0, down from the 0.25 it started with, wherever the mouse was.
    EXPECT_EQ (parameterValue(), 0.0f);
    // Painting has to cope with zero travel as well.
    snapshot (slider);
}

TEST_F (SliderTest, EveryMouseHandlerTellsTheListeners)
{
    ChangeCounter<Korvelin_Slider> listener;
    slider.addListener (&listener);

    mouse.down (at (10.0f));
    mouse.drag (at (20.0f));
    mouse.up (at (20.0f));
    mouse.wheel (at (10.0f), 0.1f);

    // One call for each of the four handlers, including the release, which comes at the same
    // position as the drag.
    EXPECT_EQ (listener.calls, 4);
    EXPECT_EQ (listener.last, &slider);
    // The listener is a local and would otherwise be destroyed while the fixture's slider still
    // pointed to it.
    slider.removeListener (&listener);
}

TEST_F (SliderTest, AListenerMayDeleteTheSlider)
{
    // Owns the slider it listens to and destroys it from inside the slider's own callback.
    struct Deleter : Korvelin_Slider::Listener
    {
        std::unique_ptr<Korvelin_Slider> owned;
        void controlChanged (Korvelin_Slider*) override { owned.reset(); }
    };

    Deleter deleter;
    ChangeCounter<Korvelin_Slider> later;
    deleter.owned = std::make_unique<Korvelin_Slider> (processor.getParameterSet(), "FilterMix");
    deleter.owned->setBounds (0, 0, 120, 20);
    // Added first and therefore called last, after the slider is gone, so its count shows whether
    // the notification loop stopped.
    deleter.owned->addListener (&later);
    deleter.owned->addListener (&deleter);  // the list calls its latest listener first
    // Watches the parameter, which belongs to the processor and outlives the slider.
    HostRecorder host (*processor.getParameterSet().getParameter ("FilterMix"));

    deleter.owned->mouseWheelMove (Mouse { *deleter.owned }.event (at (10.0f)), juce::MouseWheelDetails { 0.0f, -0.4f, false, false, false });

    EXPECT_EQ (deleter.owned, nullptr);
    // The slider was destroyed before this listener's turn, and the loop must not go on with a
    // deleted object's list.
    EXPECT_EQ (later.calls, 0);
    EXPECT_TRUE (host.valuesInsideGestures());  // the gesture closed before the listeners ran
}
