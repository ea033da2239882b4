/*
 * Checks a selector that edits one stepped parameter and shows its text. The control keeps a fine
 * position between 0 and 1 that drags and wheel turns move; the parameter changes once that
 * position passes half a step, and the position then snaps to the new step. The tests read this
 * from the text, the position and the recorded host events. With five settings a step is 0.25 and
 * half a step 0.125, and a drag of 100 pixels covers the whole range.
 */
#include "editor/PluginTestSupport.h"
#include "look/Colours.h"
#include "controls/Korvelin_Selector.h"

using namespace component_test;
using korvelin::Korvelin_Selector;

namespace
{
const juce::String filterType = "FilterType";

/** A 64 x 23 selector on "FilterType", as the panel places it, starting at "Clean". */
struct SelectorTest : ::testing::Test
{
    // Declared first so that it is destroyed last, after the selector and the recorder that are
    // built from it.
    Plugin plugin;
    Korvelin_Selector selector { plugin.state(), filterType };
    HostRecorder host { plugin.parameter (filterType) };
    Mouse mouse { selector, {}, 1 }; // wheel turns report one click

    SelectorTest() { selector.setBounds (0, 0, 64, 23); }

    /** Presses at mid-height, drags straight up by `pixels` in one jump and releases there. */
    void dragUp (float pixels)
    {
        // Since the whole distance arrives in a single drag event, a long drag can skip steps and
        // send just the final value.
        mouse.down ({ 32.0f, 11.0f });
        mouse.drag ({ 32.0f, 11.0f - pixels });
        mouse.up ({ 32.0f, 11.0f - pixels });
    }
};
} // namespace

TEST_F (SelectorTest, ADragIsOneGestureThatStepsAtEveryHalfStepOfTravel)
{
    mouse.down ({ 32.0f, 11.0f });
    EXPECT_EQ (host.trace(), "begin") << "the press opens the gesture and sets nothing";

    juce::StringArray changes;
    auto shown = selector.getText();

    for (int pixel = 1; pixel <= 26; ++pixel)
    {
        mouse.drag ({ 32.0f, 11.0f - (float) pixel });

        // Comparing the shown text finds the exact pixel of each step, which the host trace alone
        // would not tell.
        if (selector.getText() != shown)
        {
            shown = selector.getText();
            changes.add (juce::String (pixel) + ": " + shown);

            // The stored position takes over the parameter's step, so the next step needs 13 pixels again.
            EXPECT_FLOAT_EQ (selector.getValue(), plugin.parameter (filterType).getValue());
        }
    }

    mouse.up ({ 32.0f, -15.0f });

    // Thirteen pixels give 0.13, just past 0.125, and the position snaps to 0.25. Thirteen more
    // give 0.38, just past the next threshold of 0.375. Without the snap the second step would
    // come only at pixel 38.
    EXPECT_EQ (changes.joinIntoString (", "), "13: -12 dB, 26: -24 dB");
    EXPECT_EQ (plugin.text (filterType), "-24 dB");
    EXPECT_EQ (host.trace(), "begin value(1) value(2) end");
}

TEST_F (SelectorTest, DragsInOneJumpSnapAndStayInRange)
{
    struct Case { float pixels; const char* text; const char* trace; };
    // Thirty pixels are 1.2 steps, which rounds to one. The 250-pixel drag asks for 2.5 times the
    // range and is held at the top, with one value event and none for the steps it passes.
    const Case cases[] = {
        { 30.0f, "-12 dB", "begin value(1) end" },  // 0.3 snaps to the first step only
        { 100.0f, "-48 dB", "begin value(4) end" }, // 100 pixels sweep the range
        { 250.0f, "-48 dB", "begin value(4) end" },
        { -30.0f, "Clean", "begin end" },           // down from the minimum changes nothing
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.pixels);
        plugin.setPlain (filterType, 0.0f);
        host.clear();

        dragUp (c.pixels);

        EXPECT_EQ (plugin.text (filterType), c.text);
        EXPECT_EQ (host.trace(), c.trace);
    }
}

