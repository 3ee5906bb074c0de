#pragma once
// Formatting helpers of the game for file names and labels.
#include <string>

// The format with its first "%s" replaced by a and its second by b ("%%"
// gives "%"; other text is kept as it stands). Paths are never cut: the
// result is as long as it needs to be.
std::wstring FormatPath260(const std::wstring& format, const std::wstring& a, const std::wstring& b);

// printf-style formatting of wide text (wide strings as "%ls"), at most 127
// characters (a label's length; longer text is cut there).
std::wstring FormatText128(const wchar_t* format, ...);
