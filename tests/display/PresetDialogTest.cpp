/*
 * Drives the preset bar's load and save dialogs from the press that opens them to the file or
 * parameter they change. The fixture writes a default preset, shows the bar in a desktop window
 * and sends presses through its peer; the helpers then find the open dialog by its title and
 * search its component tree for the file browser and the buttons. Dialogs open, close and act
 * through the message loop, so the tests poll with a time limit instead of checking straight after
 * a press. They skip themselves where a platform file dialog would take the place of the
 * framework's own.
 */
#include "editor/EditorTestSupport.h"

#include "PresetController.h"
#include "parameters/ProductConstants.h"

namespace
{
using korvelin::PresetController;

/** A preset bar in a real window, pressed through the window's peer as a user's mouse would. */
struct PresetDialogs : public editor_test::PresetBarFixture
{
    juce::uint32 time = juce::Time::getMillisecondCounter();

    // The two folders below are derived from root, so root must stay declared before them.
    const juce::File root { korvelin::kProductPresetPath };
    const juce::File factory = root.getChildFile ("Factory");
    const juce::File user = root.getChildFile ("User");

    PresetDialogs()
    {
        factory.createDirectory();
        user.createDirectory();
        // Gives the bar a current preset that exists on disk, which is where a plain press on the
        // name opens the load dialog.
        presets.savePreset (juce::File (korvelin::kDefaultPresetPath));

        panel.setBounds (50, 50, 840, 60);
        bar.emplace (panel, presets, 840);
        panel.addToDesktop (0);
        panel.setVisible (true);
    }

    ~PresetDialogs() override
    {
        // The bar goes first, then the loop runs until neither dialog is showing, so that no
        // window is left for the next test to find by title.
        bar.reset();
        component_test::runUntil ([] { return findWindow ("Load Preset") == nullptr && findWindow ("Save Preset") == nullptr; });
        panel.removeFromDesktop();
    }

    /** A press and release on the name button; far apart in time, so no two make a double-click. */
    void pressName (juce::ModifierKeys mods = {}, int button = juce::ModifierKeys::leftButtonModifier)
    {
        auto* peer = panel.getPeer();
        ASSERT_NE (peer, nullptr);
        // Relative to the panel, not the screen, so the panel's own position of (50, 50) plays no
        // part.
        const juce::Point<float> onName { 400.0f, 25.0f };

        // The framework takes the keyboard's modifiers from its record of the keys held, not from the event.
        juce::ModifierKeys::currentModifiers = mods;
        // Starting from time t, the press comes at t + 2000, the release at t + 2050 and the next
        // press at t + 4050.
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onName,
                                mods.withFlags (button),
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 2000);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onName, mods,
                                juce::MouseInputSource::defaultPressure, 0.0f, time += 50);
        // This record is shared by the whole program; left set, the keys would seem held in later
        // events.
        juce::ModifierKeys::currentModifiers = {};
    }

    // The index counts the panel's children and must name a button; the tests use 3 for load and 4
    // for save.
    juce::Button& iconButton (int index) { return *dynamic_cast<juce::Button*> (panel.getChildComponent (index)); }

    // Only showing windows count, so a dialog that is hidden but not yet deleted is not found.
    static juce::TopLevelWindow* findWindow (const juce::String& title)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* w = juce::TopLevelWindow::getTopLevelWindow (i); w->getName() == title && w->isShowing())
                return w;
        return nullptr;
    }

    // Counts hidden windows too, unlike findWindow(), so a replaced dialog that was merely hidden
    // would still show up here.
    static int countWindows (const juce::String& title)
    {
        int n = 0;
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            n += juce::TopLevelWindow::getTopLevelWindow (i)->getName() == title ? 1 : 0;
        return n;
    }

    // Searches depth first, starting with the component itself, and returns the first match or
    // null. Without a predicate, the first component of the type will do.
    template <typename Type>
    static Type* findInside (juce::Component& c, const std::function<bool (Type&)>& matches = [] (Type&) { return true; })
    {
        if (auto* t = dynamic_cast<Type*> (&c); t != nullptr && matches (*t))
            return t;

        for (auto* child : c.getChildren())
            if (auto* found = findInside<Type> (*child, matches))
                return found;

        return nullptr;
    }

    /** The browser of the open dialog with this title, once it shows. */
    juce::FileBrowserComponent* waitForDialog (const juce::String& title)
    {
        // Null after about 3 seconds without such a window, the default limit of runUntil().
        if (! component_test::runUntil ([&] { return findWindow (title) != nullptr; }))
            return nullptr;

        return findInside<juce::FileBrowserComponent> (*findWindow (title));
    }

    /** Presses the dialog's own confirm button ("Open" or "Save"). */
    static void confirm (juce::TopLevelWindow& dialog, const juce::String& buttonText)
    {
        auto* button = findInside<juce::TextButton> (dialog, [&] (juce::TextButton& b) { return b.getButtonText() == buttonText; });
        ASSERT_NE (button, nullptr) << buttonText;
        // The click is only posted, so callers must run the message loop before they look for its
        // effect.
        button->triggerClick();
    }
};

TEST_F (PresetDialogs, NamePressOpensTheLoadDialogAtTheCurrentPreset)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop file dialog program is installed; these tests drive the framework's own dialog";

    // The right mouse button acts like the left one.
    pressName ({}, juce::ModifierKeys::rightButtonModifier);
    auto* browser = waitForDialog ("Load Preset");
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), factory);
    EXPECT_FALSE (browser->isSaveMode());

    // The load button opens another at the preset root, which replaces the first.
    iconButton (3).triggerClick();
    // Both dialogs have the same title, so only the browser's root tells the new one from the old.
    ASSERT_TRUE (component_test::runUntil ([&] { auto* b = waitForDialog ("Load Preset"); return b != nullptr && b->getRoot() == root; }));
    EXPECT_EQ (countWindows ("Load Preset"), 1);
}

