#pragma once

namespace tulk
{
/// Takes the hardware keys for the program while it runs. The handset needed this to keep
/// its keys from the system; a desktop window gets its keys anyway, so it does nothing.
void GXOpenInput();

/// Hands the hardware keys back to the system; does nothing here, like GXOpenInput.
void GXCloseInput();
} // namespace tulk
