# The Windows build's tests: the core's test programs that need no server,
# run under Wine in a prefix of the build folder's own, and the command-line
# cases of tests/windows. The tests that plant FIFOs, limit file sizes or
# address space, or change access rights test POSIX matters and are left out
# here by name.
find_program(SW_WINE NAMES wine wine64 REQUIRED)
set(SW_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(SW_WINE_ENVIRONMENT "WINEPREFIX=${SW_WINE_PREFIX};WINEDEBUG=-all;TZ=UTC;LC_ALL=C.UTF-8")

set(SW_WINDOWS_SUPPORT support/TempDir.cpp support/Command.cpp support/PictureFixtures.cpp support/HostileFiles.cpp support/WatchedFifo.cpp)
list(TRANSFORM SW_WINDOWS_SUPPORT PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
add_library(slidewright_test_support STATIC ${SW_WINDOWS_SUPPORT})
target_include_directories(slidewright_test_support PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(slidewright_test_support PUBLIC slidewright_core GTest::gtest GTest::gmock
  PRIVATE JPEG::JPEG PNG::PNG GIF::GIF)
target_compile_definitions(slidewright_test_support PUBLIC
  SW_SOURCE_DIR="${PROJECT_SOURCE_DIR}" SW_BINARY_DIR="${PROJECT_BINARY_DIR}")

# Wine makes its prefix on the first run (several seconds); every test waits for it.
add_test(NAME windows.prefix COMMAND ${SW_WINE} cmd /c exit)
set_tests_properties(windows.prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${SW_WINE_ENVIRONMENT}" TIMEOUT 120)

# POSIX-only cases, as gtest filter patterns, and the cases that read our
# files back with Linux's own readers (Python's olefile and expat, libgsf):
# the documents the Windows build writes are read by the Linux build instead.
set(SW_POSIX_ONLY_TESTS
  "*Fifo*" "*FIFO*" "*Limit*" "*FullDisk*" "*DiskFull*" "*Permission*" "*ReadOnly*" "*Link*" "*Symlink*"
  UserName.IsTheAccountsFullNameElseItsLogin CompoundFile.IndependentReadersReadWhatWeWrite
  CompoundFile.LargeFileNeedsDifatSectors CompoundFile.ReadsFilesOfOtherWriters
  SummaryInfoTest.OlefileDecodesTheProperties ScriptWriter.ScriptIsWellFormedXmlWithTheSizeReport
  # A failed save needs a file size limit.
  SlidewrightDocTest.FailedSaveLeavesTheEarlierFile LocalPublishing.AScriptCutShortLeavesTheEarlierScriptInPlace
  # Cases written with POSIX paths; tests/windows holds their Windows forms.
  Metafile.PathLiesBesideTheLastScriptAndBearsTheDocumentName Playback.PlayAndViewScriptOpenOnlyExistingFiles
  LocalPublishing.WritesScriptAndMetafileAndSetsThePublishedPath JpegConversion.ProposedTargets
  # Decoded by Linux's djpeg.
  JpegWriter.ColourAndGreyDecodeToTheSourceSize JpegWriter.TopQualityStaysCloseToTheSource)

foreach(folder base model script pictures windows)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  # Saving's own cases are POSIX through and through (modes, FIFOs, links,
  # descriptors); tests/windows has the Windows ones.
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/base/SaveFileTest.cpp)
  # The recovery folder serves the editor, which the Windows build has not.
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/base/RecoveryStoreTest.cpp)
  add_executable(test_${folder} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_link_libraries(test_${folder} PRIVATE slidewright_test_support)
  if(folder STREQUAL "windows")
    target_sources(test_windows PRIVATE ${PROJECT_SOURCE_DIR}/src/platform/RegistryProfile.cpp)
    target_link_libraries(test_windows PRIVATE advapi32)
  endif()
  list(JOIN SW_POSIX_ONLY_TESTS ":" excluded)
  add_test(NAME windows.test_${folder} COMMAND ${SW_WINE} $<TARGET_FILE:test_${folder}> --gtest_filter=-${excluded})
  set_tests_properties(windows.test_${folder} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 600
    ENVIRONMENT "${SW_WINE_ENVIRONMENT}")
endforeach()
# The compound-file tests check the format's internal layout too.
target_include_directories(test_model PRIVATE ${PROJECT_SOURCE_DIR}/src/model)
