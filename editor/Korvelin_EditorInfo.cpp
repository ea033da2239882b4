#include "Korvelin_EditorInfo.h"

#include <cmath>

namespace korvelin
{
void Korvelin_EditorInfo::setScale (float newScale)
{
    // A settings file edited by hand or written by a broken build may hold "nan" or "inf": the window
    // then opens at its design size, where the scale buttons are in reach.
    if (! std::isfinite (newScale))
        scale = 1.0f;
    else if (newScale < minScale)
        scale = minScale;
    else if (maxScale < newScale)
        scale = maxScale;
    else
        scale = newScale;

    if (editor == nullptr)
        return;

    // The window's resized() applies the new scale to the panel.
    editor->setVisible (false);
    editor->setBounds (editor->getX(),
                       editor->getY(),
                       (int) ((float) width * scale),
                       (int) ((float) height * scale));
    editor->setVisible (true);
}

} // namespace korvelin
