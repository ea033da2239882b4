/*
 * Draws eight horizontal level bars with a crossover frequency between neighbouring bars, and
 * turns presses, drags and wheel turns into band-level changes. Parameter values arrive in
 * parameterChanged, which keeps them normalised in `frequency` and `bandLevels`; paint draws from
 * those copies and from the label texts built out of them. The mouse takes the opposite way,
 * through rowAt and levelAt to the attachment of the band. Rows count from the top and bands from
 * the bottom, so `kBands - 1 - row` converts in both directions. A press on a row opens a gesture
 * that lasts until mouseUp.
 */
#include "Korvelin_FrequencyDisplay.h"

#include "look/Colours.h"
#include "look/Fonts.h"

#include <cmath>

namespace korvelin
{
namespace
{
constexpr int kLevelColourId = ControlColourId::value0;
constexpr int kTrackColourId = ControlColourId::value1;

/** The crossover frequencies of the band split at the centre of "FilterFrequency", lowest first. */
constexpr float kCrossoverFrequencies[] = { 80.0f, 160.0f, 320.0f, 640.0f, 1280.0f, 2560.0f, 5120.0f };
} // namespace

Korvelin_FrequencyDisplay::Korvelin_FrequencyDisplay (juce::AudioProcessorValueTreeState& state,
                                                      juce::String frequencyId,
                                                      const juce::StringArray& bandLevelIds)
    : frequencyAttachment (state, frequencyId),
      bandLevelAttachments { Korvelin_ParameterAttachment (state, bandLevelIds[0]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[1]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[2]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[3]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[4]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[5]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[6]),
                             Korvelin_ParameterAttachment (state, bandLevelIds[7]) }
{
    setColours (*this, { { kLevelColourId, Colours::white }, { kTrackColourId, Colours::darkWhite } });
    // `frequency` starts at 0, the bottom of the range, so the labels read 2560 Hz down to 40 Hz
    // until parameterChanged brings another value.
    updateCrossoverLabels();

    frequencyAttachment.setListener (this);

    for (auto& attachment : bandLevelAttachments)
        attachment.setListener (this);
}

Korvelin_FrequencyDisplay::~Korvelin_FrequencyDisplay()
{
    frequencyAttachment.setListener (nullptr);
}

void Korvelin_FrequencyDisplay::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;

    // The bars and the mouse work in 0 to 1, so the plain value is converted once here for both
    // kinds of parameter.
    const auto normalised = parameter->convertTo0to1 (plainValue);

    if (parameter->getParameterID() == frequencyAttachment.getParameterId())
    {
        frequency = juce::jlimit (0.0f, 1.0f, normalised);
        updateCrossoverLabels();
        repaint();
    }

    // A new level repaints its own bar and nothing else: the grid beneath repaints only what changed.
    for (int band = 0; band < kBands; ++band)
    {
        if (parameter->getParameterID() == bandLevelAttachments[band].getParameterId())
        {
            // The comparison must come before the store below, or no change would be seen. repaint
            // only marks the area and painting follows later, so the bar is drawn with the new
            // level.
            if (bandLevels[band] != normalised)
                repaint (barArea (kBands - 1 - band));

            bandLevels[band] = normalised;
        }
    }
}

juce::String Korvelin_FrequencyDisplay::getCrossoverLabel (int label) const
{
    if (label < 1 || label > kCrossovers)
        return {};

    // The same factor by which the processor moves its crossovers: 0.5 at the bottom of the range,
    // 1 at its centre and 2 at its top.
    const auto scale = frequency < 0.5f ? frequency + 0.5f : 2.0f * frequency;
    // Label 1 takes the last table entry and label 7 the first. At a frequency of 0.25 the scale
    // is 0.75, so label 1 reads 3840 Hz and label 7 reads 60 Hz; fractions are cut off.
    const auto hertz = std::floor (scale * kCrossoverFrequencies[kCrossovers - label]);

    return juce::String ((int) hertz) + " Hz";
}

void Korvelin_FrequencyDisplay::updateCrossoverLabels()
{
    for (int label = 1; label <= kCrossovers; ++label)
        crossoverLabels[label - 1] = getCrossoverLabel (label);
}

// Row 0 gives 0 + 36 - 19 + 28 = 45 and row 7 gives 241.
float Korvelin_FrequencyDisplay::barY (int row) const noexcept
{
    // The vertical centre of the grid's row.
    return (float) row * rowPitch + gridY - 19.0f + rowPitch;
}

