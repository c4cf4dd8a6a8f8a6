/*
 * Both input calls do nothing on this platform.
 */
#include "tulk/platform/platformkeys.h"

namespace tulk
{
void GXOpenInput() {}

void GXCloseInput() {}
} // namespace tulk
