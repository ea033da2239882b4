#include "PresetManager.h"

#include "parameters/ProductConstants.h"
#include "StateDocument.h"
#include "UntrustedXml.h"

#include <cmath>

namespace korvelin
{
namespace
{
    const juce::Identifier kPresetPathAttribute { "presetPath" };
    const juce::Identifier kProductAttribute { "product" };
    const juce::Identifier kVersionAttribute { "version" };

    // The framework's layout of one parameter in the parameter tree.
    const juce::Identifier kParameterType { "PARAM" };
    const juce::Identifier kParameterIdProperty { "id" };
    const juce::Identifier kParameterValueProperty { "value" };

    void showWithNativeMessageBox (const juce::MessageBoxOptions& options)
    {
        juce::NativeMessageBox::showAsync (options, static_cast<juce::ModalComponentManager::Callback*> (nullptr));
    }
} // namespace

PresetManager::PresetManager (juce::AudioProcessorValueTreeState& parameterSet)
    : parameters (parameterSet),
      currentPresetPath (kDefaultPresetPath),
      alertPresenter (showWithNativeMessageBox)
{
}

PresetManager::~PresetManager() = default;

void PresetManager::setPatternStore (std::atomic<float>* store) noexcept
{
    patternStore = store;
}

void PresetManager::setCurrentPresetPath (const juce::String& path)
{
    currentPresetPath = path;
    sendChangeMessage();
}

juce::File PresetManager::fileForPath (const juce::String& path)
{
    if (path.isEmpty())
        return {};

    if (juce::File::isAbsolutePath (path))
        return juce::File (path);

    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

juce::String PresetManager::getCurrentPresetName() const
{
    return fileForPath (currentPresetPath).getFileNameWithoutExtension();
}

juce::Array<juce::File> PresetManager::getPresetList() const
{
    // The folder is searched directly: a search path would split a folder name at a semicolon.
    return fileForPath (currentPresetPath).getParentDirectory().findChildFiles (juce::File::findFiles, false, kPresetExtension);
}

void PresetManager::loadPreset (const juce::File& file)
{
    // The text is read here and parsed on its own, so that nothing in it can pull in other files.
    const auto root = parseUntrustedXml (file.loadFileAsString());

    if (root == nullptr)
        return;

    if (root->getTagName() != kManufacturer || root->getStringAttribute (kProductAttribute) != kProductName)
    {
        showAlertForPreset (file.getFileNameWithoutExtension());
        return;
    }

    if (state::findChildWithTag (*root, parameters.state.getType()) != nullptr)
    {
        replaceParameters (*root);
        setCurrentPresetPath (file.getFullPathName());
    }

    readPatterns (*root);
}

void PresetManager::savePreset (const juce::File& file)
{
    juce::XmlElement root (kManufacturer);
    root.setAttribute (kProductAttribute, kProductName);
    root.setAttribute (kVersionAttribute, kProductVersion);

    if (auto parameterXml = createParameterXml())
        root.addChildElement (parameterXml.release());

    if (patternStore != nullptr)
        root.addChildElement (state::createSequencerXml (patternStore).release());

    if (root.writeTo (file, juce::XmlElement::TextFormat()))
        setCurrentPresetPath (file.getFullPathName());
}

void PresetManager::loadNextPreset()
{
    loadNeighbourPreset (1);
}

void PresetManager::loadPreviousPreset()
{
    loadNeighbourPreset (-1);
}

void PresetManager::loadNeighbourPreset (int offset)
{
    auto presets = getPresetList();
    presets.sort();

    const auto index = presets.indexOf (fileForPath (currentPresetPath));

    if (index < 0)
    {
        loadPreset (fileForPath (kDefaultPresetPath));
        return;
    }

    const auto count = presets.size();
    loadPreset (presets[(index + offset + count) % count]);
}

void PresetManager::showAlertForPreset (const juce::String& presetName)
{
    if (alertPresenter != nullptr)
        alertPresenter (createPresetAlertOptions (presetName));
}

juce::MessageBoxOptions PresetManager::createPresetAlertOptions (const juce::String& presetName)
{
    const auto title = kManufacturer + " " + kProductName;
    const auto message = "Unable to read data from preset \"" + presetName
                       + "\": incompatible format. Please remove this file from the preset folder.";

    return juce::MessageBoxOptions()
        .withIconType (juce::MessageBoxIconType::WarningIcon)
        .withTitle (title)
        .withMessage (message)
        .withButton ("OK");
}

void PresetManager::setAlertPresenter (AlertPresenter presenter)
{
    alertPresenter = std::move (presenter);
}

juce::XmlElement PresetManager::createStateXml()
{
    juce::XmlElement root (kManufacturer);

    if (auto parameterXml = createParameterXml())
        root.addChildElement (parameterXml.release());

    root.setAttribute (kPresetPathAttribute, currentPresetPath);

    if (patternStore != nullptr)
        root.addChildElement (state::createSequencerXml (patternStore).release());

    return root;
}

void PresetManager::loadStateXml (const juce::XmlElement& root)
{
    if (root.getTagName() != kManufacturer)
        return;

    replaceParameters (root);

    if (const auto path = root.getStringAttribute (kPresetPathAttribute); path.isNotEmpty())
        setCurrentPresetPath (path);

    readPatterns (root);
}

std::unique_ptr<juce::XmlElement> PresetManager::createParameterXml()
{
    // The framework copies parameter values into its tree only on a timer; copying the state flushes
    // them first, so a change made just before a save is not lost.
    return parameters.copyState().createXml();
}

void PresetManager::replaceParameters (const juce::XmlElement& root)
{
    auto* parameterXml = state::findChildWithTag (root, parameters.state.getType());

    if (parameterXml == nullptr)
        return;

    // The framework resets a parameter that the new tree does not name to its default; a document
    // written before that parameter existed should leave it as it is instead. A value that is no
    // number at all ("nan", "inf") would reach the audio as it is, so that parameter keeps its value too.
    auto tree = juce::ValueTree::fromXml (*parameterXml);

    for (auto* parameter : parameters.processor.getParameters())
    {
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        {
            const auto current = parameters.getRawParameterValue (ranged->paramID)->load();
            auto named = tree.getChildWithProperty (kParameterIdProperty, ranged->paramID);

            if (! named.isValid())
            {
                juce::ValueTree kept (kParameterType);
                kept.setProperty (kParameterIdProperty, ranged->paramID, nullptr);
                kept.setProperty (kParameterValueProperty, current, nullptr);
                tree.appendChild (kept, nullptr);
            }
            else if (! std::isfinite ((double) named.getProperty (kParameterValueProperty)))
            {
                named.setProperty (kParameterValueProperty, current, nullptr);
            }
        }
    }

    parameters.replaceState (tree);
}

void PresetManager::readPatterns (const juce::XmlElement& root)
{
    if (patternStore == nullptr)
        return;

    if (auto* sequencer = state::findChildWithTag (root, state::kSequencerTag))
        state::readSequencerXml (*sequencer, patternStore);
}

} // namespace korvelin
