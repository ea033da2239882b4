/*
 * Maps horizontal mouse positions to one parameter and draws it as a thumb on a track. Normally
 * the mouse position itself sets the value, while fine mode adds small steps to value, measured
 * from lastMouseX. paint shows value, and parameterChanged overwrites it when the parameter
 * changes. mouseDown opens the host gesture and mouseUp closes it, for reset presses too.
 */
#include "Korvelin_Slider.h"

#include "look/Colours.h"

namespace korvelin
{
namespace
{
// Fine mode: 8000 pixels of mouse travel sweep the whole range.
constexpr float kFineDragPerPixel = 0.000125f;
} // namespace

Korvelin_Slider::Korvelin_Slider (juce::AudioProcessorValueTreeState& state, juce::String parameterId)
    : attachment (state, parameterId)
{
    setColours (*this, { { trackColourId, Colours::black }, { thumbColourId, Colours::white } });
    attachment.setListener (this);
}

Korvelin_Slider::~Korvelin_Slider()
{
    attachment.setListener (nullptr);
}

void Korvelin_Slider::showCentreDot()
{
    centreDot = true;
    repaint();
}

float Korvelin_Slider::getThumbTravel() const noexcept
{
    const auto halfThumb = thumbWidth * 0.5f;
    // With a width of 110 and a thumb of 10 the travel is 105 - 5 = 100; when the thumb is wider
    // than the slider, jmax makes it 0 instead of negative.
    return juce::jmax ((float) getWidth() - halfThumb, halfThumb) - halfThumb;
}

float Korvelin_Slider::valueAtMouse (float x) const noexcept
{
    const auto travel = getThumbTravel();

    // A slider no wider than its thumb has nowhere to move the thumb to.
    if (travel <= 0.0f)
        return 0.0f;

    // The value follows the thumb's centre; the attachment clamps it to the range.
    return (x - thumbWidth * 0.5f) / travel;
}

void Korvelin_Slider::mouseDown (const juce::MouseEvent& e)
{
    lastMouseX = e.position.x;
    attachment.sendBeginGesture();

    if (isResetPress (e))
    {
        resetting = 1.0f;
        attachment.recallDefault();
    }
    else if (! isFineMode (e))
    {
        // A fine-mode press skips this, so the thumb does not jump; the press only sets lastMouseX
        // as the starting point.
        attachment.setNormalisedValue (valueAtMouse (e.position.x));
    }

    notifyControlListeners();
}

void Korvelin_Slider::mouseDrag (const juce::MouseEvent& e)
{
    if (resetting == 0.0f)
    {
        if (isFineMode (e))
        {
            // Moving 80 pixels to the right adds 0.01.
            value = juce::jlimit (0.0f, 1.0f, value + (e.position.x - lastMouseX) * kFineDragPerPixel);
            lastMouseX = e.position.x;
            repaint();
            attachment.setNormalisedValue (value);
        }
        else
        {
            attachment.setNormalisedValue (valueAtMouse (e.position.x));
        }
    }

    notifyControlListeners();
}

void Korvelin_Slider::mouseUp (const juce::MouseEvent& e)
{
    // Has to come before resetting is cleared: after a reset press the release position would
    // otherwise replace the default.
    if (resetting == 0.0f && ! isFineMode (e))
        attachment.setNormalisedValue (valueAtMouse (e.position.x));

    resetting = 0.0f;
    attachment.sendEndGesture();
    notifyControlListeners();
}

void Korvelin_Slider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    value = applyWheelRule (value, e, wheel);
    repaint();
    setValueAsOwnGesture (attachment, value);
    notifyControlListeners();
}

void Korvelin_Slider::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (findColour (trackColourId));
    g.fillRoundedRectangle (0.0f, 9.0f, w, h - 18.0f, (h - 18.0f) * 0.5f);

    g.setColour (findColour (thumbColourId));
    // The inverse of valueAtMouse: with a travel of 100 and a thumb of 10, value 0.5 puts the left
    // edge at 50 and the centre at 55, and a press at 55 gives (55 - 5) / 100 = 0.5.
    g.fillRoundedRectangle (getThumbTravel() * value, 6.0f, thumbWidth, h - 12.0f, 4.0f);

    // Its left edge, not its centre, sits on the middle of the width.
    if (centreDot)
        g.fillRoundedRectangle (w * 0.5f, h * 0.5f - 1.0f, 2.0f, 2.0f, 1.0f);
}

void Korvelin_Slider::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    value = juce::jlimit (0.0f, 1.0f, parameter->convertTo0to1 (plainValue));
    repaint();
}

} // namespace korvelin
