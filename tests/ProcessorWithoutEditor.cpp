#include "KorvelinTemplateAudioProcessor.h"

// The processor core's test programs build without the editor library, where the processor's editor
// factory lives with the window; a host asking them for a window gets none.
juce::AudioProcessorEditor* KorvelinTemplateAudioProcessor::createEditor()
{
    return nullptr;
}
