/*
 * Tests the state a processor hands to its host: the bytes and element tree of a default state,
 * exact round trips, and how restoring treats paths, absent parameters and values that are not
 * finite. The restoring tests take a block from one processor, or edit its state document and pack
 * it with copyXmlToBinary, and then feed it to a second processor. A separate instance matters,
 * because values left over in the saving one would hide a restore that did nothing.
 */
#include "StateTestSupport.h"

using namespace state_test;

namespace
{
juce::MemoryBlock stateOf (KorvelinTemplateAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

// Nothing is checked here, so the caller must make sure that four bytes from the offset on lie
// inside the block.
juce::uint32 littleEndianWordAt (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

// Counts the element itself plus everything below it by recursion, so an element without children
// gives 1.
int countElements (const juce::XmlElement& element)
{
    int count = 1;
    for (auto* child : element.getChildIterator())
        count += countElements (*child);
    return count;
}
} // namespace

TEST (HostState, DefaultStateContainerBytes)
{
    KorvelinTemplateAudioProcessor processor;
    const auto block = stateOf (processor);
    const auto* bytes = static_cast<const char*> (block.getData());

    // Nine bytes are the container's overhead: four of signature, four of length and one closing
    // zero. The check is fatal because the reads below need a block at least that long.
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::String (bytes, 4), "VC2!");
    // The length word covers the XML text alone, so a block of 109 bytes holds 100 here.
    EXPECT_EQ (littleEndianWordAt (block, 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto text = juce::String::fromUTF8 (bytes + 8, (int) block.getSize() - 9);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    // The host state is a single line of text, while preset files are broken into lines that end
    // in CR LF.
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.contains ("<Pattern id=\"0\" length=\"32.0\"><LANE id=\"0\"><STEP id=\"0\" gate=\"1.0\"/>"));
    EXPECT_TRUE (text.contains ("presetPath=\"" + kDefaultPresetPath + "\""));
}

TEST (HostState, DefaultStateElementTree)
{
    KorvelinTemplateAudioProcessor processor;
    const auto block = stateOf (processor);
    const auto root = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (root, nullptr);

    EXPECT_EQ (root->getTagName(), "Korvelin");
    ASSERT_EQ (root->getNumAttributes(), 1);
    EXPECT_EQ (root->getAttributeName (0), "presetPath");
    EXPECT_EQ (root->getAttributeValue (0), kDefaultPresetPath);
    // The path is stored with its literal "~/" and not expanded, so a default state carries no
    // particular user's home folder.
    EXPECT_TRUE (root->getAttributeValue (0).startsWith ("~/"));

    ASSERT_EQ (root->getNumChildElements(), 2);
    const auto* parameterTree = root->getChildElement (0);
    const auto* sequencer = root->getChildElement (1);
    EXPECT_EQ (parameterTree->getTagName(), "Parameters");
    EXPECT_EQ (sequencer->getTagName(), "Sequencer");

    juce::StringArray parameterIds;
    for (auto* param : parameterTree->getChildIterator())
    {
        EXPECT_EQ (param->getTagName(), "PARAM");
        parameterIds.add (param->getStringAttribute ("id"));
    }
    EXPECT_EQ (parameterIds.size(), 21);
    for (const auto& identifier : { kParameter_PatternNumber, kParameter_GateLag, kParameter_FilterType, kParameter_Band8Level })
        EXPECT_TRUE (parameterIds.contains (identifier)) << identifier;

    ASSERT_EQ (sequencer->getNumChildElements(), 8);
    for (int p = 0; p < 8; ++p)
    {
        const auto* patternElement = sequencer->getChildElement (p);
        EXPECT_EQ (patternElement->getTagName(), "Pattern");
        // Attributes are looked up by index below, which fixes their order as well as their names.
        // The exact count makes a newly added attribute fail here.
        ASSERT_EQ (patternElement->getNumAttributes(), 2);
        EXPECT_EQ (patternElement->getAttributeName (0), "id");
        EXPECT_EQ (patternElement->getAttributeValue (0), juce::String (p));
        EXPECT_EQ (patternElement->getAttributeName (1), "length");
        // Numbers are compared as text: a whole value keeps its decimal, so "32" would fail.
        EXPECT_EQ (patternElement->getAttributeValue (1), "32.0");
        ASSERT_EQ (patternElement->getNumChildElements(), 8);

        for (int l = 0; l < 8; ++l)
        {
            const auto* lane = patternElement->getChildElement (l);
            EXPECT_EQ (lane->getTagName(), "LANE");
            EXPECT_EQ (lane->getStringAttribute ("id"), juce::String (l));
            ASSERT_EQ (lane->getNumChildElements(), 32);

            for (int s = 0; s < 32; ++s)
            {
                const auto* step = lane->getChildElement (s);
                EXPECT_EQ (step->getTagName(), "STEP");
                ASSERT_EQ (step->getNumAttributes(), 2);
                EXPECT_EQ (step->getAttributeName (0), "id");
                EXPECT_EQ (step->getAttributeValue (0), juce::String (s));
                EXPECT_EQ (step->getAttributeName (1), "gate");
                EXPECT_EQ (step->getAttributeValue (1), "1.0");
            }
        }
    }

    // 8 patterns of 8 lanes give 64 lanes, and 64 lanes of 32 steps give 2048 steps; with the
    // root, the two trees and the 21 parameters that makes 2144. An unexpected element at any
    // depth, such as a child of a STEP, would break the sum.
    EXPECT_EQ (countElements (*root), 1 + 1 + 21 + 1 + 8 + 64 + 2048);
}

TEST (HostState, RoundTripRestoresEveryValueBitForBit)
{
    KorvelinTemplateAudioProcessor original;
    fillWithDistinctState (original, 3);
    // These overrides must follow the fill, which would otherwise replace them. They add edge
    // cases: the last pattern, lane and step, the lengths 1 and 32, and a gate of 0.1, which a
    // float cannot hold exactly, so the text needs enough digits to give the same float back.
    setGate (original, 2, 4, 9, 0.5f);
    setGate (original, 7, 7, 31, 0.1f);
    setLength (original, 5, 1.0f);
    setLength (original, 6, 32.0f);
    original.getPresetManager().setCurrentPresetPath ("/somewhere/My Preset.kq");

    // Saved at once, before the framework's timer has copied the new values into its tree.
    const auto block = stateOf (original);

    KorvelinTemplateAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (parameterSnapshot (restored), parameterSnapshot (original));
    EXPECT_EQ (storeSnapshot (restored), storeSnapshot (original));
    EXPECT_EQ (gateOf (restored, 2, 4, 9), 0.5f);
    EXPECT_EQ (gateOf (restored, 7, 7, 31), 0.1f);
    EXPECT_EQ (restored.getPresetManager().getCurrentPresetPath(), "/somewhere/My Preset.kq");

    // Comparing the bytes catches what the snapshots could miss, such as a changed element order
    // or a number written differently the second time.
    const auto again = stateOf (restored);
    EXPECT_EQ (again, block);
}

TEST (HostState, RestoredPathIsAnnouncedAndNamedEvenWhenTheFileIsMissing)
{
    KorvelinTemplateAudioProcessor source;
    source.getPresetManager().setCurrentPresetPath ("/no/such/folder/Gone Preset.kq");
    const auto block = stateOf (source);

    KorvelinTemplateAudioProcessor restored;
    auto& presets = restored.getPresetManager();

    struct Counter : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++calls; }
        int calls = 0;
    } counter;

