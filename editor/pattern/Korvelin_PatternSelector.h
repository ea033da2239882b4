#pragma once

#include "look/ControlConventions.h"
#include "controls/ControlListeners.h"
#include "controls/Korvelin_ParameterAttachment.h"
#include "controls/Korvelin_ParameterListener.h"
#include "controls/PressGesture.h"
#include "sequencer/PatternStore.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace korvelin
{
/** The eight pattern slots: one outlined box per stored pattern, the playing one highlighted.

    A slot shows its pattern's number, or "-" while every gate of the pattern is open, so the user sees
    at a glance which patterns hold a rhythm. A press on a slot selects its pattern by setting
    "PatternNumber" inside a host change gesture that the release closes; the highlight follows the
    parameter, whoever changes it. The owner's timer calls `refresh`, which repaints the slots whose
    label has changed, so edits made in the grid or the menu show in the labels at the next tick. The
    labels are drawn from the copy that the last tick took, never from the store, so a change and its
    revert between two ticks leave no label behind that the next tick would not redraw. Its listeners
    hear of every press and release.
*/
class Korvelin_PatternSelector : public juce::Component,
                                 public Korvelin_ParameterListener,
                                 public ControlListeners<Korvelin_PatternSelector>
{
public:
    /** Binds the slots to the pattern-number parameter of the given set. */
    Korvelin_PatternSelector (juce::AudioProcessorValueTreeState& state, juce::String patternNumberId);

    ~Korvelin_PatternSelector() override;

    /** Follows "PatternNumber" and moves the highlight. */
    void parameterChanged (juce::RangedAudioParameter* parameter, float plainValue) override;

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** True when every one of the pattern's 256 gates is open, whatever its length; false without a store. */
    bool isFullPattern (int patternIndex) const noexcept;

    /** The owner's timer tick: copies the labels ("-" or the number) from the store and repaints each
        slot whose label differs from the copy before. Edits in the grid and the menu notify nobody; this
        is how they reach the labels.
    */
    void refresh();

    /** The processor's pattern store; not owned. While it is null every slot shows its number. */
    std::atomic<float>* patternStore = nullptr;

private:
    float slotPitch() const noexcept;
    juce::Rectangle<int> slotArea (int patternIndex) const noexcept;

    /** The stroked outlines of the slots for a context's physical pixel scale, which a stroke is
        flattened for; built again only when that scale or the size changes.
    */
    void layOutOutlines (float physicalPixelScale);
    /** The slot (1 to 8) whose range holds x, or 0; a shared edge belongs to the lower slot. */
    int slotAt (float x) const noexcept;
    /** Takes the labels of all slots from the store as they are now. */
    void copyLabelsFromStore();

    juce::AudioProcessorValueTreeState& parameterSet;
    Korvelin_ParameterAttachment patternNumberAttachment;
    PressGesture gesture;
    float patternNumber = 0.0f;

    std::array<juce::String, pattern::kPatterns> slotNumbers;
    const juce::String fullLabel { "-" };
    std::array<juce::Path, pattern::kPatterns> outlines;
    float outlineScale = 0.0f;
    juce::Rectangle<int> outlineBounds;

    // The labels that every paint draws: "-" where true. A new copy of a label always comes with a
    // repaint of its slot.
    std::array<bool, pattern::kPatterns> shownFull {};
    bool hasShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_PatternSelector)
};

} // namespace korvelin
