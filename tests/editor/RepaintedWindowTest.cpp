#include "EditorTestSupport.h"

#include "pattern/Korvelin_Canvas.h"
#include "sequencer/PatternStore.h"

#include <functional>

namespace
{
using namespace korvelin;
using component_test::RepaintedScreen;

/** The framework fills a path only within the area being painted, and where that area begins moves the
    points at which it samples the path's edges: an anti-aliased edge repainted in part of the window can
    come out up to two colour levels away from the same edge in a paint of the whole window. A cell drawn
    from the wrong gates differs by far more.
*/
constexpr int kRasterTolerance = 2;

/** A window whose screen keeps what its paints leave, over a host that sets states between ticks. */
class RepaintedWindow : public editor_test::PlayingEditorFixture
{
protected:
    void SetUp() override
    {
        PlayingEditorFixture::SetUp();
        firstState = stateNow();

        // The other state differs only in the pattern store: the playhead's next column closed in the
        // shown pattern, three cells further on, and one gate of pattern 3, whose slot then shows "3".
        auto* store = processor.getPatternStore();

        for (int lane = 0; lane < pattern::kLanes; ++lane)
            store[pattern::gateIndex (0, lane, 6)].store (pattern::kGateClosed);

        for (int step = 11; step < 14; ++step)
            store[pattern::gateIndex (0, 3, step)].store (pattern::kGateClosed);

        store[pattern::gateIndex (2, 1, 4)].store (pattern::kGateClosed);
        otherState = stateNow();

        setState (firstState);
    }

    juce::MemoryBlock stateNow()
    {
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        return state;
    }

    void setState (const juce::MemoryBlock& state) { processor.setStateInformation (state.getData(), (int) state.getSize()); }

    /** Opens the window at the scale with the transport at step 5, everything on the screen. */
    RepaintedScreen& openWithScreen (float scale)
    {
        openAt (scale);
        auto* screen = new RepaintedScreen (*editor);
        editor->setCachedComponentImage (screen);

        playStep (5);
        tick();
        screen->present();
        return *screen;
    }

    /** What a window opened now over the same processor shows after its first tick. */
    juce::Image freshWindow()
    {
        closeEditor();
        openEditor();
        tick();
        return windowSnapshot();
    }

    juce::MemoryBlock firstState, otherState;
};

TEST_F (RepaintedWindow, AChangeAndItsRevertBetweenTwoTicksLeaveNothingOnTheScreen)
{
    struct Case
    {
        const char* name;
        std::function<void()> beforeTheChange;   ///< what asks for a paint of part of the window before the state changes
        std::function<void()> afterTheChange;    ///< what asks for one after it
        bool reverted;                           ///< the host sets the first state back before the next tick
    };

    // In the panel's pixels: part of the grid's columns 9 to 14, and the box of slot 3.
    const juce::Rectangle<int> partOfTheGrid { 306, 80, 132, 140 };
    const juce::Rectangle<int> slotThree { 72, 372, 24, 24 };

    const Case cases[] = {
        { "the playhead moves, another state arrives before the columns are painted, then the first again",
          [this] { playStep (6); tick(); }, [] {}, true },
        { "part of the grid is painted over another state, then the first comes back",
          [] {}, [&] { panel().repaint (partOfTheGrid); }, true },
        { "a slot is painted over another state, then the first comes back",
          [] {}, [&] { panel().repaint (slotThree); }, true },
        { "the playhead moves into another state that stays",
          [this] { playStep (6); tick(); }, [] {}, false },
        { "part of the grid and a slot are painted over another state that stays",
          [] {}, [&] { panel().repaint (partOfTheGrid); panel().repaint (slotThree); }, false },
    };

    for (const auto scale : { 0.8f, 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));

        for (const auto& c : cases)
        {
            SCOPED_TRACE (c.name);
            auto& screen = openWithScreen (scale);
            const auto settled = screen.getPixels().createCopy();

            c.beforeTheChange();
            setState (otherState);
            c.afterTheChange();
            screen.present();

            if (c.reverted)
                setState (firstState);

            tick();
            screen.present();
            const auto shownAfterTheTick = screen.getPixels().createCopy();
            const auto fresh = freshWindow();
            EXPECT_LE (component_test::largestDifference (shownAfterTheTick, fresh), kRasterTolerance);

            if (! c.reverted)
            {
                EXPECT_GT (component_test::largestDifference (settled, fresh), 100) << "the other state shows";
            }
            setState (firstState);
        }
    }
}

} // namespace
