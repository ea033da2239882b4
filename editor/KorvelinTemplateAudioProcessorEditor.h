#pragma once

#include "KorvelinTemplateAudioProcessor.h"
#include "Korvelin_Editor.h"
#include "Korvelin_EditorInfo.h"
#include "look/Backdrop.h"
#include "look/Colours.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The plug-in's editor window, which the host embeds when the user opens the plug-in's interface.

    It paints the background and shows the panel, which keeps its design size of 840 x 426 and is drawn
    under one uniform scale, so every control scales with the window. It opens at the scale the user chose
    last (the "EditorScale" preference, kept within 0.8 to 2.0); afterwards only the panel's scale buttons
    change its size. The processor outlives it.
*/
class KorvelinTemplateAudioProcessorEditor : public juce::AudioProcessorEditor,
                                             public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** Builds the panel and sizes the window at the remembered scale. */
    explicit KorvelinTemplateAudioProcessorEditor (KorvelinTemplateAudioProcessor& processor);
    ~KorvelinTemplateAudioProcessorEditor() override;

    /** Fills the background, beneath the panel. */
    void paint (juce::Graphics& g) override;

    /** The panel has been drawn: from here on nothing paints over the bare background. */
    void paintOverChildren (juce::Graphics& g) override;

    /** Scales the panel to the window's scale. */
    void resized() override;

    /** Never registered: the controls follow their parameters themselves. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** The design size and the current scale. */
    const korvelin::Korvelin_EditorInfo& getEditorInfo() const noexcept { return info; }

    /** The panel with every control, at design size. */
    korvelin::Korvelin_Editor& getPanel() noexcept { return panel; }

private:
    KorvelinTemplateAudioProcessor& quindleProcessor;
    korvelin::Backdrop backdrop { korvelin::Colours::background };
    korvelin::Korvelin_EditorInfo info;
    korvelin::Korvelin_Editor panel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KorvelinTemplateAudioProcessorEditor)
};
