/*
 * Tests saving, loading and stepping through presets by comparing the full state of processors and
 * the current path a PresetManager reports. Preset files are written by real processors into
 * temporary folders. Change messages count only once a ChangeCounter delivers them, and the
 * stepping tests share a fixture with three presets that differ in gate time.
 */
#include "StateTestSupport.h"

using namespace state_test;

namespace
{
/** Counts the change messages a preset manager sends, delivering pending ones on request. */
struct ChangeCounter : juce::ChangeListener
{
    // The counter unregisters itself through the stored reference, so it must be declared after
    // the manager's owner and thus be destroyed first.
    explicit ChangeCounter (PresetManager& managerToWatch) : manager (managerToWatch) { manager.addChangeListener (this); }
    ~ChangeCounter() override { manager.removeChangeListener (this); }

    // ChangeBroadcaster's messages are asynchronous and no message loop runs in these tests, so
    // pending ones are flushed here. Several pending messages merge into one callback, and the
    // returned count is the total since the counter was made.
    int deliver()
    {
        manager.dispatchPendingMessages();
        return calls;
    }

    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }

    PresetManager& manager;
    int calls = 0;
};

/** Writes a preset whose "Gate Time" tells it apart from the others. */
void writePreset (const juce::File& file, float gateTime)
{
    // savePreset does not create missing folders, as FailedWriteKeepsThePathAndSendsNothing shows.
    file.getParentDirectory().createDirectory();
    // Saving makes the file current in the manager that saves it, so a separate processor does the
    // writing and the one under test keeps its position.
    KorvelinTemplateAudioProcessor writer;
    setPlainValue (writer, kParameter_GateTime, gateTime);
    writer.getPresetManager().savePreset (file);
    ASSERT_TRUE (file.existsAsFile()) << file.getFullPathName();
}

class PresetStepping : public ::testing::Test
{
protected:
    // Runs after the members below are constructed, so the folder is ready. The names sort in the
    // order X, Y, Z, with gate times 10, 20 and 30.
    void SetUp() override
    {
        writePreset (folder.getChildFile ("X.kq"), 10.0f);
        writePreset (folder.getChildFile ("Y.kq"), 20.0f);
        writePreset (folder.getChildFile ("Z.kq"), 30.0f);
        presets.setAlertPresenter ([this] (const juce::MessageBoxOptions&) { ++alerts; });
    }

    /** The "Gate Time" a preset was written with, which tells the presets apart. */
    float gateTime() { return std::round (plainValue (processor, kParameter_GateTime)); }
    juce::String currentName() { return presets.getCurrentPresetName(); }

    // Member order matters: the home exists before the processor is built and outlives it, and the
    // reference to the preset manager can be bound only after the processor exists.
    TemporaryHome home;
    TemporaryFolder folder;
    KorvelinTemplateAudioProcessor processor;
    PresetManager& presets = processor.getPresetManager();
    int alerts = 0;
};
} // namespace

TEST (PresetFile, IsWrittenInThePresetLayoutWithCrLfLines)
{
    TemporaryFolder folder;
    KorvelinTemplateAudioProcessor processor;
    // Changing only step 1 gives the expected text below two different gates: step 0 keeps 1.0 and
    // step 1 gets 0.5.
    setGate (processor, 0, 0, 1, 0.5f);
    const auto file = folder.getChildFile ("Written.kq");

    processor.getPresetManager().savePreset (file);

    const auto text = file.loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Korvelin product=\"Quindle v4\" version=\"4.0.1\">\r\n"
                                  "  <Parameters>\r\n    <PARAM id="));
    EXPECT_TRUE (text.contains ("\r\n  <Sequencer>\r\n    <Pattern id=\"0\" length=\"32.0\">\r\n      <LANE id=\"0\">\r\n"
                                "        <STEP id=\"0\" gate=\"1.0\"/>\r\n        <STEP id=\"1\" gate=\"0.5\"/>\r\n"));
    EXPECT_TRUE (text.endsWith ("</Korvelin>\r\n"));
    EXPECT_FALSE (text.contains ("presetPath"));
    // Once the CR LF pairs are removed, a CR or LF that remains must have stood alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfAnyOf ("\r\n"), -1) << "a line not ended by CR LF";
}

