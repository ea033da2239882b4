#pragma once

#include "Korvelin_ParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace korvelin
{
/** Ties one host parameter, found by its identifier, to one control.

    Every change of the parameter reaches the listener on the message thread (changes made on other
    threads, such as host automation, arrive later and may be merged into one carrying the latest value).
    The control's edits go back to the parameter inside host change gestures, so hosts record them as
    automation: an edit is sendBeginGesture(), any number of setNormalisedValue() or recallDefault()
    calls, then sendEndGesture(). An identifier that the parameter set does not hold leaves the
    attachment unbound, and then every operation does nothing. Message thread only.
*/
class Korvelin_ParameterAttachment
{
public:
    /** Looks the parameter up in the parameter set and, when found, starts listening to it. */
    Korvelin_ParameterAttachment (juce::AudioProcessorValueTreeState& state, juce::String parameterId);

    /** Stops listening first, so that no change reaches a listener that is being destroyed. */
    ~Korvelin_ParameterAttachment();

    /** Sets the receiver of changes (null stops delivery) and, on the message thread, sends it the
        parameter's current value before returning.
    */
    void setListener (Korvelin_ParameterListener* newListener);

    /** Sets the parameter from a 0 to 1 value, clamped and snapped to a legal value of its range, as part
        of the open gesture. The host hears nothing when the parameter already holds that value.
    */
    void setNormalisedValue (float value);

    /** Sets the parameter to its default value, as part of the open gesture. */
    void recallDefault();

    /** Tells the host that the user starts changing the parameter. */
    void sendBeginGesture();

    /** Tells the host that the user has finished changing the parameter. */
    void sendEndGesture();

    /** The bound parameter's identifier, or an empty string when unbound. */
    juce::String getParameterId() const;

    /** Receives the framework attachment's plain values on the message thread; not for controls. */
    void parameterChangeCallback (float value);

private:
    juce::RangedAudioParameter* parameter = nullptr;
    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<juce::ParameterAttachment> attachment;
    Korvelin_ParameterListener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_ParameterAttachment)
};

} // namespace korvelin
