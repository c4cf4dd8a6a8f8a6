#pragma once

#include <string>
#include <vector>

namespace tulk
{
// Text helpers shared by the console, the XML reader and the loaders. Searches that respect
// double quotes treat a text between a pair of double quotes as one piece; a quote without a
// partner makes the rest of the text count as quoted. Single quotes do not quote.

std::vector<std::string> SplitString(const std::string& delimiter, const std::string& text);
std::vector<std::string> SplitOutsideQuotes(const std::string& delimiter, const std::string& text);
/// Characters SplitOutsideQuotes has stepped over in the process: one pass per text, however
/// many quotes and pieces it holds.
size_t GetSplitScanCount();
/// At most two pieces: before and after the first delimiter outside quotes (empty pieces dropped).
std::vector<std::string> SplitOnceOutsideQuotes(const std::string& delimiter, const std::string& text);

size_t FindOutsideQuotes(const std::string& needle, const std::string& text);
size_t FindAnyOutsideQuotes(const std::string& characters, const std::string& text);

/// Replaces every occurrence; the search goes on behind each inserted replacement, so a
/// replacement may contain the searched text without looping.
std::string ReplaceAll(const std::string& searched, const std::string& replacement, const std::string& text);

/// Drops leading blanks and tabs, and trailing blanks, tabs and carriage returns.
std::string Trim(const std::string& text);
/// Drops one leading and one trailing quote character of either kind (they need not match).
std::string StripQuotes(const std::string& text);
std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

/// Decodes the run-length text of the built-in font: every character adds its code minus 32
/// to the current run; "~" continues the run, any other character closes it.
std::vector<int> DecodeRunLengths(const std::string& text);

bool Contains(const std::string& needle, const std::string& text);
bool StartsWith(const std::string& prefix, const std::string& text);
/// The text without as many leading characters as the prefix has (not compared); empty when
/// the prefix is longer than the text.
std::string RemovePrefix(const std::string& prefix, const std::string& text);

// File names; "/" is the only separator here.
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
