#pragma once

#include "ComponentTestSupport.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "KorvelinTemplateAudioProcessorEditor.h"
#include "PresetController.h"
#include "sequencer/PatternStore.h"
#include "support/TemporaryHome.h"

#include <optional>
#include <vector>

namespace editor_test
{
/** A processor in a temporary home, and its editor as the host's wrapper creates and deletes it. */
struct EditorFixture : public ::testing::Test
{
    // Declared first: HOME must be set before the processor and its preference manager exist.
    test_support::TemporaryHome home;
    KorvelinTemplateAudioProcessor processor;

    ~EditorFixture() override { closeEditor(); }

    KorvelinTemplateAudioProcessorEditor& openEditor()
    {
        closeEditor();
        editor = dynamic_cast<KorvelinTemplateAudioProcessorEditor*> (processor.createEditorIfNeeded());
        EXPECT_NE (editor, nullptr);
        return *editor;
    }

    void closeEditor()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor);
        delete editor;
        editor = nullptr;
    }

    juce::Component& panel() { return editor->getPanel(); }

    /** The panel's child at its z-order position, as the given control class. */
    template <typename Control>
    Control& child (int index)
    {
        auto* control = dynamic_cast<Control*> (panel().getChildComponent (index));
        EXPECT_NE (control, nullptr) << "child " << index;
        return *control;
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return component_test::parameterOf (processor.getParameterSet(), id); }
    void setPlain (const juce::String& id, float plainValue) { component_test::setPlainValue (parameter (id), plainValue); }

    KorvelinTemplateAudioProcessorEditor* editor = nullptr;
};

/** An editor window opened at a scale over a processor whose transport plays the steps the test asks
    for, with the panel's timer ticked by hand: every change reaches the screen at a tick the test
    chooses. Each window opens over the parameters and the pattern store as the test found them.
*/
struct PlayingEditorFixture : public EditorFixture
{
    void SetUp() override
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, 256);

        for (auto* p : processor.getParameters())
            startingValues.push_back (p->getValue());

        auto* store = processor.getPatternStore();
        startingStore.assign (store, store + korvelin::pattern::kStoreSize);
    }

    void TearDown() override
    {
        closeEditor();
        processor.setPlayHead (nullptr);
    }

    /** A fresh window at the scale, over the processor as the test found it. */
    void openAt (float scale)
    {
        closeEditor();

        auto* store = processor.getPatternStore();
        for (int i = 0; i < korvelin::pattern::kStoreSize; ++i)
            store[i].store (startingStore[(size_t) i]);

        for (int i = 0; i < processor.getParameters().size(); ++i)
            processor.getParameters()[i]->setValueNotifyingHost (startingValues[(size_t) i]);

        processor.getPreferenceManager().setPreference ("EditorScale", (double) scale);
        openEditor();
    }

    /** One block inside the step, at the default rate of 1/16 (a quarter of a beat each). */
    void playStep (int step)
    {
        playHead.ppq = 0.25 * step + 0.05;
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    void tick() { editor->getPanel().timerCallback(); }

    /** A fresh paint of the whole window. */
    juce::Image windowSnapshot() { return editor->createComponentSnapshot (editor->getLocalBounds()); }

    component_test::TestPlayHead playHead;
    juce::AudioBuffer<float> buffer { 2, 256 };
    juce::MidiBuffer midi;
    std::vector<float> startingValues;
    std::vector<float> startingStore;
};

/** A processor in a temporary home, and the parts of a preset bar over its preset manager: the test
    gives the panel its place and builds the bar on it.
*/
struct PresetBarFixture : public ::testing::Test
{
    // Declared first: HOME must be set before the processor and its preset manager exist.
    test_support::TemporaryHome home;
    KorvelinTemplateAudioProcessor processor;
    korvelin::PresetManager& presets = processor.getPresetManager();
    juce::Component panel;
    std::optional<korvelin::PresetController> bar;
};

} // namespace editor_test
