/*
 * Turns one parameter's value into label text, and a click into a notification. The constructor
 * styles the label and then registers with the attachment, which answers at once with the current
 * value; later changes take the same path through parameterChanged.
 */
#include "Korvelin_Label.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
namespace
{
constexpr int kMaximumTextLength = 100;
} // namespace

Korvelin_Label::Korvelin_Label (juce::AudioProcessorValueTreeState& state, juce::String parameterId)
    : juce::Label ({}, {}),
      attachment (state, parameterId)
{
    setFont (Fonts::label);
    setColour (juce::Label::textColourId, Colours::white);
    setJustificationType (juce::Justification::centred);
    attachment.setListener (this);
}

Korvelin_Label::~Korvelin_Label()
{
    attachment.setListener (nullptr);
}

void Korvelin_Label::mouseUp (const juce::MouseEvent&)
{
    // The framework label's own handling would start text editing; this label only reports the click.
    notifyControlListeners();
}

void Korvelin_Label::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    // getText expects the normalised form, so the plain value is converted back first.
    setText (parameter->getText (parameter->convertTo0to1 (plainValue), kMaximumTextLength),
             juce::dontSendNotification);
}

} // namespace korvelin
