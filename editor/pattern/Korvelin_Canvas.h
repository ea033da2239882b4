#pragma once

#include "look/Backdrop.h"
#include "look/CachedPicture.h"
#include "look/ControlConventions.h"
#include "controls/ControlListeners.h"
#include "controls/Korvelin_ParameterAttachment.h"
#include "controls/Korvelin_ParameterListener.h"
#include "sequencer/PatternStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <vector>

namespace korvelin
{
/** The pattern grid: eight lanes of 32 steps of the pattern that "PatternNumber" selects.

    The top row shows lane 7 (the highest band) and the bottom row lane 0. A strip above the columns
    sets the pattern length; step numbers, beat ticks and group separators follow the sequencer rate's
    denominator, and a marker sits above step 1 and above the last step. The grid draws and edits the
    processor's pattern store directly, one atomic exchange per element: an edit is not a parameter
    change, so it opens no gesture, tells the host nothing and repaints nothing. The owner's timer calls
    `refresh` with the playing step: the grid compares the store with its copy of the shown pattern and
    repaints only what differs, the two playhead columns when the step moves and the whole grid, from a
    new copy, when the pattern changed, so every edit shows at the next tick. Every paint draws from
    that copy, never from the store: the store can change between a tick and a paint (the host sets a
    state and sets the old one back), and a paint of part of the grid from the store would leave
    something on the screen that the next tick, which compares the store with the copy, never knows
    to draw away. Everything but the playhead is kept as a picture, drawn again only when the pattern,
    its tick spacing, the colours, the size or the scale change. The grid never tells its listeners
    anything; it offers the list so that owners share one idiom.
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

    /** The owner's timer tick: takes the playing step and repaints what differs from what the grid
        shows, the old and the new playhead column when the step moved, the whole grid from a new copy
        of the store when the shown pattern's gates, length, tick spacing or colours changed.
    */
    void refresh (int playingStep);

    /** The window's background beneath the grid, which its kept picture includes; without it the grid
        draws everything at every paint.
    */
    void setBackdrop (const Backdrop* backdrop) noexcept { picture.setBackdrop (backdrop); }

    /** The kept picture of everything but the playhead. */
    CachedPicture& getPicture() noexcept { return picture; }

    /** The processor's pattern store; not owned. Nothing is drawn or edited while it is null. */
    std::atomic<float>* patternStore = nullptr;

    /** The playing step, which `refresh` sets; the playhead is drawn on it. */
    int currentStep = 0;

private:
    /** What the grid draws of the shown pattern, copied from the store. */
    struct PatternPicture
    {
        std::array<bool, pattern::kGatesPerPattern> closed {}; ///< lane by lane, step 0 first
        float length = 0.0f;                                    ///< as stored, 1 to 32
        int beatSpacing = 0;
        juce::Colour openColour, closedColour;

        bool operator== (const PatternPicture& other) const noexcept;
        bool operator!= (const PatternPicture& other) const noexcept { return ! operator== (other); }
    };

    PatternPicture readPicture (int pattern) const;

    /** Copies the pattern from the store as the one that the grid shows, with its playhead column. */
    void copyStore (int pattern);
    /** Takes a new copy of the shown pattern, when there is one to copy, and repaints the whole grid. */
    void showStoreAnew();

    void drawPicture (juce::Graphics& g, const PatternPicture& content);
    void drawPlayhead (juce::Graphics& g) const;

    /** The column whose playhead the grid draws on the shown copy with the given step, or -1 for none. */
    int playheadColumn (int step) const noexcept;
    juce::Rectangle<int> columnArea (int step) const noexcept;

    /** The separators of every row for a beat spacing, built again only when the spacing changes. */
    void layOutSeparators (int beatSpacing);

    /** The edited pattern (0 to 7), or -1 while no pattern number has arrived. */
    int editedPattern() const noexcept;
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
    juce::Path markerAt (float columnOffset) const;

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

    // What paint would otherwise build every time: the cell outlines, row by row, the step numbers, the
    // start marker and the separators of the current beat spacing.
    std::array<juce::Path, pattern::kGatesPerPattern> cellOutlines;
    std::array<juce::String, pattern::kSteps> stepNumbers;
    juce::Path startMarker;
    std::vector<juce::Path> separators;
    int separatorSpacing = 0;

    // The copy of the shown pattern that every paint draws from and the next tick compares with the
    // store, and the playhead column drawn on it. A new copy always comes with a repaint of the whole
    // grid, so what is on the screen never outlives the copy it was drawn from.
    PatternPicture shown;
    bool hasShown = false;
    int shownColumn = -1;

    // What the kept picture holds.
    PatternPicture pictured;
    CachedPicture picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Canvas)
};

} // namespace korvelin
