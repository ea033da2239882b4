#pragma once

#include "look/ControlConventions.h"
#include "ControlListeners.h"
#include "Korvelin_ParameterAttachment.h"
#include "Korvelin_ParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** A two-state switch for one on/off parameter, drawn as two short dashes beside a long bar.

    The dashes are lit while the parameter is off and the bar while it is on, so the switch reads like
    a short note against a tied one. Every press, with any mouse button, flips the parameter inside a
    host change gesture that the release closes; the drawing follows the parameter only, so it also
    shows changes made by the host or by a preset. The switch has no drag or wheel handling: a wheel
    turned over it passes on to its parent. Its listeners hear of every press and release.
*/
class Korvelin_DotSwitch : public juce::Component,
                           public Korvelin_ParameterListener,
                           public ControlListeners<Korvelin_DotSwitch>
{
public:
    /** Colour identifiers of the switch. */
    enum ColourIds
    {
        unlitColourId = ControlColourId::menu0,  ///< the bar while off, the dashes while on
        litColourId = ControlColourId::menu1     ///< the dashes while off, the bar while on
    };

    /** Binds the switch to the parameter with the given identifier and shows its current state. */
    Korvelin_DotSwitch (juce::AudioProcessorValueTreeState& state, juce::String parameterId);

    ~Korvelin_DotSwitch() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;

    /** Follows the parameter: any value but 0 is on. */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

private:
    Korvelin_ParameterAttachment attachment;
    bool isOn = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_DotSwitch)
};

} // namespace korvelin
