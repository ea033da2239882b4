/*
 * Edits two parameters from one box. The mouse handlers work on stored 0 to 1 positions and send
 * them to the attachment of the half concerned; when the parameter changes as a result,
 * parameterChanged overwrites the position with the snapped one and fetches the text. mouseDown
 * fixes activePart and lastMouseY for the drags that follow, and mouseUp ends the gesture and
 * clears the reset flag.
 */
#include "Korvelin_RatioSelector.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
namespace
{
/** Position change per pixel of vertical drag: 500 pixels sweep a whole range. The rates have many
    more steps than the filter types, so they move five times finer than the choice selector.
*/
constexpr float kDragSensitivity = 0.002f;
} // namespace

Korvelin_RatioSelector::Korvelin_RatioSelector (juce::AudioProcessorValueTreeState& state,
                                                juce::String numeratorId,
                                                juce::String denominatorId)
    : numeratorAttachment (state, numeratorId),
      denominatorAttachment (state, denominatorId)
{
    setColours (*this, { { spareColourId, Colours::grey }, { textColourId, Colours::white } });

    // Each call sends the parameter's current value back through parameterChanged before
    // returning, which replaces the initial "0" text and position.
    numeratorAttachment.setListener (this);
    denominatorAttachment.setListener (this);
}

Korvelin_RatioSelector::~Korvelin_RatioSelector() = default;

int Korvelin_RatioSelector::halfAt (float x) const noexcept
{
    return (double) getWidth() * 0.5 > (double) x ? numerator : denominator;
}

void Korvelin_RatioSelector::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (findColour (textColourId));
    g.setOpacity (0.125f);
    g.fillRoundedRectangle (0.0f, 2.0f, w, h - 4.0f, 6.0f);

    g.setOpacity (1.0f);
    // The colon's two dots lie evenly about the middle: at a height of 24 they cover 9 to 11 and
    // 13 to 15, around 12.
    g.fillRoundedRectangle (w * 0.5f - 1.0f, h * 0.5f - 3.0f, 2.0f, 2.0f, 1.0f);
    g.fillRoundedRectangle (w * 0.5f - 1.0f, h * 0.5f + 1.0f, 2.0f, 2.0f, 1.0f);

    // Each number is centred a quarter of the width beside the colon, in whole pixels so that the
    // digits stay crisp.
    const auto offset = (float) (int) (w * 0.25f);
    g.setFont (Fonts::time);
    g.drawText (numeratorText, juce::Rectangle<float> (-offset, -1.0f, w, h), juce::Justification::centred, true);
    g.drawText (denominatorText, juce::Rectangle<float> (offset, -1.0f, w, h), juce::Justification::centred, true);
}

void Korvelin_RatioSelector::mouseDown (const juce::MouseEvent& event)
{
    lastMouseY = event.position.y;

    if (isResetPress (event))
    {
        resetting = 1.0f;
        activePart = none;
        numeratorAttachment.recallDefault();
        denominatorAttachment.recallDefault();
    }
    else
    {
        activePart = halfAt (event.position.x);
        gesture.begin (activePart == numerator ? numeratorAttachment : denominatorAttachment);
    }

    notifyControlListeners();
}

void Korvelin_RatioSelector::mouseDrag (const juce::MouseEvent& event)
{
    if (resetting == 0.0f)
    {
        // Screen y grows downwards, so an upward move gives positive travel; updating lastMouseY
        // makes each event count only its own movement.
        const auto travel = lastMouseY - event.position.y;
        lastMouseY = event.position.y;

        if (activePart == numerator)
        {
            // The unsnapped position is kept while the parameter's snapped value stays the same,
            // so small moves add up. On a linear whole-number range of 0 to 10, 20 pixels up from
            // 0.3 store 0.34, still 3; an event with 10 more gives 0.36, which snaps to 4, and
            // parameterChanged then stores 0.4.
            numeratorValue = juce::jlimit (0.0f, 1.0f, numeratorValue + travel * kDragSensitivity);
            repaint();
            numeratorAttachment.setNormalisedValue (numeratorValue);
        }
        else if (activePart == denominator)
        {
            denominatorValue = juce::jlimit (0.0f, 1.0f, denominatorValue + travel * kDragSensitivity);
            repaint();
            denominatorAttachment.setNormalisedValue (denominatorValue);
        }
    }

    notifyControlListeners();
}

void Korvelin_RatioSelector::mouseUp (const juce::MouseEvent&)
{
    resetting = 0.0f;
    gesture.end();

    notifyControlListeners();
}

void Korvelin_RatioSelector::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (halfAt (event.position.x) == numerator)
    {
        numeratorValue = applyWheelRule (numeratorValue, event, wheel);
        repaint();
        setValueAsOwnGesture (numeratorAttachment, numeratorValue);
    }
    else
    {
        denominatorValue = applyWheelRule (denominatorValue, event, wheel);
        repaint();
        setValueAsOwnGesture (denominatorAttachment, denominatorValue);
    }

    notifyControlListeners();
}

void Korvelin_RatioSelector::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;

    const auto normalised = parameter->convertTo0to1 (plainValue);
    const auto& id = parameter->getParameterID();

    if (id == numeratorAttachment.getParameterId())
    {
        numeratorValue = juce::jlimit (0.0f, 1.0f, normalised);
        // repaint only marks the area for later drawing, so the text assigned after it is the one
        // drawn.
        repaint();
        numeratorText = parameter->getText (normalised, 100);
    }

    // Not an else: if both halves are bound to the same parameter, one call updates both.
    if (id == denominatorAttachment.getParameterId())
    {
        denominatorValue = juce::jlimit (0.0f, 1.0f, normalised);
        repaint();
        denominatorText = parameter->getText (normalised, 100);
    }
}

} // namespace korvelin
