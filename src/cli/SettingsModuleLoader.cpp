/*
 * Supplies the user's profile: directly from the registry on Windows, elsewhere through a shared
 * module found beside the program, whose entry function creates it.
 */
#include "cli/SettingsModuleLoader.h"

#ifdef _WIN32

#include "platform/RegistryProfile.h"

// On Windows the profile is the registry, read through the Win32 API: no
// module to load.
std::unique_ptr<Profile> OpenSettingsModule()
{
    return std::make_unique<RegistryProfile>();
}

#else

#include "cli/ProgramFolder.h"
#include "platform/SettingsModule.h"

#include <stdexcept>
#include <string>

#include <dlfcn.h>

std::unique_ptr<Profile> OpenSettingsModule()
{
    const std::string path = GetProgramFolder() + '/' + SW_SETTINGS_MODULE;
    // RTLD_NOW resolves the module's functions here, so a missing symbol fails with a message
    // instead of ending the program at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module)
        throw std::runtime_error(std::string("cannot load the settings module: ") + dlerror());
    auto* open = reinterpret_cast<decltype(&SwOpenSettingsProfile)>(dlsym(module, kSettingsModuleEntry));
    if (!open)
        throw std::runtime_error("the settings module has no entry " + std::string(kSettingsModuleEntry) + ": " + path);
    // The caller owns the profile, but its code stays in the module, so the handle is not closed.
    std::unique_ptr<Profile> profile(open());
    if (!profile)
        throw std::runtime_error("the settings module made no profile: " + path);
    return profile;
}

#endif
