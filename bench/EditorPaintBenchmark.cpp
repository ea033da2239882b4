/*  How long one paint of the whole editor takes, as the host's window would ask for it.

    EditorPaint/stopped paints the editor window (its background and the whole panel, every control) at
    scale 1.0 into an image, again and again, with the transport stopped: the picture of an idle window.
    EditorPaint/playing does the same while the playhead moves: before each paint the processor plays
    one short block at the next step and the panel's timer tick runs, as it would between two frames, so
    the time includes what the tick does with a new step. EditorPaint/patternEdit changes a gate of the
    shown pattern before each tick and paint, the worst case of a user drawing in the grid.
    EditorPaint/background only fills the same image with the window's background colour: the floor
    under any paint of the whole window, which fills its background before the panel draws.
    EditorTick/idle is one tick of the panel's 16 ms timer when nothing has changed.

    Nothing here is a test: the figures are read, not asserted. Run the Release build:
        build/<dir>/bench/quindle_editor_bench --benchmark_min_time=2
*/

#include "KorvelinTemplateAudioProcessor.h"
#include "KorvelinTemplateAudioProcessorEditor.h"
#include "MovingPlayHead.h"
#include "sequencer/PatternStore.h"
#include "support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>

namespace
{
/** A processor and its editor window at scale 1.0, as the host opens it, and the image it paints into. */
struct OpenEditor
{
    OpenEditor()
    {
        processor.getPreferenceManager().setPreference ("EditorScale", 1.0);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, kBlockSize);
        window.reset (dynamic_cast<KorvelinTemplateAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    }

    ~OpenEditor()
    {
        processor.editorBeingDeleted (window.get());
        window.reset();
        processor.setPlayHead (nullptr);
    }

    /** Plays one block inside the next step of the default 1/16 rate (a quarter of a beat each). */
    void playNextStep()
    {
        step = (step + 1) % korvelin::pattern::kSteps;
        playHead.ppq = 0.25 * step + 0.05;
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    void paintWholeWindow()
    {
        juce::Graphics g (image);
        window->paintEntireComponent (g, false);
    }

    static constexpr int kBlockSize = 64;

    KorvelinTemplateAudioProcessor processor;
    MovingPlayHead playHead;
    std::unique_ptr<KorvelinTemplateAudioProcessorEditor> window;
    juce::AudioBuffer<float> buffer { 2, kBlockSize };
    juce::MidiBuffer midi;
    juce::Image image { juce::Image::ARGB, 840, 426, true };
    int step = 0;
};

void setPaintCounter (benchmark::State& state)
{
    state.counters["paints/s"] = benchmark::Counter ((double) state.iterations(), benchmark::Counter::kIsRate);
}

void editorPaintStopped (benchmark::State& state)
{
    OpenEditor editor;
    editor.paintWholeWindow();

    for (auto _ : state)
    {
        editor.paintWholeWindow();
        benchmark::ClobberMemory();
    }

    setPaintCounter (state);
}

void editorPaintPlaying (benchmark::State& state)
{
    OpenEditor editor;
    editor.paintWholeWindow();

    for (auto _ : state)
    {
        state.PauseTiming();
        editor.playNextStep();
        state.ResumeTiming();

        editor.window->getPanel().timerCallback();
        editor.paintWholeWindow();
        benchmark::ClobberMemory();
    }

    setPaintCounter (state);
}

void editorPaintPatternEdit (benchmark::State& state)
{
    OpenEditor editor;
    auto* store = editor.processor.getPatternStore();
    editor.paintWholeWindow();
    int edit = 0;

    for (auto _ : state)
    {
        // A different gate of the shown pattern (pattern 1) every time, as a drag across the grid would.
        auto& gate = store[korvelin::pattern::gateIndex (0, edit % korvelin::pattern::kLanes, edit % korvelin::pattern::kSteps)];
        gate.store (gate.load() < 0.5f ? korvelin::pattern::kGateOpen : korvelin::pattern::kGateClosed);
        ++edit;

        editor.window->getPanel().timerCallback();
        editor.paintWholeWindow();
        benchmark::ClobberMemory();
    }

    setPaintCounter (state);
}

void editorTickIdle (benchmark::State& state)
{
    OpenEditor editor;
    editor.paintWholeWindow();

    for (auto _ : state)
        editor.window->getPanel().timerCallback();
}

void editorPaintBackground (benchmark::State& state)
{
    juce::Image image { juce::Image::ARGB, 840, 426, true };

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.fillAll (juce::Colour (0xff272727));
        benchmark::ClobberMemory();
    }
}

BENCHMARK (editorTickIdle)->Name ("EditorTick/idle")->Unit (benchmark::kMicrosecond);
BENCHMARK (editorPaintStopped)->Name ("EditorPaint/stopped")->Unit (benchmark::kMicrosecond);
BENCHMARK (editorPaintPlaying)->Name ("EditorPaint/playing")->Unit (benchmark::kMicrosecond);
BENCHMARK (editorPaintPatternEdit)->Name ("EditorPaint/patternEdit")->Unit (benchmark::kMicrosecond);
BENCHMARK (editorPaintBackground)->Name ("EditorPaint/background")->Unit (benchmark::kMicrosecond);
} // namespace

int main (int argc, char** argv)
{
    // The editor reads and writes its scale in the user's preferences: keep those of a real user out of it.
    const test_support::TemporaryHome home ("quindle-bench-home");

    int result = 1;

    {
        // Components, timers and fonts need the framework's message manager, as in a host.
        const juce::ScopedJuceInitialiser_GUI framework;

        benchmark::Initialize (&argc, argv);

        if (! benchmark::ReportUnrecognizedArguments (argc, argv))
        {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
            result = 0;
        }
    }

    return result;
}