TEST (PresetFile, SavingMakesItCurrentAndLoadingRestoresIt)
{
    TemporaryFolder folder;
    KorvelinTemplateAudioProcessor original;
    // The state must differ from the defaults, otherwise a load that did nothing could pass the
    // comparisons below.
    fillWithDistinctState (original, 4);
    const auto file = folder.getChildFile ("User").getChildFile ("My Groove.kq");
    file.getParentDirectory().createDirectory();

    ChangeCounter saved (original.getPresetManager());
    original.getPresetManager().savePreset (file);

    EXPECT_EQ (saved.deliver(), 1);
    EXPECT_EQ (original.getPresetManager().getCurrentPresetPath(), file.getFullPathName());
    EXPECT_EQ (original.getPresetManager().getCurrentPresetName(), "My Groove");

    KorvelinTemplateAudioProcessor loaded;
    ChangeCounter loadedChanges (loaded.getPresetManager());
    loaded.getPresetManager().loadPreset (file);

    EXPECT_EQ (loadedChanges.deliver(), 1);
    EXPECT_EQ (parameterSnapshot (loaded), parameterSnapshot (original));
    EXPECT_EQ (storeSnapshot (loaded), storeSnapshot (original));
    EXPECT_EQ (loaded.getPresetManager().getCurrentPresetPath(), file.getFullPathName());
}

TEST (PresetFile, FailedWriteKeepsThePathAndSendsNothing)
{
    TemporaryFolder folder;
    KorvelinTemplateAudioProcessor processor;
    auto& presets = processor.getPresetManager();
    const auto pathBefore = presets.getCurrentPresetPath();
    ChangeCounter changes (presets);

    // The parent folder does not exist, so the file cannot be created.
    presets.savePreset (folder.getChildFile ("missing folder").getChildFile ("Nowhere.kq"));

    EXPECT_EQ (changes.deliver(), 0);
    EXPECT_EQ (presets.getCurrentPresetPath(), pathBefore);
}

TEST (PresetFile, WithoutParameterTreeChangesOnlyThePatterns)
{
    TemporaryFolder folder;
    KorvelinTemplateAudioProcessor source;
    fillWithDistinctState (source, 5);
    const auto file = folder.getChildFile ("Patterns only.kq");
    source.getPresetManager().savePreset (file);
    auto document = juce::parseXML (file);
    // The second argument also deletes the detached element, so nothing is left to free.
    document->removeChildElement (document->getChildByName ("Parameters"), true);
    document->writeTo (file);

    KorvelinTemplateAudioProcessor target;
    const auto parametersBefore = parameterSnapshot (target);
    ChangeCounter changes (target.getPresetManager());
    target.getPresetManager().loadPreset (file);

    // The patterns are taken over, but the load does not make the file current: no message is sent
    // and the path stays at the default.
    EXPECT_EQ (changes.deliver(), 0);
    EXPECT_EQ (parameterSnapshot (target), parametersBefore);
    EXPECT_EQ (storeSnapshot (target), storeSnapshot (source));
    EXPECT_EQ (target.getPresetManager().getCurrentPresetPath(), kDefaultPresetPath);
}

