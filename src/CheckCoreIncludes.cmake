# Fails when a source of the core library includes a Qt GUI or widget header by its module path
# (<QtWidgets/QWidget>, <QtGui/QColor>): the core links Qt Core and Sql only, and the module
# folders are reachable through the shared Qt include folder, so the compiler alone would not stop it.
# Usage: cmake -DSOURCES="a.cpp;b.h" -P CheckCoreIncludes.cmake

set(bad "")
foreach(src ${SOURCES})
    file(STRINGS ${src} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]Qt(Widgets|Gui|Charts|PrintSupport|Multimedia)[/>\"]")
    if(lines)
        string(APPEND bad "\n  ${src}: ${lines}")
    endif()
endforeach()
if(bad)
    message(FATAL_ERROR "the core library may not include GUI or widget headers:${bad}")
endif()
