/*
 * Checks how the plugin window gets its size from the stored "EditorScale" preference, and how the
 * two scale buttons change it. The scale sets both the window's pixel size and the panel's
 * transform, while the panel itself stays at 840 by 426, so the tests compare all of these after
 * each change. A press also writes the new scale back to the preference, where the next window
 * finds it. The last test opens and closes the window over and over while a second thread
 * processes audio blocks on the same processor.
 */
#include "EditorTestSupport.h"

#include "look/Colours.h"
#include "pattern/Korvelin_Canvas.h"

#include <limits>
#include <optional>
#include <thread>

namespace
{
using editor_test::EditorFixture;

// Positions in the panel's child list, not identifiers: a control added to the panel ahead of
// these shifts them, and the lookups then find another component.
constexpr int kScaleDownChild = 5;
constexpr int kScaleUpChild = 6;

/** Counts how often a component is hidden or shown. */
struct VisibilityCounter : public juce::ComponentListener
{
    void componentVisibilityChanged (juce::Component&) override { ++changes; }
    int changes = 0;
};

using EditorWindow = EditorFixture;

TEST_F (EditorWindow, OpensAtTheStoredScaleWithinItsLimits)
{
    struct Case
    {
        std::optional<double> stored; // none: nothing stored
        float scale;
        int width, height;
    };

    // A settings file can hold anything; what is not a number at all opens the window at its design size.
    const Case cases[] = {
        { std::nullopt, 1.0f, 840, 426 },
        { 1.5, 1.5f, 1260, 639 },
        { 3.0, 2.0f, 1680, 852 },
        { 0.5, 0.8f, 672, 340 },
        { 1.1, 1.1f, 924, 468 },
        { 2.0, 2.0f, 1680, 852 },
        { std::numeric_limits<double>::quiet_NaN(), 1.0f, 840, 426 },
        { std::numeric_limits<double>::infinity(), 1.0f, 840, 426 },
        { -std::numeric_limits<double>::infinity(), 1.0f, 840, 426 },
    };

    // The case with nothing stored has to stay first, because every later case writes to the same
    // preference and none clears it. Width and height drop their fraction: 426 * 1.1 = 468.6 gives
    // 468, and 426 * 0.8 = 340.8 gives 340.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.value_or (-1.0));

        if (c.stored.has_value())
            processor.getPreferenceManager().setPreference ("EditorScale", *c.stored);

        // Opening closes the window of the previous case first, so each case reads the preference
        // in a newly built window.
        auto& window = openEditor();
        EXPECT_EQ (window.getEditorInfo().scale, c.scale);
        EXPECT_EQ (window.getWidth(), c.width);
        EXPECT_EQ (window.getHeight(), c.height);
        EXPECT_TRUE (window.isVisible());

        // The panel keeps its design bounds and is scaled as a whole.
        EXPECT_EQ (panel().getBounds(), juce::Rectangle<int> (0, 0, 840, 426));
        EXPECT_EQ (panel().getTransform(), juce::AffineTransform::scale (c.scale));

        // The probe is the panel point (420, 318) carried into window pixels, at scale 1.5 the
        // pixel (630, 477). It shows that the paint is scaled along with the bounds.
        const auto image = component_test::snapshot (window);
        EXPECT_EQ (image.getWidth(), c.width);
        EXPECT_EQ (image.getPixelAt ((int) (420 * c.scale), (int) (318 * c.scale)), korvelin::Colours::background);
    }
}

TEST_F (EditorWindow, ChildrenAreDrawnAtTheirScaledPlaces)
{
    processor.getPreferenceManager().setPreference ("EditorScale", 2.0);
    auto& window = openEditor();
    auto* scaleUp = panel().getChildComponent (kScaleUpChild);

    // In design units the button is 20 by 20 at (820, 406), and scale 2 doubles all four numbers.
    // The hit test below then proves that mouse positions go through the same transform as the
    // drawing.
    EXPECT_EQ (window.getLocalArea (scaleUp, scaleUp->getLocalBounds()), juce::Rectangle<int> (1640, 812, 40, 40));
    EXPECT_EQ (window.getComponentAt (1650, 820), scaleUp);
}

