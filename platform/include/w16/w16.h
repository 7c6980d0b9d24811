// The whole Win16-style API of the layer, for programs.
#pragma once
#include "types.h"
#include "kernel.h"
#include "gdi.h"
#include "user.h"
#include "dde.h"
#include "print.h"
#include "resources.h"
#include "control_kit.h"
