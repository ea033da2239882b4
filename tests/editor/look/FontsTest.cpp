/*
 * Checks the shared fonts by identity and by ink. Identity tests compare typeface pointers with
 * that of `Fonts::base`; the ink test draws text into an image and measures the rows it marks, so
 * it judges the drawn size and not the nominal one. The last test destroys one of two labels and
 * compares snapshots of the other, which would differ if the fonts belonged to a single instance.
 */
#include "editor/ComponentTestSupport.h"
#include "look/Fonts.h"
#include "KorvelinTemplateAudioProcessor.h"
#include "controls/Korvelin_Label.h"

#include <gtest/gtest.h>

#include <cstdlib>

using korvelin::Fonts;

namespace
{
/** Height of the ink that `text` leaves when drawn in `font`, in eighths of a pixel: drawn eight
    times enlarged, so that one point of difference shows above the rounding.
*/
int inkHeight (const juce::Font& font, const juce::String& text)
{
    // 400 by 240 pixels is the 50 by 30 text area below, enlarged eight times.
    juce::Image image (juce::Image::ARGB, 400, 240, true);
    {
        // The inner scope ends the context before the pixels are read, as a renderer may hold back
        // drawing until then.
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (8.0f));
        g.setColour (juce::Colours::white);
        g.setFont (font);
        g.drawText (text, 0, 0, 50, 30, juce::Justification::centred, false);
    }

    // Rows are visited from the top, so the first inked row fixes `top` and the last one stays in
    // `bottom`: ink in rows 80 to 139 gives 60.
    int top = -1, bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 127)
            {
                if (top < 0)
                    top = y;
                bottom = y;
            }

    return top < 0 ? 0 : bottom - top + 1;
}
} // namespace

TEST (Fonts, AreCutFromTheEmbeddedTypefaceAtTheirPointSizes)
{
    // Fatal on failure, because the next line dereferences the pointer.
    ASSERT_NE (Fonts::base.getTypefacePtr(), nullptr);
    EXPECT_EQ (Fonts::base.getTypefacePtr()->getName(), "Cantarell");

    const struct { const juce::Font& font; float points; } table[] = {
        { Fonts::step, 10.0f }, { Fonts::label, 11.0f }, { Fonts::menu, 11.0f }, { Fonts::pattern, 11.0f },
        { Fonts::time, 12.0f }, { Fonts::title, 13.0f }, { Fonts::toggle, 13.0f },
    };

    for (const auto& row : table)
    {
        // The same object is required; an equal typeface loaded twice would fail.
        EXPECT_EQ (row.font.getTypefacePtr(), Fonts::base.getTypefacePtr());
        EXPECT_NEAR (row.font.getHeightInPoints(), row.points, 1.0e-4f);
    }
}

TEST (Fonts, MeasureAsTheTypefaceThatTheFrameworkBuildsFromTheFontFile)
{
    const auto* sourceDir = std::getenv ("QUINDLE_SOURCE_DIR");

    if (sourceDir == nullptr)
        GTEST_SKIP() << "QUINDLE_SOURCE_DIR names the source tree";

    juce::MemoryBlock data;
    ASSERT_TRUE (juce::File (sourceDir).getChildFile ("resources/Cantarell-Regular.otf").loadFileAsData (data));
    const auto direct = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    const auto embedded = Fonts::base.getTypefacePtr();

    EXPECT_EQ (embedded->getName(), direct->getName());
    EXPECT_EQ (embedded->getStyle(), direct->getStyle());
    EXPECT_FLOAT_EQ (embedded->getAscent(), direct->getAscent());
    EXPECT_FLOAT_EQ (embedded->getHeightToPointsFactor(), direct->getHeightToPointsFactor());
    EXPECT_FLOAT_EQ (embedded->getStringWidth ("Gate Time 100.0 %"), direct->getStringWidth ("Gate Time 100.0 %"));
}

TEST (Fonts, LabelAndMenuTextsMatchAndTitleIsLargerThanTime)
{
    EXPECT_GT (inkHeight (Fonts::label, "Hg"), 0);
    EXPECT_EQ (inkHeight (Fonts::label, "Hg"), inkHeight (Fonts::menu, "Hg"));
    EXPECT_GT (inkHeight (Fonts::title, "H"), inkHeight (Fonts::time, "H"));
    EXPECT_GT (inkHeight (Fonts::time, "H"), inkHeight (Fonts::step, "H"));
}

TEST (Fonts, AreSharedByTheControlsOfTwoInstances)
{
    KorvelinTemplateAudioProcessor first, second;
    // On the heap, so that it can be destroyed while `b` lives on.
    auto a = std::make_unique<korvelin::Korvelin_Label> (first.getParameterSet(), korvelin::kParameter_FilterMix);
    korvelin::Korvelin_Label b (second.getParameterSet(), korvelin::kParameter_FilterMix);
    a->setBounds (0, 0, 80, 20);
    b.setBounds (0, 0, 80, 20);

    EXPECT_EQ (a->getFont().getTypefacePtr(), b.getFont().getTypefacePtr());
    EXPECT_EQ (b.getFont().getTypefacePtr(), Fonts::label.getTypefacePtr());

    const auto before = component_test::snapshot (b);
    a.reset();
    const auto after = component_test::snapshot (b);

    // Closing one instance's controls leaves the other's text drawn exactly as before.
    bool anyInk = false;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 80; ++x)
        {
            // Fatal, so the first differing pixel ends the test instead of reporting up to 1600.
            ASSERT_EQ (before.getPixelAt (x, y).getARGB(), after.getPixelAt (x, y).getARGB());
            anyInk = anyInk || after.getPixelAt (x, y).getAlpha() > 127;
        }
    // Two blank snapshots would also compare equal.
    EXPECT_TRUE (anyInk);
}