TEST_F (PresetDialogs, TheFileChosenInTheLoadDialogIsLoadedAndCancelChangesNothing)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop file dialog program is installed; these tests drive the framework's own dialog";

    auto& pattern = *processor.getParameterSet().getParameter (korvelin::kParameter_PatternNumber);
    const auto mine = user.getChildFile ("Mine.kq");
    // The preset stores 5 and the parameter then moves to 1, so a load shows as a jump back to 5
    // and a cancel as staying at 1.
    pattern.setValueNotifyingHost (pattern.convertTo0to1 (5.0f));
    presets.savePreset (mine);
    pattern.setValueNotifyingHost (pattern.convertTo0to1 (1.0f));

    pressName();
    auto* browser = waitForDialog ("Load Preset");
    ASSERT_NE (browser, nullptr);
    // The dialog opens with the current preset selected, so "Open" below needs no choice of file.
    EXPECT_EQ (browser->getSelectedFile (0), mine);
    confirm (*findWindow ("Load Preset"), "Cancel");
    ASSERT_TRUE (component_test::runUntil ([] { return findWindow ("Load Preset") == nullptr; }));
    EXPECT_EQ (pattern.convertFrom0to1 (pattern.getValue()), 1.0f);

    pressName();
    ASSERT_NE (waitForDialog ("Load Preset"), nullptr);
    confirm (*findWindow ("Load Preset"), "Open");
    EXPECT_TRUE (component_test::runUntil ([&] { return pattern.convertFrom0to1 (pattern.getValue()) == 5.0f; }));
}

TEST_F (PresetDialogs, AltPressOnTheNameOpensTheLoadDialogAtThePresetRoot)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop file dialog program is installed; these tests drive the framework's own dialog";

    pressName (juce::ModifierKeys::altModifier);
    auto* browser = waitForDialog ("Load Preset");
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getRoot(), root);
}

TEST_F (PresetDialogs, CtrlPressOnlyRevealsThePresetFile)
{
    // A preset whose folder is gone: revealing it does nothing, and no dialog opens.
    presets.setCurrentPresetPath (home.getFolder().getChildFile ("gone/Lost.kq").getFullPathName());
    // Alt is held as well to show that Ctrl wins: Alt alone opens the load dialog.
    pressName (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::altModifier);

    // The condition never holds, so the loop runs for the full 300 ms and an unwanted dialog has
    // time to appear.
    component_test::runUntil ([] { return false; }, 300);
    EXPECT_EQ (findWindow ("Load Preset"), nullptr);
    EXPECT_EQ (findWindow ("Save Preset"), nullptr);
}

TEST_F (PresetDialogs, SaveDialogReplacesAnOpenLoadDialogAndSavesToTheUserFolder)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop file dialog program is installed; these tests drive the framework's own dialog";

    pressName();
    ASSERT_NE (waitForDialog ("Load Preset"), nullptr);

    // The load dialog is still open at this point, on purpose.
    iconButton (4).triggerClick();
    auto* browser = waitForDialog ("Save Preset");
    ASSERT_NE (browser, nullptr);
    EXPECT_TRUE (component_test::runUntil ([] { return findWindow ("Load Preset") == nullptr; })) << "the load dialog closed";
    EXPECT_TRUE (browser->isSaveMode());
    EXPECT_EQ (browser->getRoot(), user);
    // The suggestion keeps the current preset's file name but moves it from the Factory folder to
    // the User folder.
    EXPECT_EQ (browser->getSelectedFile (0), user.getChildFile ("Default.kq"));

    confirm (*findWindow ("Save Preset"), "Save");
    ASSERT_TRUE (component_test::runUntil ([&] { return user.getChildFile ("Default.kq").existsAsFile(); }));
    EXPECT_EQ (presets.getCurrentPresetPath(), user.getChildFile ("Default.kq").getFullPathName());
    EXPECT_EQ (findWindow ("Save Preset"), nullptr);
}

TEST_F (PresetDialogs, SavingOverAnExistingPresetAsksFirst)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a desktop file dialog program is installed; these tests drive the framework's own dialog";

    const auto mine = user.getChildFile ("Mine.kq");
    presets.savePreset (mine);
    presets.dispatchPendingMessages();
    // Marker text in place of the preset's content makes any write by the dialog visible.
    ASSERT_TRUE (mine.replaceWithText ("kept"));

    bar->openSavePresetDialog();
    ASSERT_NE (waitForDialog ("Save Preset"), nullptr);
    confirm (*findWindow ("Save Preset"), "Save");

    // Matches by window type, not title, so that the title can be checked separately; null while
    // no question is open.
    const auto findQuestion = []() -> juce::AlertWindow*
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                return alert;
        return nullptr;
    };

    ASSERT_TRUE (component_test::runUntil ([&] { return findQuestion() != nullptr; }));
    EXPECT_EQ (findQuestion()->getName(), "File already exists");
    EXPECT_EQ (mine.loadFileAsString(), "kept") << "nothing is written before the user agrees";

    confirm (*findQuestion(), "Cancel");
    // Only the question may close here; the save dialog beneath it has to survive the cancel.
    ASSERT_TRUE (component_test::runUntil ([&] { return findQuestion() == nullptr; }));
    EXPECT_NE (findWindow ("Save Preset"), nullptr) << "back in the dialog";
    EXPECT_EQ (mine.loadFileAsString(), "kept");
}

} // namespace
