#include "editor/PluginTestSupport.h"
#include "look/Colours.h"
#include "controls/Korvelin_DotSwitch.h"

using namespace component_test;
using korvelin::Korvelin_DotSwitch;

namespace
{
const juce::String gateTie = "GateTie";

const auto lit = juce::Colour (0xffff4020);
const auto unlit = juce::Colour (0xff20ff40);

/** A 34 x 20 switch on "GateTie", as the panel places it, with two colours that tell its parts apart. */
struct DotSwitchTest : ::testing::Test
{
    Plugin plugin;
    Korvelin_DotSwitch dotSwitch { plugin.state(), gateTie };
    HostRecorder host { plugin.parameter (gateTie) };
    Mouse mouse { dotSwitch, {}, 1 }; // wheel turns report one click

    DotSwitchTest()
    {
        dotSwitch.setBounds (0, 0, 34, 20);
        dotSwitch.setColour (Korvelin_DotSwitch::litColourId, lit);
        dotSwitch.setColour (Korvelin_DotSwitch::unlitColourId, unlit);
    }

    void click (int flags = leftButton, int clicks = 1)
    {
        mouse.down ({ 10.0f, 10.0f }, flags, clicks);
        mouse.up ({ 10.0f, 10.0f });
    }
};
} // namespace

TEST_F (DotSwitchTest, EveryPressFlipsTheParameterInsideAGestureThatTheReleaseCloses)
{
    mouse.down ({ 10.0f, 10.0f });
    EXPECT_EQ (host.trace(), "begin value(1)");
    mouse.up ({ 10.0f, 10.0f });
    EXPECT_EQ (host.trace(), "begin value(1) end");
    EXPECT_EQ (plugin.plain (gateTie), 1.0f);

    host.clear();
    click (rightButton);
    EXPECT_EQ (host.trace(), "begin value(0) end") << "any mouse button flips it";

    // A double-click is two presses, so it leaves the switch as it was.
    host.clear();
    click (leftButton, 1);
    click (leftButton, 2);
    EXPECT_EQ (host.trace(), "begin value(1) end begin value(0) end");
    EXPECT_EQ (plugin.plain (gateTie), 0.0f);

    // Modifier keys mean nothing to the switch.
    host.clear();
    click (leftButton | alt | shift);
    EXPECT_EQ (plugin.plain (gateTie), 1.0f);
}

TEST_F (DotSwitchTest, PressesFollowTheParameterNotTheirOwnRecord)
{
    // The host switched tie on while the editor was open: the next press turns it off.
    plugin.setPlain (gateTie, 1.0f);
    host.clear();
    click();
    EXPECT_EQ (host.trace(), "begin value(0) end");
}

TEST_F (DotSwitchTest, NotifiesItsListenersAtPressAndRelease)
{
    ChangeCounter<Korvelin_DotSwitch> counter;
    dotSwitch.addListener (&counter);
    click();
    EXPECT_EQ (counter.calls, 2);
    dotSwitch.removeListener (&counter);
}

TEST_F (DotSwitchTest, AWheelPassesOnToTheParentAndChangesNothing)
{
    struct WheelCatcher : juce::Component
    {
        int wheels = 0;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override { ++wheels; }
    } parent;
    parent.addAndMakeVisible (dotSwitch);

    mouse.wheel ({ 10.0f, 10.0f }, 0.5f);
    EXPECT_EQ (parent.wheels, 1);
    EXPECT_EQ (host.trace(), "");
    EXPECT_EQ (plugin.plain (gateTie), 0.0f);
}

TEST_F (DotSwitchTest, LightsTheDashesWhenOffAndTheBarWhenOn)
{
    // Dash one spans x 0 to 7.5, dash two 8.5 to 16, the bar 20 to 34, all at y 8 to 12.
    struct Probe { int x; bool onDash; };
    const Probe inside[] = { { 3, true }, { 12, true }, { 22, false }, { 27, false }, { 32, false } };

    for (const auto tie : { 0.0f, 1.0f })
    {
        plugin.setPlain (gateTie, tie);
        const auto image = render (dotSwitch);
        SCOPED_TRACE (tie == 0.0f ? "off" : "on");

        for (const auto& probe : inside)
        {
            const auto expected = (probe.onDash == (tie == 0.0f)) ? lit : unlit;
            EXPECT_TRUE (pixelIs (image, probe.x, 9, expected));
            EXPECT_TRUE (pixelIs (image, probe.x, 10, expected));
        }

        // Rows 7 and 12 lie just outside the parts, x 18 between dash two and the bar.
        for (const auto& gap : { juce::Point<int> (3, 7), juce::Point<int> (27, 7), juce::Point<int> (3, 12),
                                 juce::Point<int> (27, 12), juce::Point<int> (18, 10) })
            EXPECT_TRUE (pixelIs (image, gap.x, gap.y, juce::Colours::black));

        // The two dashes meet no closer than a pixel's width: only their rounded ends touch x 7 and 8.
        for (const auto x : { 7, 8 })
            EXPECT_LT (coverage (image, x, 10, tie == 0.0f ? lit : unlit), 0.5f) << "x " << x;
    }
}

TEST (DotSwitch, StartsWithThePanelsDefaultColoursAndTheParametersState)
{
    Plugin plugin;
    plugin.setPlain (gateTie, 1.0f);
    Korvelin_DotSwitch dotSwitch (plugin.state(), gateTie);
    dotSwitch.setBounds (0, 0, 34, 20);

    const auto image = render (dotSwitch);
    EXPECT_TRUE (pixelIs (image, 27, 10, korvelin::Colours::white)) << "on from its first paint";
    EXPECT_TRUE (pixelIs (image, 3, 10, korvelin::Colours::grey));
}

TEST (DotSwitch, WithAnUnknownParameterStaysOffAndSendsNothing)
{
    Plugin plugin;
    HostRecorder host (plugin.parameter (gateTie));
    Korvelin_DotSwitch dotSwitch (plugin.state(), "NoSuchParameter");
    dotSwitch.setBounds (0, 0, 34, 20);
    Mouse mouse { dotSwitch };

    mouse.down ({ 10.0f, 10.0f });
    mouse.up ({ 10.0f, 10.0f });

    EXPECT_EQ (host.trace(), "");
    EXPECT_TRUE (pixelIs (render (dotSwitch), 3, 10, korvelin::Colours::white)) << "the dashes stay lit";
}
