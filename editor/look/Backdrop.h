#pragma once

#include <juce_graphics/juce_graphics.h>

namespace korvelin
{
/** The editor window's background, as the panel's cached pictures see it.

    A cached picture includes the background that lies beneath its control, so that each of its pixels is
    blended exactly as a paint straight onto that background blends it. That is only true while the window
    has filled its background in the paint under way: the window raises `isPaintedBeneath` when it has
    filled it and lowers it once its children are drawn, so a control painted on its own (a snapshot of
    one control, say) draws straight into its context instead.
*/
struct Backdrop
{
    juce::Colour colour;           ///< the opaque colour the window fills itself with
    bool isPaintedBeneath = false; ///< true while the window's paint under way has filled its background
};

} // namespace korvelin
