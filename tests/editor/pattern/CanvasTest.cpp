/*
 * Drives a pattern grid with synthetic mouse events and snapshots, then compares the resulting
 * store and pixels with values worked out by hand. The fixture prepares one pattern so that wrong
 * lanes, patterns or toggle directions leave a visible difference, and binds each canvas to the
 * same store that the tests read back. The gesture table replays every case from one saved store
 * image and compares all of its elements. The drawing tests change the store, a parameter or the
 * current step first and take a snapshot afterwards, since a picture already taken does not follow
 * later changes.
 */
#include "PatternWidgetTestSupport.h"

#include "look/Colours.h"
#include "pattern/Korvelin_Canvas.h"

#include <functional>

using namespace component_test;
using namespace pattern_widget_test;
using korvelin::Korvelin_Canvas;

namespace
{
// Centre of the drawn cell of column s and row r (row 0 at the top shows lane 7).
float X (int s) { return 118.0f + 22.0f * (float) s; }
// Rows run opposite to lanes, so row r shows lane 7 - r: Y (2) is 101 and belongs to lane 5, Y (7)
// is 241 and belongs to lane 0.
float Y (int r) { return 45.0f + 28.0f * (float) r; }

// The parameter counts patterns from 1, the store from 0.
constexpr int kEdited = 2; // "PatternNumber" 3

/** The store the gestures must leave, built from the starting store by the case's edits. */
struct Expected
{
    // Holds its own copy of the starting store, so an edit here never alters the image the next
    // case starts from.
    StoreImage image;

    // Writes into the edited pattern only; all other elements keep their starting values, which
    // makes a stray write by the canvas fail the comparison.
    void gate (int lane, int step, float v) { image[(size_t) pattern::gateIndex (kEdited, lane, step)] = v; }
    void column (int step, float v) { for (int l = 0; l < 8; ++l) gate (l, step, v); }
    // Covers all 32 steps, whatever the pattern's length.
    void lane (int l, float v) { for (int s = 0; s < 32; ++s) gate (l, s, v); }
    // The length is a number of steps, not the index of the last one: a press above column 9 gives
    // 10.
    void length (float v) { image[(size_t) pattern::lengthIndex (kEdited)] = v; }
};

struct GestureCase
{
    const char* name;
    std::vector<MouseAction> actions;
    // Describes the final store rather than each event, so a gesture that undoes itself, such as a
    // double click, has an empty edit.
    std::function<void (Expected&)> edit;
};

class CanvasTest : public ProcessorFixture
{
protected:
    void SetUp() override
    {
        // With a pattern other than the first, a canvas that ignored the parameter and edited
        // pattern 0 would be caught.
        setPlain ("PatternNumber", 3.0f);

        // Lane 0 of the edited pattern closed, one half-open gate, and a neighbour pattern that differs,
        // so a toggle, a wrong lane or a wrong pattern all show in the store.
        for (int s = 0; s < 32; ++s)
        {
            // Lane 0 is the bottom row, so a press there opens cells while a press in the top row
            // closes them.
            setGate (kEdited, 0, s, 0.0f);
            setGate (kEdited - 1, 7, s, 0.0f);
        }

        // The value sits exactly on the threshold, where the two uses differ: a press takes 0.5 as
        // closed and writes 1, while the drawing shows it in the open colour.
        setGate (kEdited, 5, 10, 0.5f);
    }

