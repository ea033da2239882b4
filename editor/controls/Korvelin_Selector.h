#pragma once

#include "look/ControlConventions.h"
#include "ControlListeners.h"
#include "Korvelin_ParameterAttachment.h"
#include "Korvelin_ParameterListener.h"
#include "PressGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The choice selector: a small translucent box that shows its parameter's own text for the current
    value and changes the parameter by vertical drag or by the mouse wheel.

    A drag moves a stored position by 0.01 per pixel (up raises it), so 100 pixels sweep the whole
    range; the parameter snaps that position to its own steps and the selector then takes over the
    snapped position, so a stepped parameter moves one step for every half step of travel beyond the
    last one. Presses and drags form one host change gesture; each wheel event is a gesture of its own.
    A double-click's second press or an Alt-press sends the parameter back to its default without a
    gesture, and the drag that follows it changes nothing. Its listeners hear of every press, drag,
    release and wheel event.
*/
class Korvelin_Selector : public juce::Component,
                          public Korvelin_ParameterListener,
                          public ControlListeners<Korvelin_Selector>
{
public:
    /** Colour identifiers of the selector. */
    enum ColourIds
    {
        spareColourId = ControlColourId::value0,  ///< not drawn
        textColourId = ControlColourId::value1    ///< the box (faintly) and the text
    };

    /** Binds the selector to the parameter with the given identifier and shows its current text. */
    Korvelin_Selector (juce::AudioProcessorValueTreeState& state, juce::String parameterId);

    ~Korvelin_Selector() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Follows the bound parameter: takes over its normalised value and its text. */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    /** The stored position, 0 to 1: the parameter's normalised value, or a drag or wheel position
        between two of its steps.
    */
    float getValue() const noexcept { return value; }

    /** The text that the selector draws. */
    const juce::String& getText() const noexcept { return text; }

private:
    Korvelin_ParameterAttachment attachment;
    PressGesture gesture;
    juce::String text { "0" };
    float value = 0.0f;
    float lastMouseY = 0.0f;
    float resetting = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Selector)
};

} // namespace korvelin
