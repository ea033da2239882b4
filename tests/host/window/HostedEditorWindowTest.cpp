#include "editor/ComponentTestSupport.h"
#include "host/HostFixture.h"
#include "ScreenGrab.h"
#include "support/TemporaryHome.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <optional>
#include <thread>

namespace
{
using test_support::TemporaryHome;
using component_test::runUntil;

const juce::Colour kBackground { 0xff272727 };
const juce::Colour kOpenStep { 0xff52b4eb };

/** A fresh home folder while the test runs: the hosted plug-in keeps its preferences there. */
struct HostHome : TemporaryHome
{
    HostHome() : TemporaryHome ("quindle-host-home") {}

    /** Stores the editor scale where the plug-in's preferences live, as an earlier session would have. */
    void storeEditorScale (double scale) const
    {
        // The name, suffix and folder together determine the file's path, so they have to match
        // the plug-in's own options or the stored scale would go unread.
        juce::PropertiesFile::Options options;
        options.applicationName = "Quindle v4";
        options.filenameSuffix = ".settings";
        options.folderName = "Korvelin/Quindle v4/";
        options.storageFormat = juce::PropertiesFile::storeAsXML;

        juce::PropertiesFile settings (options);
        settings.setValue ("EditorScale", scale);
        settings.saveIfNeeded();
    }
};

/** A host transport that plays, held at one position as a host looping a single block would be. */
struct LoopingPlayHead : component_test::TestPlayHead
{
    LoopingPlayHead() : TestPlayHead (0.05) {}

    /** Holds the transport inside step `step` of the default 1/16 rate. */
    void holdAtStep (int step) { ppq = 0.25 * step + 0.05; }
};

/** Calls processBlock on its own thread, as a host's audio thread does, until destroyed. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& p) : plugin (p), thread ([this] { run(); }) {}

    // Clearing the flag lets the loop finish its current block, and join waits for that. Once the
    // destructor returns, this thread no longer touches the plug-in.
    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    int getBlocks() const noexcept { return blocks.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;

        while (running.load())
        {
            // Refilled on each pass because processBlock writes its output over the input in the
            // same buffer.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    buffer.setSample (channel, i, 0.1f * std::sin (0.05f * (float) i));

            plugin.processBlock (buffer, midi);
            // Counted after processBlock returns, so getBlocks reports finished blocks only.
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    juce::AudioPluginInstance& plugin;
    std::atomic<bool> running { true };
    std::atomic<int> blocks { 0 };
    // Declared last on purpose: members are initialised in order of declaration, so the flag and
    // the counter exist before the thread starts to use them.
    std::thread thread;
};

/** True when a pixel read back from the screen shows `expected`, whatever alpha the grab reports. */
bool shows (juce::Colour pixel, juce::Colour expected)
{
    return component_test::distance (pixel, expected) <= 2;
}

/** The hosted plug-in with its editor in a real top-level window. */
struct HostedEditor
{
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::DocumentWindow> window;
    // Owned by this struct but held as a raw pointer, because close has to tell the plug-in before
    // deleting it. Null means that no editor is open.
    juce::AudioProcessorEditor* editor = nullptr;