    // The identifier can be replaced by one that no parameter has, which gives a canvas without a
    // pattern to edit.
    std::unique_ptr<Korvelin_Canvas> makeCanvas (const juce::String& patternId = "PatternNumber")
    {
        auto canvas = std::make_unique<Korvelin_Canvas> (parameters, patternId, "SequencerRateDenom");
        canvas->patternStore = store;
        // Mouse positions and pixels are measured from the canvas's own corner, so the offset of
        // 52 enters none of them. The last row's band ends at y 256, and the cases use y 300 for a
        // pointer below the grid.
        canvas->setBounds (0, 52, 840, 260);
        canvas->setColour (0x2000400, probeOpen);
        canvas->setColour (0x2000401, probeClosed);
        return canvas;
    }
};

// The press decides what the following drags do: on a cell it fixes the value they paint, in the
// strip it starts a length drag, and at y 32 it starts both. Modifier keys are taken from each
// drag event, so a plain press can be followed by a Shift, Alt or Ctrl drag.
TEST_F (CanvasTest, MouseGesturesLeaveTheStoreTheyDescribe)
{
    using A = MouseAction;

    // Column s takes x from 108 + 22s up to, but not including, 130 + 22s; row r takes y from 32 +
    // 28r up to 60 + 28r. Hence x 129.9 is still column 0 and 130.0 is column 1, y 255.9 is row 7
    // and 256.0 is off the grid, and x 812 is just past column 31.
    const std::vector<GestureCase> cases {
        { "press on an open cell closes it", { { A::down, X (3), Y (0) }, { A::up, X (3), Y (0) } },
          [] (Expected& e) { e.gate (7, 3, 0.0f); } },
        { "press on a closed cell opens it and the drag opens the cells it meets",
          { { A::down, X (0), Y (7) }, { A::drag, X (1), Y (7) }, { A::drag, X (5), Y (7) }, { A::up, X (5), Y (7) } },
          [] (Expected& e) { e.gate (0, 0, 1.0f); e.gate (0, 1, 1.0f); e.gate (0, 5, 1.0f); } },
        { "a plain drag paints whichever row it crosses",
          { { A::down, X (2), Y (1) }, { A::drag, X (2), Y (2) }, { A::drag, X (3), Y (3) }, { A::up, X (3), Y (3) } },
          [] (Expected& e) { e.gate (6, 2, 0.0f); e.gate (5, 2, 0.0f); e.gate (4, 3, 0.0f); } },
        { "a half-open gate counts as closed for the toggle", { { A::down, X (10), Y (2) }, { A::up, X (10), Y (2) } },
          [] (Expected& e) { e.gate (5, 10, 1.0f); } },
        { "a row's band reaches 4 pixels above and 6 below its cell, a column includes the gap",
          { { A::down, 129.9f, 255.9f }, { A::drag, 790.0f, 228.0f }, { A::drag, X (5), 256.0f }, { A::drag, 130.0f, 240.0f },
            { A::up, 130.0f, 240.0f } },
          [] (Expected& e) { e.gate (0, 0, 1.0f); e.gate (0, 31, 1.0f); e.gate (0, 1, 1.0f); } },
        { "Ctrl press sets the whole column", { { A::down, X (4), Y (0), ctrl }, { A::up, X (4), Y (0) } },
          [] (Expected& e) { e.column (4, 0.0f); } },
        { "Ctrl press on a closed cell opens the whole column", { { A::down, X (10), Y (2), ctrl }, { A::up, X (10), Y (2) } },
          [] (Expected& e) { e.column (10, 1.0f); } },
        { "Alt press sets the whole lane", { { A::down, X (4), Y (7), alt }, { A::up, X (4), Y (7) } },
          [] (Expected& e) { e.lane (0, 1.0f); } },
        { "Ctrl and Alt press set column and lane", { { A::down, X (6), Y (1), ctrlAlt }, { A::up, X (6), Y (1) } },
          [] (Expected& e) { e.column (6, 0.0f); e.lane (6, 0.0f); } },
        { "Shift press toggles only the cell", { { A::down, X (3), Y (0), shift }, { A::up, X (3), Y (0) } },
          [] (Expected& e) { e.gate (7, 3, 0.0f); } },
        { "Shift drag keeps painting the pressed row wherever y goes",
          { { A::down, X (0), Y (0) }, { A::drag, X (1), Y (5), shift }, { A::drag, X (2), 300.0f, shift },
            { A::drag, 20.0f, Y (0), shift }, { A::up, X (2), 300.0f } },
          [] (Expected& e) { e.gate (7, 0, 0.0f); e.gate (7, 1, 0.0f); e.gate (7, 2, 0.0f); } },
        { "Alt drag fills whole lanes even beside the grid",
          { { A::down, X (0), Y (0) }, { A::drag, 2.0f, Y (1), alt }, { A::drag, 830.0f, Y (2), alt },
            { A::drag, 830.0f, 300.0f, alt }, { A::up, 830.0f, Y (2) } },
          [] (Expected& e) { e.gate (7, 0, 0.0f); e.lane (6, 0.0f); e.lane (5, 0.0f); } },
        { "Ctrl drag sets the column under the pointer",
          { { A::down, X (0), Y (0) }, { A::drag, X (8), Y (3), ctrl }, { A::up, X (8), Y (3) } },
          [] (Expected& e) { e.gate (7, 0, 0.0f); e.column (8, 0.0f); } },
        { "a drag off the grid changes nothing",
          { { A::down, X (0), Y (0) }, { A::drag, 50.0f, Y (1) }, { A::drag, X (1), 300.0f }, { A::drag, 812.0f, Y (1) },
            { A::up, X (1), 300.0f } },
          [] (Expected& e) { e.gate (7, 0, 0.0f); } },
        { "a drag after the release paints nothing",
          { { A::down, X (0), Y (0) }, { A::up, X (0), Y (0) }, { A::drag, X (1), Y (0) } },
          [] (Expected& e) { e.gate (7, 0, 0.0f); } },
        { "a double click toggles twice",
          { { A::down, X (3), Y (0) }, { A::up, X (3), Y (0) }, { A::down, X (3), Y (0), {}, 2 }, { A::up, X (3), Y (0) } },
          [] (Expected&) {} },
        { "a press beside the strip and the grid does nothing",
          { { A::down, 50.0f, Y (3) }, { A::drag, X (3), Y (3) }, { A::drag, X (3), 10.0f }, { A::up, X (3), Y (3) } },
          [] (Expected&) {} },
        { "the strip above column 0 sets length 1", { { A::down, X (0), 0.0f }, { A::up, X (0), 0.0f } },
          [] (Expected& e) { e.length (1.0f); } },
        { "the strip above column 31 sets length 32 after a shorter one",
          { { A::down, X (4), 20.0f }, { A::up, X (4), 20.0f }, { A::down, X (31) + 11.9f, 20.0f }, { A::up, X (31), 20.0f } },
          [] (Expected& e) { e.length (32.0f); } },
        { "a length drag follows x whatever y and keeps the last length beside the grid",
          { { A::down, X (5), 10.0f }, { A::drag, X (2), 200.0f }, { A::drag, 20.0f, 10.0f }, { A::drag, 830.0f, 10.0f },
            { A::up, 830.0f, 10.0f } },
          [] (Expected& e) { e.length (3.0f); } },
        { "the strip's right end only starts the length drag",
          { { A::down, 812.0f, 10.0f }, { A::drag, X (9), 200.0f }, { A::up, X (9), 200.0f } },
          [] (Expected& e) { e.length (10.0f); } },
        { "the shared edge row sets the length and toggles the cell, and the drag does both",
          { { A::down, X (7), 32.0f }, { A::drag, X (9), Y (0) }, { A::up, X (9), Y (0) } },
          [] (Expected& e) { e.length (10.0f); e.gate (7, 7, 0.0f); e.gate (7, 9, 0.0f); } },
        { "just above the shared edge only the length changes",
          { { A::down, X (7), 31.9f }, { A::drag, X (9), Y (0) }, { A::up, X (9), Y (0) } },
          [] (Expected& e) { e.length (10.0f); } },
    };

    const StoreImage start = read();
    // Created after SetUp has set the pattern number, so that change is not among the recorded
    // events.
    HostRecorder host (parameters, allParameterIds());

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        write (start);
        // A new canvas for each case keeps the drag state of one gesture out of the next.
        auto canvas = makeCanvas();
        Mouse { *canvas }.perform (c.actions);

        Expected expected { start };
        c.edit (expected);
        const auto actual = read();

        // Runs over the whole store, so the neighbouring patterns and all lengths are checked as
        // well as the edited gates.
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_EQ (actual[i], expected.image[i]) << "store element " << i;
    }

