#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The design size and the current scale of the editor, shared by the editor window and its panel.

    The window owns it and fills it before the panel is built; the panel keeps a reference for its whole
    life. The panel is always laid out at the design size and scaled as a whole, so `setScale` only has to
    keep the scale within its limits and resize the window to match.
*/
struct Korvelin_EditorInfo
{
    /** Clamps the scale to minScale to maxScale (a scale that is not a finite number becomes 1.0), stores it and resizes the editor window to the scaled
        design size at its current position. The window is hidden while it changes size.
    */
    void setScale (float newScale);

    juce::Component* editor = nullptr;  ///< the window that a scale change resizes; not owned
    int width = 840;                    ///< design width of the panel
    int height = 426;                   ///< design height of the panel
    float scale = 1.0f;                 ///< current scale
    float scaleStep = 0.1f;             ///< change of the scale per press of a scale button
    float minScale = 0.8f;              ///< smallest scale
    float maxScale = 2.0f;              ///< largest scale
};

} // namespace korvelin
