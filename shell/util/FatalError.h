#pragma once
// The fatal-error box: the last word of a program that cannot go on.
#include <string>

namespace om {

// Sends the text to the debug output, shows it in a message box titled
// "Fatal Error" with the error icon and ends the process with code -1.
[[noreturn]] void FatalError(const std::wstring& text);
// The same output and box, then returns the box's answer; the program goes on.
int ErrorBox(const std::wstring& text);

}  // namespace om