// Covers the full width and not just the bar, so that a falling level also clears the part it
// leaves. For row 0 this is the pixel rows 44 to 46.
juce::Rectangle<int> Korvelin_FrequencyDisplay::barArea (int row) const noexcept
{
    // The bar's line and a pixel around it for the anti-aliased edges of a scaled panel.
    return juce::Rectangle<float> (0.0f, barY (row), (float) getWidth(), 1.0f).getSmallestIntegerContainer().expanded (0, 1);
}

int Korvelin_FrequencyDisplay::rowAt (float y) const noexcept
{
    // Both comparisons are strict: row 0 takes y between 28 and 56, and exactly 56 gives -1.
    for (int row = 0; row < kBands; ++row)
        if (gridY - 8.0f + (float) row * rowPitch < y && y < gridY - 8.0f + (float) (row + 1) * rowPitch)
            return row;

    return -1;
}

// Clamped, so a drag past either side holds the level at 0 or 1. At a width of 101, x = 49 gives
// 50 / 100 = 0.5, and 1 is reached at x = 99.
float Korvelin_FrequencyDisplay::levelAt (float x) const noexcept
{
    return juce::jlimit (0.0f, 1.0f, (x + 1.0f) / ((float) getWidth() - 1.0f));
}

void Korvelin_FrequencyDisplay::paint (juce::Graphics& g)
{
    const auto width = (float) getWidth();

    g.setFont (Fonts::step);
    g.setColour (findColour (kLevelColourId));

    // Each label's box reaches from one bar to the next: label 1 spans 45 to 73, between rows 0
    // and 1.
    for (int label = 1; label <= kCrossovers; ++label)
        g.drawText (crossoverLabels[label - 1],
                    juce::Rectangle<float> (2.0f, (float) label * rowPitch + gridY - 19.0f, width - 4.0f, rowPitch),
                    juce::Justification::centred, false);

    for (int row = 0; row < kBands; ++row)
    {
        const auto y = barY (row);

        g.setColour (findColour (kTrackColourId));
        g.drawRect (juce::Rectangle<float> (0.0f, y, width, 1.0f), 0.5f);

        g.setColour (findColour (kLevelColourId));
        // The half-pixel top and bottom edges together fill the one-pixel line. The added pixel
        // keeps a stub visible at level 0, and level 1 gives the full width.
        g.drawRect (juce::Rectangle<float> (0.0f, y, (width - 1.0f) * bandLevels[kBands - 1 - row] + 1.0f, 1.0f), 0.5f);
    }
}

void Korvelin_FrequencyDisplay::mouseDown (const juce::MouseEvent& event)
{
    if (isResetPress (event))
    {
        // A reset is one jump back to the defaults, so it opens no gesture.
        resetting = true;

        // `bandLevels` is not written here; the bars take their defaults through parameterChanged.
        for (auto& attachment : bandLevelAttachments)
            attachment.recallDefault();
    }
    else if (const auto row = rowAt (event.position.y); row >= 0)
    {
        const auto band = kBands - 1 - row;
        const auto level = levelAt (event.position.x);

        selectedRow = row;
        bandLevels[band] = level;
        // The gesture opens before the value is set, so that the press and the drag after it
        // belong to one gesture.
        gesture.begin (bandLevelAttachments[band]);
        bandLevelAttachments[band].setNormalisedValue (level);
        repaint();
    }

    notifyControlListeners();
}

void Korvelin_FrequencyDisplay::mouseDrag (const juce::MouseEvent& event)
{
    // The drag stays on the pressed band wherever the pointer goes up or down.
    if (! resetting && selectedRow >= 0)
    {
        const auto band = kBands - 1 - selectedRow;
        const auto level = levelAt (event.position.x);

        bandLevels[band] = level;
        bandLevelAttachments[band].setNormalisedValue (level);
        repaint();
    }

    notifyControlListeners();
}

void Korvelin_FrequencyDisplay::mouseUp (const juce::MouseEvent&)
{
    // Also reached after a reset or a press outside the rows, neither of which began a gesture.
    gesture.end();
    resetting = false;
    selectedRow = -1;
    notifyControlListeners();
}

void Korvelin_FrequencyDisplay::mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (wheel.deltaY == 0.0f)
        return;

    const auto row = rowAt (event.position.y);

    if (row < 0)
        return;

    const auto band = kBands - 1 - row;
    // The step starts from the stored level, which only parameterChanged updates after a wheel
    // turn.
    setValueAsOwnGesture (bandLevelAttachments[band], applyWheelRule (bandLevels[band], event, wheel));
    repaint();
    notifyControlListeners();
}

} // namespace korvelin
