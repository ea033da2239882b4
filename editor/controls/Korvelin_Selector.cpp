/*
 * Edits one parameter through a stored position. Drags and wheel events change value and hand it
 * to the attachment; a resulting parameter change returns through parameterChanged, which replaces
 * value with the snapped position and fetches the text to draw. mouseDown records the starting y
 * and either opens a gesture or marks the press as a reset, and mouseUp finishes both cases.
 */
#include "Korvelin_Selector.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
namespace
{
/** Position change per pixel of vertical drag: 100 pixels sweep the whole range. */
constexpr float kDragSensitivity = 0.01f;
} // namespace

Korvelin_Selector::Korvelin_Selector (juce::AudioProcessorValueTreeState& state, juce::String parameterId)
    : attachment (state, parameterId)
{
    setColours (*this, { { spareColourId, Colours::grey }, { textColourId, Colours::white } });

    attachment.setListener (this);
}

Korvelin_Selector::~Korvelin_Selector() = default;

void Korvelin_Selector::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (findColour (textColourId));
    g.setOpacity (0.125f);
    g.fillRoundedRectangle (0.0f, 2.0f, w, h - 4.0f, 8.0f);

    // One pixel above the box's middle: the font's descender space makes the text look centred there.
    g.setOpacity (1.0f);
    g.setFont (Fonts::time);
    g.drawText (text, juce::Rectangle<float> (0.0f, -1.0f, w, h), juce::Justification::centred, true);
}

void Korvelin_Selector::mouseDown (const juce::MouseEvent& event)
{
    lastMouseY = event.position.y;

    if (isResetPress (event))
    {
        // Stays set until mouseUp, so that a drag after the reset cannot move the value away from
        // the default.
        resetting = 1.0f;
        attachment.recallDefault();
    }
    else
    {
        gesture.begin (attachment);
    }

    notifyControlListeners();
}

void Korvelin_Selector::mouseDrag (const juce::MouseEvent& event)
{
    if (resetting == 0.0f)
    {
        const auto travel = lastMouseY - event.position.y;
        lastMouseY = event.position.y;
        // On a linear range of 0 to 4 in whole steps, 10 pixels up from 0.25 give 0.35, which
        // still snaps to 1; an event with 10 more gives 0.45, which snaps to 2, and value becomes
        // 0.5.
        value = juce::jlimit (0.0f, 1.0f, value + travel * kDragSensitivity);
        repaint();
        attachment.setNormalisedValue (value);
    }

    notifyControlListeners();
}

void Korvelin_Selector::mouseUp (const juce::MouseEvent&)
{
    resetting = 0.0f;
    gesture.end();

    notifyControlListeners();
}

void Korvelin_Selector::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // The result stays in value unless parameterChanged replaces it, so the next wheel event
    // continues from there.
    value = applyWheelRule (value, event, wheel);
    repaint();
    setValueAsOwnGesture (attachment, value);

    notifyControlListeners();
}

void Korvelin_Selector::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr || parameter->getParameterID() != attachment.getParameterId())
        return;

    const auto normalised = parameter->convertTo0to1 (plainValue);
    value = juce::jlimit (0.0f, 1.0f, normalised);
    repaint();
    text = parameter->getText (normalised, 100);
}

} // namespace korvelin
