/*
 * Checks a button that toggles between closed and open at each press, first through its state flag
 * and then through the pixels it paints. The tests send presses straight to the component, render
 * it to an image and probe fixed pixels, so the coordinates below hold only for the 35 x 20 bounds
 * the fixture sets.
 */
#include "editor/ComponentTestSupport.h"
#include "look/Colours.h"
#include "controls/Korvelin_MenuButton.h"

using namespace component_test;
using korvelin::Korvelin_MenuButton;

namespace
{
/** A 35 x 20 menu button, as the panel places it: cx 17.5, cy 10. */
struct MenuButtonTest : ::testing::Test
{
    Korvelin_MenuButton button;
    Mouse mouse { button };

    MenuButtonTest() { button.setBounds (0, 0, 35, 20); }
};

// The dots fill the circles in the 3 x 3 squares at (11.5, 9), (16.5, 9) and (21.5, 9).
const juce::Point<int> dotPixels[] = { { 12, 10 }, { 17, 10 }, { 22, 10 } };
// Each probe lies just outside the squares: pixel 15 covers x 15 to 16, between 14.5 and 16.5, and
// rows 8 and 12 end and begin where the squares do, at y 9 and 12.
const juce::Point<int> betweenDots[] = { { 10, 10 }, { 15, 10 }, { 20, 10 }, { 25, 10 }, { 17, 8 }, { 17, 12 } };
// The X runs from (13.5, 6) to (21.5, 14) and from (13.5, 14) to (21.5, 6).
const juce::Point<int> crossPixels[] = { { 14, 6 }, { 20, 13 }, { 14, 13 }, { 20, 6 }, { 17, 9 } };
} // namespace

TEST_F (MenuButtonTest, EveryPressFlipsItWhateverTheButtonAndTheReleaseDoesNothing)
{
    EXPECT_FALSE (button.isOpen);

    mouse.down ({ 17.0f, 10.0f });
    EXPECT_TRUE (button.isOpen);
    mouse.up ({ 17.0f, 10.0f });
    EXPECT_TRUE (button.isOpen);

    mouse.down ({ 17.0f, 10.0f }, rightButton);
    mouse.up ({ 17.0f, 10.0f });
    EXPECT_FALSE (button.isOpen);

    mouse.down ({ 17.0f, 10.0f }, leftButton | alt | shift);
    mouse.up ({ 17.0f, 10.0f });
    EXPECT_TRUE (button.isOpen);

    // A double-click is two presses and leaves the button as it was.
    mouse.down ({ 17.0f, 10.0f }, leftButton, 1);
    mouse.up ({ 17.0f, 10.0f });
    // The button comes in open, the first press closes it and this one, with a click count of 2,
    // opens it again. Ignoring the second press would leave it closed.
    mouse.down ({ 17.0f, 10.0f }, leftButton, 2);
    mouse.up ({ 17.0f, 10.0f });
    EXPECT_TRUE (button.isOpen);
}

TEST_F (MenuButtonTest, ShowsThreeDotsWhenClosedAndAnXWhenOpen)
{
    const auto ink = juce::Colour (0xff00e0a0);
    button.setColour (Korvelin_MenuButton::iconColourId, ink);
    button.setColour (Korvelin_MenuButton::spareColourId, juce::Colours::red);

    const auto closed = render (button);
    // Pixel (12, 10) reaches at most about 1.12 from the dot's centre (13, 10.5), inside the
    // radius of 1.5, so it is fully covered and can match the ink exactly.
    for (const auto& p : dotPixels)
        EXPECT_TRUE (pixelIs (closed, p.x, p.y, ink)) << "dot " << p.toString();
    for (const auto& p : betweenDots)
        EXPECT_LT (coverage (closed, p.x, p.y, ink), 0.1f) << "between " << p.toString();
    for (const auto& p : { juce::Point<int> (14, 6), juce::Point<int> (20, 13) })
        EXPECT_LT (coverage (closed, p.x, p.y, ink), 0.1f) << "no X while closed " << p.toString();

    mouse.down ({ 17.0f, 10.0f });
    const auto open = render (button);
    for (const auto* image : { &closed, &open })
        EXPECT_TRUE (findInk (*image, juce::Colours::red, image->getBounds(), juce::Colours::black, 0.02f).isEmpty()) << "the spare colour is not drawn";
    // A diagonal edge can leave part of a pixel uncovered, hence a minimum coverage instead of an
    // exact colour.
    for (const auto& p : crossPixels)
        EXPECT_GT (coverage (open, p.x, p.y, ink), 0.6f) << "X " << p.toString();
    // Two of these were dot pixels while closed, so this also proves that the dots are gone.
    for (const auto& p : { juce::Point<int> (12, 10), juce::Point<int> (22, 10), juce::Point<int> (17, 4), juce::Point<int> (11, 10) })
        EXPECT_LT (coverage (open, p.x, p.y, ink), 0.1f) << "outside the X " << p.toString();
}

TEST_F (MenuButtonTest, DrawsInWhiteByDefault)
{
    EXPECT_TRUE (pixelIs (render (button), 12, 10, korvelin::Colours::white));
}
