// Icon files: a directory of device-independent bitmaps, each with its colours (1, 4 or 8 bits a
// pixel, a palette) and an AND mask. The 32 x 32 images become the layer's pixel characters:
// two-colour ones '0'/'F', others the nearest of the 16 VGA colours; '.' where the mask is set.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "script.h"

namespace rc {

// The 32 x 32 images of an icon file's bytes, or an empty list with why in *error.
std::vector<IconImage> ReadIconFile(const std::string& bytes, std::string* error);

// Finds and reads the icon file a script names (at is the statement), relative to the script:
// its bytes, false when it is not there.
using IconFileReader = std::function<bool(const std::string& name, const Place& at, std::string& bytes)>;

}  // namespace rc