TEST (PresetFile, ExternalEntitiesAreNotResolved)
{
    TemporaryFolder folder;
    const auto file = folder.getChildFile ("Borrowing.kq");
    // The product name comes only from an entity defined in the neighbouring file. The length of
    // 3.0 is the tell-tale: it would appear in pattern 0 if the preset were accepted.
    file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE Korvelin SYSTEM \"product.dtd\">\n"
                          "<Korvelin product=\"&product;\" version=\"4.0.1\">\n"
                          "  <Sequencer><Pattern id=\"0\" length=\"3.0\"/></Sequencer>\n"
                          "</Korvelin>\n");
    folder.getChildFile ("product.dtd").replaceWithText ("<!ENTITY product \"Quindle v4\">");

    // The framework's file parser would read the file beside the preset into the document.
    const auto resolved = juce::XmlDocument (file).getDocumentElement();
    ASSERT_NE (resolved, nullptr);
    ASSERT_EQ (resolved->getStringAttribute ("product"), "Quindle v4");

    KorvelinTemplateAudioProcessor processor;
    int alerts = 0;
    processor.getPresetManager().setAlertPresenter ([&alerts] (const juce::MessageBoxOptions&) { ++alerts; });
    processor.getPresetManager().loadPreset (file);

    // Still the default 32.0 and not the file's 3.0, so the preset was not applied; it is also
    // passed over without an alert.
    EXPECT_EQ (lengthOf (processor, 0), 32.0f);
    EXPECT_EQ (alerts, 0);
    EXPECT_EQ (processor.getPresetManager().getCurrentPresetPath(), kDefaultPresetPath);
}

TEST (PresetAlert, FormsTheWarningTexts)
{
    const auto options = PresetManager::createPresetAlertOptions ("Someone Else's");

    EXPECT_EQ (options.getTitle(), "Korvelin Quindle v4");
    EXPECT_EQ (options.getMessage(), "Unable to read data from preset \"Someone Else's\": incompatible format. "
                                     "Please remove this file from the preset folder.");
    EXPECT_EQ (options.getIconType(), juce::MessageBoxIconType::WarningIcon);
    ASSERT_EQ (options.getNumButtons(), 1);
    EXPECT_EQ (options.getButtonText (0), "OK");
    EXPECT_EQ (options.getAssociatedComponent(), nullptr);
}

TEST_F (PresetStepping, NextAndPreviousWrapWithinTheFolder)
{
    // Starts in the middle at Y. Two steps forward give Z, then X by wrapping at the end; two
    // steps back give Z by wrapping at the start, then Y.
    presets.loadPreset (folder.getChildFile ("Y.kq"));
    ASSERT_EQ (gateTime(), 20.0f);

    presets.loadNextPreset();
    EXPECT_EQ (currentName(), "Z");
    EXPECT_EQ (gateTime(), 30.0f);

    presets.loadNextPreset();
    EXPECT_EQ (currentName(), "X");
    EXPECT_EQ (gateTime(), 10.0f);

    presets.loadPreviousPreset();
    EXPECT_EQ (currentName(), "Z");
    EXPECT_EQ (gateTime(), 30.0f);

    presets.loadPreviousPreset();
    EXPECT_EQ (currentName(), "Y");
    EXPECT_EQ (alerts, 0);
}

TEST_F (PresetStepping, ListHoldsOnlyPresetFilesOfTheCurrentFolder)
{
    // Three extra entries probe the filter: a wrong extension and a folder named like a preset are
    // left out, while a hidden preset file is listed. With X, Y and Z that makes 4.
    folder.getChildFile ("notes.txt").replaceWithText ("not a preset");
    folder.getChildFile (".Hidden.kq").replaceWithText ("<Korvelin/>");
    folder.getChildFile ("Sub.kq").createDirectory();
    presets.setCurrentPresetPath (folder.getChildFile ("Y.kq").getFullPathName());

    auto list = presets.getPresetList();
    // Sorted here so that the indices below do not depend on the order the manager returns; the
    // dot puts the hidden file first.
    list.sort();

    ASSERT_EQ (list.size(), 4);
    EXPECT_EQ (list[0].getFileName(), ".Hidden.kq");
    EXPECT_EQ (list[1].getFileName(), "X.kq");
    EXPECT_EQ (list[3].getFileName(), "Z.kq");
}

