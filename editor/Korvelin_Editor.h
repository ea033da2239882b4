#pragma once

#include "KorvelinTemplateAudioProcessor.h"
#include "pattern/Korvelin_Canvas.h"
#include "controls/Korvelin_DotSwitch.h"
#include "Korvelin_EditorInfo.h"
#include "look/Backdrop.h"
#include "pattern/Korvelin_FrequencyDisplay.h"
#include "controls/Korvelin_Label.h"
#include "pattern/Korvelin_Menu.h"
#include "controls/Korvelin_MenuButton.h"
#include "pattern/Korvelin_PatternSelector.h"
#include "controls/Korvelin_RatioSelector.h"
#include "controls/Korvelin_Selector.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_Slider.h"
#include "parameters/ProductConstants.h"
#include "state/PreferenceManager.h"
#include "PresetController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The editor's panel: every control of the editor, placed at the design size of 840 x 426 pixels.

    It builds, binds, colours and places the preset bar, the pattern grid with its band-level display,
    the pattern slots, the pattern menu and its button, the sequencer row and the filter row, and hands
    the pattern store to the three pattern widgets. Its 16 ms timer hands the playing step to the grid
    and lets the grid and the slots compare the store with what they show, so that pattern edits, which
    notify nobody, show at the next tick; they repaint only what differs, so an idle panel repaints
    nothing. The timer also shows the pattern menu exactly while the menu button is open. The two scale
    buttons in the corners rescale the editor window and remember the new scale. The panel draws nothing
    itself: the window paints the background and scales the whole panel.
*/
class Korvelin_Editor : public juce::Component,
                        public juce::Button::Listener,
                        public juce::Timer
{
public:
    /** Builds and places every control and starts the timer. */
    Korvelin_Editor (KorvelinTemplateAudioProcessor& processor, Korvelin_EditorInfo& info);

    /** Stops the timer and leaves the scale buttons before the controls go. */
    ~Korvelin_Editor() override;

    /** The scale buttons: one step down or up, then the new scale is stored as "EditorScale". */
    void buttonClicked (juce::Button* button) override;

    /** Moves the playhead, repaints what changed in the pattern widgets and follows the menu button. */
    void timerCallback() override;

    /** The window's background beneath the panel, which the grid's kept picture includes. */
    void setBackdrop (const Backdrop* backdrop) noexcept;

    /** Switched off, the grid draws everything at every paint: tests and benchmarks compare the two. */
    void setPictureCachesEnabled (bool shouldKeepPictures) noexcept;

private:
    /** What the children show and how they take the mouse, before the constructor places them. */
    void setUpChildren();

    juce::AudioProcessorValueTreeState& parameterSet;
    PreferenceManager& preferenceManager;
    KorvelinTemplateAudioProcessor& processor;
    Korvelin_EditorInfo& info;

    // The children and the parameters they are bound to, in the order they are built; the constructor
    // places them.
    Korvelin_ShapeButton scaleDownButton;
    Korvelin_ShapeButton scaleUpButton;
    juce::Label title;
    PresetController presetController { *this, processor.getPresetManager(), info.width };
    Korvelin_Canvas canvas { parameterSet, kParameter_PatternNumber, kParameter_SequencerRateD };
    Korvelin_FrequencyDisplay frequencyDisplay { parameterSet, kParameter_FilterFrequency, kBandLevelParameters };
    Korvelin_PatternSelector patternSelector { parameterSet, kParameter_PatternNumber };
    Korvelin_MenuButton menuButton;
    Korvelin_Menu menu { parameterSet, kParameter_PatternNumber };
    Korvelin_RatioSelector rateSelector { parameterSet, kParameter_SequencerRateN, kParameter_SequencerRateD };
    juce::Label swingCaption;
    Korvelin_Slider swingSlider { parameterSet, kParameter_SequencerSwing };
    Korvelin_Label swingValue { parameterSet, kParameter_SequencerSwing };
    juce::Label timeCaption;
    Korvelin_Slider timeSlider { parameterSet, kParameter_GateTime };
    Korvelin_Label timeValue { parameterSet, kParameter_GateTime };
    juce::Label tieCaption;
    Korvelin_DotSwitch tieSwitch { parameterSet, kParameter_GateTie };
    juce::Label lagCaption;
    Korvelin_Slider lagSlider { parameterSet, kParameter_GateLag };
    Korvelin_Label lagValue { parameterSet, kParameter_GateLag };
    juce::Label frequencyCaption;
    Korvelin_Slider frequencySlider { parameterSet, kParameter_FilterFrequency };
    Korvelin_Label frequencyValue { parameterSet, kParameter_FilterFrequency };
    Korvelin_Selector filterTypeSelector { parameterSet, kParameter_FilterType };
    juce::Label resonanceCaption;
    Korvelin_Slider resonanceSlider { parameterSet, kParameter_FilterResonance };
    Korvelin_Label resonanceValue { parameterSet, kParameter_FilterResonance };
    juce::Label spreadCaption;
    Korvelin_Slider spreadSlider { parameterSet, kParameter_FilterSpread };
    Korvelin_Label spreadValue { parameterSet, kParameter_FilterSpread };
    juce::Label levelCaption;
    Korvelin_Slider levelSlider { parameterSet, kParameter_FilterLevel };
    Korvelin_Label levelValue { parameterSet, kParameter_FilterLevel };
    juce::Label mixCaption;
    Korvelin_Slider mixSlider { parameterSet, kParameter_FilterMix };
    Korvelin_Label mixValue { parameterSet, kParameter_FilterMix };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Editor)
};

} // namespace korvelin
