#pragma once

#include "controls/Korvelin_ParameterAttachment.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace korvelin
{
/** Colour identifiers of the toolkit's control families, for juce::Component::setColour and findColour.

    Each family has two, 0x2000000 + 0x100 * family + index; what each colour paints is the control's
    own business, so a control names them in its own ColourIds enum, e.g.
    `trackColourId = ControlColourId::value0`. Text labels use juce::Label::textColourId instead.
*/
namespace ControlColourId
{
enum : int
{
    button0 = 0x2000100,   ///< Korvelin_ShapeButton, Korvelin_TextButton
    button1 = 0x2000101,
    value0 = 0x2000300,    ///< Korvelin_Slider, Korvelin_Selector, Korvelin_RatioSelector, Korvelin_FrequencyDisplay
    value1 = 0x2000301,
    pattern0 = 0x2000400,  ///< Korvelin_Canvas, Korvelin_PatternSelector
    pattern1 = 0x2000401,
    menu0 = 0x2000800,     ///< Korvelin_Menu, Korvelin_MenuButton, Korvelin_DotSwitch
    menu1 = 0x2000801
};
} // namespace ControlColourId

/** One entry of a colour table: a colour identifier and the colour that it takes. */
struct ColourSetting
{
    int id;
    juce::Colour colour;
};

/** Sets every colour of the table on the component, in the table's order: a control's defaults in its
    constructor, and the panel's own choice for each child it places.
*/
inline void setColours (juce::Component& component, const std::vector<ColourSetting>& colours)
{
    for (const auto& setting : colours)
        component.setColour (setting.id, setting.colour);
}

/** The wheel step of the value controls: a quarter of the range, a fortieth in fine mode. */
constexpr float kWheelStep = 0.25f;
constexpr float kFineWheelStep = 0.025f;

/** A press that sends the value controls back to their defaults: the second (or later) press of a
    multiple click, or any press with Alt held. The first press of a double-click is an ordinary one.
*/
inline bool isResetPress (const juce::MouseEvent& e) noexcept
{
    return e.getNumberOfClicks() >= 2 || e.mods.isAltDown();
}

/** Shift held during this event: the value controls move in small steps. Read at every event, so
    pressing or releasing Shift in the middle of a drag takes effect at once.
*/
inline bool isFineMode (const juce::MouseEvent& e) noexcept
{
    return e.mods.isShiftDown();
}

/** The wheel's vertical movement in the toolkit's sense: the framework's delta, negated unless the
    wheel reports itself reversed. A value control subtracts it, so turning the wheel up raises the value.
*/
inline float wheelMovement (const juce::MouseWheelDetails& wheel) noexcept
{
    return wheel.isReversed ? wheel.deltaY : -wheel.deltaY;
}

/** The toolkit's wheel rule: the normalised `value` moved by one wheel event, kept within 0 to 1. */
inline float applyWheelRule (float value, const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) noexcept
{
    const auto step = isFineMode (e) ? kFineWheelStep : kWheelStep;
    return juce::jlimit (0.0f, 1.0f, value - step * wheelMovement (wheel));
}

/** Sets a parameter in a host gesture of its own, as every wheel event does: begin, set, end. */
inline void setValueAsOwnGesture (Korvelin_ParameterAttachment& attachment, float normalisedValue)
{
    attachment.sendBeginGesture();
    attachment.setNormalisedValue (normalisedValue);
    attachment.sendEndGesture();
}

} // namespace korvelin
