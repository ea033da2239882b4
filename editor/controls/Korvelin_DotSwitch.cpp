/*
 * Sends each press out as a parameter change and draws what comes back. mouseDown passes the
 * opposite of isOn to the attachment, and parameterChanged, the one place that writes isOn, stores
 * the new state and repaints. A press opens a gesture that mouseUp must close, so the two handlers
 * work as a pair.
 */
#include "Korvelin_DotSwitch.h"

#include "look/Colours.h"

namespace korvelin
{
Korvelin_DotSwitch::Korvelin_DotSwitch (juce::AudioProcessorValueTreeState& state, juce::String parameterId)
    : attachment (state, parameterId)
{
    setColours (*this, { { unlitColourId, Colours::grey }, { litColourId, Colours::white } });

    attachment.setListener (this);
}

Korvelin_DotSwitch::~Korvelin_DotSwitch() = default;

void Korvelin_DotSwitch::paint (juce::Graphics& g)
{
    // A switch 40 wide and 20 high gets dashes at x = 0 to 9 and 10 to 19 and a bar from 23 to 40,
    // all with their top at y = 8.
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const auto y = (h - 4.0f) * 0.5f;
    const auto quarter = w * 0.25f;
    const auto half = w * 0.5f;

    g.setColour (findColour (isOn ? unlitColourId : litColourId));
    g.fillRoundedRectangle (0.0f, y, quarter - 1.0f, 4.0f, 2.0f);
    g.fillRoundedRectangle (quarter, y, quarter - 1.0f, 4.0f, 2.0f);

    g.setColour (findColour (isOn ? litColourId : unlitColourId));
    g.fillRoundedRectangle (half + 3.0f, y, half - 3.0f, 4.0f, 2.0f);
}

void Korvelin_DotSwitch::mouseDown (const juce::MouseEvent&)
{
    // The state is not flipped here: it comes back through parameterChanged, so the switch never
    // shows a state the parameter does not hold.
    attachment.sendBeginGesture();
    attachment.setNormalisedValue (isOn ? 0.0f : 1.0f);

    // Kept last, because a listener may delete the switch.
    notifyControlListeners();
}

void Korvelin_DotSwitch::mouseUp (const juce::MouseEvent&)
{
    attachment.sendEndGesture();

    notifyControlListeners();
}

void Korvelin_DotSwitch::parameterChanged (juce::RangedAudioParameter*, float plainValue)
{
    isOn = plainValue != 0.0f;
    repaint();
}

} // namespace korvelin
