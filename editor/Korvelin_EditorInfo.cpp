#include "Korvelin_EditorInfo.h"

namespace korvelin
{
void Korvelin_EditorInfo::setScale (float newScale)
{
    if (newScale < minScale)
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