    EXPECT_TRUE (host.events.empty()) << "pattern edits are no parameter changes";
}

TEST_F (CanvasTest, EditsFollowThePatternNumberAndAnUnboundGridEditsNothing)
{
    auto canvas = makeCanvas();
    Mouse mouse { *canvas };

    // The canvas was built while pattern 3 was chosen and gets no refresh before the click, so the
    // press itself has to use the new number.
    setPlain ("PatternNumber", 6.0f);
    mouse.click ({ X (0), Y (0) });
    EXPECT_EQ (gate (5, 7, 0), 0.0f);
    EXPECT_EQ (gate (kEdited, 7, 0), 1.0f);

    // Without a pattern number there is no pattern to edit; the top row must not reach the lengths.
    const auto before = read();
    auto unbound = makeCanvas ("NoSuchParameter");
    Mouse unboundMouse { *unbound };
    // This press would change the most gates, a whole column and a whole lane; the next one tries
    // the length strip.
    unboundMouse.click ({ X (0), Y (0) }, ctrlAlt);
    unboundMouse.click ({ X (0), 10.0f });
    // The picture is discarded: painting without a pattern must leave the store alone too.
    snapshot (*unbound);
    EXPECT_EQ (read(), before);
}

TEST_F (CanvasTest, CellsAreDrawnInTheirGeometryAndStateColours)
{
    setGate (kEdited, 7, 0, 0.0f); // top left cell closed
    auto canvas = makeCanvas();
    // Step 31 lies past the length of 20, so no highlight mixes with the colours checked below.
    canvas->currentStep = 31;
    setLength (kEdited, 20.0f); // no playhead

    const auto image = snapshot (*canvas);
    // Nothing is painted behind the canvas in the snapshot, so an alpha of 0 identifies a gap.
    const auto pixel = [&image] (int x, int y) { return image.getPixelAt (x, y); };

    EXPECT_TRUE (near (pixel (118, 45), probeClosed)) << describe (pixel (118, 45));
    EXPECT_TRUE (near (pixel (140, 45), probeOpen)) << describe (pixel (140, 45));
    EXPECT_TRUE (near (pixel (118, 241), probeClosed)) << "the bottom row is lane 0";
    EXPECT_TRUE (near (pixel (X (10), Y (2)), probeOpen)) << "a half-open gate is drawn open";
    EXPECT_TRUE (near (pixel (X (25), Y (3)), probeOpen)) << "steps past the length are drawn alike";

    // Cell (0, 0) covers x 108 to 128 and y 36 to 54; the last column ends at 810, the bottom row at 250.
    EXPECT_TRUE (near (pixel (108, 45), probeClosed));
    EXPECT_EQ (pixel (107, 45).getAlpha(), 0);
    EXPECT_TRUE (near (pixel (127, 45), probeClosed));
    EXPECT_EQ (pixel (128, 45).getAlpha(), 0) << "gap between columns";
    EXPECT_TRUE (near (pixel (118, 53), probeClosed));
    EXPECT_EQ (pixel (118, 54).getAlpha(), 0) << "gap between rows";
    // Column 31 starts at 108 + 22 * 31 = 790 and is 20 wide, so 809 is its last pixel.
    EXPECT_TRUE (near (pixel (809, 45), probeOpen));
    EXPECT_EQ (pixel (810, 45).getAlpha(), 0);
    EXPECT_TRUE (near (pixel (118, 249), probeClosed));
    EXPECT_EQ (pixel (118, 250).getAlpha(), 0);
    EXPECT_EQ (pixel (108, 36).getAlpha(), 0) << "corners are rounded";
}

