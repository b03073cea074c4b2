# Build speed: ccache when installed, and shared precompiled headers for the Qt and standard headers.
#
# ccache: the cache is keyed on paths relative to the source tree, so clones and worktrees share hits.
find_program(PIXORA_CCACHE ccache)
if(PIXORA_CCACHE)
  set(launcher ${CMAKE_COMMAND} -E env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime CCACHE_NOHASHDIR=1
      ${PIXORA_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
endif()

option(PIXORA_PCH "Precompile the common Qt and standard headers" ON)

# One precompiled header for the libraries and one for the tests; every other target reuses them,
# so each is compiled once per build instead of once per target.
if(PIXORA_PCH)
  add_library(pixora_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch_anchor.cpp)
  target_link_libraries(pixora_pch PRIVATE Qt6::Widgets)
  target_precompile_headers(pixora_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/pixora_pch.h)
  set_target_properties(pixora_pch PROPERTIES AUTOMOC OFF)
endif()

function(pixora_use_pch target)
  if(PIXORA_PCH)
    target_precompile_headers(${target} REUSE_FROM pixora_pch)
  endif()
endfunction()

function(pixora_add_test_pch)
  if(PIXORA_PCH)
    add_library(pixora_test_pch OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/pch_anchor.cpp)
    target_include_directories(pixora_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch)
    # Not Qt Test: it defines QT_TESTCASE_BUILDDIR per test folder, which would make one shared header
    # unusable for every test but the first.
    target_link_libraries(pixora_test_pch PRIVATE Qt6::Widgets GTest::gtest GTest::gmock)
    target_precompile_headers(pixora_test_pch PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/pixora_test_pch.h)
    set_target_properties(pixora_test_pch PROPERTIES AUTOMOC OFF)
  endif()
endfunction()

function(pixora_use_test_pch target)
  if(PIXORA_PCH)
    target_precompile_headers(${target} REUSE_FROM pixora_test_pch)
  endif()
endfunction()
