#pragma once
// The shell's value types for positions, sizes, colours and transforms.
#include "shell/util/Color.h"
#include "shell/util/Matrix.h"
#include "shell/util/Point.h"
#include "shell/util/Rect.h"
