/*
 * Checks that a shape button and a text button change to their pressed colour when the mouse goes
 * down on them and keep it until the mouse button is let go, even away from the button. The
 * fixture puts both in a desktop window and feeds events to its peer, then renders a button over
 * black and takes the brightest pixel as its ink. Both cases share one window and one clock, so
 * each must end with the mouse button up.
 */
#include "editor/ComponentTestSupport.h"
#include "look/Colours.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_TextButton.h"

using namespace component_test;

namespace
{
/** A real window holding the two kinds of button, driven through its peer like a user's mouse:
    only then does the framework know that a mouse button is held on a component.
*/
struct ButtonWindow : ::testing::Test
{
    juce::Component window;
    korvelin::Korvelin_ShapeButton shapeButton;
    korvelin::Korvelin_TextButton textButton;
    juce::int64 time = juce::Time::currentTimeMillis();

    ButtonWindow()
    {
        window.setBounds (100, 100, 200, 40);
        shapeButton.setBounds (0, 0, 20, 20);
        shapeButton.setShape (korvelin::Korvelin_ShapeButton::box);
        textButton.setBounds (40, 0, 150, 20);
        textButton.setText ("Default");
        window.addAndMakeVisible (shapeButton);
        window.addAndMakeVisible (textButton);
        window.setOpaque (true);
        // Only a component on the desktop has the peer that send() needs.
        window.addToDesktop (0);
        window.setVisible (true);
    }

    // The framework compares buttonDown with the state of the previous event to tell a move,
    // press, drag or release, so the order of calls decides what an event means.
    void send (juce::Point<float> position, bool buttonDown)
    {
        auto* peer = window.getPeer();
        ASSERT_NE (peer, nullptr);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position,
                                buttonDown ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 50);
    }

    /** The colour of the brightest pixel of the button's drawing over black. */
    static juce::Colour brightestInk (juce::Component& button)
    {
        const auto image = render (button);
        auto brightest = juce::Colours::black;

        // Blended edge pixels are darker than full ink on black, so they lose; a blank drawing
        // yields black.
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getPerceivedBrightness() > brightest.getPerceivedBrightness())
                    brightest = image.getPixelAt (x, y);

        return brightest;
    }

    static ::testing::AssertionResult drawsIn (juce::Component& button, juce::Colour colour)
    {
        const auto ink = brightestInk (button);

        // JUCE's white (255) and grey (128) lie 127 apart, far beyond 24, so one cannot pass for
        // the other.
        if (distance (ink, colour) <= 24)
            return ::testing::AssertionSuccess();

        return ::testing::AssertionFailure() << "drawn in " << ink.toDisplayString (false) << ", not " << colour.toDisplayString (false);
    }
};
} // namespace

TEST_F (ButtonWindow, ButtonsDrawInTheirPressedColourWhileTheMouseButtonIsHeld)
{
    struct Case { juce::Button* button; juce::Point<float> centre; juce::Colour idle; juce::Colour pressed; };
    // Centres are in window coordinates: the text button starts at x = 40 and is 150 wide, so 40 +
    // 75 = 115.
    const Case cases[] = {
        { &shapeButton, { 10.0f, 10.0f }, juce::Colours::white, juce::Colours::grey },
        { &textButton, { 115.0f, 10.0f }, korvelin::Colours::white, korvelin::Colours::grey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button->getName());
        ClickCounter counter;
        c.button->addListener (&counter);

        send (c.centre, false);
        EXPECT_TRUE (drawsIn (*c.button, c.idle));

        send (c.centre, true);
        EXPECT_EQ (counter.clicks, 1) << "at the press";
        EXPECT_TRUE (drawsIn (*c.button, c.pressed));

        // Dragged off the button, the mouse still holds it, and letting go there cancels nothing.
        send ({ 195.0f, 35.0f }, true);
        EXPECT_TRUE (drawsIn (*c.button, c.pressed));
        send ({ 195.0f, 35.0f }, false);
        EXPECT_TRUE (drawsIn (*c.button, c.idle));
        // The click came with the press, so the release outside adds none.
        EXPECT_EQ (counter.clicks, 1);

        // The counter dies with this pass of the loop, while the button lives on.
        c.button->removeListener (&counter);
    }
}
