#pragma once

#include "controls/Korvelin_ShapeButton.h"
#include "controls/Korvelin_TextButton.h"
#include "state/PresetManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace korvelin
{
/** The preset bar in the top row of the panel: the current preset's name and four small buttons for the
    previous preset, the next preset, loading and saving.

    It is no component itself: it owns its five buttons and adds them to the panel it is given. The icon
    buttons step through the current preset's folder or open the asynchronous "Load Preset" and "Save
    Preset" dialogs; a press on the name opens the load dialog at the current preset (with Alt at the
    preset root, with Ctrl it shows the file in the system's file browser instead). Everything that reads
    or writes files is the preset manager's; the bar listens to its change messages for exactly its own
    lifetime and shows the new name when one arrives.
*/
class PresetController : public juce::Button::Listener,
                         public juce::ChangeListener,
                         public juce::MouseListener
{
public:
    /** The path separator in the folder swap of the save dialog; paths that come from the file system are
        written with the platform's own separator.
    */
   #if JUCE_WINDOWS
    static constexpr const char* kPresetFolderSeparator = "\\";
   #else
    static constexpr const char* kPresetFolderSeparator = "/";
   #endif

    /** Save mode, files only; the user confirms before an existing preset is replaced. */
    static constexpr int kSaveDialogFlags = juce::FileBrowserComponent::saveMode
                                          | juce::FileBrowserComponent::canSelectFiles
                                          | juce::FileBrowserComponent::warnAboutOverwriting;

    /** Open mode, files only. */
    static constexpr int kLoadDialogFlags = juce::FileBrowserComponent::openMode
                                          | juce::FileBrowserComponent::canSelectFiles;

    /** Places the five buttons in `panel`, whose design width is `width`, shows the current preset's
        name and starts listening to the preset manager.
    */
    PresetController (juce::Component& panel, PresetManager& presetManager, int width);

    /** Stops listening; an open dialog closes without calling back. */
    ~PresetController() override;

    /** The four icon buttons: save, previous, next, load. */
    void buttonClicked (juce::Button* button) override;

    /** The preset manager's current preset changed: show its name. */
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

    /** A press on the name button, with any mouse button. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Opens the save dialog at the current preset, moved from the factory to the user folder. */
    void openSavePresetDialog();

    /** Opens the load dialog at the current preset, or at the preset root. */
    void openLoadPresetDialog (bool startAtCurrentPreset);

    /** The file the save dialog proposes: the current preset, in the user folder when it is a factory preset. */
    juce::File getSaveDialogStart() const;

    /** Where the load dialog starts: the current preset's file, or the preset root. */
    juce::File getLoadDialogStart (bool startAtCurrentPreset) const;

    /** `presetPath` with every folder part "Factory" between two separators replaced by "User";
        case-sensitive, and only where the path uses this separator.
    */
    static juce::String userFolderPathFor (const juce::String& presetPath, const juce::String& separator);

private:
    void placeIconButton (Korvelin_ShapeButton& button, int shape, juce::Rectangle<int> bounds);
    void launch (const juce::String& title, const juce::File& start, int flags,
                 const std::function<void (const juce::FileChooser&)>& callback);

    juce::Component& panel;
    PresetManager& presetManager;

    Korvelin_TextButton nameButton;
    Korvelin_ShapeButton previousButton;
    Korvelin_ShapeButton nextButton;
    Korvelin_ShapeButton saveButton;
    Korvelin_ShapeButton loadButton;

    std::function<void (const juce::FileChooser&)> loadCallback;
    std::function<void (const juce::FileChooser&)> saveCallback;

    // Declared after the callbacks it calls, so it goes first; a destroyed chooser never calls back.
    std::unique_ptr<juce::FileChooser> fileChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetController)
};

} // namespace korvelin