TEST_F (EditorWindow, ScaleButtonsStepTheScaleWithinItsLimitsAndStoreIt)
{
    auto& window = openEditor();
    // A position away from the origin lets the bounds check in the loop show that resizing leaves
    // the top left corner where it was.
    window.setTopLeftPosition (30, 40);
    auto* scaleDown = dynamic_cast<juce::Button*> (panel().getChildComponent (kScaleDownChild));
    auto* scaleUp = dynamic_cast<juce::Button*> (panel().getChildComponent (kScaleUpChild));
    ASSERT_NE (scaleDown, nullptr);
    ASSERT_NE (scaleUp, nullptr);

    VisibilityCounter visibility;
    window.addComponentListener (&visibility);

    struct Step
    {
        juce::Button* button;
        int presses;
        float scale;
        int width, height;
    };

    // Presses from 1.0; the sums are 32-bit floats, so rounding adds up over the presses.
    const Step steps[] = {
        { scaleUp, 1, 1.1f, 924, 468 },
        { scaleUp, 8, 1.9f, 1596, 809 },
        { scaleUp, 1, 2.0f, 1680, 852 },
        { scaleUp, 2, 2.0f, 1680, 852 },
        { scaleDown, 12, 0.8f, 672, 340 },
        { scaleDown, 1, 0.8f, 672, 340 },
        { scaleUp, 1, 0.9f, 756, 383 },
        { scaleUp, 1, 1.0f, 840, 426 },
    };

    // Each step goes on from the scale the previous one left, so the order of the table matters.
    // Twelve presses down from 2.0 take off 1.2 and land on 0.8.
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.scale);
        visibility.changes = 0;

        // Calling the panel's handler directly runs each press to its end before the next, so the
        // results can be read without running the message loop.
        for (int i = 0; i < step.presses; ++i)
            window.getPanel().buttonClicked (step.button);

        const auto scale = window.getEditorInfo().scale;
        EXPECT_NEAR (scale, step.scale, 1.0e-5f);
        EXPECT_EQ (window.getBounds(), juce::Rectangle<int> (30, 40, step.width, step.height));
        EXPECT_EQ (window.getPanel().getTransform(), juce::AffineTransform::scale (scale));
        EXPECT_EQ (visibility.changes, 2 * step.presses) << "hidden and shown again on every press";
        // The fallback of -1.0 lies outside the scale limits, so a preference that was never
        // written fails here.
        EXPECT_NEAR (processor.getPreferenceManager().getPreference ("EditorScale", -1.0), (double) scale, 1.0e-7);
    }

    // At the limits the clamp gives the exact limit, not the float sum next to it.
    EXPECT_EQ (window.getEditorInfo().scale, 1.0f);
    // Two presses go from 1.0 over 0.9 to 0.8. They also leave 0.8 stored, which the later window
    // below depends on for its width of 840 * 0.8 = 672.
    window.getPanel().buttonClicked (scaleDown);
    window.getPanel().buttonClicked (scaleDown);
    EXPECT_EQ (window.getEditorInfo().scale, 0.8f);

    window.removeComponentListener (&visibility);

    // Stored on disk at once, for the next window of this or any later instance.
    EXPECT_TRUE (home.settingsFile().loadFileAsString().contains ("EditorScale"));
    closeEditor();

    // A second processor in the same temporary home stands for a later instance. The fixture does
    // not track its window, so it is released by hand in the order closeEditor() uses: the
    // processor is told first, then the window is deleted.
    KorvelinTemplateAudioProcessor later;
    auto* laterWindow = later.createEditorIfNeeded();
    EXPECT_EQ (laterWindow->getWidth(), 672);
    later.editorBeingDeleted (laterWindow);
    delete laterWindow;
}

TEST_F (EditorWindow, ScaleButtonsReachThePanelAsButtonClicks)
{
    auto& window = openEditor();
    auto* scaleUp = dynamic_cast<juce::Button*> (panel().getChildComponent (kScaleUpChild));
    auto* scaleDown = dynamic_cast<juce::Button*> (panel().getChildComponent (kScaleDownChild));

    // triggerClick() only posts the click, so the message loop has to run before the width can
    // change.
    scaleUp->triggerClick();
    EXPECT_TRUE (component_test::runUntil ([&] { return window.getWidth() == 924; }));

    scaleDown->triggerClick();
    EXPECT_TRUE (component_test::runUntil ([&] { return window.getWidth() == 840; }));
}

TEST_F (EditorWindow, OpensAndClosesRepeatedlyWhileAudioRuns)
{
    // The play head and the two atomics are locals used by the audio thread, so they must outlive
    // it.
    component_test::TestPlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (48000.0, 256);

    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;

        while (running.load())
        {
            buffer.clear();
            processor.processBlock (buffer, midi);
            // One block moves the position on by 256 / 24000, about 0.0107 quarter notes, which is
            // 120 beats per minute at 48 kHz.
            playHead.ppq = playHead.ppq.load() + 256.0 / 24000.0;
            ++blocks;
            std::this_thread::yield();
        }
    });

    const auto otherPreset = home.getFolder().getChildFile ("Other.kq").getFullPathName();

    for (int i = 0; i < 50; ++i)
    {
        auto& window = openEditor();
        auto* grid = dynamic_cast<korvelin::Korvelin_Canvas*> (window.getPanel().getChildComponent (8));
        // The wait below ends once at least five more blocks have run and the grid has left step
        // 0. Its result is not checked, so a round that reaches the time limit still goes on to
        // draw and close the window.
        const auto started = blocks.load();

        // Let the timer tick at least once while blocks are processed.
        component_test::runUntil ([&] { return blocks.load() > started + 4 && grid->currentStep != 0; }, 200);
        component_test::snapshot (window);
        closeEditor();

        // A closed editor's preset bar is no longer told about preset changes.
        processor.getPresetManager().setCurrentPresetPath (i % 2 == 0 ? otherPreset : korvelin::kDefaultPresetPath);
        processor.getPresetManager().dispatchPendingMessages();
    }

    // The thread has to be joined before the play head is detached and the locals it captured by
    // reference go away.
    running = false;
    audio.join();
    processor.setPlayHead (nullptr);
    EXPECT_GT (blocks.load(), 50);
}

} // namespace
