#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvelin
{
/** The panel's fonts, all cut from the one typeface that is compiled into the module.

    `base` is built from the embedded typeface at the framework's default height; the others are copies
    of it set to typographic point sizes of that typeface, so a size means the same whatever the
    typeface's metrics. The font objects exist from the moment the module is loaded, before any editor,
    and every editor shares them: a juce::Font copy shares its typeface, so controls may copy them
    freely. The typeface reads its glyphs from the embedded font file the first time text is measured
    or drawn, on the message thread, and lets them go when the framework shuts down.
*/
struct Fonts
{
    static const juce::Font base;     ///< the source of all the others
    static const juce::Font step;     ///< 10 pt: step numbers, crossover frequencies
    static const juce::Font label;    ///< 11 pt: value labels and captions
    static const juce::Font menu;     ///< 11 pt: pattern menu items
    static const juce::Font pattern;  ///< 11 pt: pattern slot numbers
    static const juce::Font time;     ///< 12 pt: selector texts
    static const juce::Font title;    ///< 13 pt: title line, preset name
    static const juce::Font toggle;   ///< 13 pt

    Fonts() = delete;
};

} // namespace korvelin
