#pragma once

#include "KorvelinTemplateAudioProcessor.h"
#include "pattern/Korvelin_Canvas.h"
#include "controls/Korvelin_DotSwitch.h"
#include "Korvelin_EditorInfo.h"
#include "pattern/Korvelin_FrequencyDisplay.h"
#include "controls/Korvelin_Label.h"
#include "pattern/Korvelin_Menu.h"
#include "controls/Korvelin_MenuButton.h"
#include "pattern/Korvelin_PatternSelector.h"
#include "controls/Korvelin_RatioSelector.h"
#include "controls/Korvelin_Selector.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_Slider.h"
#include "state/PreferenceManager.h"
#include "PresetController.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace korvelin
{
/** The editor's panel: every control of the editor, placed at the design size of 840 x 426 pixels.

    It builds, binds, colours and places the preset bar, the pattern grid with its band-level display,
    the pattern slots, the pattern menu and its button, the sequencer row and the filter row, and hands
    the pattern store to the three pattern widgets. Its 16 ms timer copies the playing step into the grid,
    repaints the grid and the slots (so that pattern edits, which notify nobody, show at the next tick)
    and shows the pattern menu exactly while the menu button is open. The two scale buttons in the corners
    rescale the editor window and remember the new scale. The panel draws nothing itself: the window
    paints the background and scales the whole panel.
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

    /** Moves the playhead, repaints the pattern widgets and follows the menu button. */
    void timerCallback() override;

private:
    void placeScaleButton (Korvelin_ShapeButton& button, int shape, juce::Rectangle<int> bounds);
    void placeTitle();
    void placeSlider (Korvelin_Slider& slider, juce::Rectangle<int> bounds,
                      juce::Colour thumb, juce::Colour track, bool withCentreDot);
    void placeCaption (juce::Label& caption, const juce::String& text, juce::Colour colour,
                       const juce::Component& slider);
    void placeValueLabel (Korvelin_Label& valueLabel, juce::Colour colour, const juce::Component& slider);
    void placeSliderGroup (Korvelin_Slider& slider, juce::Label& caption, Korvelin_Label& valueLabel,
                           const juce::String& text, juce::Rectangle<int> bounds,
                           juce::Colour thumb, juce::Colour track, juce::Colour textColour, bool withCentreDot);
    void placeTieSwitch (juce::Rectangle<int> bounds);

    juce::AudioProcessorValueTreeState& parameterSet;
    PreferenceManager& preferenceManager;
    KorvelinTemplateAudioProcessor& processor;
    Korvelin_EditorInfo& info;

    Korvelin_ShapeButton scaleDownButton;
    Korvelin_ShapeButton scaleUpButton;
    juce::Label title;
    PresetController presetController;
    Korvelin_Canvas canvas;
    Korvelin_FrequencyDisplay frequencyDisplay;
    Korvelin_PatternSelector patternSelector;
    Korvelin_MenuButton menuButton;
    Korvelin_Menu menu;
    Korvelin_RatioSelector rateSelector;
    juce::Label swingCaption;
    Korvelin_Slider swingSlider;
    Korvelin_Label swingValue;
    juce::Label timeCaption;
    Korvelin_Slider timeSlider;
    Korvelin_Label timeValue;
    juce::Label tieCaption;
    Korvelin_DotSwitch tieSwitch;
    juce::Label lagCaption;
    Korvelin_Slider lagSlider;
    Korvelin_Label lagValue;
    juce::Label frequencyCaption;
    Korvelin_Slider frequencySlider;
    Korvelin_Label frequencyValue;
    Korvelin_Selector filterTypeSelector;
    juce::Label resonanceCaption;
    Korvelin_Slider resonanceSlider;
    Korvelin_Label resonanceValue;
    juce::Label spreadCaption;
    Korvelin_Slider spreadSlider;
    Korvelin_Label spreadValue;
    juce::Label levelCaption;
    Korvelin_Slider levelSlider;
    Korvelin_Label levelValue;
    juce::Label mixCaption;
    Korvelin_Slider mixSlider;
    Korvelin_Label mixValue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Korvelin_Editor)
};

} // namespace korvelin
