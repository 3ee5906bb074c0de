#pragma once
// Names of content files that game data (unit and level XML) gives: a name is
// taken only when it stays inside the content folder and is plain text.
#include <string>

// False for a name that is absolute ("/" or "\" first), names a drive ("c:"),
// holds ".." anywhere, or holds NUL or another control character. An empty
// name is safe (it names nothing).
bool IsSafeContentPath(const std::wstring& name);
