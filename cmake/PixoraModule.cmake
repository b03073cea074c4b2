# pixora_module(<folder> DEPS <targets...> [PLAIN_DEPS <targets...>])
# Builds src/<folder> as the static library pixora_<folder> from every source file in that folder
# (sub-folders included), so adding a file never needs a CMake edit.
#
# Files under src/<folder>/plain/ use neither Qt nor anything built on it. They form the library
# pixora_<folder>_plain (linked by pixora_<folder>), so a program that needs only them, such as the
# quick path of the `pixora` command, starts without loading Qt. PLAIN_DEPS are that library's own.
function(pixora_module folder)
  cmake_parse_arguments(M "" "" "DEPS;PLAIN_DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(target pixora_${folder})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  set(plain ${sources})
  list(FILTER plain INCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/plain/")
  list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/plain/")
  set(plain_cpp ${plain})
  list(FILTER plain_cpp INCLUDE REGEX "\\.cpp$")
  if(plain_cpp)
    add_library(${target}_plain STATIC ${plain})
    target_include_directories(${target}_plain PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target}_plain PUBLIC ${M_PLAIN_DEPS})
    set_target_properties(${target}_plain PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
    list(APPEND M_DEPS ${target}_plain)
  endif()
  set(cpp ${sources})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  if(cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${M_DEPS})
    pixora_use_pch(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()