    presets.addChangeListener (&counter);
    restored.setStateInformation (block.getData(), (int) block.getSize());
    // Change messages are delivered asynchronously, so the pending one is dispatched by hand
    // before the calls are counted.
    presets.dispatchPendingMessages();
    // The broadcaster keeps a plain pointer, and the counter is destroyed before the processor
    // because it was declared later. It has to be unregistered first.
    presets.removeChangeListener (&counter);

    EXPECT_EQ (counter.calls, 1);
    // The name must come from the path text alone, as there is no file to read it from.
    EXPECT_EQ (presets.getCurrentPresetName(), "Gone Preset");
}

TEST (HostState, StateOfTheWindowsBuildIsAccepted)
{
    KorvelinTemplateAudioProcessor source;
    fillWithDistinctState (source, 1);
    auto document = source.getPresetManager().createStateXml();
    document.setAttribute ("presetPath", "C:/Program Files/Common Files/Korvelin/Quindle v4/Presets/Factory/Default.kq");

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);

    KorvelinTemplateAudioProcessor restored;
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (storeSnapshot (restored), storeSnapshot (source));
    EXPECT_EQ (parameterSnapshot (restored), parameterSnapshot (source));
    // The name has to be found in a path with a drive letter, whatever the platform: the part
    // after the last slash, without its extension.
    EXPECT_EQ (restored.getPresetManager().getCurrentPresetName(), "Default");
}

