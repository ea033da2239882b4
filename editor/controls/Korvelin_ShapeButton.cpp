/*
 * Draws a line icon, chosen by the shape number, in place of the usual text button look. setShape
 * stores the number and requests a repaint; paint then builds the path anew for the current size
 * and strokes it in a colour picked from the live mouse state.
 */
#include "Korvelin_ShapeButton.h"

namespace korvelin
{
Korvelin_ShapeButton::Korvelin_ShapeButton()
    : juce::TextButton ("Shape")
{
    setTriggeredOnMouseDown (true);
    setColours (*this, { { shapeColourId, juce::Colours::white }, { pressedShapeColourId, juce::Colours::grey } });
}

Korvelin_ShapeButton::~Korvelin_ShapeButton() = default;

void Korvelin_ShapeButton::setShape (int newShape)
{
    if (newShape != shape)
    {
        shape = newShape;
        repaint();
    }
}

juce::Path Korvelin_ShapeButton::createShapePath (float w, float h) const
{
    juce::Path path;

    switch (shape)
    {
        case cornerTopLeft:
            // The corner marks follow the button's size: at 20 by 20 this one runs through (7,
            // 12), (7, 7) and (12, 7), and the opposite corner is the same figure given half a
            // turn.
            path.startNewSubPath (7.0f, h - 8.0f);
            path.lineTo (7.0f, 7.0f);
            path.lineTo (w - 8.0f, 7.0f);
            break;

        case cornerBottomRight:
            path.startNewSubPath (8.0f, h - 7.0f);
            path.lineTo (w - 7.0f, h - 7.0f);
            path.lineTo (w - 7.0f, 8.0f);
            break;

        case chevronLeft:
            // From here on the coordinates are fixed: the chevrons and the box centre on (10, 10),
            // the middle of a 20 by 20 button, whatever the real size.
            path.startNewSubPath (12.0f, 6.0f);
            path.lineTo (8.0f, 10.0f);
            path.lineTo (12.0f, 14.0f);
            break;

        case chevronRight:
            path.startNewSubPath (8.0f, 6.0f);
            path.lineTo (12.0f, 10.0f);
            path.lineTo (8.0f, 14.0f);
            break;

        case plus:
            path.startNewSubPath (8.0f, 6.0f);
            path.lineTo (8.0f, 14.0f);
            path.startNewSubPath (4.0f, 10.0f);
            path.lineTo (12.0f, 10.0f);
            break;

        case box:
            path.addRoundedRectangle (5.0f, 6.0f, 10.0f, 8.0f, 1.5f, 1.5f, true, true, true, true);
            break;

        default:
            break;
    }

    return path;
}

void Korvelin_ShapeButton::paint (juce::Graphics& g)
{
    g.setColour (findColour (isMouseButtonDown() ? pressedShapeColourId : shapeColourId));
    // The stroke reaches 1 pixel to each side of the path, so a vertical line at 7 covers 6 to 8.
    g.strokePath (createShapePath ((float) getWidth(), (float) getHeight()),
                  juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void Korvelin_ShapeButton::buttonClicked (juce::Button*)
{
    repaint();
}

} // namespace korvelin
