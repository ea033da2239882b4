#include "editor/ComponentTestSupport.h"
#include "controls/Korvelin_ShapeButton.h"

#include <vector>

using namespace component_test;
using korvelin::Korvelin_ShapeButton;

namespace
{
struct ShapeCase
{
    int shape;
    int size;
    std::vector<juce::Point<int>> stroked;   ///< pixels the two-pixel stroke covers
    std::vector<juce::Point<int>> untouched; ///< pixels a nearby wrong drawing would cover
};

/** The pixels of the 2-pixel-wide strokes, worked out from each drawing's corner points. */
const ShapeCase shapeCases[] = {
    // Corner from (7, 12) up to (7, 7) and right to (12, 7); the round caps end a pixel beyond.
    { 0, 20, { { 6, 10 }, { 7, 10 }, { 10, 6 }, { 10, 7 }, { 6, 6 } }, { { 10, 10 }, { 13, 13 }, { 9, 10 }, { 10, 9 }, { 7, 13 }, { 13, 7 } } },
    // Corner from (8, 13) right to (13, 13) and up to (13, 8).
    { 1, 20, { { 12, 10 }, { 13, 10 }, { 10, 12 }, { 10, 13 }, { 13, 13 } }, { { 11, 11 }, { 6, 6 }, { 10, 10 }, { 15, 10 }, { 6, 13 }, { 13, 6 } } },
    // The corner marks follow the button's size: at 30 x 30 from (8, 23) to (23, 23) and up to (23, 8).
    { 1, 30, { { 22, 15 }, { 15, 22 } }, { { 12, 10 }, { 10, 12 } } },
    // Chevron left (12, 6) to (8, 10) to (12, 14); chevron right mirrored.
    { 2, 20, { { 8, 10 }, { 9, 8 }, { 9, 11 } }, { { 11, 10 }, { 12, 10 } } },
    { 3, 20, { { 11, 10 }, { 10, 8 }, { 10, 11 } }, { { 8, 10 }, { 7, 10 } } },
    // Plus: vertical at x 8 from y 6 to 14, horizontal at y 10 from x 4 to 12, off the button's middle.
    { 4, 20, { { 7, 7 }, { 8, 12 }, { 5, 9 }, { 11, 10 } }, { { 10, 7 }, { 13, 10 }, { 10, 13 } } },
    // Box from x 5 to 15 and y 6 to 14, outline only.
    { 5, 20, { { 4, 10 }, { 15, 10 }, { 10, 5 }, { 10, 14 } }, { { 10, 10 }, { 7, 9 }, { 2, 10 }, { 17, 10 } } },
};
} // namespace

TEST (ShapeButton, StrokesEachDrawingWhereItsPointsLie)
{
    for (const auto& c : shapeCases)
    {
        SCOPED_TRACE ("shape " + juce::String (c.shape) + " at " + juce::String (c.size));
        Korvelin_ShapeButton button;
        button.setBounds (0, 0, c.size, c.size);
        button.setShape (c.shape);

        const auto image = render (button);

        for (const auto& p : c.stroked)
            EXPECT_GT (coverage (image, p.x, p.y, juce::Colours::white), 0.6f) << "stroked " << p.toString();

        for (const auto& p : c.untouched)
            EXPECT_LT (coverage (image, p.x, p.y, juce::Colours::white), 0.1f) << "untouched " << p.toString();
    }
}

TEST (ShapeButton, DrawsNothingForAnUnknownShape)
{
    for (const auto shape : { 6, -1 })
    {
        Korvelin_ShapeButton button;
        button.setBounds (0, 0, 20, 20);
        button.setShape (shape);
        EXPECT_TRUE (findInk (render (button), juce::Colours::white, { 0, 0, 20, 20 }, juce::Colours::black, 0.02f).isEmpty())
            << "shape " << shape;
    }
}

TEST (ShapeButton, DrawsInItsIdleColourAndKeepsTheNumberItWasGiven)
{
    Korvelin_ShapeButton button;
    button.setBounds (0, 0, 20, 20);
    EXPECT_EQ (button.getShape(), 0);

    const auto ink = juce::Colour (0xff30d060);
    button.setColour (Korvelin_ShapeButton::shapeColourId, ink);
    button.setColour (Korvelin_ShapeButton::pressedShapeColourId, juce::Colours::red);
    button.setShape (5);
    button.setShape (5);

    EXPECT_EQ (button.getShape(), 5);
    EXPECT_TRUE (pixelIs (render (button), 4, 10, ink));
}
