#pragma once

#include "Korvelin_ParameterAttachment.h"

#include <utility>

namespace korvelin
{
/** The host change gesture that a control's mouse press opens and its release closes.

    Not every press opens one: a reset press sends the parameter home without a gesture, and a press
    beside every target of the control changes nothing. The release must then close nothing, and
    otherwise exactly the gesture on the parameter that its press picked. begin() opens the gesture and
    remembers its attachment; end() closes the remembered gesture, if there is one, and forgets it.
    Message thread only.
*/
class PressGesture
{
public:
    PressGesture() = default;

    /** Opens a host gesture on the attachment's parameter; the next end() closes it. */
    void begin (Korvelin_ParameterAttachment& attachmentToUse)
    {
        attachment = &attachmentToUse;
        attachment->sendBeginGesture();
    }

    /** Closes the gesture that begin() opened; does nothing when none is open. */
    void end()
    {
        if (auto* opened = std::exchange (attachment, nullptr))
            opened->sendEndGesture();
    }

private:
    Korvelin_ParameterAttachment* attachment = nullptr;

    JUCE_DECLARE_NON_COPYABLE (PressGesture)
};

} // namespace korvelin
