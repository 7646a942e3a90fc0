# Each library folder builds every .cpp it holds into a static library
# sv_<folder>; its headers are included as "<folder>/<name>.h".
function(sv_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${name}/*.cpp)
  add_library(sv_${name} STATIC ${sources})
  target_include_directories(sv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS ARGN)
    target_link_libraries(sv_${name} PUBLIC sv_${dep})
  endforeach()
endfunction()

# programs/<name>/ holds a flow and its main.cpp; the flow without main.cpp
# is also a library (sv_program_<name>) so that the tests can drive it.
function(sv_program name)
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/programs/${name}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/main\\.cpp$")
  add_library(sv_program_${name} STATIC ${sources})
  target_include_directories(sv_program_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  foreach(dep IN LISTS ARGN)
    target_link_libraries(sv_program_${name} PUBLIC sv_${dep})
  endforeach()
  add_executable(${name} ${PROJECT_SOURCE_DIR}/programs/${name}/main.cpp)
  target_link_libraries(${name} PRIVATE sv_program_${name})
  # The programs of the suite, for the target that builds them all (suite).
  set_property(GLOBAL APPEND PROPERTY SV_PROGRAMS ${name})
endfunction()
