/*
 * Checks that the XML parser accepts ordinary documents and returns null for the listed malformed,
 * over-nested or text-bearing ones, and that the byte decoder turns arbitrary bytes into valid
 * text. Accepted documents are compared with what juce::parseXML makes of the same text, so the
 * stricter parser may refuse more but must not read differently. The cases share no state, and the
 * two helpers only build input.
 */
#include "state/UntrustedXml.h"

#include <gtest/gtest.h>

using namespace korvelin;

namespace
{
// The innermost element is empty, so a depth of 2 gives <a><a></a></a>.
juce::String nested (int depth)
{
    return juce::String::repeatedString ("<a>", depth) + juce::String::repeatedString ("</a>", depth);
}

// Measures with strlen, so input holding a zero byte has to call the decoder directly with its
// length.
juce::String fromBytes (const char* bytes)
{
    return textFromUntrustedUtf8 (bytes, std::strlen (bytes));
}
} // namespace

TEST (UntrustedXml, AcceptsWhatWellBehavedWritersWrite)
{
    // The root counts as a level: wrapping kMaxUntrustedXmlNesting - 1 elements in it lands
    // exactly on the limit.
    const juce::String documents[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Korvelin product=\"Quindle v4\">\r\n  <Sequencer/>\r\n</Korvelin>\r\n",
        "<Korvelin a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&AMP;\" b='x > y' c=\"/>\"/>",
        "<?xml version=\"1.0\"?><!-- saved by hand --><?editor note?><Korvelin><!-- a comment --> \t<Sequencer/>\n</Korvelin>",
        "<Korvelin a1=\"x\" _b=\"y\" :c=\"z\" d.e-f_g:h=\"w\" base64:gate=\"4.AAAAAA\"><x:y-1/><_z.2/></Korvelin>",
        juce::String::fromUTF8 ("<Korvelin presetPath=\"/home/m\xc3\xbcller/Presets/\xe2\x99\xab.kq\"/>"),
        "<Korvelin>" + nested (kMaxUntrustedXmlNesting - 1) + "</Korvelin>",
        "<Korvelin>" + juce::String::repeatedString ("<STEP id=\"1\" gate=\"1.0\"/>", 5000) + "</Korvelin>",
    };

    for (const auto& document : documents)
    {
        const auto parsed = parseUntrustedXml (document);
        // Must be an ASSERT, since the next line dereferences the result; the excerpt keeps
        // messages for the huge documents short.
        ASSERT_NE (parsed, nullptr) << document.substring (0, 120);
        // Passing false makes attribute order count as well.
        EXPECT_TRUE (parsed->isEquivalentTo (juce::parseXML (document).get(), false));
    }
}

TEST (UntrustedXml, RefusesWhatCouldReachOutsideHangOrOverflow)
{
    // The nested entry here is one level deeper than the accepted one, so together they pin the
    // limit from both sides.
    const juce::String documents[] = {
        "<!DOCTYPE Korvelin SYSTEM \"other.dtd\"><Korvelin/>",
        "<?xml version=\"1.0\"?>\n<!DOCTYPE Korvelin [<!ENTITY e \"x\">]><Korvelin a=\"&e;\"/>",
        "<Korvelin a=\"&unknown;\"/>",
        "<Korvelin>&<a>;</Korvelin>",
        "<Korvelin a=\"&#;\"/>",
        "<Korvelin a=\"&#x\"/>",
        "<Korvelin><?instruction?>text</Korvelin>",
        "<?\?><Korvelin><e\"<?\"?>x</Korvelin>",     // a broken tag turns the rest into text for the parser
        "<Korvelin a=b><?instruction?>text</Korvelin>",
        "< Korvelin/>",
        "<Korvelin>" + nested (kMaxUntrustedXmlNesting) + "</Korvelin>",
        juce::String::repeatedString ("<a>", 100000),
        "<Korvelin><!-- never closed </Korvelin>",

        // Names that the framework's elements or value tree assert on, and text, which its value tree
        // asserts on and which is refused in every element, as the plug-in writes none.
        "<1abc/>",
        "<Korvelin 1x=\"2\"/>",
        "<Korvelin a=\"1\" -b=\"2\"/>",
        "<Korvelin><.c/></Korvelin>",
        "<Korvelin base64:=\"0.\"/>",
        "<Korvelin><Parameters>junk<PARAM id=\"GateTime\" value=\"50\"/></Parameters></Korvelin>",
        "<Korvelin>text</Korvelin>",
        "<Korvelin> &#65; </Korvelin>",
        "<Korvelin><![CDATA[<not an element>]]></Korvelin>",
    };

    for (const auto& document : documents)
        EXPECT_EQ (parseUntrustedXml (document), nullptr) << document.substring (0, 120);
}

TEST (UntrustedXml, StrayBytesBecomeLatin1Characters)
{
    struct Case
    {
        const char* bytes;
        const char* text; // as UTF-8
    };

    // Valid sequences stay whole, while each byte outside one becomes the character of the same
    // number: the lone E9 turns into U+00E9, written C3 A9. The cut-off E2 82 therefore gives two
    // characters, and F4 90 80 80, which would exceed U+10FFFF, gives four.
    const Case cases[] = {
        { "plain", "plain" },
        { "M\xc3\xbcller \xe2\x99\xab \xf0\x9f\x8e\xb9", "M\xc3\xbcller \xe2\x99\xab \xf0\x9f\x8e\xb9" },
        { "Pr\xe9sets", "Pr\xc3\xa9sets" },
        { "\xc0\xbc", "\xc3\x80\xc2\xbc" },          // an overlong '<' is no '<'
        { "a\x80z", "a\xc2\x80z" },
        { "cut \xe2\x82", "cut \xc3\xa2\xc2\x82" },
        { "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xc2\x80" }, // a surrogate
        { "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xc2\x80\xc2\x80" },
    };

    for (const auto& c : cases)
    {
        const auto text = fromBytes (c.bytes);
        EXPECT_STREQ (text.toRawUTF8(), c.text);
        EXPECT_TRUE (juce::CharPointer_UTF8::isValidString (text.toRawUTF8(), (int) text.getNumBytesAsUTF8()));
    }

    // The length covers all five bytes, yet the text ends at the embedded zero.
    EXPECT_EQ (textFromUntrustedUtf8 ("ab\0cd", 5), "ab");
}
