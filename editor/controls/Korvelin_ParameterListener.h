#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace korvelin
{
/** The one operation through which a parameter-bound control learns its parameter's value.

    A Korvelin_ParameterAttachment calls it on the message thread whenever the bound parameter changes,
    whoever changed it: the control itself, another control, a preset load or host automation.
*/
class Korvelin_ParameterListener
{
public:
    virtual ~Korvelin_ParameterListener() = default;

    /** The bound parameter has a new value; `value` is the plain value in the parameter's own range,
        not the host's 0 to 1 form.
    */
    virtual void parameterChanged (juce::RangedAudioParameter* parameter, float value) = 0;
};

} // namespace korvelin
