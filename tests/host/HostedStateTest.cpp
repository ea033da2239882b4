/*
 * Reads and writes a hosted plug-in's saved state by unpacking the layers the host puts round it,
 * then checks that good state survives a round trip and bad state changes nothing. A state read
 * goes from the host's binary block to its XML, then to the base64 text inside, and from there to
 * the plug-in's own XML document; setDocument goes the opposite way. The round-trip test edits
 * that document directly, so it can change patterns without an editor.
 */
#include "HostFixture.h"

namespace
{
/** The plug-in's own state block inside the host's copy of a VST3 instance's state. */
juce::MemoryBlock pluginBlockOf (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState, pluginBlock;
    plugin.getStateInformation (hostState);

    // A host state that does not parse, or has no IComponent child, leaves the result empty, and
    // documentOf then returns null. The base64 text is JUCE's own variant with the size in front,
    // so MemoryBlock has to do both the encoding and the decoding.
    if (auto head = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* component = head->getChildByName ("IComponent"))
            pluginBlock.fromBase64Encoding (component->getAllSubText());

    return pluginBlock;
}

std::unique_ptr<juce::XmlElement> documentOf (juce::AudioPluginInstance& plugin)
{
    const auto block = pluginBlockOf (plugin);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** Hands the plug-in a state document through the host, as a project being opened would. */
void setDocument (juce::AudioPluginInstance& plugin, const juce::XmlElement& document)
{
    juce::MemoryBlock pluginBlock;
    juce::AudioProcessor::copyXmlToBinary (document, pluginBlock);

    juce::XmlElement head ("VST3PluginState");
    head.createNewChildElement ("IComponent")->addTextElement (pluginBlock.toBase64Encoding());

    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

std::vector<float> hostedValues (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// The indices count child elements from zero: (2, 5, 17) is the 18th child of the 6th child of the
// 3rd child of Sequencer. No level is checked for null, so the document must have a Sequencer
// element and the indices must be in range.
juce::XmlElement* stepOf (juce::XmlElement& document, int p, int l, int s)
{
    return document.getChildByName ("Sequencer")->getChildElement (p)->getChildElement (l)->getChildElement (s);
}
} // namespace

TEST (HostedState, ProjectComesBackExactlyInAFreshInstance)
{
    auto original = HostedPlugin::load();
    ASSERT_NE (original, nullptr);

    // Parameters changed by the host, saved right away.
    const float changes[][2] = { { 0, 3.0f / 7.0f }, { 4, 0.37f }, { 5, 1.0f }, { 6, 0.123f }, { 8, 0.75f }, { 15, 0.9f } };
    for (const auto& change : changes)
        original->getParameters()[(int) change[0]]->setValueNotifyingHost (change[1]);

    // Patterns edited in the saved document, as the editor would have left them.
    auto document = documentOf (*original);
    ASSERT_NE (document, nullptr);
    document->getChildByName ("Sequencer")->getChildElement (3)->setAttribute ("length", 13.0);
    stepOf (*document, 0, 0, 0)->setAttribute ("gate", 0.0);
    stepOf (*document, 2, 5, 17)->setAttribute ("gate", 0.5);
    // Widening 0.1f to double keeps its exact value, so the float read back from the text can be
    // compared for equality.
    stepOf (*document, 7, 7, 31)->setAttribute ("gate", (double) 0.1f);
    document->setAttribute ("presetPath", "/home/someone/Presets/User/Saved Groove.kq");
    setDocument (*original, *document);

    // The baseline is what the plug-in writes after taking the edits, not the edited document, so
    // both sides of the later comparison come from the plug-in's own writer.
    const auto saved = documentOf (*original);
    ASSERT_NE (saved, nullptr);
    EXPECT_EQ (saved->getChildByName ("Sequencer")->getChildElement (3)->getStringAttribute ("length"), "13.0");
    EXPECT_EQ (stepOf (*saved, 0, 0, 0)->getStringAttribute ("gate"), "0.0");
    EXPECT_EQ (stepOf (*saved, 2, 5, 17)->getStringAttribute ("gate"), "0.5");
    EXPECT_EQ ((float) stepOf (*saved, 7, 7, 31)->getDoubleAttribute ("gate"), 0.1f);
    EXPECT_EQ (saved->getStringAttribute ("presetPath"), "/home/someone/Presets/User/Saved Groove.kq");

    juce::MemoryBlock project;
    original->getStateInformation (project);

    auto reopened = HostedPlugin::load();
    ASSERT_NE (reopened, nullptr);
    reopened->setStateInformation (project.getData(), (int) project.getSize());

    const auto restored = documentOf (*reopened);
    ASSERT_NE (restored, nullptr);
    // Passing false makes the order of attributes count as well. The next check is stricter still
    // and compares the raw bytes.
    EXPECT_TRUE (restored->isEquivalentTo (saved.get(), false));
    EXPECT_EQ (pluginBlockOf (*reopened), pluginBlockOf (*original));

    const auto values = hostedValues (*reopened);
    EXPECT_EQ (values, hostedValues (*original));
    for (const auto& change : changes)
        EXPECT_EQ (values[(size_t) change[0]], change[1]) << "parameter " << change[0];
}

TEST (HostedState, BadBlocksLeaveTheInstanceAsItWas)
{
    auto plugin = HostedPlugin::load();
    ASSERT_NE (plugin, nullptr);
    // A value set by the test itself has to survive both bad blocks.
    plugin->getParameters()[4]->setValueNotifyingHost (0.25f);
    const auto before = pluginBlockOf (*plugin);

    // Well-formed XML, but with another root tag and no Sequencer. Had it been taken, its
    // presetPath would show up in the block compared below.
    juce::XmlElement otherMaker ("Quindle");
    otherMaker.setAttribute ("presetPath", "/elsewhere.kq");

    setDocument (*plugin, otherMaker);
    EXPECT_EQ (pluginBlockOf (*plugin), before);

    juce::XmlElement head ("VST3PluginState");
    // The explicit length of 17 is needed because the literal contains zero bytes, which would end
    // a C string early. The XML text in it stops inside its first tag.
    head.createNewChildElement ("IComponent")->addTextElement (juce::MemoryBlock ("VC2!\x10\0\0\0<Korvelin", 17).toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (head, hostState);
    plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
    EXPECT_EQ (pluginBlockOf (*plugin), before);
    EXPECT_EQ (plugin->getParameters()[4]->getValue(), 0.25f);
}
