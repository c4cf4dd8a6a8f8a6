#pragma once

namespace tulk
{
/// Makes the task library "sdl" known: loading it (TaskLoad) registers the task types
/// "window", "event" and "gfx". Nothing is built at registration or loading: a task built and
/// thrown away there would take SDL down with it.
void RegisterSdlTaskLibrary();

/// Makes the task library "sdl_mixer" known: loading it registers the task type "audio".
void RegisterSdlMixerTaskLibrary();
} // namespace tulk
