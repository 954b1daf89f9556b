# Fails when a source includes what the layer table (Layers.cmake) does not allow its folder: a
# header of another project folder, or a header of a Qt module. Qt headers are told apart by the
# module folder that holds them, so <QWidget>, <qwidget.h> and <QtWidgets/QWidget> are the same
# include; the compiler alone would not stop them, as every module is reachable through the
# shared Qt include folder.
# Usage: cmake -DROOT=<folder of the layer folders> -DQT_HEADERS=<Qt include folder>
#              [-DSOURCES="a.cpp;b.h"] -P CheckLayers.cmake
# Without SOURCES every .h and .cpp under ROOT is checked.

cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

if(NOT SOURCES)
    file(GLOB_RECURSE SOURCES ${ROOT}/*.h ${ROOT}/*.cpp)
endif()
file(GLOB qt_module_dirs LIST_DIRECTORIES true RELATIVE ${QT_HEADERS} ${QT_HEADERS}/Qt*)

# The Qt module of an include ("" when it is not a Qt header).
function(qt_module_of header out)
    set(module "")
    if(header MATCHES "^(Qt[A-Za-z]+)/" AND IS_DIRECTORY ${QT_HEADERS}/${CMAKE_MATCH_1})
        set(module ${CMAKE_MATCH_1})
    elseif(header MATCHES "^[Qq][^/]*$")
        foreach(dir ${qt_module_dirs})
            if(EXISTS ${QT_HEADERS}/${dir}/${header})
                set(module ${dir})
                break()
            endif()
        endforeach()
    endif()
    string(REGEX REPLACE "^Qt" "" module "${module}")
    set(${out} "${module}" PARENT_SCOPE)
endfunction()

set(bad "")
foreach(src ${SOURCES})
    file(RELATIVE_PATH rel ${ROOT} ${src})
    string(REGEX REPLACE "/.*" "" folder "${rel}")
    if(NOT folder IN_LIST VELTRANOVA_LAYERS)
        string(APPEND bad "\n  ${rel}: the folder ${folder} has no rule in Layers.cmake")
        continue()
    endif()
    set(folders ${folder} ${VELTRANOVA_LAYER_${folder}_FOLDERS})
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(line ${lines})
        string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*" "\\1" header "${line}")
        # A project header: its first folder is a layer (or a folder beside them).
        set(target "")
        if(header MATCHES "^([^/]+)/")
            set(target ${CMAKE_MATCH_1})
        endif()
        if(target AND (target IN_LIST VELTRANOVA_LAYERS OR IS_DIRECTORY ${ROOT}/${target}))
            if(NOT target IN_LIST folders)
                string(APPEND bad "\n  ${rel}: ${folder} may not include ${header}")
            endif()
            continue()
        endif()
        qt_module_of("${header}" module)
        if(module AND NOT module IN_LIST VELTRANOVA_LAYER_${folder}_QT)
            string(APPEND bad "\n  ${rel}: ${folder} may not include the Qt module ${module} (${header})")
        endif()
    endforeach()
endforeach()
if(bad)
    message(FATAL_ERROR "includes the layers do not allow:${bad}")
endif()
