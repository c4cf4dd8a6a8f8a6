/*
 * Registers two task libraries by name, each with a lambda that runs only when its library is
 * loaded and registers the task types at that point, so no SDL task is built here.
 */
#include "tulk/sdl/tasklibrary.h"

#include "tulk/audio/caudiotask.h"
#include "tulk/gfx/cgfxtasksdl.h"
#include "tulk/kernel/ctasklibraries.h"
#include "tulk/kernel/ctaskfactory.h"
#include "tulk/sdl/capplicationsdl.h"
#include "tulk/sdl/ceventtask.h"

namespace tulk
{
void RegisterSdlTaskLibrary()
{
    CTaskLibraries::GetSingleton().Add("sdl",
                                       []
                                       {
                                           RegisterTaskType<CApplicationSDL>("window");
                                           RegisterTaskType<CEventTask>("event");
                                           RegisterGfxTaskType();
                                       });
}

void RegisterSdlMixerTaskLibrary()
{
    CTaskLibraries::GetSingleton().Add("sdl_mixer", [] { RegisterTaskType<CAudioTask>("audio"); });
}
} // namespace tulk
