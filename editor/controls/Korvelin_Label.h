#pragma once

#include "Korvelin_ParameterAttachment.h"
#include "Korvelin_ParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** A text that shows one parameter's current value in the parameter's own words, such as "50.0 %".

    It follows the parameter through its attachment, whoever changes it, and is never editable: a click
    only tells the label's own listeners.
*/
class Korvelin_Label : public juce::Label,
                       public Korvelin_ParameterListener
{
public:
    /** Receives a call at the end of every mouse-up. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void controlChanged (Korvelin_Label* label) = 0;
    };

    /** Binds the label to the parameter with this identifier and shows its current text. */
    Korvelin_Label (juce::AudioProcessorValueTreeState& state, juce::String parameterId);
    ~Korvelin_Label() override;

    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }

    void mouseUp (const juce::MouseEvent& e) override;

    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

private:
    juce::ListenerList<Listener> listeners;
    Korvelin_ParameterAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Label)
};

} // namespace korvelin
