#include "ScreenGrab.h"

// Xlib defines macros (None, Bool, Status...) that clash with the framework's names: it comes last.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace host_window_test
{
namespace
{
/** The 8-bit value of one colour channel of an X pixel, given the channel's mask. */
juce::uint8 channel (unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;

    int shift = 0;
    while (((mask >> shift) & 1) == 0)
        ++shift;

    const auto maximum = mask >> shift;
    return (juce::uint8) (((pixel & mask) >> shift) * 255 / maximum);
}
} // namespace

juce::Image grabScreenArea (juce::Rectangle<int> area)
{
    auto* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return {};

    XSync (display, False);
    auto* grabbed = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                               (unsigned int) area.getWidth(), (unsigned int) area.getHeight(), AllPlanes, ZPixmap);

    juce::Image image;

    if (grabbed != nullptr)
    {
        image = juce::Image (juce::Image::RGB, area.getWidth(), area.getHeight(), false);
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < area.getHeight(); ++y)
        {
            for (int x = 0; x < area.getWidth(); ++x)
            {
                const auto pixel = XGetPixel (grabbed, x, y);
                pixels.setPixelColour (x, y, juce::Colour (channel (pixel, grabbed->red_mask),
                                                           channel (pixel, grabbed->green_mask),
                                                           channel (pixel, grabbed->blue_mask)));
            }
        }

        XDestroyImage (grabbed);
    }

    XCloseDisplay (display);
    return image;
}

} // namespace host_window_test
