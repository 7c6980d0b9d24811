// The statements of a resource script, from its preprocessed tokens.
#pragma once
#include <vector>

#include "ico_file.h"
#include "preprocessor.h"
#include "script.h"

namespace rc {

// Reads the resources of the tokens; the icon and cursor files they name come through
// readIcon. Throws Error at the first fault.
Script Parse(const std::vector<Token>& tokens, const IconFileReader& readIcon);

}  // namespace rc
