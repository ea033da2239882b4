#pragma once

#include "look/ControlConventions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The toggle that opens and closes the pattern menu: three dots while closed, an X while open.

    Every press, with any mouse button, flips `isOpen` and repaints; nothing is told. The owner reads
    the flag on its own timer and shows or hides the menu to match, so the button needs no listener.
*/
class Korvelin_MenuButton : public juce::Component
{
public:
    /** Colour identifiers of the button. */
    enum ColourIds
    {
        spareColourId = ControlColourId::menu0,  ///< not drawn
        iconColourId = ControlColourId::menu1    ///< the dots and the X
    };

    Korvelin_MenuButton();
    ~Korvelin_MenuButton() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** True while the pattern menu should be shown; flipped by every press. */
    bool isOpen = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_MenuButton)
};

} // namespace korvelin
