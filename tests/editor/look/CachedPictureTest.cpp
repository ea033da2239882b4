#include "editor/EditorTestSupport.h"

#include "pattern/Korvelin_Canvas.h"
#include "pattern/Korvelin_PatternSelector.h"
#include "parameters/ProductConstants.h"
#include "sequencer/PatternStore.h"

#include <functional>
#include <vector>

namespace
{
using namespace korvelin;

constexpr int kGridChild = 8;
constexpr int kSlotsChild = 10;

// Centre of the grid's cell in column s and row r (row 0 at the top shows lane 7), in the grid's pixels.
float cellX (int s) { return 118.0f + 22.0f * (float) s; }
float cellY (int r) { return 45.0f + 28.0f * (float) r; }

/** An editor window at a scale, the transport that plays its steps, and its picture taken both ways:
    through the grid's kept picture and drawn directly.
*/
class KeptPicture : public editor_test::PlayingEditorFixture
{
protected:
    Korvelin_Canvas& grid() { return child<Korvelin_Canvas> (kGridChild); }
    int pictureRenders() { return grid().getPicture().getRenderCount(); }

    juce::Image directWindowSnapshot()
    {
        editor->getPanel().setPictureCachesEnabled (false);
        auto image = windowSnapshot();
        editor->getPanel().setPictureCachesEnabled (true);
        return image;
    }
};

TEST_F (KeptPicture, ShowsTheSamePixelsAsADirectDrawingAtEveryScaleAfterEveryChange)
{
    struct Change
    {
        const char* name;
        std::function<void()> make;
        bool redrawsPicture; ///< what the kept picture shows changes, so it must be drawn anew exactly once
    };

    // In this order, each on top of the ones before: a kept picture that misses a change shows it.
    const Change changes[] = {
        { "a stopped transport", [] {}, true },
        { "the playhead at step 5 of a playing transport", [this] { playStep (5); }, false },
        { "a gate closed with the mouse", [this] { component_test::Mouse { grid() }.click ({ cellX (7), cellY (2) }); }, true },
        { "the step moving on", [this] { playStep (25); }, false },
        { "the pattern shortened in the length strip, leaving the playhead beyond its end",
          [this] { component_test::Mouse { grid() }.click ({ cellX (19), 10.0f }); }, true },
        { "a gate written straight into the store, as a preset load does",
          [this] { processor.getPatternStore()[pattern::gateIndex (0, 0, 3)].store (pattern::kGateClosed); }, true },
        { "the next block, whose step lies inside the shorter pattern", [this] { playStep (26); }, false },
        { "another pattern chosen in the slots",
          [this] { component_test::Mouse { child<Korvelin_PatternSelector> (kSlotsChild) }.click ({ 55.0f, 10.0f }); }, true },
        { "a rate whose denominator groups the steps in threes", [this] { setPlain (kParameter_SequencerRateD, 12.0f); }, true },
        { "a band level moved by the host", [this] { setPlain (kParameter_Band3Level, 150.0f); }, false },
        { "the step moving back", [this] { playStep (2); }, false },
    };

    for (const auto scale : { 0.8f, 1.0f, 2.0f })
    {
        SCOPED_TRACE ("scale " + std::to_string (scale));
        openAt (scale);

        for (const auto& change : changes)
        {
            SCOPED_TRACE (change.name);
            const auto rendersBefore = pictureRenders();

            change.make();
            tick();

            // The kept picture first, as it stands after the change, then the direct drawing.
            const auto kept = windowSnapshot();
            const auto direct = directWindowSnapshot();

            EXPECT_EQ (component_test::differingPixels (kept, direct), 0);
            EXPECT_EQ (pictureRenders() - rendersBefore, change.redrawsPicture ? 1 : 0);
        }
    }
}

TEST_F (KeptPicture, StaysOutOfAControlDrawnOnItsOwn)
{
    // On its own the grid has nothing beneath it, so it must not bring the window's background along.
    openAt (1.0f);
    windowSnapshot();
    const auto renders = pictureRenders();

    const auto alone = component_test::snapshot (grid());
    editor->getPanel().setPictureCachesEnabled (false);
    const auto aloneDirect = component_test::snapshot (grid());
    editor->getPanel().setPictureCachesEnabled (true);

    EXPECT_TRUE (component_test::sameImage (alone, aloneDirect));
    EXPECT_EQ (alone.getPixelAt (5, 150).getAlpha(), 0) << "the margin left of the grid stays transparent";
    EXPECT_EQ (pictureRenders(), renders);
}

} // namespace
