# The Windows build ends the core at the script subsystem (publishing needs
# libcurl and libxml2, the player Qt) and adds the command-line tool's first
# program, which runs create, dump, info, convert, script and local
# publishing (publish --to) itself. Its profile is the registry.
include(${CMAKE_CURRENT_SOURCE_DIR}/cli/LightVerbs.cmake)
set(SW_CLI_WINDOWS_SOURCES "")
foreach(name ${SW_CLI_LIGHT_NAMES})
  list(APPEND SW_CLI_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cli/${name}.cpp)
endforeach()
list(APPEND SW_CLI_WINDOWS_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cli/PublishVerb.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/cli/WindowsHost.cpp ${CMAKE_CURRENT_SOURCE_DIR}/publish/DocumentPublishing.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/platform/RegistryProfile.cpp)
add_library(slidewright_cli_light STATIC ${SW_CLI_WINDOWS_SOURCES})
target_link_libraries(slidewright_cli_light PUBLIC sw_script PRIVATE nlohmann_json::nlohmann_json advapi32 secur32)
# Local publishing without the remote and web forms, which need publishing's libraries.
target_compile_definitions(slidewright_cli_light PRIVATE SW_LOCAL_PUBLISHING_ONLY)
add_executable(slidewright-cli cli/main.cpp)
target_link_libraries(slidewright-cli PRIVATE slidewright_cli_light)

# The core's tests reach the whole core through this target, as on Linux.
add_library(slidewright_core INTERFACE)
target_link_libraries(slidewright_core INTERFACE sw_script)
