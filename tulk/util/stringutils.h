#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace tulk
{
// Small free functions on text: splitting and searching that respect double quotes (script
// statements and their arguments, key names), trimming, case, replacing, prefixes, file-name
// parts, the temporary folder and the built-in font's run lengths.
//
// Searches and splits outside quotes treat a text between a pair of double quotes as one
// piece (the quotes belong to it); a quote without a partner makes the rest of the text count
// as quoted; single quotes do not quote, and a double quote is never itself found. Each is one
// pass over its text, however many quotes and pieces it holds. The `...Ranges` forms answer
// ranges of the caller's text, which must outlive them; the others answer copies.

std::vector<std::string> SplitString(const std::string& delimiter, const std::string& text);
/// The pieces between occurrences of the delimiter outside quotes, empty pieces dropped.
std::vector<std::string> SplitOutsideQuotes(const std::string& delimiter, const std::string& text);
std::vector<std::string_view> SplitRangesOutsideQuotes(std::string_view delimiter, std::string_view text);
/// Splits at every `delimiter` that lies outside quotes and outside parentheses, so a script
/// call's arguments keep the commas of nested calls: "a, f(b, c)" gives "a" and " f(b, c)".
/// Empty pieces are dropped; a ")" without its "(" is an ordinary character.
std::vector<std::string_view> SplitRangesOutsideQuotesAndParentheses(char delimiter, std::string_view text);
/// At most two pieces: before and after the first delimiter outside quotes (empty pieces dropped).
std::vector<std::string> SplitOnceOutsideQuotes(const std::string& delimiter, const std::string& text);

size_t FindOutsideQuotes(std::string_view needle, std::string_view text);
/// Where the first of the needles (none empty) starts outside quotes.
size_t FindFirstOutsideQuotes(std::string_view text, std::initializer_list<std::string_view> needles);
size_t FindAnyOutsideQuotes(std::string_view characters, std::string_view text);
/// Characters the searches and splits outside quotes have stepped over since the program
/// began: tests count work with it.
size_t GetOutsideQuotesScanCount();

/// Replaces every occurrence; the search goes on behind each inserted replacement, so a
/// replacement may contain the searched text without looping.
std::string ReplaceAll(const std::string& searched, const std::string& replacement, const std::string& text);

/// Drops leading blanks and tabs, and trailing blanks, tabs and carriage returns.
std::string Trim(const std::string& text);
/// Drops one leading and one trailing quote character of either kind (they need not match).
std::string StripQuotes(const std::string& text);
std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

/// Stands for a byte that is not part of a well-formed UTF-8 character (U+FFFD).
constexpr char32_t InvalidUtf8 = 0xFFFD;
/// The characters (Unicode code points) of a UTF-8 text, such as a file name on Linux. A byte
/// that does not begin a well-formed character (a stray continuation byte, a character cut
/// short, an overlong form, a surrogate, a code past U+10FFFF) gives one InvalidUtf8 of its own
/// and decoding goes on at the next byte: a name in another encoding shows one mark per byte.
std::u32string DecodeUtf8(const std::string& text);

/// Decodes the run-length text of the built-in font: every character adds its code minus 32
/// to the current run; "~" continues the run, any other character closes it.
std::vector<int> DecodeRunLengths(const std::string& text);

bool Contains(const std::string& needle, const std::string& text);
bool StartsWith(const std::string& prefix, const std::string& text);
/// The text without as many leading characters as the prefix has (not compared); empty when
/// the prefix is longer than the text.
std::string RemovePrefix(const std::string& prefix, const std::string& text);

// File names: "/" is the only separator, except where GetBaseName says otherwise.
std::string GetFileName(const std::string& path);
std::string GetFileExtension(const std::string& path);
std::string GetFileNameOnly(const std::string& path);
/// The name after the last "/" or "\" (either separates here), the whole text when it holds
/// neither: the file's own name, as a player or an author knows it.
std::string GetBaseName(const std::string& path);
/// The name cut before its last "." (unchanged without one).
std::string RemoveFileExtension(const std::string& name);
/// The temporary folder (ending with "/") followed directly by the name.
std::string GetTempDirectory(const std::string& name);
} // namespace tulk