TEST_F (CanvasTest, PlayheadHighlightsTheCurrentStepWithinTheLength)
{
    setLength (kEdited, 12.0f);
    auto canvas = makeCanvas();
    canvas->currentStep = 5;
    // Gives the playhead's column closed cells at the top and bottom with open ones between, so
    // both highlight colours are exercised.
    setGate (kEdited, 7, 5, 0.0f);

    auto image = snapshot (*canvas);

    for (int row = 0; row < 8; ++row)
    {
        const auto lane = 7 - row;
        const auto open = gate (kEdited, lane, 5) >= 0.5f;
        const auto base = open ? probeOpen : probeClosed;
        // The highlight is blended over the cell's own colour, and which one is used depends on
        // whether the gate is drawn open.
        const auto expected = base.overlaidWith (open ? korvelin::Colours::highlight1 : korvelin::Colours::highlight2);
        const auto actual = image.getPixelAt ((int) X (5), (int) Y (row));
        EXPECT_TRUE (near (actual, expected)) << "row " << row << ": " << describe (actual);
        // The column to the left must keep its plain colours, which catches a highlight that is
        // too wide or one step off.
        EXPECT_TRUE (near (image.getPixelAt ((int) X (4), (int) Y (row)), gate (kEdited, lane, 4) >= 0.5f ? probeOpen : probeClosed));
    }

    // Steps count from 0, so with a length of 12 the last one is 11 and step 12 is the first
    // without a playhead.
    for (const int step : { 12, 20 })
    {
        canvas->currentStep = step;
        image = snapshot (*canvas);
        EXPECT_TRUE (near (image.getPixelAt ((int) X (step), (int) Y (0)), probeOpen)) << "no playhead at step " << step;
    }
}

