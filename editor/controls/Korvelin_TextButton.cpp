/*
 * Keeps its own text and looks up the text colour at each paint, choosing by whether a mouse
 * button is held on it, so a new text or press state shows only once a repaint has run.
 */
#include "Korvelin_TextButton.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
Korvelin_TextButton::Korvelin_TextButton()
    : juce::TextButton ("Text")
{
    setTriggeredOnMouseDown (true);
    setColours (*this, { { textColourId, Colours::white }, { pressedTextColourId, Colours::grey } });
}

Korvelin_TextButton::~Korvelin_TextButton() = default;

void Korvelin_TextButton::setText (juce::String newText)
{
    text = std::move (newText);
    // Nothing else here tells the framework that the picture is stale.
    repaint();
}

void Korvelin_TextButton::paint (juce::Graphics& g)
{
    g.setColour (findColour (isMouseButtonDown() ? pressedTextColourId : textColourId));
    g.setFont (Fonts::title);
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}

void Korvelin_TextButton::buttonClicked (juce::Button*)
{
    repaint();
}

} // namespace korvelin
