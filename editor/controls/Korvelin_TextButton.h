#pragma once

#include "look/ControlConventions.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** A button that draws one line of text centred in its bounds, in the title font; the preset bar shows
    the current preset's name with it.

    Like the shape button it fires at the press, not at the release, and replaces the framework's button
    drawing with its own: the text takes one colour while a mouse button is held on it and the other
    otherwise, and a text wider than the button ends in an ellipsis. The framework button's own text is
    not drawn; the shown text is set with setText.
*/
class Korvelin_TextButton : public juce::TextButton,
                            public juce::Button::Listener
{
public:
    /** Colour identifiers of the button. */
    enum ColourIds
    {
        textColourId = ControlColourId::button0,        ///< the text while no mouse button is held on it
        pressedTextColourId = ControlColourId::button1  ///< the text while a mouse button is held on it
    };

    Korvelin_TextButton();
    ~Korvelin_TextButton() override;

    /** Shows another text. */
    void setText (juce::String newText);

    /** The text that the button draws. */
    const juce::String& getText() const noexcept { return text; }

    void paint (juce::Graphics& g) override;
    void buttonClicked (juce::Button* button) override;

private:
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_TextButton)
};

} // namespace korvelin
