# SPDX-License-Identifier: GPL-3.0-or-later
# One interface target carries the warning set; each target links it.
add_library(galerion_warnings INTERFACE)
target_compile_options(galerion_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion)
# GCC 12 reports false overlaps in inlined std::string concatenation at -O3 (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_compile_options(galerion_warnings INTERFACE -Wno-restrict)
endif()
if(GALERION_WERROR)
  target_compile_options(galerion_warnings INTERFACE -Werror)
endif()

# Helper: an executable that belongs in the program folder.
function(galerion_program target)
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${GALERION_PROGRAM_DIR}"
    BUILD_RPATH_USE_ORIGIN ON)
endfunction()
