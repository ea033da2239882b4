#include "Korvelin_Editor.h"

#include "look/Colours.h"
#include "look/ControlConventions.h"
#include "look/Fonts.h"
#include "parameters/ProductConstants.h"

namespace korvelin
{
namespace
{
using ColourSetting = std::pair<int, juce::Colour>;

/** Bounds from the layout's float formulas, each truncated toward zero. */
juce::Rectangle<int> designBounds (float x, float y, float w, float h)
{
    return { (int) x, (int) y, (int) w, (int) h };
}

float leftOf (const juce::Component& c) { return (float) c.getX(); }
float topOf (const juce::Component& c) { return (float) c.getY(); }
float rightOf (const juce::Component& c) { return (float) c.getRight(); }

void setColours (juce::Component& c, std::initializer_list<ColourSetting> colours)
{
    for (const auto& [id, colour] : colours)
        c.setColour (id, colour);
}

/** Places a child in the panel; each lies above the children placed before it. */
void place (juce::Component& panel, juce::Component& c, juce::Rectangle<int> bounds,
            std::initializer_list<ColourSetting> colours)
{
    c.setBounds (bounds);
    setColours (c, colours);
    panel.addAndMakeVisible (c);
}

const juce::String kEditorScaleKey { "EditorScale" };
} // namespace

Korvelin_Editor::Korvelin_Editor (KorvelinTemplateAudioProcessor& processorToUse, Korvelin_EditorInfo& infoToUse)
    : parameterSet (processorToUse.getParameterSet()),
      preferenceManager (processorToUse.getPreferenceManager()),
      processor (processorToUse),
      info (infoToUse),
      title ({}, {}),
      presetController (*this, processorToUse.getPresetManager(), infoToUse.width),
      canvas (parameterSet, kParameter_PatternNumber, kParameter_SequencerRateD),
      frequencyDisplay (parameterSet, kParameter_FilterFrequency, kBandLevelParameters),
      patternSelector (parameterSet, kParameter_PatternNumber),
      menu (parameterSet, kParameter_PatternNumber),
      rateSelector (parameterSet, kParameter_SequencerRateN, kParameter_SequencerRateD),
      swingCaption ({}, {}),
      swingSlider (parameterSet, kParameter_SequencerSwing),
      swingValue (parameterSet, kParameter_SequencerSwing),
      timeCaption ({}, {}),
      timeSlider (parameterSet, kParameter_GateTime),
      timeValue (parameterSet, kParameter_GateTime),
      tieCaption ({}, {}),
      tieSwitch (parameterSet, kParameter_GateTie),
      lagCaption ({}, {}),
      lagSlider (parameterSet, kParameter_GateLag),
      lagValue (parameterSet, kParameter_GateLag),
      frequencyCaption ({}, {}),
      frequencySlider (parameterSet, kParameter_FilterFrequency),
      frequencyValue (parameterSet, kParameter_FilterFrequency),
      filterTypeSelector (parameterSet, kParameter_FilterType),
      resonanceCaption ({}, {}),
      resonanceSlider (parameterSet, kParameter_FilterResonance),
      resonanceValue (parameterSet, kParameter_FilterResonance),
      spreadCaption ({}, {}),
      spreadSlider (parameterSet, kParameter_FilterSpread),
      spreadValue (parameterSet, kParameter_FilterSpread),
      levelCaption ({}, {}),
      levelSlider (parameterSet, kParameter_FilterLevel),
      levelValue (parameterSet, kParameter_FilterLevel),
      mixCaption ({}, {}),
      mixSlider (parameterSet, kParameter_FilterMix),
      mixValue (parameterSet, kParameter_FilterMix)
{
    using namespace ControlColourId;

    // The preset bar has already added its five buttons; everything else follows in z-order.
    const auto W = (float) info.width;
    const auto H = (float) info.height;
    auto* const store = processor.getPatternStore();

    placeScaleButton (scaleDownButton, Korvelin_ShapeButton::cornerTopLeft, designBounds (0, 0, 20, 20));
    placeScaleButton (scaleUpButton, Korvelin_ShapeButton::cornerBottomRight, designBounds (W - 20, H - 20, 20, 20));
    placeTitle();

    canvas.patternStore = store;
    place (*this, canvas, designBounds (0, 52, W, 260), { { pattern0, Colours::blue }, { pattern1, Colours::darkBlue } });

    // Lies over the grid's left margin and takes the mouse there.
    place (*this, frequencyDisplay, designBounds (30, 52, 66, 260), { { value0, Colours::blue }, { value1, Colours::darkBlue } });

    patternSelector.patternStore = store;
    place (*this, patternSelector, designBounds (28, H - 52, 176, 20), { { pattern0, Colours::white }, { pattern1, Colours::darkWhite } });

    place (*this, menuButton, designBounds (rightOf (patternSelector) + 8, H - 52, 35, 20),
           { { menu1, Colours::white }, { menu0, Colours::background } });

    place (*this, rateSelector, designBounds (rightOf (menuButton) + 12, H - 53, 64, 23),
           { { value1, Colours::white }, { value0, Colours::background } });

    // The sequencer row.
    placeSliderGroup (swingSlider, swingCaption, swingValue, "Swing",
                      designBounds (rightOf (rateSelector) + 23, H - 45, 120, 20),
                      Colours::white, Colours::darkWhite, Colours::white, true);

    placeTieSwitch (designBounds (leftOf (swingSlider) + 143, H - 45, 34, 20));

    placeSliderGroup (timeSlider, timeCaption, timeValue, "Time",
                      designBounds (leftOf (tieSwitch) + 57, H - 45, 120, 20),
                      Colours::white, Colours::darkWhite, Colours::white, false);

    placeSliderGroup (lagSlider, lagCaption, lagValue, "Lag",
                      designBounds (leftOf (timeSlider) + 143, H - 45, 120, 20),
                      Colours::white, Colours::darkWhite, Colours::white, false);

    // Added after the sequencer row, which it covers while it is shown; the timer shows it.
    menu.patternStore = store;
    menu.setBounds (designBounds (leftOf (rateSelector), H - 59, 550, 34));
    setColours (menu, { { menu1, Colours::white }, { menu0, Colours::grey } });
    addChildComponent (menu);

    // The filter row.
    placeSliderGroup (frequencySlider, frequencyCaption, frequencyValue, "Frequency",
                      designBounds (30, H - 85, 120, 20),
                      Colours::blue, Colours::darkBlue, Colours::blue, true);

    place (*this, filterTypeSelector, designBounds (rightOf (frequencySlider) + 23, H - 93, 64, 23),
           { { value1, Colours::blue }, { value0, Colours::background } });

    placeSliderGroup (resonanceSlider, resonanceCaption, resonanceValue, "Resonance",
                      designBounds (rightOf (filterTypeSelector) + 23, H - 85, 120, 20),
                      Colours::blue, Colours::darkBlue, Colours::blue, false);

    placeSliderGroup (spreadSlider, spreadCaption, spreadValue, "Spread",
                      designBounds (rightOf (resonanceSlider) + 23, H - 85, 120, 20),
                      Colours::blue, Colours::darkBlue, Colours::blue, true);

    placeSliderGroup (levelSlider, levelCaption, levelValue, "Level",
                      designBounds (rightOf (spreadSlider) + 23, H - 85, 120, 20),
                      Colours::blue, Colours::darkBlue, Colours::blue, false);

    placeSliderGroup (mixSlider, mixCaption, mixValue, "Mix",
                      designBounds (rightOf (levelSlider) + 23, H - 85, 120, 20),
                      Colours::blue, Colours::darkBlue, Colours::blue, false);

    scaleDownButton.addListener (this);
    scaleUpButton.addListener (this);

    startTimer (16);
}

Korvelin_Editor::~Korvelin_Editor()
{
    stopTimer();
    scaleUpButton.removeListener (this);
    scaleDownButton.removeListener (this);
}

void Korvelin_Editor::placeScaleButton (Korvelin_ShapeButton& button, int shape, juce::Rectangle<int> bounds)
{
    button.setShape (shape);
    place (*this, button, bounds, { { ControlColourId::button0, Colours::grey }, { ControlColourId::button1, Colours::white } });
}

void Korvelin_Editor::placeTitle()
{
    title.setText ("Quindle " + kProductVersion + " spectral sequencer", juce::dontSendNotification);
    title.setFont (Fonts::title);
    title.setJustificationType (juce::Justification::left);
    place (*this, title, designBounds (15, 15, 200, 20), { { juce::Label::textColourId, Colours::grey } });
}

void Korvelin_Editor::placeSlider (Korvelin_Slider& slider, juce::Rectangle<int> bounds,
                                   juce::Colour thumb, juce::Colour track, bool withCentreDot)
{
    if (withCentreDot)
        slider.showCentreDot();

    place (*this, slider, bounds, { { ControlColourId::value1, thumb }, { ControlColourId::value0, track } });
}

void Korvelin_Editor::placeCaption (juce::Label& caption, const juce::String& text, juce::Colour colour,
                                    const juce::Component& slider)
{
    // Captions let clicks through to the slider beneath.
    caption.setText (text, juce::dontSendNotification);
    caption.setInterceptsMouseClicks (false, false);
    caption.setFont (Fonts::label);
    caption.setJustificationType (juce::Justification::left);
    place (*this, caption, designBounds (leftOf (slider) - 4, topOf (slider) - 12, 120, 20),
           { { juce::Label::textColourId, colour } });
}

void Korvelin_Editor::placeValueLabel (Korvelin_Label& valueLabel, juce::Colour colour, const juce::Component& slider)
{
    valueLabel.setInterceptsMouseClicks (false, false);
    valueLabel.setJustificationType (juce::Justification::right);
    place (*this, valueLabel, designBounds (leftOf (slider) + 4, topOf (slider) - 12, 120, 20),
           { { juce::Label::textColourId, colour } });
}

void Korvelin_Editor::placeSliderGroup (Korvelin_Slider& slider, juce::Label& caption, Korvelin_Label& valueLabel,
                                        const juce::String& text, juce::Rectangle<int> bounds,
                                        juce::Colour thumb, juce::Colour track, juce::Colour textColour,
                                        bool withCentreDot)
{
    placeSlider (slider, bounds, thumb, track, withCentreDot);
    placeCaption (caption, text, textColour, slider);
    placeValueLabel (valueLabel, textColour, slider);
}

void Korvelin_Editor::placeTieSwitch (juce::Rectangle<int> bounds)
{
    place (*this, tieSwitch, bounds, { { ControlColourId::menu1, Colours::white }, { ControlColourId::menu0, Colours::darkWhite } });

    // Unlike the other captions this one takes the clicks that land on it, above the switch's top edge.
    tieCaption.setText ("Tie", juce::dontSendNotification);
    tieCaption.setFont (Fonts::label);
    tieCaption.setJustificationType (juce::Justification::centred);
    place (*this, tieCaption, designBounds (leftOf (tieSwitch), topOf (tieSwitch) - 12, 34, 20),
           { { juce::Label::textColourId, Colours::white } });
}

void Korvelin_Editor::buttonClicked (juce::Button* button)
{
    if (button == &scaleDownButton)
        info.setScale (info.scale - info.scaleStep);
    else if (button == &scaleUpButton)
        info.setScale (info.scale + info.scaleStep);
    else
        return;

    // Stored on every press, also when the scale is already at a limit.
    preferenceManager.setPreference (kEditorScaleKey, (double) info.scale);
}

void Korvelin_Editor::timerCallback()
{
    canvas.currentStep = processor.getCurrentStep();
    canvas.repaint();
    patternSelector.repaint();

    if (menuButton.isOpen && ! menu.isVisible())
        menu.setVisible (true);
    else if (! menuButton.isOpen && menu.isVisible())
        menu.setVisible (false);
}

} // namespace korvelin