TEST_F (CanvasTest, TicksSeparatorsNumbersAndMarkersFollowRateAndLength)
{
    // Steps per beat for rate denominators 1 to 32.
    const int spacing[] = { 4, 4, 3, 4, 5, 3, 7, 4, 3, 5, 4, 3, 4, 7, 3, 4,
                            4, 3, 4, 5, 3, 4, 4, 3, 5, 4, 3, 7, 4, 3, 4, 4 };

    setLength (kEdited, 6.0f);
    auto canvas = makeCanvas();

    for (int d = 1; d <= 32; ++d)
    {
        SCOPED_TRACE ("denominator " + std::to_string (d));
        setPlain ("SequencerRateDenom", (float) d);
        // The table starts at denominator 1: for 5, spacing[4] is 5, which puts ticks at steps 0,
        // 5, 10 and so on.
        const auto g = spacing[d - 1];
        const auto image = snapshot (*canvas);

        for (int i = 0; i < 32; ++i)
        {
            // Beat tick: a one-pixel line at y 28 under the number, white within the length, grey after it.
            const auto tick = image.getPixelAt ((int) X (i), 28);

            if (i % g == 0)
                EXPECT_TRUE (near (tick, i < 6 ? korvelin::Colours::white : korvelin::Colours::grey)) << "tick " << i << " " << describe (tick);
            else
                EXPECT_EQ (tick.getAlpha(), 0) << "no tick at " << i;

            // Group separator: two pixels tall in the gap left of the group's first column, on every row.
            if (i > 0)
            {
                // Column i - 1 ends at x 106 + 22i, where the two-pixel gap begins; for i = 3 that
                // is x 172 and 173. The boxes lie around the middles of the top and bottom rows, y
                // 45 and 241.
                const auto ink = countInk (image, { 106 + 22 * i, 44, 2, 3 }) + countInk (image, { 106 + 22 * i, 240, 2, 3 });
                EXPECT_EQ (ink > 0, i % g == 0) << "separator left of column " << i;
            }
        }
    }

    // Step numbers: white up to the length, grey after it.
    const auto image = snapshot (*canvas);
    EXPECT_GT (countPainted (image, { (int) X (5) - 10, 11, 20, 16 }, korvelin::Colours::white), 0);
    // Step 6 is the first beyond the length of 6. The grey count that follows shows that its
    // number is drawn, not merely missing.
    EXPECT_EQ (countPainted (image, { (int) X (6) - 10, 11, 20, 16 }, korvelin::Colours::white), 0);
    EXPECT_GT (countPainted (image, { (int) X (6) - 10, 11, 20, 16 }, korvelin::Colours::grey), 0);

    // The end marker is a filled triangle above the last step, the start marker only an outline: at four
    // times the size, the middle of the triangles (7.25 pixels down) lies clear of the outline.
    const auto fine = snapshot (*canvas, 4.0f);
    // At four times the size, 7.25 pixels down becomes row 29, and X (5) = 228 becomes 912.
    EXPECT_TRUE (near (fine.getPixelAt (4 * (int) X (5), 29), korvelin::Colours::white)) << describe (fine.getPixelAt (4 * (int) X (5), 29));
    EXPECT_EQ (fine.getPixelAt (4 * (int) X (0), 29).getAlpha(), 0) << describe (fine.getPixelAt (4 * (int) X (0), 29));
    EXPECT_EQ (countInk (image, { (int) X (4) - 5, 3, 10, 8 }), 0);
    EXPECT_GT (countInk (image, { (int) X (0) - 5, 3, 10, 8 }), 0);

    // A new length shows at the owner's next tick.
    setLength (kEdited, 32.0f);
    // The step is handed back unchanged, so only the length differs at this refresh.
    canvas->refresh (canvas->currentStep);
    const auto full = snapshot (*canvas);
    // The old end marker must be gone from step 5 as well as the new one present above step 31.
    EXPECT_EQ (countInk (full, { (int) X (5) - 5, 3, 10, 8 }), 0);
    EXPECT_TRUE (near (full.getPixelAt ((int) X (31), 7), korvelin::Colours::white));
}

} // namespace
