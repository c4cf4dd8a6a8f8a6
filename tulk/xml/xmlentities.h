#pragma once

#include <string>
#include <string_view>

namespace tulk
{
// The escaping of the house XML style, shared by the writer and the reader so that every text
// and attribute value reads back exactly as it was written.

/// Escapes "&", "<" and ">" (and the double quote in an attribute value), line breaks as
/// "&#10;" and "&#13;", and for an element text a blank or tab at either end as "&#32;" or
/// "&#9;", which the reader's trimming would otherwise drop.
std::string EscapeXmlText(const std::string& text, bool attributeValue);

/// Decodes &lt; &gt; &amp; &apos; &quot; and references to ASCII characters ("&#10;",
/// "&#x3c;") once, left to right: "&amp;lt;" gives "&lt;". Anything else after an "&" stays as
/// written.
std::string DecodeXmlEntities(std::string_view text);
} // namespace tulk