    bool open()
    {
        editor = plugin->createEditorIfNeeded();
        if (editor == nullptr)
            return false;

        window = std::make_unique<juce::DocumentWindow> ("Quindle host", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (true);
        // The window does not own the editor, so closing the window leaves it alive. The true
        // makes the window resize to fit its content.
        window->setContentNonOwned (editor, true);
        window->setTopLeftPosition (60, 60);
        window->setVisible (true);
        return true;
    }

    // The order matters: the editor leaves the window, the window goes, the plug-in is told, and
    // only then is the editor deleted. Both pointers are checked and cleared, so a second call,
    // such as the destructor's after an explicit close, does nothing.
    void close()
    {
        if (window != nullptr)
            window->clearContentComponent();

        window.reset();

        if (editor != nullptr)
        {
            plugin->editorBeingDeleted (editor);
            delete editor;
            editor = nullptr;
        }
    }

    ~HostedEditor() { close(); }

    juce::Image grab() const { return host_window_test::grabScreenArea (editor->getScreenBounds()); }
};

/** The centre pixel of step `step` in the grid's top row, in window pixels at `scale`. */
juce::Point<int> stepCentre (int step, float scale)
{
    // At scale 1, step 0 is centred at x = 118 and columns are 22 pixels apart. Step 9 at scale 2
    // gives (118 + 198) * 2 = 632, with y = 194.
    return { (int) ((float) (118 + 22 * step) * scale), (int) (97.0f * scale) };
}

bool showsPlayheadAt (const juce::Image& shot, int step, float scale)
{
    // The playhead lays a translucent white over the cells of its column.
    const auto playing = shot.getPixelAt (stepCentre (step, scale).x, stepCentre (step, scale).y);
    // The cell seven columns to the right is the control: it must show the plain open colour,
    // which rules out a panel that is not drawn yet. Step + 7 therefore has to stay inside the
    // grid. The open colour's red is 82, so the playing cell needs a red above 112.
    const auto other = shot.getPixelAt (stepCentre (step + 7, scale).x, stepCentre (step + 7, scale).y);
    return shows (other, kOpenStep) && ! shows (playing, kOpenStep) && playing.getRed() > kOpenStep.getRed() + 30;
}

void savePng (const juce::Image& image, const juce::String& name)
{
    // Written beside the shot under a name of its own and moved into place, so that another run of the
    // test writing the same shot at the same time never mixes the two.
    juce::TemporaryFile file (juce::File (QUINDLE_SCREENSHOT_DIR).getChildFile (name));

    {
        juce::FileOutputStream stream (file.getFile());
        ASSERT_TRUE (stream.openedOk()) << file.getFile().getFullPathName();
        EXPECT_TRUE (juce::PNGImageFormat().writeImageToStream (image, stream));
    }

    EXPECT_TRUE (file.overwriteTargetFileWithTemporary()) << file.getTargetFile().getFullPathName();
}

// The fixture's members outlive the test body's locals, so the plug-in finds the temporary home
// and the play head valid until it is destroyed.
struct HostedEditorWindow : public ::testing::TestWithParam<float>
{
    HostHome home;
    LoopingPlayHead playHead;
};

TEST_P (HostedEditorWindow, ShowsThePanelAtTheStoredScaleAndMovesThePlayhead)
{
    const auto scale = GetParam();
    const auto width = (int) (840.0f * scale);
    const auto height = (int) (426.0f * scale);
    home.storeEditorScale (scale);

    HostedEditor hosted;
    hosted.plugin = HostedPlugin::load (48000.0, 512);
    ASSERT_NE (hosted.plugin, nullptr);
    hosted.plugin->setPlayHead (&playHead);
    hosted.plugin->prepareToPlay (48000.0, 512);

    playHead.holdAtStep (2);
    // Optional, so the test can stop the audio before it closes the editor. Being declared after
    // the plug-in, it is also destroyed first when an assertion leaves the test early.
    std::optional<AudioThread> audio;
    audio.emplace (*hosted.plugin);

    ASSERT_TRUE (hosted.open());
    ASSERT_TRUE (runUntil ([&] { return hosted.editor->getWidth() == width && hosted.editor->isShowing(); }, 5000, 10))
        << hosted.editor->getWidth() << " x " << hosted.editor->getHeight();
    EXPECT_EQ (hosted.editor->getHeight(), height);

    juce::Image first;
    // The lambda stores each grab in first, so the checks below look at the very image that
    // passed.
    ASSERT_TRUE (runUntil ([&] { first = hosted.grab(); return showsPlayheadAt (first, 2, scale); }, 10000, 10))
        << "the playhead never reached step 3 on screen";

    EXPECT_EQ (first.getWidth(), width);
    EXPECT_EQ (first.getHeight(), height);
    EXPECT_TRUE (shows (first.getPixelAt ((int) (420 * scale), (int) (318 * scale)), kBackground));
    EXPECT_TRUE (shows (first.getPixelAt (stepCentre (20, scale).x, stepCentre (20, scale).y), kOpenStep));

    // The position becomes 0.25 * 9 + 0.05 = 2.3 quarter notes, a little inside the step rather
    // than on its edge.
    playHead.holdAtStep (9);
    juce::Image second;
    ASSERT_TRUE (runUntil ([&] { second = hosted.grab(); return showsPlayheadAt (second, 9, scale); }, 10000, 10))
        << "the playhead never moved to step 10 on screen";
    EXPECT_TRUE (shows (second.getPixelAt (stepCentre (2, scale).x, stepCentre (2, scale).y), kOpenStep))
        << "the old playhead column is gone";

    audio.reset();
    EXPECT_GT (hosted.plugin->getTotalNumInputChannels(), 0);

    // Scale 1 saves editor.png and scale 2 saves editor-scale2.0.png, so the two runs do not
    // overwrite each other.
    const auto suffix = scale == 1.0f ? juce::String() : "-scale" + juce::String (scale, 1);
    savePng (first, "editor" + suffix + ".png");
    savePng (second, "editor" + suffix + "-step10.png");

    hosted.close();
    hosted.plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Scales, HostedEditorWindow, ::testing::Values (1.0f, 2.0f));

TEST (HostedEditorLifetime, OpensAndClosesFiftyTimesWhileAudioRuns)
{
    HostHome home;
    LoopingPlayHead playHead;

    HostedEditor hosted;
    hosted.plugin = HostedPlugin::load (48000.0, 512);
    ASSERT_NE (hosted.plugin, nullptr);
    hosted.plugin->setPlayHead (&playHead);
    hosted.plugin->prepareToPlay (48000.0, 512);

    {
        // The inner block ends the audio thread before releaseResources is called below.
        AudioThread audio (*hosted.plugin);

        for (int i = 0; i < 50; ++i)
        {
            SCOPED_TRACE (i);
            // Wraps at 32 steps: round 31 holds step 31, round 32 returns to step 0 and the last
            // round holds step 17.
            playHead.holdAtStep (i % 32);
            ASSERT_TRUE (hosted.open());

            const auto blocksBefore = audio.getBlocks();
            // Needs at least three more finished blocks while the editor is open. A timeout is
            // only recorded, so the editor is still closed before the next round.
            EXPECT_TRUE (runUntil ([&] { return hosted.editor->isShowing() && audio.getBlocks() > blocksBefore + 2; }, 5000, 10));
            hosted.close();
        }

        // Fifty rounds of at least three blocks make 150 when each round passes.
        EXPECT_GT (audio.getBlocks(), 100);
    }

    hosted.plugin->releaseResources();
}

} // namespace
