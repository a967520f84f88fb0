# The Windows build ends the core at the script subsystem (publishing needs
# libcurl and libxml2, the player Qt) and adds the command-line tool's first
# program, which runs create, dump, info, convert, script and local
# publishing itself. Its profile is the registry.
set(SW_CLI_WINDOWS_NAMES Cli CliCommands CliOptions CliPrompt CreateCommand DumpCommand DocumentJson DocumentJsonError
  InfoCommand ConvertCommand ScriptCommand LazyProfile ProgramFolder FullToolLauncher SettingsModuleLoader)
set(SW_CLI_WINDOWS_SOURCES "")
foreach(name ${SW_CLI_WINDOWS_NAMES})
  list(APPEND SW_CLI_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cli/${name}.cpp)
endforeach()
list(APPEND SW_CLI_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/platform/RegistryProfile.cpp)
add_library(slidewright_cli_light STATIC ${SW_CLI_WINDOWS_SOURCES})
target_link_libraries(slidewright_cli_light PUBLIC sw_script PRIVATE nlohmann_json::nlohmann_json advapi32 secur32)
add_executable(slidewright-cli cli/main.cpp)
target_link_libraries(slidewright-cli PRIVATE slidewright_cli_light)

# The core's tests reach the whole core through this target, as on Linux.
add_library(slidewright_core INTERFACE)
target_link_libraries(slidewright_core INTERFACE sw_script)
