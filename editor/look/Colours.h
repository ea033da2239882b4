#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvelin
{
/** The panel's palette: twenty named colours that every control and the panel paint with.

    The first six are opaque greys from light to black. Each bright colour has a "dark" partner with
    the same red, green and blue and an alpha of 0x28, which shows as a faint tint over the background;
    the two highlights are further translucent forms of white. The values never change, so every
    editor of the module reads the same objects by name.
*/
struct Colours
{
    static inline const juce::Colour background { 0xff272727 };
    static inline const juce::Colour light { 0xff909090 };
    static inline const juce::Colour grey { 0xff505050 };
    static inline const juce::Colour dark { 0xff363636 };
    static inline const juce::Colour darker { 0xff2f2f2f };
    static inline const juce::Colour black { 0xff141414 };
    static inline const juce::Colour highlight1 { 0x74dcdcdc };
    static inline const juce::Colour highlight2 { 0x0ddcdcdc };
    static inline const juce::Colour white { 0xffdcdcdc };
    static inline const juce::Colour darkWhite { 0x28dcdcdc };
    static inline const juce::Colour red { 0xffe65758 };
    static inline const juce::Colour darkRed { 0x28e65758 };
    static inline const juce::Colour orange { 0xfff4824b };
    static inline const juce::Colour darkOrange { 0x28f4824b };
    static inline const juce::Colour yellow { 0xffd9e360 };
    static inline const juce::Colour darkYellow { 0x28d9e360 };
    static inline const juce::Colour green { 0xff7fee48 };
    static inline const juce::Colour darkGreen { 0x287fee48 };
    static inline const juce::Colour blue { 0xff52b4eb };
    static inline const juce::Colour darkBlue { 0x2852b4eb };

    Colours() = delete;
};

} // namespace korvelin
