#pragma once
// The audio layer's objects use the program's one reference count: a new
// object starts at 0 and the first RefPtr that takes it makes it 1.
#include "platform/system/RefCounted.h"

namespace plat::audio {

using plat::RefCounted;
using plat::RefPtr;

}  // namespace plat::audio
