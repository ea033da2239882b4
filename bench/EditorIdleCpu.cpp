/*  What an open editor window costs while nobody touches it: the process's CPU time per second of
    wall time, as a percentage of one core, with the window closed and with it open on the desktop.

    It runs the framework's own message loop, as a host's message thread does, for a few seconds in each
    of four phases and prints one line each:
        closed, stopped   no editor, the transport stopped
        closed, playing   no editor; every 125 ms the processor plays one short block at the next step,
                          as 1/16 notes at 120 BPM advance the playhead
        open, stopped     the editor shown as a real top-level window, nothing moving
        open, playing     the same window while the step advances every 125 ms
    and then what the window adds (open minus closed) for each transport state. The window opens at the
    scale given (1.0 unless told otherwise) and is left to draw itself once before its phases are timed.

    It opens a real window, so it needs an X server; a virtual one will do:
        xvfb-run -a -s "-screen 0 1920x1080x24" build/<dir>/bench/quindle_editor_idle_cpu [seconds per phase] [scale]
    Use a Release build, and compare builds in one session, alternately: the figures move with the load
    of the machine.
*/

#include "KorvelinTemplateAudioProcessor.h"
#include "KorvelinTemplateAudioProcessorEditor.h"
#include "MovingPlayHead.h"
#include "support/TemporaryHome.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace
{
double processCpuSeconds()
{
    rusage usage {};
    getrusage (RUSAGE_SELF, &usage);

    const auto seconds = [] (const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec * 1.0e-6; };
    return seconds (usage.ru_utime) + seconds (usage.ru_stime);
}

/** Every 125 ms, one block of 64 samples a sixteenth note further on: the processor publishes the next
    step, which the editor's timer then shows. The block costs a few microseconds, far below the
    figures measured.
*/
class Stepper : private juce::Timer
{
public:
    explicit Stepper (KorvelinTemplateAudioProcessor& p) : processor (p)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (48000.0, kBlockSize);
    }

    ~Stepper() override
    {
        stopTimer();
        processor.setPlayHead (nullptr);
    }

    void start() { startTimer (125); }
    void stop() { stopTimer(); }

private:
    void timerCallback() override
    {
        playHead.ppq += 0.25;
        buffer.clear();
        processor.processBlock (buffer, midi);
    }

    static constexpr int kBlockSize = 64;

    KorvelinTemplateAudioProcessor& processor;
    MovingPlayHead playHead { 0.05 };
    juce::AudioBuffer<float> buffer { 2, kBlockSize };
    juce::MidiBuffer midi;
};

/** The measurement as an application, so that the framework's own message loop runs (it sleeps until
    the next event, as a host's does) and the framework's X error handlers are in place.
*/
class IdleCpuMeter : public juce::JUCEApplication,
                     private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "Quindle editor idle CPU"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override
    {
        const auto arguments = juce::StringArray::fromTokens (commandLine, true);
        const auto secondsPerPhase = arguments.size() > 0 ? arguments[0].getDoubleValue() : 5.0;
        const auto scale = arguments.size() > 1 ? arguments[1].getDoubleValue() : 1.0;
        const auto phaseMilliseconds = (int) (secondsPerPhase * 1000.0);

        // The editor reads its scale from the user's preferences: keep those of a real user out of it.
        home = std::make_unique<test_support::TemporaryHome> ("quindle-idle-home");

        processor = std::make_unique<KorvelinTemplateAudioProcessor>();
        processor->getPreferenceManager().setPreference ("EditorScale", scale);
        stepper = std::make_unique<Stepper> (*processor);

        std::printf ("%.1f s per phase, editor scale %.2f\n", secondsPerPhase, scale);

        // The first phase lets the framework settle; opening the window is followed by one too, so that
        // its first paints of the whole window are not part of what an idle window costs.
        phases = {
            { nullptr, 500, {} },
            { "closed, stopped", phaseMilliseconds, {} },
            { "closed, playing", phaseMilliseconds, [this] { stepper->start(); } },
            { nullptr, 1000, [this] { stepper->stop(); openWindow(); } },
            { "open, stopped", phaseMilliseconds, {} },
            { "open, playing", phaseMilliseconds, [this] { stepper->start(); } },
        };

        beginPhase (0);
    }

    void shutdown() override
    {
        if (window != nullptr)
            processor->editorBeingDeleted (window.get());

        window.reset();
        stepper.reset();
        processor.reset();
        home.reset();
    }

    void systemRequestedQuit() override { quit(); }

private:
    struct Phase
    {
        const char* name; // none: not measured
        int milliseconds;
        std::function<void()> begin;
        double percent = 0.0;
    };

    void openWindow()
    {
        window.reset (processor->createEditorIfNeeded());
        window->setTopLeftPosition (40, 40);
        window->addToDesktop (0);
        window->setVisible (true);
    }

    void beginPhase (size_t index)
    {
        current = index;

        if (phases[index].begin)
            phases[index].begin();

        cpuAtStart = processCpuSeconds();
        wallAtStart = juce::Time::getMillisecondCounterHiRes();
        startTimer (phases[index].milliseconds);
    }

    void timerCallback() override
    {
        auto& phase = phases[current];
        const auto wallSeconds = (juce::Time::getMillisecondCounterHiRes() - wallAtStart) * 1.0e-3;
        phase.percent = 100.0 * (processCpuSeconds() - cpuAtStart) / wallSeconds;

        if (phase.name != nullptr)
            report (phase.name, phase.percent);

        if (current + 1 < phases.size())
        {
            beginPhase (current + 1);
            return;
        }

        stopTimer();
        stepper->stop();
        report ("window, stopped", phases[4].percent - phases[1].percent);
        report ("window, playing", phases[5].percent - phases[2].percent);
        quit();
    }

    static void report (const char* phase, double percent)
    {
        std::printf ("%-24s %6.2f %% of a core\n", phase, percent);
        std::fflush (stdout);
    }

    std::unique_ptr<test_support::TemporaryHome> home;
    std::unique_ptr<KorvelinTemplateAudioProcessor> processor;
    std::unique_ptr<Stepper> stepper;
    std::unique_ptr<juce::AudioProcessorEditor> window;

    std::vector<Phase> phases;
    size_t current = 0;
    double cpuAtStart = 0.0;
    double wallAtStart = 0.0;
};
} // namespace

START_JUCE_APPLICATION (IdleCpuMeter)
