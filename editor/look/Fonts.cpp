#include "Fonts.h"

#include "QuindleResources.h"

#include <juce_events/juce_events.h>

namespace korvelin
{
namespace
{
// The family and style that the embedded font file names itself by.
const char* const kTypefaceName = "Cantarell";
const char* const kTypefaceStyle = "Regular";

const void* typefaceData() noexcept { return QuindleResources::CantarellRegular_otf; }
size_t typefaceDataSize() noexcept { return (size_t) QuindleResources::CantarellRegular_otfSize; }

/** The typeface's ascent as a proportion of its ascent plus descent, read from the font file's
    horizontal header: the proportion that the framework's FreeType typefaces report as ascent and as
    height-to-points factor. Falls back to a typical value if the table cannot be found.
*/
float readAscentProportion (const void* data, size_t size) noexcept
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto u16 = [bytes] (size_t at) { return (int) ((bytes[at] << 8) | bytes[at + 1]); };
    const auto u32 = [bytes] (size_t at) { return (size_t) juce::ByteOrder::bigEndianInt (bytes + at); };
    const auto s16 = [u16] (size_t at) { return (int) (juce::int16) u16 (at); };

    if (size >= 12)
    {
        const auto numTables = (size_t) u16 (4);

        for (size_t record = 12; record + 16 <= size && record < 12 + 16 * numTables; record += 16)
        {
            if (std::memcmp (bytes + record, "hhea", 4) != 0)
                continue;

            const auto table = u32 (record + 8);

            if (table + 8 <= size)
            {
                const auto ascender = s16 (table + 4);
                const auto descender = s16 (table + 6);

                if (ascender > 0 && ascender - descender > 0)
                    return (float) ascender / (float) (ascender - descender);
            }
        }
    }

    jassertfalse;
    return 0.8f;
}

/** The embedded typeface, standing in for the one that the framework builds from the font file.

    The panel's fonts are global objects that exist from the moment the module is loaded, but the
    framework cannot build a typeface then: its font code relies on other global objects that may not be
    constructed yet. So this typeface answers the metric questions that building a font of a given
    point size asks from the font file itself, and builds the framework's typeface from the same bytes
    the first time a glyph or a width is needed, on the message thread. It lets that typeface go when
    the framework shuts down, as the framework's own typeface caches do, and builds it again if asked
    after a restart.
*/
class EmbeddedTypeface final : public juce::Typeface
{
public:
    EmbeddedTypeface()
        : Typeface (kTypefaceName, kTypefaceStyle),
          ascent (readAscentProportion (typefaceData(), typefaceDataSize()))
    {
    }

    float getAscent() const override { return ascent; }
    float getDescent() const override { return 1.0f - ascent; }
    float getHeightToPointsFactor() const override { return ascent; }

    float getStringWidth (const juce::String& text) override
    {
        return getLoadedTypeface()->getStringWidth (text);
    }

    void getGlyphPositions (const juce::String& text, juce::Array<int>& glyphs, juce::Array<float>& xOffsets) override
    {
        getLoadedTypeface()->getGlyphPositions (text, glyphs, xOffsets);
    }

    bool getOutlineForGlyph (int glyphNumber, juce::Path& path) override
    {
        return getLoadedTypeface()->getOutlineForGlyph (glyphNumber, path);
    }

    juce::EdgeTable* getEdgeTableForGlyph (int glyphNumber, const juce::AffineTransform& transform, float fontHeight) override
    {
        return getLoadedTypeface()->getEdgeTableForGlyph (glyphNumber, transform, fontHeight);
    }

private:
    /** Drops the loaded typeface when the framework shuts down, while its leak checks still count. */
    struct ReleaseAtShutdown final : private juce::DeletedAtShutdown
    {
        explicit ReleaseAtShutdown (EmbeddedTypeface& t) : owner (t) {}
        ~ReleaseAtShutdown() override { owner.releaseLoadedTypeface(); }

        EmbeddedTypeface& owner;
    };

    juce::Typeface::Ptr getLoadedTypeface()
    {
        const juce::ScopedLock sl (lock);

        if (loaded == nullptr)
        {
            loaded = juce::Typeface::createSystemTypefaceFor (typefaceData(), typefaceDataSize());
            new ReleaseAtShutdown (*this);
        }

        return loaded;
    }

    void releaseLoadedTypeface()
    {
        const juce::ScopedLock sl (lock);
        loaded = nullptr;
    }

    const float ascent;
    juce::CriticalSection lock;
    juce::Typeface::Ptr loaded;
};

} // namespace

// Defined in one file so that they are built in this order: every sized font is a copy of base.
const juce::Font Fonts::base { juce::Typeface::Ptr (new EmbeddedTypeface()) };
const juce::Font Fonts::step = base.withPointHeight (10.0f);
const juce::Font Fonts::label = base.withPointHeight (11.0f);
const juce::Font Fonts::menu = base.withPointHeight (11.0f);
const juce::Font Fonts::pattern = base.withPointHeight (11.0f);
const juce::Font Fonts::time = base.withPointHeight (12.0f);
const juce::Font Fonts::title = base.withPointHeight (13.0f);
const juce::Font Fonts::toggle = base.withPointHeight (13.0f);

} // namespace korvelin
