/*
 * Checks the preset bar: five buttons that it adds to a panel, a name display fed by the preset
 * manager's change messages, and the start paths and flags of its file dialogs. Clicks travel from
 * a button through the bar to the preset manager, and the new name comes back as an asynchronous
 * message. For that reason the tests call dispatchPendingMessages() before they read the name
 * after a change. The last test makes sure that a destroyed bar is no longer registered with the
 * manager.
 */
#include "EditorTestSupport.h"

#include "look/Colours.h"
#include "look/ControlConventions.h"
#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_TextButton.h"
#include "PresetController.h"
#include "parameters/ProductConstants.h"

#include <new>

namespace
{
using korvelin::Korvelin_ShapeButton;
using korvelin::Korvelin_TextButton;
using korvelin::PresetController;

/** A preset bar on a bare panel, over a processor in a temporary home. */
struct PresetBar : public editor_test::PresetBarFixture
{
    // The bar is built in the constructor body because the fixture only holds an empty optional.
    // The width passed here, not the panel's own size, is what the button positions are checked
    // against.
    PresetBar()
    {
        panel.setSize (840, 426);
        bar.emplace (panel, presets, 840);
    }

    // The buttons are found by their position in the panel, which the placement test below pins
    // down. The casts are not checked, so a changed order breaks every test that uses these
    // helpers.
    Korvelin_TextButton& nameButton() { return *dynamic_cast<Korvelin_TextButton*> (panel.getChildComponent (0)); }
    juce::Button& previousButton() { return *dynamic_cast<juce::Button*> (panel.getChildComponent (1)); }
    juce::Button& nextButton() { return *dynamic_cast<juce::Button*> (panel.getChildComponent (2)); }

    // The path lies below the temporary home, so presets saved by a test never reach the real
    // user's folder.
    juce::File userFolder() const { return home.getFolder().getChildFile (".local/share/Korvelin/Quindle v4/Presets/User"); }

