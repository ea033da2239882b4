#include "Korvelin_PatternSelector.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
namespace
{
constexpr int kCurrentColourId = ControlColourId::pattern0;
constexpr int kSpareColourId = ControlColourId::pattern1;
} // namespace

Korvelin_PatternSelector::Korvelin_PatternSelector (juce::AudioProcessorValueTreeState& state,
                                                    juce::String patternNumberId)
    : parameterSet (state),
      patternNumberAttachment (state, patternNumberId)
{
    setColours (*this, { { kCurrentColourId, Colours::grey }, { kSpareColourId, Colours::grey } });

    for (int i = 0; i < pattern::kPatterns; ++i)
        slotNumbers[(size_t) i] = juce::String (i + 1);

    patternNumberAttachment.setListener (this);
}

Korvelin_PatternSelector::~Korvelin_PatternSelector()
{
    patternNumberAttachment.setListener (nullptr);
}

void Korvelin_PatternSelector::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter != nullptr && parameter->getParameterID() == patternNumberAttachment.getParameterId())
    {
        patternNumber = plainValue;
        repaint();
    }
}

bool Korvelin_PatternSelector::isFullPattern (int patternIndex) const noexcept
{
    if (patternStore == nullptr || ! juce::isPositiveAndBelow (patternIndex, pattern::kPatterns))
        return false;

    int openGates = 0;

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        for (int step = 0; step < pattern::kSteps; ++step)
            openGates += (int) patternStore[pattern::gateIndex (patternIndex, lane, step)].load();

    return openGates == pattern::kGatesPerPattern;
}

float Korvelin_PatternSelector::slotPitch() const noexcept
{
    return ((float) getWidth() - 4.0f) / (float) pattern::kPatterns;
}

int Korvelin_PatternSelector::slotAt (float x) const noexcept
{
    const auto pitch = slotPitch();

    for (int slot = 1; slot <= pattern::kPatterns; ++slot)
        if ((float) (slot - 1) * pitch + 2.0f <= x && x <= (float) slot * pitch + 2.0f)
            return slot;

    return 0;
}

juce::Rectangle<int> Korvelin_PatternSelector::slotArea (int patternIndex) const noexcept
{
    const auto pitch = slotPitch();

    // The outline, the label box (which sits up to two pixels higher) and a pixel around both for the
    // anti-aliased edges of a scaled panel.
    return juce::Rectangle<float> ((float) patternIndex * pitch + 4.0f, 0.0f, pitch - 4.0f, (float) getHeight() - 2.0f)
        .getSmallestIntegerContainer()
        .expanded (1);
}

void Korvelin_PatternSelector::refresh()
{
    const auto hadShown = hasShown;
    const auto before = shownFull;
    copyLabelsFromStore();

    // Without an earlier copy, nothing tells which slots differ: show the new copy in all of them.
    if (! hadShown)
    {
        repaint();
        return;
    }

    for (int i = 0; i < pattern::kPatterns; ++i)
        if (shownFull[(size_t) i] != before[(size_t) i])
            repaint (slotArea (i));
}

void Korvelin_PatternSelector::copyLabelsFromStore()
{
    for (int i = 0; i < pattern::kPatterns; ++i)
        shownFull[(size_t) i] = isFullPattern (i);

    hasShown = true;
}

void Korvelin_PatternSelector::layOutOutlines (float physicalPixelScale)
{
    if (physicalPixelScale == outlineScale && getLocalBounds() == outlineBounds)
        return;

    const auto pitch = slotPitch();
    const auto height = (float) getHeight() - 4.0f;

    // The very stroke that Graphics::drawRoundedRectangle builds for a context of this scale.
    for (int i = 0; i < pattern::kPatterns; ++i)
    {
        juce::Path box;
        box.addRoundedRectangle (juce::Rectangle<float> ((float) i * pitch + 4.0f, 2.0f, pitch - 4.0f, height), 6.0f);

        auto& outline = outlines[(size_t) i];
        outline.clear();
        juce::PathStrokeType (1.0f).createStrokedPath (outline, box, {}, physicalPixelScale);
    }

    outlineScale = physicalPixelScale;
    outlineBounds = getLocalBounds();
}

void Korvelin_PatternSelector::paint (juce::Graphics& g)
{
    const auto pitch = slotPitch();
    const auto height = (float) getHeight() - 4.0f;
    const auto currentPattern = (int) (patternNumber - 1.0f);

    layOutOutlines (g.getInternalContext().getPhysicalPixelScaleFactor());
    g.setFont (Fonts::pattern);

    // Before the first copy nothing is on the screen yet, and this first paint is of every slot.
    if (! hasShown)
        copyLabelsFromStore();

    for (int i = 0; i < pattern::kPatterns; ++i)
    {
        const auto x = (float) i * pitch + 4.0f;
        const auto full = shownFull[(size_t) i];

        g.setColour (i == currentPattern ? findColour (kCurrentColourId) : Colours::grey);
        g.fillPath (outlines[(size_t) i]);

        // The dash sits a pixel higher than the digits so that both look centred in the box.
        g.drawText (full ? fullLabel : slotNumbers[(size_t) i],
                    juce::Rectangle<float> (x, full ? 0.0f : 1.0f, pitch - 4.0f, height),
                    juce::Justification::centred, true);
    }
}

void Korvelin_PatternSelector::mouseDown (const juce::MouseEvent& event)
{
    const auto slot = slotAt (event.position.x);

    if (slot == 0)
        return;

    gesture.begin (patternNumberAttachment);

    // The slot number is the parameter's plain value; its normalised form converts back to the same
    // whole number, so the host hears of a change only when another slot was pressed.
    if (auto* parameter = parameterSet.getParameter (patternNumberAttachment.getParameterId()))
        patternNumberAttachment.setNormalisedValue (parameter->convertTo0to1 ((float) slot));

    notifyControlListeners();
}

void Korvelin_PatternSelector::mouseDrag (const juce::MouseEvent&)
{
}

void Korvelin_PatternSelector::mouseUp (const juce::MouseEvent&)
{
    gesture.end();
    notifyControlListeners();
}

} // namespace korvelin
