#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

namespace korvelin
{
/** The processor's keeper of presets.

    It holds the path of the current preset file, loads and saves preset files, steps through the
    preset files that lie beside the current one, builds and reads the state document a host keeps in
    its projects, and warns the user about a preset file written for another product. Every time the
    current preset path is set it sends a change message, which an open preset bar shows. All of it
    runs on the message thread; the pattern store is written element by element with atomic
    exchanges, since the audio thread reads it meanwhile.
*/
class PresetManager : public juce::ChangeBroadcaster
{
public:
    /** Shows a warning that has been formed; replaceable where there is no display to show it on. */
    using AlertPresenter = std::function<void (const juce::MessageBoxOptions&)>;

    /** Keeps a reference to the processor's parameter set; reads no file and sends nothing. */
    explicit PresetManager (juce::AudioProcessorValueTreeState& parameterSet);
    ~PresetManager() override;

    /** Hands over the pattern store (8 lengths, then 8 x 8 x 32 gates), before anything else runs. */
    void setPatternStore (std::atomic<float>* store) noexcept;

    /** Makes the path current and sends a change message, even when the path is unchanged. */
    void setCurrentPresetPath (const juce::String& path);

    /** Full path of the last preset loaded, saved or restored with the host state. */
    const juce::String& getCurrentPresetPath() const noexcept { return currentPresetPath; }

    /** The current preset's file name without its extension, as the preset bar shows it. */
    juce::String getCurrentPresetName() const;

    /** The file a stored preset path names. A path that is not absolute here (one saved by the Windows
        build, say) is taken relative to the working directory, as the framework itself would take it;
        an empty path names no file.
    */
    static juce::File fileForPath (const juce::String& path);

    /** The preset files in the current preset's folder, in the order the file system gives them. */
    juce::Array<juce::File> getPresetList() const;

    /** Reads a preset file into the parameters and patterns; a file of another product is refused
        with a warning, a file that does not parse changes nothing.
    */
    void loadPreset (const juce::File& file);

    /** Writes the parameters and patterns to the file, replacing it, and makes it current on success. */
    void savePreset (const juce::File& file);

    /** Load the neighbour of the current preset in its folder, wrapping at the ends; the default
        preset when the current one is not among the folder's preset files.
    */
    void loadNextPreset();
    void loadPreviousPreset();

    /** Warns the user that the named preset belongs to another product; returns at once. */
    void showAlertForPreset (const juce::String& presetName);

    /** The warning about an incompatible preset: a warning icon, title, message and one "OK" button. */
    static juce::MessageBoxOptions createPresetAlertOptions (const juce::String& presetName);

    /** Replaces the way the warning is shown; the default is the framework's asynchronous message box. */
    void setAlertPresenter (AlertPresenter presenter);

    /** The document the host stores: parameters, current preset path and every pattern. */
    juce::XmlElement createStateXml();

    /** Reads a document the host stored; one of another maker changes nothing. */
    void loadStateXml (const juce::XmlElement& root);

private:
    void loadNeighbourPreset (int offset);
    void replaceParameters (const juce::XmlElement& root);
    void readPatterns (const juce::XmlElement& root);
    std::unique_ptr<juce::XmlElement> createParameterXml();

    juce::AudioProcessorValueTreeState& parameters;
    juce::String currentPresetPath;
    std::atomic<float>* patternStore = nullptr;
    AlertPresenter alertPresenter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};

} // namespace korvelin