    /** Clicks a button as the framework does, and waits until the preset manager has moved on to `expected`. */
    bool clickAndWaitFor (juce::Button& button, const juce::File& expected)
    {
        // The click is only posted, so the wait has to run the message loop. It watches the
        // manager's path and not the name shown, which may still be the old one when this returns.
        button.triggerClick();
        return component_test::runUntil ([&] { return juce::File (presets.getCurrentPresetPath()) == expected; });
    }
};

TEST_F (PresetBar, PlacesItsFiveButtonsFirstInThePanel)
{
    struct Expected
    {
        int shape; // -1: the name button
        juce::Rectangle<int> bounds;
    };

    // Widths and positions follow from the bar width of 840: the name button leaves 200 on each
    // side, 840 - 400 = 440, and the first arrow starts 111 before the right edge, 840 - 111 =
    // 729.
    const Expected expected[] = {
        { -1, { 200, 15, 440, 20 } },
        { Korvelin_ShapeButton::chevronLeft, { 729, 16, 20, 20 } },
        { Korvelin_ShapeButton::chevronRight, { 754, 16, 20, 20 } },
        { Korvelin_ShapeButton::box, { 779, 16, 20, 20 } },
        { Korvelin_ShapeButton::plus, { 806, 16, 20, 20 } },
    };

    // This has to stop the test on failure, since the loop uses each child without a null check.
    ASSERT_EQ (panel.getNumChildComponents(), 5);

    for (int i = 0; i < 5; ++i)
    {
        SCOPED_TRACE (i);
        auto* child = panel.getChildComponent (i);
        EXPECT_EQ (child->getBounds(), expected[i].bounds);
        EXPECT_TRUE (child->isVisible());
        EXPECT_EQ (child->findColour (korvelin::ControlColourId::button0), korvelin::Colours::white);
        EXPECT_EQ (child->findColour (korvelin::ControlColourId::button1), korvelin::Colours::grey);

        if (expected[i].shape < 0)
        {
            EXPECT_NE (dynamic_cast<Korvelin_TextButton*> (child), nullptr);
        }
        else if (auto* shapeButton = dynamic_cast<Korvelin_ShapeButton*> (child))
        {
            EXPECT_EQ (shapeButton->getShape(), expected[i].shape);
        }
        else
        {
            ADD_FAILURE() << "not a shape button";
        }
    }
}

TEST_F (PresetBar, FollowsTheWidthItIsGiven)
{
    juce::Component widePanel;
    const PresetController wideBar (widePanel, presets, 1000);

    // The left edge of the name button stays at 200 and its width grows to 1000 - 400 = 600. The
    // other four keep their distance to the right edge, 1000 - 111 = 889 for the first.
    EXPECT_EQ (widePanel.getChildComponent (0)->getBounds(), juce::Rectangle<int> (200, 15, 600, 20));
    EXPECT_EQ (widePanel.getChildComponent (1)->getX(), 889);
    EXPECT_EQ (widePanel.getChildComponent (2)->getX(), 914);
    EXPECT_EQ (widePanel.getChildComponent (3)->getX(), 939);
    EXPECT_EQ (widePanel.getChildComponent (4)->getX(), 966);
}

TEST_F (PresetBar, ShowsTheCurrentPresetNameOnceTheChangeMessageArrives)
{
    EXPECT_EQ (nameButton().getText(), "Default");

    // The test never writes this file: the name shown is the file name of the path without its
    // extension.
    presets.setCurrentPresetPath (userFolder().getChildFile ("Bass Line.kq").getFullPathName());
    EXPECT_EQ (nameButton().getText(), "Default") << "the change message is asynchronous";

    presets.dispatchPendingMessages();
    EXPECT_EQ (nameButton().getText(), "Bass Line");
}

TEST_F (PresetBar, ShowsThePresetOfARestoredHostState)
{
    // A separate processor produces the state, so the name can only reach the fixture's processor
    // through the restored data.
    KorvelinTemplateAudioProcessor saved;
    saved.getPresetManager().setCurrentPresetPath (userFolder().getChildFile ("Warm Pad.kq").getFullPathName());
    juce::MemoryBlock state;
    saved.getStateInformation (state);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    presets.dispatchPendingMessages();
    EXPECT_EQ (nameButton().getText(), "Warm Pad");

    // A bar built later, as in an editor opened after the restore, shows it at once.
    juce::Component laterPanel;
    // No messages are dispatched for this bar, which shows that its constructor reads the current
    // preset itself.
    const PresetController laterBar (laterPanel, presets, 840);
    EXPECT_EQ (dynamic_cast<Korvelin_TextButton*> (laterPanel.getChildComponent (0))->getText(), "Warm Pad");
}

TEST_F (PresetBar, NextAndPreviousStepThroughTheCurrentPresetsFolder)
{
    ASSERT_TRUE (userFolder().createDirectory());
    const auto x = userFolder().getChildFile ("X.kq");
    const auto y = userFolder().getChildFile ("Y.kq");
    const auto z = userFolder().getChildFile ("Z.kq");

    for (const auto& file : { x, y, z })
    {
        presets.savePreset (file);
        ASSERT_TRUE (file.existsAsFile());
    }

    // Sets a known starting point, whatever path the saves above left as the current one.
    presets.setCurrentPresetPath (y.getFullPathName());

    // Each click starts from where the one before ended: Y to Z, on to X past the end, back to Z
    // past the start, then to Y. A failed step therefore ends the test.
    ASSERT_TRUE (clickAndWaitFor (nextButton(), z));
    // The wait above ends when the path has changed. Dispatching here makes sure the bar has
    // handled the change message before its text is read.
    presets.dispatchPendingMessages();
    EXPECT_EQ (nameButton().getText(), "Z");

    ASSERT_TRUE (clickAndWaitFor (nextButton(), x)) << "wraps at the end";
    ASSERT_TRUE (clickAndWaitFor (previousButton(), z)) << "wraps at the start";
    ASSERT_TRUE (clickAndWaitFor (previousButton(), y));
    presets.dispatchPendingMessages();
    EXPECT_EQ (nameButton().getText(), "Y");
}

TEST_F (PresetBar, DialogsStartAtTheCurrentPresetWithFactorySwappedForUser)
{
    const auto root = juce::File (korvelin::kProductPresetPath);

    // A fresh instance proposes the default preset's name in the user folder.
    EXPECT_EQ (bar->getSaveDialogStart(), root.getChildFile ("User/Default.kq"));
    EXPECT_EQ (bar->getLoadDialogStart (true), juce::File (korvelin::kDefaultPresetPath));
    EXPECT_EQ (bar->getLoadDialogStart (false), root);

    // The save dialog moves a factory preset to the user folder under the same name. The load
    // dialog starts at the preset itself when passed true, and at the preset root when passed
    // false.
    presets.setCurrentPresetPath (root.getChildFile ("Factory/Warm Pad.kq").getFullPathName());
    EXPECT_EQ (bar->getSaveDialogStart(), root.getChildFile ("User/Warm Pad.kq"));
    EXPECT_EQ (bar->getLoadDialogStart (true), root.getChildFile ("Factory/Warm Pad.kq"));
    EXPECT_EQ (bar->getLoadDialogStart (false), root);

    // A path without a factory folder in it comes back unchanged.
    presets.setCurrentPresetPath (userFolder().getChildFile ("Mine.kq").getFullPathName());
    EXPECT_EQ (bar->getSaveDialogStart(), userFolder().getChildFile ("Mine.kq"));
}

TEST (PresetFolderSwap, ReplacesTheFactoryFolderPartWrittenWithTheGivenSeparator)
{
    struct Case
    {
        const char* path;
        const char* separator;
        const char* expected;
    };

    // The part replaced is "Factory" with the given separator on both sides, matched by case.
    // "MyFactory", "Factory2" and the file name "Factory.kq" are therefore left alone, while a
    // path with two such folders has both replaced.
    const Case cases[] = {
        { "/home/a/.local/share/Korvelin/Quindle v4/Presets/Factory/Default.kq", "/",
          "/home/a/.local/share/Korvelin/Quindle v4/Presets/User/Default.kq" },
        { "C:\\Program Files\\Common Files\\Korvelin\\Quindle v4\\Presets\\Factory\\Bass.kq", "\\",
          "C:\\Program Files\\Common Files\\Korvelin\\Quindle v4\\Presets\\User\\Bass.kq" },
        // Windows: the built-in default path is written with forward slashes and stays in "Factory".
        { "C:/Program Files/Common Files/Korvelin/Quindle v4/Presets/Factory/Default.kq", "\\",
          "C:/Program Files/Common Files/Korvelin/Quindle v4/Presets/Factory/Default.kq" },
        { "C:\\Presets\\Factory\\Bass.kq", "/", "C:\\Presets\\Factory\\Bass.kq" },
        { "/p/factory/Bass.kq", "/", "/p/factory/Bass.kq" },
        { "/p/MyFactory/Bass.kq", "/", "/p/MyFactory/Bass.kq" },
        { "/p/Factory2/Bass.kq", "/", "/p/Factory2/Bass.kq" },
        { "/p/Factory/Factory.kq", "/", "/p/User/Factory.kq" },
        { "/a/Factory/b/Factory/c.kq", "/", "/a/User/b/User/c.kq" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (PresetController::userFolderPathFor (c.path, c.separator), juce::String (c.expected)) << c.path;

    // Ties the constant to the platform's own separator, since the cases above pass theirs
    // explicitly and would not notice a wrong one.
    EXPECT_EQ (juce::String (PresetController::kPresetFolderSeparator), juce::String (juce::File::getSeparatorString()));
}

TEST (PresetDialogFlags, OpenAndSaveFilesOnlyAndConfirmBeforeReplacingAPreset)
{
    using Flags = juce::FileBrowserComponent::FileChooserFlags;
    // The comparison is for the exact set of flags, so an extra one, such as choosing folders,
    // fails as well as a missing one.
    EXPECT_EQ (PresetController::kLoadDialogFlags, Flags::openMode | Flags::canSelectFiles);
    EXPECT_EQ (PresetController::kSaveDialogFlags, Flags::saveMode | Flags::canSelectFiles | Flags::warnAboutOverwriting);
}

/** Built in the storage of a destroyed preset bar, with the same base layout: a change message that
    reaches it shows that the preset manager still held the dead bar's registration.
*/
struct RegistrationProbe : public juce::Button::Listener,
                           public juce::ChangeListener,
                           public juce::MouseListener
{
    void buttonClicked (juce::Button*) override {}
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }

    int calls = 0;
};

TEST_F (PresetBar, LeavesThePresetManagerWhenDestroyed)
{
    // The probe is built in the bar's storage, so it must not be larger than the bar.
    static_assert (sizeof (RegistrationProbe) <= sizeof (PresetController));
    alignas (PresetController) unsigned char storage[sizeof (PresetController)];

    juce::Component otherPanel;
    auto* doomed = new (storage) PresetController (otherPanel, presets, 840);
    // The manager holds a pointer to the ChangeListener part of the bar, not to its start. The
    // offset is taken while the bar is alive and compared with the probe's below; if they
    // differed, a leftover pointer would miss the probe and the test would prove nothing.
    const auto listenerOffset = reinterpret_cast<char*> (static_cast<juce::ChangeListener*> (doomed)) - reinterpret_cast<char*> (doomed);
    // Placement new did not allocate anything, so the destructor is called directly and the
    // storage stays usable for the probe.
    doomed->~PresetController();

    auto* probe = new (storage) RegistrationProbe();
    ASSERT_EQ (reinterpret_cast<char*> (static_cast<juce::ChangeListener*> (probe)) - reinterpret_cast<char*> (probe), listenerOffset);

    presets.setCurrentPresetPath (userFolder().getChildFile ("After.kq").getFullPathName());
    presets.dispatchPendingMessages();

    // A count of zero means something only because a message was really sent, which the fixture's
    // own bar confirms below by showing the new name.
    EXPECT_EQ (probe->calls, 0);
    EXPECT_EQ (otherPanel.getNumChildComponents(), 0) << "the buttons leave the panel with the bar";
    EXPECT_EQ (nameButton().getText(), "After") << "the living bar still listens";
    probe->~RegistrationProbe();
}

} // namespace
