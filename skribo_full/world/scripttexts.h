#pragma once

#include "tulk/xml/ctypedvalue.h"

#include <string>

// Two small text services of level scripts.

/// Writes `id` between every "[UID]" and the "[/UID]" that follows it, left to right; whatever
/// stood between them goes, the tags stay, so the replacement can be repeated. A "[UID]"
/// without a closing tag after it ends the work; a text without tags comes back unchanged.
std::string ReplaceUidTags(const std::string& text, const std::string& id);

/// The float gameplay option "rocketImpactThreshold" when the key is exactly that name (case
/// counts), else the integer 0.
tulk::CTypedValue GetRocketImpactThreshold(const std::string& key);
