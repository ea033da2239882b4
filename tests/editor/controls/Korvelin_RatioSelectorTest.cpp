/*
 * Checks a selector that edits two parameters, a numerator on its left half and a denominator on
 * its right, through presses, drags, wheel turns and resets. One recorder per parameter logs what
 * the host hears, so a test can show both that the right half reacted and that the other stayed
 * silent. The expected numbers rest on a drag of 0.002 of the range per pixel and a wheel turn of
 * a quarter of its delta. Later tests check the drawing and the behaviour with unknown parameter
 * names.
 */
#include "editor/PluginTestSupport.h"
#include "look/Colours.h"
#include "controls/Korvelin_RatioSelector.h"

using namespace component_test;
using korvelin::Korvelin_RatioSelector;

namespace
{
const juce::String rateNum = "SequencerRateNum";
const juce::String rateDenom = "SequencerRateDenom";

/** A 64 x 23 rate selector on the two rate parameters, as the panel places it, at their defaults 1:16. */
struct RatioSelectorTest : ::testing::Test
{
    // The plugin must stay the first member: the selector and the recorders are built from it, and
    // reverse destruction lets it outlive them.
    Plugin plugin;
    Korvelin_RatioSelector ratio { plugin.state(), rateNum, rateDenom };
    HostRecorder numHost { plugin.parameter (rateNum) };
    HostRecorder denomHost { plugin.parameter (rateDenom) };
    Mouse mouse { ratio, {}, 1 }; // wheel turns report one click

    RatioSelectorTest() { ratio.setBounds (0, 0, 64, 23); }

    void clearHosts()
    {
        numHost.clear();
        denomHost.clear();
    }
};
} // namespace

TEST_F (RatioSelectorTest, ThePressPicksTheHalfThatTheWholeDragChanges)
{
    struct Case { float x; bool numerator; };
    // The middle of the 64-pixel width is x 32 and belongs to the right half, so 31.9 and 32.0
    // test both sides of the border.
    const Case cases[] = { { 0.0f, true }, { 31.9f, true }, { 32.0f, false }, { 63.0f, false } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        clearHosts();
        mouse.down ({ c.x, 11.0f });
        mouse.up ({ c.x, 11.0f });
        EXPECT_EQ (numHost.trace(), c.numerator ? "begin end" : "");
        EXPECT_EQ (denomHost.trace(), c.numerator ? "" : "begin end");
    }

    // Pressed on the middle, the drag keeps changing the denominator while it wanders over the left half.
    clearHosts();
    mouse.down ({ 32.0f, 11.0f });
    // The drag climbs one pixel per event while moving 1.5 pixels left, ending at x 2, deep in the
    // numerator's half.
    for (int pixel = 1; pixel <= 20; ++pixel)
        mouse.drag ({ 32.0f - 1.5f * (float) pixel, 11.0f - (float) pixel });
    mouse.up ({ 2.0f, -9.0f });

    EXPECT_EQ (numHost.trace(), "");
    // Nine pixels give 0.018, past the half step of 1/62, so 17 comes at pixel 9. The position
    // then snaps to 17 and pixel 18 brings 18. Without the snap, 18 would need one and a half
    // steps, about 0.048 or 25 pixels, more than this drag covers.
    EXPECT_EQ (denomHost.trace(), "begin value(17) value(18) end");
    EXPECT_EQ (ratio.getDenominatorText(), "18");
}

TEST_F (RatioSelectorTest, ADragMovesTheWholeNumbersAtHalfAStepOfTravel)
{
    struct Case { float x; juce::String id; float next; int pixel; };
    // At 0.002 per pixel, 8 pixels give 0.016, just short of 1/62, and 9 give 0.018. For the
    // numerator, 16 pixels give 0.032, short of 1/30, and 17 give 0.034.
    const Case cases[] = {
        { 48.0f, rateDenom, 17.0f, 9 },  // 31 steps over the range: half a step is 1/62
        { 16.0f, rateNum, 2.0f, 17 },    // 15 steps: half a step is 1/30
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The cases need no reset in between because each one moves a different parameter from its
        // default.
        const auto start = plugin.plain (c.id);

        mouse.down ({ c.x, 11.0f });
        int changedAt = 0;

        // The loop ends at the first change, so changedAt holds the pixel of the first step; it
        // stays 0 if 20 pixels bring none.
        for (int pixel = 1; pixel <= 20 && changedAt == 0; ++pixel)
        {
            mouse.drag ({ c.x, 11.0f - (float) pixel });
            if (plugin.plain (c.id) != start)
                changedAt = pixel;
        }

        mouse.up ({ c.x, 0.0f });

        EXPECT_EQ (changedAt, c.pixel);
        EXPECT_EQ (plugin.plain (c.id), c.next);
    }
}

