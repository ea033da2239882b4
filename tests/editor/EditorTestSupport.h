#pragma once

#include "ComponentTestSupport.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "KorvelinTemplateAudioProcessorEditor.h"
#include "PresetController.h"
#include "support/TemporaryHome.h"

#include <optional>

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
