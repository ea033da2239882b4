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
/** The rate selector: a translucent box split by a colon that shows two parameters as a ratio,
    numerator on the left and denominator on the right.

    The half under the mouse at the press is the one a drag changes, wherever the mouse goes
    afterwards; a wheel event changes the half it is turned over. A drag moves that half's stored
    position by 0.002 per pixel (up raises it), so 500 pixels sweep a whole range, and the parameter
    snaps the position to its whole numbers. Presses and drags form one host change gesture on the
    pressed half's parameter; each wheel event is a gesture of its own. A double-click's second press
    or an Alt-press sends both parameters back to their defaults, whichever half it hits, without a
    gesture; the drag that follows it changes nothing. Its listeners hear of every press, drag, release
    and wheel event.
*/
class Korvelin_RatioSelector : public juce::Component,
                               public Korvelin_ParameterListener,
                               public ControlListeners<Korvelin_RatioSelector>
{
public:
    /** Colour identifiers of the rate selector. */
    enum ColourIds
    {
        spareColourId = ControlColourId::value0,  ///< not drawn
        textColourId = ControlColourId::value1    ///< the box (faintly), the colon and the texts
    };

    /** Binds the two halves to the numerator and denominator parameters and shows their texts. */
    Korvelin_RatioSelector (juce::AudioProcessorValueTreeState& state, juce::String numeratorId, juce::String denominatorId);

    ~Korvelin_RatioSelector() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    /** Follows both parameters: takes over the changed one's normalised value and text. */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    /** The numerator's stored position, 0 to 1. */
    float getNumeratorValue() const noexcept { return numeratorValue; }

    /** The denominator's stored position, 0 to 1. */
    float getDenominatorValue() const noexcept { return denominatorValue; }

    /** The text drawn in the left half. */
    const juce::String& getNumeratorText() const noexcept { return numeratorText; }

    /** The text drawn in the right half. */
    const juce::String& getDenominatorText() const noexcept { return denominatorText; }

private:
    enum Half
    {
        none = 0,
        numerator = 1,
        denominator = 2
    };

    /** The half that holds x; a point exactly on the middle belongs to the denominator. */
    int halfAt (float x) const noexcept;

    Korvelin_ParameterAttachment numeratorAttachment;
    Korvelin_ParameterAttachment denominatorAttachment;
    PressGesture gesture;
    juce::String numeratorText { "0" };
    juce::String denominatorText { "0" };
    float numeratorValue = 0.0f;
    float denominatorValue = 0.0f;
    int activePart = none;
    float lastMouseY = 0.0f;
    float resetting = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_RatioSelector)
};

} // namespace korvelin
