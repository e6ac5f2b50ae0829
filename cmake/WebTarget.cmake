# The browser build's outputs in the build folder: peekshot.js + peekshot.wasm + peekshot.data (the content
# package), the page (index.html, page.js), and peekshot_web_tests.js, the shims' tests run by node.
set(PEEKSHOT_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "Interface font packaged")
# The font is cut down to the characters the interface's atlas bakes (U+0020-007E and U+00A0-00FF,
# platform/render/Font.cpp): about 22 KB in the package instead of 0.76 MB, drawn the same (the outlines and metrics
# of those characters are kept). Without Debian's fonttools the whole font is packaged.
find_program(PEEKSHOT_PYFTSUBSET pyftsubset)
if(PEEKSHOT_PYFTSUBSET)
  set(PEEKSHOT_WEB_PACKAGED_FONT ${CMAKE_BINARY_DIR}/interface.ttf)
  add_custom_command(OUTPUT ${PEEKSHOT_WEB_PACKAGED_FONT}
    COMMAND ${PEEKSHOT_PYFTSUBSET} ${PEEKSHOT_WEB_FONT} --unicodes=U+0020-007E,U+00A0-00FF --no-hinting
            --drop-tables+=FFTM --output-file=${PEEKSHOT_WEB_PACKAGED_FONT}
    DEPENDS ${PEEKSHOT_WEB_FONT} VERBATIM)
  add_custom_target(peekshot_web_font DEPENDS ${PEEKSHOT_WEB_PACKAGED_FONT})
  add_dependencies(peekshot peekshot_web_font)
else()
  message(STATUS "pyftsubset not found (Debian's fonttools): the whole interface font is packaged")
  set(PEEKSHOT_WEB_PACKAGED_FONT ${PEEKSHOT_WEB_FONT})
endif()
set_target_properties(peekshot PROPERTIES SUFFIX ".js")
# The draw-list collection runs every frame over every renderer, and is the largest share of the browser's frame
# with drawing or without: the renderer's files are compiled for speed (-O2, about 80 KB more wasm, the frame
# about a tenth cheaper). Their own flags take them out of the folder's unity unit and its precompiled header.
file(GLOB PEEKSHOT_WEB_FAST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/render/*.cpp)
set_source_files_properties(${PEEKSHOT_WEB_FAST_SOURCES} PROPERTIES COMPILE_OPTIONS -O2 SKIP_PRECOMPILE_HEADERS ON)
target_link_options(peekshot PRIVATE
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/content@/content"
  "SHELL:--preload-file ${PEEKSHOT_WEB_PACKAGED_FONT}@/content/fonts/interface.ttf"
  -sENVIRONMENT=web -sFORCE_FILESYSTEM=1 -sEXPORTED_RUNTIME_METHODS=ccall -sEXIT_RUNTIME=0 -sINITIAL_MEMORY=134217728)
# The page and its script are copied after each link (below): a change to them relinks, so that it is copied.
set_property(TARGET peekshot APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/app/web/pre.js" "${PEEKSHOT_WEB_PACKAGED_FONT}"
             "${CMAKE_SOURCE_DIR}/app/web/index.html" "${CMAKE_SOURCE_DIR}/app/web/page.js")
# The package is rebuilt when any content file changes.
file(GLOB_RECURSE PEEKSHOT_CONTENT_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/content/*)
set_property(TARGET peekshot APPEND PROPERTY LINK_DEPENDS ${PEEKSHOT_CONTENT_FILES})
add_custom_command(TARGET peekshot POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/app/web/index.html
          ${CMAKE_SOURCE_DIR}/app/web/page.js $<TARGET_FILE_DIR:peekshot>)

# The navigation worker (peekshot_nav_worker.js + .wasm beside the page): builds navigation meshes in a Web
# Worker while the page runs its frames. Only the build and its wire format, over Recast and Detour.
add_executable(peekshot_nav_worker app/browser_nav_worker.cpp platform/nav/NavMeshBuilder.cpp
               platform/nav/NavMeshWire.cpp)
set_target_properties(peekshot_nav_worker PROPERTIES SUFFIX ".js")
target_include_directories(peekshot_nav_worker PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(peekshot_nav_worker SYSTEM PRIVATE $<TARGET_PROPERTY:peekshot_deps,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(peekshot_nav_worker PRIVATE $<TARGET_PROPERTY:peekshot_deps,INTERFACE_COMPILE_DEFINITIONS>)
target_compile_options(peekshot_nav_worker PRIVATE ${PEEKSHOT_WARNINGS} -fno-exceptions)
target_link_libraries(peekshot_nav_worker PRIVATE web_detour web_recast)
target_link_options(peekshot_nav_worker PRIVATE -fno-exceptions -sBUILD_AS_WORKER=1 -sENVIRONMENT=worker
  -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=0 -sEXPORTED_FUNCTIONS=_peekshot_nav_build,_main)
add_dependencies(peekshot peekshot_nav_worker)

# GoogleTest from Debian's sources, built with em++.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${PEEKSHOT_WEB_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# Without exceptions, like the game (cmake/WebDependencies.cmake).
target_compile_options(gtest PRIVATE -fno-exceptions)
target_compile_options(gtest_main PRIVATE -fno-exceptions)
# The tests of what the shims stand in for, and of what is printed with them, on this target too.
set(PEEKSHOT_WEB_TEST_SOURCES)
foreach(test core/FloatCharsTest.cpp core/PoolResourceTest.cpp core/ClockTest.cpp core/InlineCallTest.cpp core/TypeNameTest.cpp ui/NumberTextTest.cpp)
  if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${test})
    list(APPEND PEEKSHOT_WEB_TEST_SOURCES ${CMAKE_SOURCE_DIR}/tests/${test})
  endif()
endforeach()
add_executable(peekshot_web_tests ${PEEKSHOT_WEB_TEST_SOURCES})
set_target_properties(peekshot_web_tests PROPERTIES SUFFIX ".js")
target_compile_options(peekshot_web_tests PRIVATE ${PEEKSHOT_WARNINGS})
target_link_libraries(peekshot_web_tests PRIVATE peekshot_game gtest gtest_main)
target_link_options(peekshot_web_tests PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1)
