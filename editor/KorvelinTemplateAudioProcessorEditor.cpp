#include "KorvelinTemplateAudioProcessorEditor.h"

KorvelinTemplateAudioProcessorEditor::KorvelinTemplateAudioProcessorEditor (KorvelinTemplateAudioProcessor& processorToUse)
    : juce::AudioProcessorEditor (processorToUse),
      quindleProcessor (processorToUse),
      info { this, 840, 426, 1.0f, 0.1f, 0.8f, 2.0f },
      panel (processorToUse, info)
{
    panel.setBounds (0, 0, info.width, info.height);
    panel.setBackdrop (&backdrop);
    addAndMakeVisible (panel);

    const auto storedScale = (float) quindleProcessor.getPreferenceManager().getPreference ("EditorScale", 1.0);

    // The window's only sizing step; afterwards the panel's scale buttons call the same function.
    info.setScale (storedScale);
}

KorvelinTemplateAudioProcessorEditor::~KorvelinTemplateAudioProcessorEditor() = default;

void KorvelinTemplateAudioProcessorEditor::paint (juce::Graphics& g)
{
    g.fillAll (backdrop.colour);
    backdrop.isPaintedBeneath = true;
}

void KorvelinTemplateAudioProcessorEditor::paintOverChildren (juce::Graphics&)
{
    backdrop.isPaintedBeneath = false;
}

void KorvelinTemplateAudioProcessorEditor::resized()
{
    panel.setTransform (juce::AffineTransform::scale (info.scale));
}

void KorvelinTemplateAudioProcessorEditor::parameterChanged (const juce::String&, float)
{
}

//==============================================================================
// The processor's editor factory: defined with the window, so that the processor core builds
// without the editor and the module, which links both, gets the window.
juce::AudioProcessorEditor* KorvelinTemplateAudioProcessor::createEditor()
{
    return new KorvelinTemplateAudioProcessorEditor (*this);
}
