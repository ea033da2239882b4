#pragma once

#include "look/ControlConventions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** A small icon button that strokes one of six fixed line drawings: the two corner marks of the
    scale buttons, the left and right chevrons, the plus sign and the box of the preset bar.

    It is a framework button that fires at the press rather than at the release, so a release outside
    the button does not cancel the click; what a click does is up to the button listeners that its
    owner registers. The button replaces the framework's button drawing with its own: the drawing takes
    one colour while a mouse button is held on it and the other otherwise.
*/
class Korvelin_ShapeButton : public juce::TextButton,
                             public juce::Button::Listener
{
public:
    /** Colour identifiers of the button. */
    enum ColourIds
    {
        shapeColourId = ControlColourId::button0,        ///< the drawing while no mouse button is held on it
        pressedShapeColourId = ControlColourId::button1  ///< the drawing while a mouse button is held on it
    };

    /** The drawings, by shape number; any other number draws nothing. */
    enum Shape
    {
        cornerTopLeft = 0,     ///< scale down
        cornerBottomRight = 1, ///< scale up
        chevronLeft = 2,       ///< previous preset
        chevronRight = 3,      ///< next preset
        plus = 4,              ///< save preset
        box = 5                ///< load preset
    };

    Korvelin_ShapeButton();
    ~Korvelin_ShapeButton() override;

    /** Shows another drawing; a number already shown changes nothing. */
    void setShape (int newShape);

    /** The drawing's number. */
    int getShape() const noexcept { return shape; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    /** The outline of `shape` in a button of the given size; empty for an unknown number. */
    juce::Path createShapePath (float w, float h) const;

    int shape = cornerTopLeft;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_ShapeButton)
};

} // namespace korvelin