TEST_F (SelectorTest, AResetPressRecallsTheDefaultWithoutAGestureAndFreezesTheDrag)
{
    struct Case { const char* name; int flags; bool doubleClick; const char* trace; };
    const Case cases[] = {
        // The first press of the double-click is an ordinary one and closes its own gesture.
        { "second press of a double-click", leftButton, true, "begin end value(0)" },
        { "Alt-press", leftButton | alt, false, "value(0)" },
        { "right-button Alt-press", rightButton | alt, false, "value(0)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The third step is away from the default, so the reset has something to change. Clearing
        // the recorder comes after it, or this change would open the trace.
        plugin.setPlain (filterType, 3.0f);
        host.clear();

        if (c.doubleClick)
        {
            mouse.down ({ 32.0f, 11.0f });
            mouse.up ({ 32.0f, 11.0f });
        }

        mouse.down ({ 32.0f, 11.0f }, c.flags, c.doubleClick ? 2 : 1);
        // A live drag of 51 pixels would climb two steps from the default; the expected traces
        // hold no such value.
        mouse.drag ({ 32.0f, -40.0f }, c.flags);
        mouse.up ({ 32.0f, -40.0f });

        EXPECT_EQ (plugin.text (filterType), "Clean");
        EXPECT_EQ (host.trace(), c.trace);

        // The next ordinary press works as usual.
        host.clear();
        // Thirteen pixels reach the first step only if the position restarted at 0, so this also
        // checks that nothing of the frozen drag was kept.
        dragUp (13.0f);
        EXPECT_EQ (host.trace(), "begin value(1) end");
    }
}

TEST_F (SelectorTest, EachWheelEventIsAGestureOfItsOwnThatMovesTheStoredPosition)
{
    // The position moves by a quarter of the delta, 0.15 x 0.25 = 0.0375, and by a tenth of that
    // with Shift.
    struct Case { float deltaY; int flags; bool reversed; float position; };
    const Case cases[] = {
        { 0.15f, 0, false, 0.0375f },
        { 0.15f, shift, false, 0.00375f },
        { -0.15f, 0, true, 0.0375f }, // a reversed wheel reports the opposite sign
        { 0.15f, 0, true, 0.0f },     // below the minimum: clamped
        { 0.0f, 0, false, 0.0f },     // no vertical movement still brackets a gesture
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.deltaY) + (c.reversed ? " reversed" : "") + (c.flags != 0 ? " shift" : ""));
        // The previous case can leave the position at 0.0375 with the parameter still on its first
        // step. Setting the same value again has to bring the position back to 0, or the Shift
        // case would end at 0.04125 instead of 0.00375.
        plugin.setPlain (filterType, 0.0f);
        host.clear();

        mouse.wheel ({ 32.0f, 11.0f }, c.deltaY, c.flags, c.reversed);

        EXPECT_NEAR (selector.getValue(), c.position, 1.0e-6f);
        EXPECT_EQ (host.trace(), "begin end") << "0.0375 lies below the half step 0.125";
        EXPECT_EQ (plugin.text (filterType), "Clean");
    }

    // Four notches reach 0.15 and pass the half step; the position then snaps to the step.
    host.clear();
    // The last case above ended at position 0, so the notches add up to 0.0375, 0.075, 0.1125 and
    // 0.15. Only the fourth passes 0.125 and sends a value, inside its own gesture.
    for (int notch = 0; notch < 4; ++notch)
        mouse.wheel ({ 32.0f, 11.0f }, 0.15f);

    EXPECT_EQ (plugin.text (filterType), "-12 dB");
    EXPECT_FLOAT_EQ (selector.getValue(), 0.25f);
    EXPECT_EQ (host.trace(), "begin end begin end begin end begin value(1) end");
}

TEST_F (SelectorTest, FollowsTheParameterAndNotifiesItsListenersAfterEveryHandler)
{
    plugin.setPlain (filterType, 3.0f);
    EXPECT_EQ (selector.getText(), "-36 dB");
    // Step 3 of the 4 steps above the minimum is 3 / 4 = 0.75.
    EXPECT_FLOAT_EQ (selector.getValue(), 0.75f);

    ChangeCounter<Korvelin_Selector> counter;
    selector.addListener (&counter);
    mouse.down ({ 32.0f, 11.0f });
    mouse.drag ({ 32.0f, 5.0f });
    mouse.up ({ 32.0f, 5.0f });
    mouse.wheel ({ 32.0f, 11.0f }, 0.1f);
    mouse.down ({ 32.0f, 11.0f }, leftButton | alt);
    mouse.up ({ 32.0f, 11.0f });
    // Six handlers ran, so six calls are due, whether or not a value changed: the 6-pixel drag and
    // the wheel turn stay below half a step, and the last release follows a reset press that
    // opened no gesture.
    EXPECT_EQ (counter.calls, 6);
    selector.removeListener (&counter);
}

