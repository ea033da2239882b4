/*
 * Gives the processor a well-formed preset file written for another product and checks the modal
 * warning, the unchanged preset path and the closing of the window on OK.
 */
#include "KorvelinTemplateAudioProcessor.h"
#include "support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
juce::AlertWindow* findAlertWindow()
{
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            return alert;

    return nullptr;
}

// Looks at direct children only and returns the first whose text matches exactly, or null.
juce::Button* findButton (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getButtonText() == text)
            return button;

    return nullptr;
}
} // namespace

TEST (PresetAlertBox, IncompatiblePresetShowsTheWarningUntilDismissed)
{
    const test_support::TemporaryFolder folder ("quindle-alert");
    const auto file = folder.getChildFile ("Foreign Preset.kq");
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Korvelin product=\"Someone Else\" version=\"1.0\"/>\r\n");

    KorvelinTemplateAudioProcessor processor;
    processor.getPresetManager().loadPreset (file);

    auto* alert = findAlertWindow();
    ASSERT_NE (alert, nullptr);
    EXPECT_EQ (alert->getName(), "Korvelin Quindle v4");
    EXPECT_EQ (alert->getDescription(), "Korvelin Quindle v4. Unable to read data from preset \"Foreign Preset\": incompatible format. "
                                        "Please remove this file from the preset folder.");
    EXPECT_TRUE (alert->isCurrentlyModal());
    // The refused file must not become the current preset, so the path still names the default.
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetPath(), korvelin::kDefaultPresetPath);

    auto* ok = findButton (*alert, "OK");
    ASSERT_NE (ok, nullptr);
    ok->triggerClick();

    // triggerClick only posts the click, so the window closes once the message loop runs. The
    // bound is 500 slices of 10 ms, about 5 seconds, after which the test fails instead of
    // hanging.
    for (int i = 0; i < 500 && findAlertWindow() != nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);

    EXPECT_EQ (findAlertWindow(), nullptr);
}
