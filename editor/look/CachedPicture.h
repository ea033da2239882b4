#pragma once

#include "look/Backdrop.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace korvelin
{
/** The part of a control's drawing that stays the same from one timer tick to the next, kept as pixels.

    The pixels are those that a paint of the whole editor window puts on the screen. They are drawn at the
    physical resolution of the window's context, through the very transform that the window's paint gives
    the control (the panel's scale, the sub-pixel offset of the control's origin, the clip), over the
    window's background, and they are copied back at a whole-pixel offset, never resampled. So the picture
    does not blur or shift at a scale such as 0.8, where a control's origin falls between two physical
    pixels. Where the pixels cannot be the same as a direct drawing (a context other than the framework's
    software renderer, a transform that the window's paint does not give the control, no background
    painted beneath it), the drawing goes straight into the context. The owner says when what the drawing
    shows has changed; a change of scale, size or position is noticed here.
*/
class CachedPicture
{
public:
    using Drawing = std::function<void (juce::Graphics&)>;

    CachedPicture() = default;

    /** Puts into `g` what `drawing` draws in the owner's coordinates: from the kept pixels when they hold
        it for this context, after drawing them anew when they do not.
    */
    void draw (const juce::Component& owner, juce::Graphics& g, const Drawing& drawing);

    /** Forgets the kept pixels; the owner calls it whenever what its drawing shows changes. */
    void invalidate() noexcept { isValid = false; }

    /** The background beneath the owner; without one every drawing goes straight into its context. */
    void setBackdrop (const Backdrop* backdropBeneath) noexcept;

    /** Switched off, every drawing goes straight into its context: tests and benchmarks compare the two. */
    void setEnabled (bool shouldKeepPixels) noexcept;

    /** How often the pixels have been drawn anew. */
    int getRenderCount() const noexcept { return renderCount; }

private:
    void render (const juce::Component& owner, const juce::AffineTransform& windowTransform,
                 juce::Rectangle<int> deviceArea, const Drawing& drawing);
    void findInkedBands (juce::Rectangle<int> deviceArea);

    const Backdrop* backdrop = nullptr;
    bool enabled = true;
    bool isValid = false;
    int renderCount = 0;

    juce::Image pixels;
    juce::AffineTransform renderedTransform;
    juce::Rectangle<int> renderedArea;

    /** Device rows of the pixels that hold anything but the background, with their horizontal extent:
        only these are copied, the window's own fill shows the background everywhere else.
    */
    std::vector<juce::Image> inkedBands;
    std::vector<juce::Point<int>> inkedBandOrigins;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CachedPicture)
};

} // namespace korvelin