TEST_F (RatioSelectorTest, AResetPressSendsBothRatesToTheirDefaultsWithoutAGesture)
{
    struct Case { const char* name; float x; int flags; bool doubleClick; const char* numTrace; const char* denomTrace; };
    const Case cases[] = {
        // The first press of a double-click is ordinary and closes its own gesture on its half.
        { "double-click on the left", 10.0f, leftButton, true, "begin end value(1)", "value(16)" },
        { "double-click on the right", 50.0f, leftButton, true, "value(1)", "begin end value(16)" },
        { "Alt-press on the left", 10.0f, leftButton | alt, false, "value(1)", "value(16)" },
        { "Alt-press on the right", 50.0f, leftButton | alt, false, "value(1)", "value(16)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Both values start away from the defaults 1 and 16, so a reset of either shows up as a
        // value event. The recorders are cleared afterwards to keep this setup out of the traces.
        plugin.setPlain (rateNum, 5.0f);
        plugin.setPlain (rateDenom, 3.0f);
        clearHosts();

        if (c.doubleClick)
        {
            mouse.down ({ c.x, 11.0f });
            mouse.up ({ c.x, 11.0f });
        }

        mouse.down ({ c.x, 11.0f }, c.flags, c.doubleClick ? 2 : 1);
        // This climbs 111 pixels, or 0.222 of the range, which would move the denominator by about
        // seven steps if the drag were live. In the double-click cases it carries no Alt key, so
        // it is the press that has to freeze it.
        mouse.drag ({ c.x, -100.0f }, c.flags);
        mouse.up ({ c.x, -100.0f });

        EXPECT_EQ (numHost.trace(), c.numTrace);
        EXPECT_EQ (denomHost.trace(), c.denomTrace);
        EXPECT_EQ (ratio.getNumeratorText(), "1");
        EXPECT_EQ (ratio.getDenominatorText(), "16");

        // The next ordinary press works as usual.
        clearHosts();
        mouse.down ({ 50.0f, 11.0f });
        // Nine pixels in one jump are just enough for one step up from 16, which also shows that
        // the reset left the position exactly on the default.
        mouse.drag ({ 50.0f, 2.0f });
        mouse.up ({ 50.0f, 2.0f });
        EXPECT_EQ (denomHost.trace(), "begin value(17) end");
    }
}

TEST_F (RatioSelectorTest, AWheelEventIsOneGestureOnTheHalfUnderTheMouse)
{
    struct Case { float x; int flags; const char* numTrace; const char* denomTrace; };
    // A delta of 0.15 moves the position by 0.0375. That is about 1.16 denominator steps, which
    // rounds to one, and more than the numerator's half step of 0.0333. Shift cuts the move to a
    // tenth, 0.00375, too little for a step, yet the gesture is still sent.
    const Case cases[] = {
        { 10.0f, 0, "begin value(2) end", "" }, // 0.0375 is more than half of the numerator's step
        { 50.0f, 0, "", "begin value(17) end" },
        { 32.0f, 0, "", "begin value(17) end" }, // the middle belongs to the denominator
        { 10.0f, shift, "begin end", "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.x);
        plugin.setPlain (rateNum, 1.0f);
        plugin.setPlain (rateDenom, 16.0f);
        clearHosts();

        mouse.wheel ({ c.x, 11.0f }, 0.15f, c.flags);

        EXPECT_EQ (numHost.trace(), c.numTrace);
        EXPECT_EQ (denomHost.trace(), c.denomTrace);
    }

    // Downwards on the numerator's minimum: clamped, nothing changes.
    plugin.setPlain (rateNum, 1.0f);
    clearHosts();
    // The turn asks for -0.125 from the bottom of the range, so the stored position must stop at 0
    // instead of going negative.
    mouse.wheel ({ 10.0f, 11.0f }, -0.5f);
    EXPECT_EQ (numHost.trace(), "begin end");
    EXPECT_EQ (ratio.getNumeratorValue(), 0.0f);
}

TEST_F (RatioSelectorTest, FollowsBothParametersAndNotifiesItsListenersAfterEveryHandler)
{
    plugin.setPlain (rateNum, 12.0f);
    plugin.setPlain (rateDenom, 32.0f);
    EXPECT_EQ (ratio.getNumeratorText(), "12");
    EXPECT_EQ (ratio.getDenominatorText(), "32");
    // The position counts from the minimum of 1: (12 - 1) / 15 for the numerator and (32 - 1) / 31
    // for the denominator.
    EXPECT_FLOAT_EQ (ratio.getNumeratorValue(), 11.0f / 15.0f);
    EXPECT_FLOAT_EQ (ratio.getDenominatorValue(), 1.0f);

    ChangeCounter<Korvelin_RatioSelector> counter;
    ratio.addListener (&counter);
    mouse.down ({ 10.0f, 11.0f });
    mouse.drag ({ 10.0f, 5.0f });
    mouse.up ({ 10.0f, 5.0f });
    mouse.wheel ({ 50.0f, 11.0f }, 0.1f);
    // One call each for press, drag, release and wheel, although no value changes: 6 pixels give
    // 0.012, below the numerator's half step, and the denominator is already at its maximum.
    EXPECT_EQ (counter.calls, 4);
    ratio.removeListener (&counter);
}

TEST_F (RatioSelectorTest, DrawsTheNumbersAQuarterOfTheWidthBesideAColon)
{
    const auto ink = juce::Colour (0xff00c0ff);
    ratio.setColour (Korvelin_RatioSelector::textColourId, ink);
    ratio.setColour (Korvelin_RatioSelector::spareColourId, juce::Colours::red);

    const auto image = render (ratio);
    // The box is the text colour at one eighth strength over the black background.
    const auto box = juce::Colours::black.interpolatedWith (ink, 0.125f);

    EXPECT_TRUE (pixelIs (image, 3, 11, box, 3));
    EXPECT_TRUE (pixelIs (image, 32, 1, juce::Colours::black));
    EXPECT_TRUE (pixelIs (image, 32, 21, juce::Colours::black));
    EXPECT_TRUE (findInk (image, juce::Colours::red, image.getBounds(), juce::Colours::black, 0.02f).isEmpty()) << "the spare colour is not drawn";

    // The colon's dots cover x 31 to 33 at y 8.5 to 10.5 and 12.5 to 14.5, with box between them.
    for (const auto x : { 31, 32 })
    {
        EXPECT_GT (coverage (image, x, 9, ink), 0.4f) << "upper dot, x " << x;
        EXPECT_GT (coverage (image, x, 13, ink), 0.4f) << "lower dot, x " << x;
        // Row 11 covers y 11 to 12, inside the gap from 10.5 to 12.5.
        EXPECT_TRUE (pixelIs (image, x, 11, box, 3)) << "between the dots";
        EXPECT_TRUE (pixelIs (image, x, 6, box, 3)) << "above the colon";
    }

    // The two search areas leave out x 29 to 35, so the colon cannot be counted as part of a
    // digit.
    const auto numerator = findInk (image, ink, { 0, 0, 29, 23 });
    const auto denominator = findInk (image, ink, { 35, 0, 29, 23 });
    ASSERT_FALSE (numerator.isEmpty());
    ASSERT_FALSE (denominator.isEmpty());
    // The centres are expected at a quarter and three quarters of the width, 16 and 48. The
    // tolerance allows for digits whose ink is not centred in their own advance width.
    EXPECT_NEAR (middleX (numerator), 16.0f, 1.5f) << "\"1\"";
    EXPECT_NEAR (middleX (denominator), 48.0f, 1.5f) << "\"16\"";
    EXPECT_GT (denominator.getWidth(), numerator.getWidth()) << "two digits on the right";
}

TEST (RatioSelector, WithUnknownParametersShowsZeroToZeroAndReachesNoParameter)
{
    Plugin plugin;
    // The recorders watch the real rate parameters, so an edit that went to them by mistake would
    // be caught.
    HostRecorder numHost (plugin.parameter (rateNum));
    HostRecorder denomHost (plugin.parameter (rateDenom));
    Korvelin_RatioSelector ratio (plugin.state(), "NoSuchNumerator", "NoSuchDenominator");
    ratio.setBounds (0, 0, 64, 23);
    Mouse mouse { ratio, {}, 1 }; // wheel turns report one click

    for (const auto x : { 10.0f, 50.0f })
    {
        mouse.down ({ x, 11.0f });
        mouse.drag ({ x, -100.0f });
        mouse.up ({ x, -100.0f });
        mouse.wheel ({ x, 11.0f }, 1.0f);
        mouse.down ({ x, 11.0f }, leftButton | alt);
        mouse.up ({ x, 11.0f });
    }

    EXPECT_EQ (ratio.getNumeratorText(), "0");
    EXPECT_EQ (ratio.getDenominatorText(), "0");
    // The joined traces are empty only if both are, so one comparison covers both parameters.
    EXPECT_EQ (numHost.trace() + denomHost.trace(), "");
}
