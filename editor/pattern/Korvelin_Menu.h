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
/** The pattern menu: a strip of twelve commands that each rework the current pattern in one step.

    "Copy" and "Paste" move a pattern through the menu's own clipboard, which lives as long as the menu;
    the other commands reset, trim, invert, mirror, reverse, mutate, randomise, rotate or loop the
    pattern that "PatternNumber" selects. Like the grid, the menu writes the processor's pattern store
    directly, one atomic exchange per element: a command is no parameter change, opens no gesture and
    tells the host nothing. The items are laid out by each paint, and a press runs the item under it.
    The menu never tells its listeners anything; it offers the list so that owners share one idiom.
*/
class Korvelin_Menu : public juce::Component,
                      public Korvelin_ParameterListener,
                      public ControlListeners<Korvelin_Menu>
{
public:
    /** Binds the menu to the pattern-number parameter of the given set. */
    Korvelin_Menu (juce::AudioProcessorValueTreeState& state, juce::String patternNumberId);

    ~Korvelin_Menu() override;

    /** Follows "PatternNumber", the pattern that the commands work on. */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The label of an item, "" for an index outside the strip. */
    juce::String getItemLabel (int index) const;

    /** The horizontal extent of an item as the last paint laid it out. */
    juce::Range<float> getItemRange (int index) const noexcept;

    /** The processor's pattern store; not owned. Commands do nothing while it is null. */
    std::atomic<float>* patternStore = nullptr;

private:
    static constexpr int kItemSlots = 16;

    static constexpr int kCommands = 12;

    // The commands in the order of the strip.
    enum class Command
    {
        copy,
        paste,
        reset,
        trim,
        invert,
        mirror,
        reverse,
        evolve,
        randomize,
        left,
        right,
        loop
    };

    void runCommand (int item);

    /** The current pattern (0 to 7), or -1 while no pattern number has arrived. */
    int currentPattern() const noexcept;
    void layOutItems();
    int itemAt (float x) const noexcept;

    float gate (int pattern, int lane, int step) const noexcept;
    void setGate (int pattern, int lane, int step, float value) noexcept;
    void swapGates (int firstIndex, int secondIndex, float& scratchSlot) noexcept;

    void copyPattern (int p);
    void pastePattern (int p);
    void resetPattern (int p);
    void trimPattern (int p, int length);
    void invertPattern (int p);
    void mirrorPattern (int p);
    void reversePattern (int p);
    void evolvePattern (int p);
    void randomizePattern (int p);
    void rotateLeft (int p, int length);
    void rotateRight (int p, int length);
    void loopPattern (int p, int length);

    Korvelin_ParameterAttachment patternNumberAttachment;
    float patternNumber = 0.0f;
    int pressedItem = -1;

    // Before the first paint no item has an extent, so no press can run a command.
    float itemLeft[kItemSlots] = {};
    juce::String itemLabels[kItemSlots];
    float itemWidth[kItemSlots] = { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f,
                                    -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f };

    bool clipboardEmpty = true;
    float clipboardGates[256] = {};
    float clipboardLength = 0.0f;
    float scratch[256] = {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Menu)
};

} // namespace korvelin
