/*
 * Keeps one flag, isOpen, that a press flips, and draws from it: paint shows the cross when it is
 * set and the three dots otherwise.
 */
#include "Korvelin_MenuButton.h"

#include "look/Colours.h"

namespace korvelin
{
Korvelin_MenuButton::Korvelin_MenuButton()
{
    setColours (*this, { { spareColourId, Colours::grey }, { iconColourId, Colours::white } });
}

Korvelin_MenuButton::~Korvelin_MenuButton() = default;

void Korvelin_MenuButton::mouseDown (const juce::MouseEvent&)
{
    isOpen = ! isOpen;
    repaint();
}

void Korvelin_MenuButton::mouseUp (const juce::MouseEvent&)
{
}

void Korvelin_MenuButton::paint (juce::Graphics& g)
{
    const auto cx = (float) getWidth() * 0.5f;
    const auto cy = (float) getHeight() * 0.5f;

    g.setColour (findColour (iconColourId));

    if (isOpen)
    {
        juce::Path cross;
        cross.startNewSubPath (cx - 4.0f, cy - 4.0f);
        cross.lineTo (cx + 4.0f, cy + 4.0f);
        // Starting a new sub-path lifts the pen, so the two diagonals stay separate strokes.
        cross.startNewSubPath (cx - 4.0f, cy + 4.0f);
        cross.lineTo (cx + 4.0f, cy - 4.0f);
        g.strokePath (cross, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    // The list holds left edges: in a button 20 pixels wide cx is 10, so the 3-pixel dots start at
    // 4, 9 and 14.
    for (const auto left : { cx - 6.0f, cx - 1.0f, cx + 4.0f })
    {
        juce::Path dot;
        dot.addEllipse (left, cy - 1.0f, 3.0f, 3.0f);
        g.fillPath (dot);
    }
}

} // namespace korvelin
