/*
 * Draws and edits one pattern of gates on a grid of lanes and steps. Mouse presses and drags write
 * straight into the shared pattern store and do not repaint; refresh(), given the playing step,
 * compares the store with the copy last shown and repaints only what differs. A changed pattern
 * number or rate denominator shows the store anew at once. Painting works from that copy: the grid
 * comes from a cached picture, and the playhead is laid over it. Lanes count upwards from the
 * bottom while rows count downwards from the top, so every crossing between them uses kLanes - 1 -
 * row.
 */
#include "Korvelin_Canvas.h"

#include "look/Colours.h"
#include "look/Fonts.h"

namespace korvelin
{
namespace
{
constexpr int kOpenColourId = ControlColourId::pattern0;
constexpr int kClosedColourId = ControlColourId::pattern1;

const juce::PathStrokeType kHairline { 1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded };

/** Steps per beat for a rate denominator: triplet, quintuplet and septuplet rates group in threes,
    fives and sevens (checked in that order), everything else in fours. */
int beatSpacingFor (int rateDenominator) noexcept
{
    // The order decides for shared factors: 15 gives 3, not 5, and 35 gives 5, not 7, while 8 or
    // 16 falls through to 4. The result is never zero, which the loops that advance by it rely on.
    if (rateDenominator % 3 == 0)
        return 3;

    if (rateDenominator % 5 == 0)
        return 5;

    if (rateDenominator % 7 == 0)
        return 7;

    return 4;
}
} // namespace

Korvelin_Canvas::Korvelin_Canvas (juce::AudioProcessorValueTreeState& state,
                                  juce::String patternNumberId,
                                  juce::String rateDenominatorId)
    : patternNumberAttachment (state, patternNumberId),
      rateDenominatorAttachment (state, rateDenominatorId)
{
    setColours (*this, { { kOpenColourId, Colours::grey }, { kClosedColourId, Colours::grey } });

    // Outlines are stored by screen row, whereas gates are stored by lane; drawing has to convert
    // between the two for each cell.
    for (int row = 0; row < pattern::kLanes; ++row)
        for (int step = 0; step < pattern::kSteps; ++step)
            cellOutlines[(size_t) (row * pattern::kSteps + step)].addRoundedRectangle (cellBounds (row, step), 8.0f);

    for (int step = 0; step < pattern::kSteps; ++step)
        stepNumbers[(size_t) step] = juce::String (step + 1);

    startMarker = markerAt (columnPitch);

    patternNumberAttachment.setListener (this);
    rateDenominatorAttachment.setListener (this);
}

Korvelin_Canvas::~Korvelin_Canvas()
{
    // Detaches before the members go, so that neither attachment can call back into a
    // half-destroyed canvas.
    patternNumberAttachment.setListener (nullptr);
    rateDenominatorAttachment.setListener (nullptr);
}

void Korvelin_Canvas::parameterChanged (juce::RangedAudioParameter* parameter, float plainValue)
{
    if (parameter == nullptr)
        return;

    if (parameter->getParameterID() == patternNumberAttachment.getParameterId())
    {
        patternNumber = plainValue;
        showStoreAnew();
    }

    if (parameter->getParameterID() == rateDenominatorAttachment.getParameterId())
    {
        rateDenominator = plainValue;
        showStoreAnew();
    }
}

int Korvelin_Canvas::editedPattern() const noexcept
{
    // An unbound grid has no pattern number; reading "pattern -1" would land inside the lengths.
    const auto pattern = (int) (patternNumber - 1.0f);
    // Pattern numbers start at 1 and indices at 0, so number 1 edits index 0. Callers treat -1 as
    // "nothing to show or edit" and return early.
    return juce::isPositiveAndBelow (pattern, pattern::kPatterns) ? pattern : -1;
}

// Needs a bound store and indices in range; nothing is checked here, so callers first rule out a
// null store and a -1 from editedPattern(), rowAt() or columnAt().
float Korvelin_Canvas::gate (int pattern, int lane, int step) const noexcept
{
    return patternStore[pattern::gateIndex (pattern, lane, step)].load();
}

void Korvelin_Canvas::setGate (int pattern, int lane, int step, float value) noexcept
{
    patternStore[pattern::gateIndex (pattern, lane, step)].exchange (value);
}

void Korvelin_Canvas::setLength (int pattern, int length) noexcept
{
    patternStore[pattern::lengthIndex (pattern)].exchange ((float) length);
}

void Korvelin_Canvas::setColumn (int pattern, int step, float value) noexcept
{
    for (int lane = pattern::kLanes - 1; lane >= 0; --lane)
        setGate (pattern, lane, step, value);
}

void Korvelin_Canvas::setLane (int pattern, int lane, float value) noexcept
{
    for (int step = 0; step < pattern::kSteps; ++step)
        setGate (pattern, lane, step, value);
}

// A column's band is a whole pitch wide, starting at its cell's left edge, so the gap to the right
// of a cell still counts as that cell. Bands include their left edge and exclude their right, so a
// position on a boundary belongs to the later column, and the grid's right edge gives -1.
int Korvelin_Canvas::columnAt (float x) const noexcept
{
    for (int step = 0; step < pattern::kSteps; ++step)
        if (gridX + (float) step * columnPitch <= x && x < gridX + (float) (step + 1) * columnPitch)
            return step;

    return -1;
}

int Korvelin_Canvas::rowAt (float y) const noexcept
{
    // A row's band reaches from 4 pixels above its cell to 6 below it, so the rows tile without gaps.
    for (int row = 0; row < pattern::kLanes; ++row)
        if (gridY - 4.0f + (float) row * rowPitch <= y && y < gridY - 4.0f + (float) (row + 1) * rowPitch)
            return row;

    return -1;
}

bool Korvelin_Canvas::isInLengthStrip (juce::Point<float> position) const noexcept
{
    return gridX <= position.x && position.x <= gridX + (float) pattern::kSteps * columnPitch
        && 0.0f <= position.y && position.y <= gridY - 4.0f;
}

juce::Rectangle<float> Korvelin_Canvas::cellBounds (int row, int step) const noexcept
{
    return { gridX + (float) step * columnPitch, gridY + (float) row * rowPitch, cellWidth, cellHeight };
}

juce::Path Korvelin_Canvas::markerAt (float columnOffset) const
{
    // A 6-pixel-wide triangle pointing down, centred above the column that ends at the offset.
    juce::Path marker;
    marker.addTriangle (gridX + columnOffset - 15.0f, gridY - 30.0f,
                        gridX + columnOffset - 9.0f, gridY - 30.0f,
                        gridX + columnOffset - 12.0f, gridY - 26.0f);
    return marker;
}

void Korvelin_Canvas::layOutSeparators (int beatSpacing)
{
    // Paths are rebuilt only when the grouping changes, since most redraws keep the same rate.
    if (beatSpacing == separatorSpacing)
        return;

    separators.clear();

    // Every row has the same separators; row r draws those at the height of row 7 - r.
    for (int row = 0; row < pattern::kLanes; ++row)
    {
        // Starts at beatSpacing rather than 0, because no group precedes the first column. With a
        // spacing of 4, separators stand before steps 4, 8 and so on.
        for (int step = beatSpacing; step < pattern::kSteps; step += beatSpacing)
        {
            // Halfway across the gap left of the group's first column.
            const auto x = gridX + (float) step * columnPitch + (cellWidth - columnPitch) / 2.0f;
            const auto y = gridY + cellHeight / 2.0f + (float) (pattern::kLanes - 1 - row) * rowPitch;

            juce::Path separator;
            separator.startNewSubPath (x, y - 1.0f);
            separator.lineTo (x, y + 1.0f);
            separators.push_back (std::move (separator));
        }
    }

    separatorSpacing = beatSpacing;
}

// Decides both whether refresh() repaints and whether paint() discards the cached pixels. Any new
// value that drawPicture() depends on must be a field here and be compared, or the grid would keep
// showing old pixels.
bool Korvelin_Canvas::PatternPicture::operator== (const PatternPicture& other) const noexcept
{
    return closed == other.closed && length == other.length && beatSpacing == other.beatSpacing
        && openColour == other.openColour && closedColour == other.closedColour;
}

// Values are loaded one at a time, so a write that lands during the loop may be seen only in part;
// the next refresh() compares again and picks up the rest. Reading the colours here lets a later
// setColour() show up in the same way.
Korvelin_Canvas::PatternPicture Korvelin_Canvas::readPicture (int pattern) const
{
    PatternPicture stored;

    for (int lane = 0; lane < pattern::kLanes; ++lane)
        for (int step = 0; step < pattern::kSteps; ++step)
            stored.closed[(size_t) (lane * pattern::kSteps + step)] = gate (pattern, lane, step) < 0.5f;

    stored.length = patternStore[pattern::lengthIndex (pattern)].load();
    stored.beatSpacing = beatSpacingFor ((int) rateDenominator);
    stored.openColour = findColour (kOpenColourId);
    stored.closedColour = findColour (kClosedColourId);
    return stored;
}

void Korvelin_Canvas::copyStore (int pattern)
{
    shown = readPicture (pattern);
    hasShown = true;
    // Must follow the assignment to shown, because playheadColumn() tests the step against
    // shown.length.
    shownColumn = playheadColumn (currentStep);
}

void Korvelin_Canvas::showStoreAnew()
{
    const auto p = editedPattern();
    // Cleared first, so that without a store or a valid pattern no copy of the previous pattern
    // still counts as shown.
    hasShown = false;

    if (patternStore != nullptr && p >= 0)
        copyStore (p);

    repaint();
}

int Korvelin_Canvas::playheadColumn (int step) const noexcept
{
    // With a length of 4, steps 0 to 3 have a playhead and step 4 gives -1. The range check also
    // keeps a negative or too large step from indexing the cells.
    return shown.length > (float) step && juce::isPositiveAndBelow (step, pattern::kSteps) ? step : -1;
}

juce::Rectangle<int> Korvelin_Canvas::columnArea (int step) const noexcept
{
    const auto column = cellBounds (0, step).getUnion (cellBounds (pattern::kLanes - 1, step));

    // A pixel more on every side for the anti-aliased edges, which may reach into the next physical
    // pixel when the panel is scaled.
    return column.getSmallestIntegerContainer().expanded (1);
}

void Korvelin_Canvas::refresh (int playingStep)
{
    // Stored before any return, since copyStore() and drawPlayhead() read it later.
    currentStep = playingStep;
    const auto p = editedPattern();

    if (patternStore == nullptr || p < 0)
        return;

    if (! hasShown || readPicture (p) != shown)
    {
        showStoreAnew();
        return;
    }

    // The pattern is unchanged here, so moving the playhead from column 3 to column 4 repaints
    // just those two columns, the old one to erase the highlight and the new one to draw it.
    if (const auto column = playheadColumn (playingStep); column != shownColumn)
    {
        if (shownColumn >= 0)
            repaint (columnArea (shownColumn));

        if (column >= 0)
            repaint (columnArea (column));

        shownColumn = column;
    }
}

void Korvelin_Canvas::paint (juce::Graphics& g)
{
    const auto p = editedPattern();

    if (patternStore == nullptr || p < 0)
        return;

    // Before the first copy nothing is on the screen yet, and this first paint is of the whole grid.
    if (! hasShown)
        copyStore (p);

    // The playhead is not part of this comparison, so a moving step reuses the kept pixels.
    if (shown != pictured)
    {
        pictured = shown;
        picture.invalidate();
    }

    picture.draw (*this, g, [this] (juce::Graphics& pictureContext) { drawPicture (pictureContext, shown); });
    drawPlayhead (g);
}

void Korvelin_Canvas::drawPicture (juce::Graphics& g, const PatternPicture& content)
{
    const auto length = (int) content.length;
    const auto spacing = content.beatSpacing;

    // Must come before separatorsPerRow is worked out below, which divides the laid-out paths
    // evenly among the rows.
    layOutSeparators (spacing);

    g.setColour (Colours::white);
    g.strokePath (startMarker, kHairline);

    // The marker stands above the last step within the length; at length 1 it covers the start
    // marker.
    const auto endMarker = markerAt ((float) length * columnPitch);
    g.strokePath (endMarker, kHairline);
    g.fillPath (endMarker);

    g.setFont (Fonts::step);

    for (int step = 0; step < pattern::kSteps; ++step)
    {
        g.setColour (step < length ? Colours::white : Colours::grey);
        g.drawText (stepNumbers[(size_t) step],
                    juce::Rectangle<float> (gridX + (float) step * columnPitch, gridY - 25.0f, cellWidth, 20.0f),
                    juce::Justification::centred, false);
    }

    for (int step = 0; step < pattern::kSteps; step += spacing)
    {
        g.setColour (step < length ? Colours::white : Colours::grey);
        g.fillRoundedRectangle (gridX + (float) step * columnPitch + 5.0f, gridY - 8.0f, cellWidth - 10.0f, 1.0f, 0.5f);
    }

    const auto separatorsPerRow = separators.size() / (size_t) pattern::kLanes;

    for (int row = 0; row < pattern::kLanes; ++row)
    {
        const auto lane = pattern::kLanes - 1 - row;

        g.setColour (Colours::light);

        for (size_t i = 0; i < separatorsPerRow; ++i)
            g.strokePath (separators[(size_t) row * separatorsPerRow + i], kHairline);

        for (int step = 0; step < pattern::kSteps; ++step)
        {
            g.setColour (content.closed[(size_t) (lane * pattern::kSteps + step)] ? content.closedColour : content.openColour);
            g.fillPath (cellOutlines[(size_t) (row * pattern::kSteps + step)]);
        }
    }
}

void Korvelin_Canvas::drawPlayhead (juce::Graphics& g) const
{
    if (playheadColumn (currentStep) < 0)
        return;

    for (int row = 0; row < pattern::kLanes; ++row)
    {
        const auto lane = pattern::kLanes - 1 - row;
        const auto closed = shown.closed[(size_t) (lane * pattern::kSteps + currentStep)];
        // Both highlights are translucent and go over the cell's own colour; a closed cell gets
        // the much fainter one.
        g.setColour (closed ? Colours::highlight2 : Colours::highlight1);
        g.fillPath (cellOutlines[(size_t) (row * pattern::kSteps + currentStep)]);
    }
}

void Korvelin_Canvas::mouseDown (const juce::MouseEvent& event)
{
    const auto p = editedPattern();

    if (patternStore == nullptr || p < 0)
        return;

    const auto position = event.position;

    if (isInLengthStrip (position))
    {
        draggingLength = true;

        // The strip's right end belongs to no column and so only starts the drag.
        if (const auto column = columnAt (position.x); column >= 0)
            setLength (p, column + 1);
    }

    const auto row = rowAt (position.y);

    if (gridX <= position.x && position.x < gridX + (float) pattern::kSteps * columnPitch && row >= 0)
    {
        const auto lane = pattern::kLanes - 1 - row;
        // Cannot be -1 here, because the test above admits exactly the range that the columns
        // cover.
        const auto step = columnAt (position.x);

        paintRow = row;
        paintingCells = true;
        // Chosen once, from the pressed cell: the whole drag then writes this one value instead of
        // flipping each cell it crosses.
        paintValue = (int) gate (p, lane, step) == 0 ? 1 : 0;

        const auto value = (float) paintValue;
        setGate (p, lane, step, value);

        // Ctrl and Alt are tested separately, so holding both fills the column and the lane that
        // cross at the pressed cell.
        if (event.mods.isCtrlDown())
            setColumn (p, step, value);

        if (event.mods.isAltDown())
            setLane (p, lane, value);
    }
}

void Korvelin_Canvas::mouseDrag (const juce::MouseEvent& event)
{
    const auto p = editedPattern();

    if (patternStore == nullptr || p < 0)
        return;

    const auto position = event.position;
    const auto column = columnAt (position.x);

    // Only the horizontal position counts once the drag has begun, so the pointer may leave the
    // strip. Column 0 sets length 1, so a drag never sets zero.
    if (draggingLength && column >= 0)
        setLength (p, column + 1);

    if (! paintingCells)
        return;

    const auto value = (float) paintValue;

    // Modifiers are read at every event, and here they exclude one another: Shift wins over Alt,
    // and Alt over Ctrl. Shift keeps painting in the row of the press however far the pointer
    // strays vertically.
    if (event.mods.isShiftDown())
    {
        if (column >= 0)
            setGate (p, pattern::kLanes - 1 - paintRow, column, value);
    }
    else if (event.mods.isAltDown())
    {
        // A whole lane is filled, so the pointer needs to be over a row but not over a column.
        if (const auto row = rowAt (position.y); row >= 0)
            setLane (p, pattern::kLanes - 1 - row, value);
    }
    else if (const auto row = rowAt (position.y); row >= 0 && column >= 0)
    {
        setGate (p, pattern::kLanes - 1 - row, column, value);

        if (event.mods.isCtrlDown())
            setColumn (p, column, value);
    }
}

void Korvelin_Canvas::mouseUp (const juce::MouseEvent&)
{
    draggingLength = false;
    paintingCells = false;
}

} // namespace korvelin
