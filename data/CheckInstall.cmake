# Installs the build into a fresh prefix and checks that the installed program folder holds what
# the build's program folder holds: the executable and every shipped data file, nothing else.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DPROGRAM_DIR=... -DPREFIX=... -DINSTALL_DIR=... -P CheckInstall.cmake

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

# What the program folder must hold: the executable plus the tree of data/files.
file(GLOB_RECURSE expected RELATIVE ${SOURCE_DIR}/data/files LIST_DIRECTORIES false ${SOURCE_DIR}/data/files/*)
list(APPEND expected Veltranova)
list(SORT expected)

file(GLOB_RECURSE installed RELATIVE ${PREFIX}/${INSTALL_DIR} LIST_DIRECTORIES false ${PREFIX}/${INSTALL_DIR}/*)
# The desktop's launcher and icon go under share/, inside the folder only when it is the prefix.
list(FILTER installed EXCLUDE REGEX "^share/(applications|icons)/")
list(SORT installed)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed layout differs from the program folder\nexpected: ${expected}\ninstalled: ${installed}")
endif()
# The build's program folder holds the same (tests may add written folders such as Temp/ to it).
foreach(f ${expected})
    if(NOT EXISTS ${PROGRAM_DIR}/${f})
        message(FATAL_ERROR "missing from the program folder: ${f}")
    endif()
endforeach()
if(NOT IS_DIRECTORY ${PREFIX}/${INSTALL_DIR}/refdata OR NOT EXISTS ${PREFIX}/${INSTALL_DIR}/Veltranova.lan)
    message(FATAL_ERROR "installed program folder lacks refdata/ or Veltranova.lan")
endif()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "install layout matches the program folder")
