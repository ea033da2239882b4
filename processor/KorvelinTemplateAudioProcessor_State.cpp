#include "KorvelinTemplateAudioProcessor.h"

#include "state/StateDocument.h"

void KorvelinTemplateAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (presetManager.createStateXml(), destData);
}

void KorvelinTemplateAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    // The block unpacks as getXmlFromBinary would, but the text is checked before it is parsed.
    if (const auto root = korvelin::state::parseHostState (data, sizeInBytes))
        presetManager.loadStateXml (*root);
}
