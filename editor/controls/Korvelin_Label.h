#pragma once

#include "ControlListeners.h"
#include "Korvelin_ParameterAttachment.h"
#include "Korvelin_ParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** A text that shows one parameter's current value in the parameter's own words, such as "50.0 %".

    It follows the parameter through its attachment, whoever changes it, and is never editable: a click
    only tells the label's own listeners, at the release.
*/
class Korvelin_Label : public juce::Label,
                       public Korvelin_ParameterListener,
                       public ControlListeners<Korvelin_Label>
{
public:
    // The label's own listeners, not the framework label's text-change listeners.
    using ControlListeners<Korvelin_Label>::Listener;
    using ControlListeners<Korvelin_Label>::addListener;
    using ControlListeners<Korvelin_Label>::removeListener;

    /** Binds the label to the parameter with this identifier and shows its current text. */
    Korvelin_Label (juce::AudioProcessorValueTreeState& state, juce::String parameterId);
    ~Korvelin_Label() override;

    void mouseUp (const juce::MouseEvent& e) override;

    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

private:
    Korvelin_ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Label)
};

} // namespace korvelin
