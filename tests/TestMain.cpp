#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <juce_events/juce_events.h>

#if QUINDLE_TOLERATE_X_ERRORS
 #include <X11/Xlib.h>
#endif

namespace
{
#if QUINDLE_TOLERATE_X_ERRORS
/** JUCE installs its forgiving X error handlers only inside a real JUCEApplication; without them
    a harmless BadAtom from a window property kills a test program under Xvfb.
*/
int ignoreXError (Display*, XErrorEvent*)
{
    return 0;
}
#endif

/** Timers, async updaters and components need the framework's message manager, as in a host. */
class JuceEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
       #if QUINDLE_TOLERATE_X_ERRORS
        XSetErrorHandler (ignoreXError);
       #endif
        initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }

    void TearDown() override { initialiser.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};
} // namespace

int main (int argc, char** argv)
{
    // No test reads or writes the real user's home: the whole program runs in a home of its own.
    const test_support::TemporaryHome programHome ("quindle-test-home");

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new JuceEnvironment());
    return RUN_ALL_TESTS();
}
