#pragma once

#include "look/ControlConventions.h"
#include "controls/ControlListeners.h"
#include "controls/Korvelin_ParameterAttachment.h"
#include "controls/Korvelin_ParameterListener.h"
#include "controls/PressGesture.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The band-level display: the column left of the pattern grid that labels and levels the bands.

    Between its eight rows it names the seven crossover frequencies of the band split as "FilterFrequency"
    moves them, and on each row it draws the level of that row's band as a horizontal bar. Its rows line
    up with the grid's: the top row is band 8, the bottom row band 1. A press or a drag on a row sets that
    band's level inside a host gesture, the wheel nudges it, and a double click or an Alt click returns all
    eight bands to their default level. Its listeners hear of every press, drag, release and effective
    wheel turn.
*/
class Korvelin_FrequencyDisplay : public juce::Component,
                                  public Korvelin_ParameterListener,
                                  public ControlListeners<Korvelin_FrequencyDisplay>
{
public:
    static constexpr int kBands = 8;
    static constexpr int kCrossovers = kBands - 1;

    /** Binds the display to the frequency parameter and to the band levels, band 1 first. */
    Korvelin_FrequencyDisplay (juce::AudioProcessorValueTreeState& state,
                               juce::String frequencyId,
                               const juce::StringArray& bandLevelIds);

    ~Korvelin_FrequencyDisplay() override;

    /** Follows "FilterFrequency" (the labels) and the eight band levels (the bars); a new level repaints
        its own bar only.
    */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseWheelMove (const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** The text of crossover label 1 (top, the highest crossover) to 7 (bottom), e.g. "5120 Hz". */
    juce::String getCrossoverLabel (int label) const;

private:
    /** The row whose hit band holds y, or -1; the band edges belong to neither row. */
    int rowAt (float y) const noexcept;
    /** The label texts for the current frequency, which paint draws. */
    void updateCrossoverLabels();
    /** The height of row r's bar, the vertical centre of the grid's row r. */
    float barY (int row) const noexcept;
    /** What a change of row r's level repaints. */
    juce::Rectangle<int> barArea (int row) const noexcept;
    float levelAt (float x) const noexcept;

    Korvelin_ParameterAttachment frequencyAttachment;
    Korvelin_ParameterAttachment bandLevelAttachments[kBands];
    PressGesture gesture;

    float frequency = 0.0f;
    float bandLevels[kBands] = {};
    juce::String crossoverLabels[kCrossovers];

    const float rowPitch = 28.0f;
    const float gridY = 36.0f;

    bool resetting = false;
    int selectedRow = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_FrequencyDisplay)
};

} // namespace korvelin
