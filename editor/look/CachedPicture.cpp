#include "look/CachedPicture.h"

#include <cstring>
#include <optional>

namespace korvelin
{
namespace
{
/** The framework's software renderer keeps the transform of its current state in a protected member; a
    pointer to that member, formed in a class derived from the renderer, reads it and changes nothing.
    The class is never instantiated.
*/
struct SoftwareRendererState : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        const auto stateStack = &SoftwareRendererState::stack;
        return (renderer.*stateStack)->transform.getTransform();
    }
};

/** From the coordinates being painted in to the device pixels of the context, for the software renderer. */
std::optional<juce::AffineTransform> deviceTransformOf (juce::Graphics& g)
{
    if (auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()))
        return SoftwareRendererState::transformOf (*renderer);

    return std::nullopt;
}

/** The steps that a paint of the whole window takes from the window down to `component`, taken as the
    framework takes them: at each level the child's own transform, then its position. The window is
    painted at its own origin, at the scale of its desktop peer (none in a snapshot). False for a window
    with a transform of its own, which a peer and a snapshot treat differently.
*/
bool addStepsFromWindow (juce::RenderingHelpers::TranslationOrTransform& transform, const juce::Component& component)
{
    auto* parent = component.getParentComponent();

    if (parent == nullptr)
    {
        if (component.isTransformed())
            return false;

        if (auto* peer = component.getPeer())
            transform.addTransform (juce::AffineTransform::scale ((float) peer->getPlatformScaleFactor()));

        return true;
    }

    if (! addStepsFromWindow (transform, *parent))
        return false;

    if (component.isTransformed())
        transform.addTransform (component.getTransform());

    transform.setOrigin (component.getPosition());
    return true;
}

/** The same steps on a context, with the clip that each parent sets for its child on the way. */
void applyStepsFromWindow (juce::Graphics& g, const juce::Component& component)
{
    auto* parent = component.getParentComponent();

    if (parent == nullptr)
    {
        if (auto* peer = component.getPeer())
            g.addTransform (juce::AffineTransform::scale ((float) peer->getPlatformScaleFactor()));

        return;
    }

    applyStepsFromWindow (g, *parent);

    if (component.isTransformed())
        g.addTransform (component.getTransform());

    g.reduceClipRegion (component.getBounds());
    g.setOrigin (component.getPosition());
}

bool haveSameScaleAndRotation (const juce::AffineTransform& a, const juce::AffineTransform& b)
{
    return juce::AffineTransform (a.mat00, a.mat01, 0.0f, a.mat10, a.mat11, 0.0f)
        == juce::AffineTransform (b.mat00, b.mat01, 0.0f, b.mat10, b.mat11, 0.0f);
}

/** A repaint of part of the window paints with the device origin at the corner of the repainted area, so
    its transform differs from the whole window's by a whole number of pixels, give or take the rounding
    of single-precision sums. Anything further off is another context.
*/
constexpr float kWholePixelTolerance = 1.0f / 64.0f;
} // namespace

void CachedPicture::setBackdrop (const Backdrop* backdropBeneath) noexcept
{
    backdrop = backdropBeneath;
    isValid = false;
}

void CachedPicture::setEnabled (bool shouldKeepPixels) noexcept
{
    // The owner keeps telling the picture what changes while it is off, so its pixels stay good.
    enabled = shouldKeepPixels;
}

void CachedPicture::draw (const juce::Component& owner, juce::Graphics& g, const Drawing& drawing)
{
    if (! enabled || backdrop == nullptr || ! backdrop->isPaintedBeneath)
    {
        drawing (g);
        return;
    }

    const auto current = deviceTransformOf (g);
    juce::RenderingHelpers::TranslationOrTransform steps;

    if (! current.has_value() || ! addStepsFromWindow (steps, owner))
    {
        drawing (g);
        return;
    }

    const auto window = steps.getTransform();
    const juce::Point<float> shift { current->getTranslationX() - window.getTranslationX(),
                                     current->getTranslationY() - window.getTranslationY() };
    const auto deviceArea = owner.getLocalBounds().transformedBy (window);

    if (! haveSameScaleAndRotation (*current, window)
        || shift.getDistanceFrom (shift.roundToInt().toFloat()) > kWholePixelTolerance
        || deviceArea.isEmpty() || deviceArea.getX() < 0 || deviceArea.getY() < 0)
    {
        drawing (g);
        return;
    }

    if (! isValid || window != renderedTransform || deviceArea != renderedArea)
        render (owner, window, deviceArea, drawing);

    // Whole device pixels from the window's device space into this context's: nothing is resampled.
    const juce::Graphics::ScopedSaveState state (g);
    g.setColour (juce::Colours::black);
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    const auto fromWindowDevice = window.inverted();

    for (size_t i = 0; i < inkedBands.size(); ++i)
        g.drawImageTransformed (inkedBands[i],
                                juce::AffineTransform::translation (inkedBandOrigins[i].toFloat()).followedBy (fromWindowDevice));
}

void CachedPicture::render (const juce::Component& owner, const juce::AffineTransform& windowTransform,
                            juce::Rectangle<int> deviceArea, const Drawing& drawing)
{
    // The pixels start at the window's device origin, so that they are drawn through exactly the
    // window's transform: moving the origin would change the single-precision sums of every coordinate,
    // and with them now and then the rounding of an edge.
    const auto width = deviceArea.getRight() + 1;
    const auto height = deviceArea.getBottom() + 1;

    if (pixels.getWidth() != width || pixels.getHeight() != height)
        pixels = juce::Image (juce::Image::RGB, width, height, false);

    {
        // Beneath the owner only; the rest of the pixels is never copied.
        juce::Graphics g (pixels);
        g.saveState();
        g.reduceClipRegion (deviceArea.expanded (1));
        g.fillAll (backdrop->colour);
        g.restoreState();

        applyStepsFromWindow (g, owner);
        jassert (deviceTransformOf (g) == windowTransform);
        drawing (g);
    }

    findInkedBands (deviceArea);

    renderedTransform = windowTransform;
    renderedArea = deviceArea;
    isValid = true;
    ++renderCount;
}

void CachedPicture::findInkedBands (juce::Rectangle<int> deviceArea)
{
    inkedBands.clear();
    inkedBandOrigins.clear();

    juce::PixelRGB background;
    background.set (backdrop->colour.getPixelARGB());

    const juce::Image::BitmapData data (pixels, juce::Image::BitmapData::readOnly);
    const auto isBackground = [&] (const juce::uint8* line, int x)
    {
        return std::memcmp (line + x * data.pixelStride, &background, sizeof (background)) == 0;
    };

    juce::Rectangle<int> band;

    const auto closeBand = [&]
    {
        if (! band.isEmpty())
        {
            inkedBands.push_back (pixels.getClippedImage (band));
            inkedBandOrigins.push_back (band.getPosition());
        }

        band = {};
    };

    for (int y = deviceArea.getY(); y < deviceArea.getBottom(); ++y)
    {
        const auto* line = data.getLinePointer (y);
        auto left = deviceArea.getX();
        auto right = deviceArea.getRight();

        while (left < right && isBackground (line, left))
            ++left;

        while (right > left && isBackground (line, right - 1))
            --right;

        if (left == right)
        {
            closeBand();
            continue;
        }

        const juce::Rectangle<int> row { left, y, right - left, 1 };
        band = band.isEmpty() ? row : band.getUnion (row);
    }

    closeBand();
}

} // namespace korvelin