TEST_F (PresetStepping, AFileSavedWithoutExtensionStepsToTheDefault)
{
    // The fallback file has to exist in the temporary home, and 55 sets it apart from the
    // fixture's 10, 20 and 30.
    writePreset (factoryFolder().getChildFile ("Default.kq"), 55.0f);
    const auto bare = folder.getChildFile ("Bare");
    presets.savePreset (bare);

    ASSERT_TRUE (bare.existsAsFile());
    EXPECT_EQ (currentName(), "Bare");
    // The current file is missing from its own folder's list, so there is no position to step from
    // and the default is loaded, although three presets are at hand.
    EXPECT_FALSE (presets.getPresetList().contains (bare));
    EXPECT_EQ (presets.getPresetList().size(), 3);

    presets.loadNextPreset();
    EXPECT_EQ (currentName(), "Default");
    EXPECT_EQ (gateTime(), 55.0f);
    EXPECT_EQ (presets.getCurrentPresetPath(), factoryFolder().getChildFile ("Default.kq").getFullPathName());

    // Saving makes the bare file current again, so the backward step starts from the same
    // situation as the forward one.
    presets.savePreset (bare);
    presets.loadPreviousPreset();
    EXPECT_EQ (currentName(), "Default");
}

TEST_F (PresetStepping, FromAnEmptyOrMissingFolderLoadsTheDefault)
{
    writePreset (factoryFolder().getChildFile ("Default.kq"), 55.0f);
    const juce::File emptyFolder = folder.getChildFile ("Empty");
    emptyFolder.createDirectory();

    // The first start lies in a folder that exists but is empty, the second in a folder that does
    // not exist.
    for (const auto& start : { emptyFolder.getChildFile ("Gone.kq"), folder.getChildFile ("Missing").getChildFile ("Gone.kq") })
    {
        // Resets the gate time to 10 in each round, so the 55 below must come from a new load and
        // not from the previous round.
        presets.loadPreset (folder.getChildFile ("X.kq"));
        presets.setCurrentPresetPath (start.getFullPathName());
        presets.loadNextPreset();
        EXPECT_EQ (currentName(), "Default") << start.getFullPathName();
        EXPECT_EQ (gateTime(), 55.0f);
    }
}

TEST_F (PresetStepping, WithTheDefaultMissingTooNothingHappens)
{
    presets.loadPreset (folder.getChildFile ("X.kq"));
    const auto missing = folder.getChildFile ("Missing").getChildFile ("Gone.kq").getFullPathName();
    presets.setCurrentPresetPath (missing);
    // The expected zero relies on the load above leaving no message pending; ChangeBroadcaster
    // queues none while it has no listener.
    ChangeCounter changes (presets);

    presets.loadNextPreset();
    presets.loadPreviousPreset();

    EXPECT_EQ (changes.deliver(), 0);
    // With no Default.kq written in this test, both steps leave the unusable path and the gate
    // time of X as they were.
    EXPECT_EQ (presets.getCurrentPresetPath(), missing);
    EXPECT_EQ (gateTime(), 10.0f);
}

TEST_F (PresetStepping, FreshInstanceStepsFromTheDefaultsPosition)
{
    const auto factory = factoryFolder();
    writePreset (factory.getChildFile ("Default.kq"), 55.0f);

    presets.loadNextPreset();
    EXPECT_EQ (currentName(), "Default") << "the only file in its folder is loaded again";
    presets.loadPreviousPreset();
    EXPECT_EQ (currentName(), "Default");

    // The folder now sorts as Alpha, Default, Pump, so there is a different neighbour on each side
    // of the default.
    writePreset (factory.getChildFile ("Alpha.kq"), 1.0f);
    writePreset (factory.getChildFile ("Pump.kq"), 2.0f);

    // A new instance has loaded no file, yet its path already names the default preset: the first
    // step forward gives Pump, and a first step back in another instance gives Alpha.
    KorvelinTemplateAudioProcessor fresh;
    auto& freshPresets = fresh.getPresetManager();
    freshPresets.loadNextPreset();
    EXPECT_EQ (freshPresets.getCurrentPresetName(), "Pump");

    KorvelinTemplateAudioProcessor other;
    other.getPresetManager().loadPreviousPreset();
    EXPECT_EQ (other.getPresetManager().getCurrentPresetName(), "Alpha");
}
