#include "UntrustedXml.h"

#include <cstring>

namespace korvelin
{
namespace
{
    /** Length of the well-formed UTF-8 sequence that starts the bytes (shortest form, no surrogates,
        at most U+10FFFF), or 0 when they do not start one.
    */
    size_t validSequenceLength (const juce::uint8* bytes, size_t available) noexcept
    {
        const auto lead = bytes[0];

        if (lead < 0x80)
            return 1;

        size_t length = 0;
        juce::uint8 low = 0x80, high = 0xbf;

        if (lead >= 0xc2 && lead <= 0xdf)       length = 2;
        else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
        else if (lead >= 0xe1 && lead <= 0xec)  length = 3;
        else if (lead == 0xed)                  { length = 3; high = 0x9f; }
        else if (lead >= 0xee && lead <= 0xef)  length = 3;
        else if (lead == 0xf0)                  { length = 4; low = 0x90; }
        else if (lead >= 0xf1 && lead <= 0xf3)  length = 4;
        else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
        else                                    return 0;

        if (available < length || bytes[1] < low || bytes[1] > high)
            return 0;

        for (size_t k = 2; k < length; ++k)
            if ((bytes[k] & 0xc0) != 0x80)
                return 0;

        return length;
    }

    // The scan walks the text, already made valid UTF-8, with the same character pointer the
    // framework's parser uses, so that both see the same characters.
    using CharPointer = juce::String::CharPointerType;

    bool startsWith (CharPointer p, const char* ascii)
    {
        return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (ascii), (int) std::strlen (ascii)) == 0;
    }

    /** Moves p past the next occurrence of the terminator; false when there is none. */
    bool skipPast (CharPointer& p, const char* terminator)
    {
        const auto index = p.indexOf (juce::CharPointer_ASCII (terminator));

        if (index < 0)
            return false;

        p += index + (int) std::strlen (terminator);
        return true;
    }

    bool isDecimalDigit (juce::juce_wchar c) noexcept { return c >= '0' && c <= '9'; }