TEST_F (SelectorTest, DrawsAFaintBoxAndTheParametersTextCentredInIt)
{
    const auto ink = juce::Colour (0xff00c0ff);
    selector.setColour (Korvelin_Selector::textColourId, ink);
    selector.setColour (Korvelin_Selector::spareColourId, juce::Colours::red);
    plugin.setPlain (filterType, 4.0f);

    const auto image = render (selector);
    const auto box = juce::Colours::black.interpolatedWith (ink, 0.125f);

    // The box spans rows 2 to 20 and has rounded corners; the spare colour appears nowhere.
    EXPECT_TRUE (pixelIs (image, 3, 11, box, 3));
    // Full colour in rows 2 and 20 with black in rows 1 and 21 puts the box edges on whole pixels,
    // at y 2 and 21.
    EXPECT_TRUE (pixelIs (image, 32, 2, box, 3));
    EXPECT_TRUE (pixelIs (image, 32, 20, box, 3));
    EXPECT_TRUE (pixelIs (image, 32, 1, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, 32, 21, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, 0, 2, juce::Colours::black));
    EXPECT_TRUE (findInk (image, juce::Colours::red, image.getBounds(), juce::Colours::black, 0.02f).isEmpty());

    const auto text = findInk (image, ink, image.getBounds());
    // The test stops here if no text was found, as the measurements below would mean nothing for
    // an empty rectangle.
    ASSERT_FALSE (text.isEmpty());
    EXPECT_NEAR (middleX (text), 32.0f, 1.0f) << "\"-48 dB\" centred across the box";
    EXPECT_GT (text.getWidth(), 25) << "the whole text, not an ellipsis";
    EXPECT_GE (text.getY(), 2);
    // The bottom of a rectangle is exclusive, so 21 means that the last row of text is at most row
    // 20, the box's last row.
    EXPECT_LE (text.getBottom(), 21);
}

TEST (Selector, StartsWithTheDefaultColourAndTheParametersText)
{
    Plugin plugin;
    // The value is set before the selector exists, so the text must come from reading the
    // parameter at construction and not from a later change.
    plugin.setPlain (filterType, 2.0f);
    Korvelin_Selector selector (plugin.state(), filterType);
    selector.setBounds (0, 0, 64, 23);

    EXPECT_EQ (selector.getText(), "-24 dB");
    EXPECT_TRUE (pixelIs (render (selector), 3, 11, juce::Colours::black.interpolatedWith (korvelin::Colours::white, 0.125f), 3));
}

TEST (Selector, WithAnUnknownParameterShowsZeroAndReachesNoParameter)
{
    Plugin plugin;
    // The recorder listens to the real parameter, which the selector is not bound to, so a stray
    // edit would show.
    HostRecorder host (plugin.parameter (filterType));
    Korvelin_Selector selector (plugin.state(), "NoSuchParameter");
    selector.setBounds (0, 0, 64, 23);
    Mouse mouse { selector, {}, 1 }; // wheel turns report one click

    mouse.down ({ 32.0f, 11.0f });
    // Sixty-one pixels are more than two steps, and the wheel turn below is a full step, so either
    // would move a connected parameter.
    mouse.drag ({ 32.0f, -50.0f });
    mouse.up ({ 32.0f, -50.0f });
    mouse.wheel ({ 32.0f, 11.0f }, 1.0f);
    mouse.down ({ 32.0f, 11.0f }, leftButton | alt);
    mouse.up ({ 32.0f, 11.0f });

    EXPECT_EQ (selector.getText(), "0");
    EXPECT_EQ (host.trace(), "");
    EXPECT_EQ (plugin.text (filterType), "Clean");
}
