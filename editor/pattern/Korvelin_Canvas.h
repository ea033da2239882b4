#pragma once

#include "look/ControlConventions.h"
#include "controls/ControlListeners.h"
#include "controls/Korvelin_ParameterAttachment.h"
#include "controls/Korvelin_ParameterListener.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

namespace korvelin
{
/** The pattern grid: eight lanes of 32 steps of the pattern that "PatternNumber" selects.

    The top row shows lane 7 (the highest band) and the bottom row lane 0. A strip above the columns
    sets the pattern length; step numbers, beat ticks and group separators follow the sequencer rate's
    denominator, and a marker sits above step 1 and above the last step. The grid draws and edits the
    processor's pattern store directly, one atomic exchange per element: an edit is not a parameter
    change, so it opens no gesture, tells the host nothing and repaints nothing. The owner's timer
    copies the playing step into `currentStep` and repaints, so every edit shows at the next tick.
    The grid never tells its listeners anything; it offers the list so that owners share one idiom.
*/
class Korvelin_Canvas : public juce::Component,
                        public Korvelin_ParameterListener,
                        public ControlListeners<Korvelin_Canvas>
{
public:
    /** Binds the grid to the pattern-number and rate-denominator parameters of the given set. */
    Korvelin_Canvas (juce::AudioProcessorValueTreeState& state,
                     juce::String patternNumberId,
                     juce::String rateDenominatorId);

    ~Korvelin_Canvas() override;

    /** Follows "PatternNumber" (the shown pattern) and "SequencerRateDenom" (the tick spacing). */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The processor's pattern store; not owned. Nothing is drawn or edited while it is null. */
    std::atomic<float>* patternStore = nullptr;

    /** The playing step, written by the owner's timer before each repaint. */
    int currentStep = 0;

private:
    /** The edited pattern (0 to 7), or -1 while no pattern number has arrived. */
    int editedPattern() const noexcept;
    int editedLength (int pattern) const noexcept;
    float gate (int pattern, int lane, int step) const noexcept;
    void setGate (int pattern, int lane, int step, float value) noexcept;
    void setLength (int pattern, int length) noexcept;
    void setColumn (int pattern, int step, float value) noexcept;
    void setLane (int pattern, int lane, float value) noexcept;

    /** The column whose hit range holds x, or -1. */
    int columnAt (float x) const noexcept;
    /** The row whose hit band holds y, or -1. */
    int rowAt (float y) const noexcept;
    bool isInLengthStrip (juce::Point<float> position) const noexcept;
    juce::Rectangle<float> cellBounds (int row, int step) const noexcept;
    void strokeMarker (juce::Graphics& g, float columnOffset, bool filled) const;

    Korvelin_ParameterAttachment patternNumberAttachment;
    Korvelin_ParameterAttachment rateDenominatorAttachment;

    float patternNumber = 0.0f;
    float rateDenominator = 0.0f;

    const float rowPitch = 28.0f;
    const float gridX = 108.0f;
    const float gridY = 36.0f;
    const float cellWidth = 20.0f;
    const float cellHeight = 18.0f;
    const float columnPitch = 22.0f;

    bool draggingLength = false;
    bool paintingCells = false;
    int paintRow = -1;
    int paintValue = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Canvas)
};

} // namespace korvelin
