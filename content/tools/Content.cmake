# The content pipeline: everything the program reads from its working folder.
#
# The content folder (THORNWALL_CONTENT_DIR, the build folder by default)
# receives:
# - every file under content/ except content/tools/, copied as it is;
# - what the content tools draw and synthesise: each content/tools/<name>.cpp
#   is a program built on the content kit (content/tools/kit/, cairo and
#   libsndfile) and run as  <name> CONTENT_FOLDER STAMP; it writes its files
#   (only those whose bytes changed) and a stamp that lists them. It runs again
#   only when the program (so its source or the kit) or a file below
#   content/tools/<name>/ (its inputs, if it has any) changed;
# - the fonts listed below, copied from the Debian packages that install them
#   (tools/packages.txt).
# A stale scrambled copy ("<name>e") of a file that is copied or rewritten is
# removed, so that the program makes it anew from the fresh file.
#
# content_check (content/tools/check/) checks the result; ctest runs it.
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
set(THORNWALL_CONTENT_DIR ${CMAKE_BINARY_DIR} CACHE PATH "Folder the content is written to")
set(content_dir ${THORNWALL_CONTENT_DIR})
set(content_src ${CMAKE_SOURCE_DIR}/content)

# Friendly free fonts: Comfortaa (rounded, for titles and buttons) and
# Quicksand (rounded, for running text). DejaVu stays the system fallback.
set(content_fonts
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf
  /usr/share/fonts/truetype/comfortaa/Comfortaa-Regular.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Bold.ttf
  /usr/share/fonts/truetype/quicksand/Quicksand-Regular.ttf)

# The content kit: the house style, pictures, sheets, output and sounds.
file(GLOB content_kit_srcs CONFIGURE_DEPENDS ${content_src}/tools/kit/*.cpp)
add_library(contentkit STATIC ${content_kit_srcs})
target_include_directories(contentkit PUBLIC ${CMAKE_SOURCE_DIR})
# The portraits' loop movies are SWF movies: the kit writes them with the SWF
# writer.
target_link_libraries(contentkit PUBLIC PkgConfig::CAIRO PRIVATE PkgConfig::SNDFILE PNG::PNG JPEG::JPEG swfwriter)

# The SWF writer (content/tools/swf/), used by the movies tool, the kit's
# portrait loops and the tests of the movie library.
add_library(swfwriter STATIC ${content_src}/tools/swf/SwfWriter.cpp)
target_include_directories(swfwriter PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(swfwriter PRIVATE ZLIB::ZLIB)

set(content_outputs)

# Copied sources.
file(GLOB_RECURSE content_srcs CONFIGURE_DEPENDS RELATIVE ${content_src} ${content_src}/*)
foreach(rel ${content_srcs})
  if(rel MATCHES "^tools/")
    continue()
  endif()
  add_custom_command(OUTPUT ${content_dir}/${rel}
    COMMAND ${CMAKE_COMMAND} -E copy ${content_src}/${rel} ${content_dir}/${rel}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${content_dir}/${rel}e
    DEPENDS ${content_src}/${rel}
    COMMENT "Content ${rel}")
  list(APPEND content_outputs ${content_dir}/${rel})
endforeach()

# Fonts.
foreach(font ${content_fonts})
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT ${content_dir}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${font} ${content_dir}/fonts/${name}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${content_dir}/fonts/${name}e
    DEPENDS ${font}
    COMMENT "Content fonts/${name}")
  list(APPEND content_outputs ${content_dir}/fonts/${name})
endforeach()

# Generators.
file(GLOB content_tools CONFIGURE_DEPENDS ${content_src}/tools/*.cpp)
foreach(src ${content_tools})
  get_filename_component(name ${src} NAME_WE)
  add_executable(content_${name} ${src})
  target_link_libraries(content_${name} PRIVATE contentkit)
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${content_src}/tools/${name}/*)
  set(stamp ${CMAKE_BINARY_DIR}/content-stamps/${name}.stamp)
  if(name STREQUAL "movies")
    target_link_libraries(content_${name} PRIVATE swfwriter)
  endif()
  add_custom_command(OUTPUT ${stamp}
    COMMAND content_${name} ${content_dir} ${stamp}
    DEPENDS content_${name} ${inputs}
    WORKING_DIRECTORY ${content_src}/tools
    COMMENT "Content from ${name}")
  list(APPEND content_outputs ${stamp})
endforeach()

add_custom_target(content ALL DEPENDS ${content_outputs})

# The content check: a library (for its tests) and its program.
file(GLOB content_check_srcs CONFIGURE_DEPENDS ${content_src}/tools/check/*.cpp)
list(FILTER content_check_srcs EXCLUDE REGEX "/content_check_main\\.cpp$")
add_library(contentcheck STATIC ${content_check_srcs})
target_include_directories(contentcheck PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(contentcheck SYSTEM PRIVATE ${TINYXML_INCLUDE_DIR})
# The game's own readers check the levels (the level files and their level XML).
target_link_libraries(contentcheck PUBLIC game shell platform PRIVATE ${TINYXML_LIBRARY})
add_executable(content_check ${content_src}/tools/check/content_check_main.cpp)
target_link_libraries(content_check PRIVATE contentcheck)
add_dependencies(content_check content levels)
# The folders of the content: those below content/ and those the tools and
# the font copies write.
file(GLOB content_top LIST_DIRECTORIES true RELATIVE ${content_src} ${content_src}/*)
list(FILTER content_top EXCLUDE REGEX "^tools$")
list(APPEND content_top images sounds fonts icons levels movies)
list(REMOVE_DUPLICATES content_top)
list(SORT content_top)
add_test(NAME content_check COMMAND content_check ${content_dir} ${content_top})

# Content tests: tests/content/<name>_test.cpp.
file(GLOB_RECURSE content_tests CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/content/*_test.cpp)
foreach(src ${content_tests})
  get_filename_component(name ${src} NAME_WE)
  add_executable(test_content_${name} ${src})
  target_link_libraries(test_content_${name} PRIVATE contentkit contentcheck testsupport testmain
    GTest::gtest GTest::gmock)
  target_compile_definitions(test_content_${name} PRIVATE
    CONTENT_TOOLS_DIR="${CMAKE_BINARY_DIR}" CONTENT_SOURCE_DIR="${content_src}")
  add_dependencies(test_content_${name} content levels)
  gtest_discover_tests(test_content_${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES ENVIRONMENT "THORNWALL_HEADLESS=1"
    DISCOVERY_TIMEOUT 60)
endforeach()
