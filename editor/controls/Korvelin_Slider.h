#pragma once

#include "look/ControlConventions.h"
#include "ControlListeners.h"
#include "Korvelin_ParameterAttachment.h"
#include "Korvelin_ParameterListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The panel's horizontal control for one parameter: a thin track, a pill-shaped thumb and, on request,
    a dot that marks the middle of the range.

    A press moves the thumb's centre to the mouse and a drag follows it; with Shift the value moves
    relatively, 0.000125 per pixel, so a full sweep takes 8000 pixels. The second press of a double-click,
    or a press with Alt, resets the parameter to its default and holds it there until the release. Every
    press opens a host gesture that its release closes; each wheel event is a gesture of its own. The thumb
    always shows what the parameter holds, so a stepped parameter shows its snapped value. Its listeners
    hear of every press, drag, release and wheel event.
*/
class Korvelin_Slider : public juce::Component,
                        public Korvelin_ParameterListener,
                        public ControlListeners<Korvelin_Slider>
{
public:
    /** Colours looked up at every paint. */
    enum ColourIds
    {
        trackColourId = ControlColourId::value0,  ///< the track; default Colours::black
        thumbColourId = ControlColourId::value1   ///< the thumb and the centre dot; default Colours::white
    };

    /** Binds the slider to the parameter with this identifier and shows its current value. */
    Korvelin_Slider (juce::AudioProcessorValueTreeState& state, juce::String parameterId);
    ~Korvelin_Slider() override;

    /** Draws a dot at the middle of the track from now on. */
    void showCentreDot();

    /** The shown normalised value, 0 to 1. */
    float getValue() const noexcept { return value; }

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    void paint (juce::Graphics& g) override;

    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

private:
    float getThumbTravel() const noexcept;
    float valueAtMouse (float x) const noexcept;

    Korvelin_ParameterAttachment attachment;
    bool centreDot = false;
    float value = 0.0f;
    float lastMouseX = 0.0f;
    float thumbWidth = 11.0f;
    float resetting = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Slider)
};

} // namespace korvelin
