#pragma once

#include <juce_graphics/juce_graphics.h>

namespace host_window_test
{
/** The pixels that the X server shows in an area of the screen, as the user sees them.

    A hosted editor lives in the plug-in's own X window, embedded in the host's: the host's components
    cannot paint it, so a host that wants a picture of it reads the screen itself. Returns an invalid
    image when there is no display.
*/
juce::Image grabScreenArea (juce::Rectangle<int> area);

} // namespace host_window_test