    /** Moves p (at an ampersand) past a predefined or numeric character reference; false for any
        other entity, which only a document type declaration could define.
    */
    bool skipCharacterReference (CharPointer& p)
    {
        ++p;

        for (const auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            const auto length = (int) std::strlen (name);

            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), length) == 0)
            {
                p += length;
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const auto hexadecimal = (*p == 'x' || *p == 'X');

        if (hexadecimal)
            ++p;

        int digits = 0;

        while (hexadecimal ? juce::CharacterFunctions::getHexDigitValue (*p) >= 0 : isDecimalDigit (*p))
        {
            ++p;
            ++digits;
        }

        if (digits == 0 || *p != ';')
            return false;

        ++p;
        return true;
    }

    /** Moves p (at a quote) past the quoted attribute value; false for a bad reference inside it. */
    bool skipQuotedValue (CharPointer& p)
    {
        const auto quote = *p;
        ++p;

        while (*p != quote)
        {
            if (*p == 0)
                return false;

            if (*p == '&')
            {
                if (! skipCharacterReference (p))
                    return false;
            }
            else
            {
                ++p;
            }
        }

        ++p;
        return true;
    }

    /** The characters the framework's parser takes into tag and attribute names. */
    bool isNameCharacter (juce::juce_wchar c) noexcept
    {
        return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
    }

    /** Moves p past a tag or attribute name and returns it, or returns an empty string when the
        name there breaks XML's naming rule: the parser takes any run of name characters ("1x" too),
        but the element or attribute it then builds asserts on such a name.
    */
    juce::String readName (CharPointer& p)
    {
        const auto start = p;

        while (isNameCharacter (*p))
            ++p;

        const juce::String name (start, p);
        return juce::XmlElement::isValidXmlName (name) ? name : juce::String();
    }

    /** Moves p (just after the '<') past a start tag of the plain form: a name, then name="value"
        attributes, then '>' or "/>". Anything else is refused, since the parser reads the rest of a
        malformed tag as text and would no longer see the document as this scan does.
    */
    bool skipStartTag (CharPointer& p, bool& isEmptyElement)
    {
        if (readName (p).isEmpty())
            return false;

        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                isEmptyElement = true;
                return true;
            }

            if (*p == '>')
            {
                ++p;
                isEmptyElement = false;
                return true;
            }

            // The framework's value tree reads an attribute "base64:x" as binary data named x, and
            // asserts on the empty name that this one would leave.
            if (const auto attribute = readName (p); attribute.isEmpty() || attribute == "base64:")
                return false;

            p.incrementToEndOfWhitespace();

            if (*p != '=')
                return false;

            ++p;
            p.incrementToEndOfWhitespace();

            if ((*p != '"' && *p != '\'') || ! skipQuotedValue (p))
                return false;
        }
    }

    /** True when the text is a document of the plain form the plug-in and the framework write, which
        the framework's parser reads without resolving anything outside it, without recursing deeper
        than the nesting limit and without looping forever, and which the state reader takes without
        tripping the framework's checks. Text after the root element is not read by the parser and is
        not looked at here either.
    */
    bool isSafeToParse (const juce::String& text)
    {
        auto p = text.getCharPointer();
        int depth = 0;

        while (*p != 0)
        {
            // Inside the root element only whitespace may stand between elements: the plug-in's
            // documents hold no text, and the framework's value tree, which the parameters are read
            // into, asserts on any. The parser drops whitespace, such as a preset file's indentation.
            if (*p == '&')
            {
                if (depth > 0 || ! skipCharacterReference (p))
                    return false;

                continue;
            }

            if (*p != '<')
            {
                if (depth > 0 && ! p.isWhitespace())
                    return false;

                ++p;
                continue;
            }

            if (startsWith (p, "<!--"))
            {
                p += 4;

                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (p[1] == '!')
            {
                return false; // a document type or other markup declaration, or a CDATA section of text
            }
            else if (p[1] == '?')
            {
                // Inside an element the parser skips an instruction, then steps back before it to read
                // the text that follows, and never gets past it.
                if (depth > 0)
                    return false;

                p += 2;

                if (! skipPast (p, "?>"))
                    return false;
            }
            else if (p[1] == '/')
            {
                if (depth == 0 || ! skipPast (p, ">"))
                    return false;

                if (--depth == 0)
                    return true;
            }
            else
            {
                if (depth == kMaxUntrustedXmlNesting)
                    return false;

                ++p;
                bool isEmptyElement = false;

                if (! skipStartTag (p, isEmptyElement))
                    return false;

                if (! isEmptyElement)
                    ++depth;
                else if (depth == 0)
                    return true;
            }
        }

        return false; // the text ends inside the root element, or holds none
    }
} // namespace

juce::String textFromUntrustedUtf8 (const void* data, size_t numBytes)
{
    const auto* bytes = static_cast<const juce::uint8*> (data);
    size_t size = 0;

    while (size < numBytes && bytes[size] != 0)
        ++size;

    juce::MemoryOutputStream text (size + 1);

    for (size_t i = 0; i < size;)
    {
        if (const auto length = validSequenceLength (bytes + i, size - i); length > 0)
        {
            text.write (bytes + i, length);
            i += length;
        }
        else
        {
            text.writeByte ((char) (0xc0 | (bytes[i] >> 6)));
            text.writeByte ((char) (0x80 | (bytes[i] & 0x3f)));
            ++i;
        }
    }

    return text.toUTF8();
}

std::unique_ptr<juce::XmlElement> parseUntrustedXml (const juce::String& text)
{
    const auto validText = textFromUntrustedUtf8 (text.toRawUTF8(), text.getNumBytesAsUTF8());

    if (! isSafeToParse (validText))
        return {};

    return juce::parseXML (validText);
}

} // namespace korvelin