TEST (HostState, ParametersTheStateDoesNotNameKeepTheirValues)
{
    KorvelinTemplateAudioProcessor source;
    setPlainValue (source, kParameter_GateTime, 40.0f);
    auto document = source.getPresetManager().createStateXml();
    auto* parameterTree = document.getChildByName ("Parameters");

    // The loop runs backwards because removing a child moves the later ones down by one index.
    // Counting up would skip the element after each removed one.
    for (int i = parameterTree->getNumChildElements(); --i >= 0;)
        if (parameterTree->getChildElement (i)->getStringAttribute ("id") != kParameter_GateTime)
            parameterTree->removeChildElement (parameterTree->getChildElement (i), true);

    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (document, block);

    KorvelinTemplateAudioProcessor restored;
    setPlainValue (restored, kParameter_FilterMix, 70.0f);
    // This has to change from 90 to the source's 40, which proves that the restore took effect
    // while the filter mix stayed put.
    setPlainValue (restored, kParameter_GateTime, 90.0f);
    // The value is read back instead of being assumed to be exactly 70, so rounding between plain
    // and normalised values cannot upset the comparison. The next test does the same.
    const auto mixBefore = plainValue (restored, kParameter_FilterMix);
    restored.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_EQ (plainValue (restored, kParameter_GateTime), plainValue (source, kParameter_GateTime));
    EXPECT_EQ (plainValue (restored, kParameter_FilterMix), mixBefore);

    // ... and are saved with the next state again.
    const auto again = restored.getPresetManager().createStateXml();
    // All 21 parameters are written again, although the state restored before named only one.
    EXPECT_EQ (again.getChildByName ("Parameters")->getNumChildElements(), 21);
}

TEST (HostState, ValuesThatAreNoNumbersKeepTheParameters)
{
    // "nan" or "inf" would otherwise reach the audio thread as they are and turn the output into NaN.
    for (const auto* text : { "nan", "inf", "-inf" })
    {
        SCOPED_TRACE (text);
        KorvelinTemplateAudioProcessor source;
        auto document = source.getPresetManager().createStateXml();
        auto* parameterTree = document.getChildByName ("Parameters");

        for (auto* parameter : parameterTree->getChildIterator())
            if (parameter->getStringAttribute ("id") == kParameter_FilterMix || parameter->getStringAttribute ("id") == kParameter_GateTie)
                parameter->setAttribute ("value", text);

        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (document, block);

        KorvelinTemplateAudioProcessor restored;
        setPlainValue (restored, kParameter_FilterMix, 70.0f);
        setPlainValue (restored, kParameter_GateTie, 1.0f);
        const auto mixBefore = plainValue (restored, kParameter_FilterMix);
        // The document is still well formed and only two values in it are unusable, so the restore
        // must pass over those two and keep what was set just above.
        restored.setStateInformation (block.getData(), (int) block.getSize());

        EXPECT_EQ (plainValue (restored, kParameter_FilterMix), mixBefore);
        EXPECT_EQ (plainValue (restored, kParameter_GateTie), 1.0f);

        // Going through the whole parameter list also catches a bad value that ended up somewhere
        // other than in the two edited parameters.
        for (auto* parameter : restored.getParameters())
            EXPECT_TRUE (std::isfinite (parameter->getValue())) << parameter->getName (100);
    }
}
