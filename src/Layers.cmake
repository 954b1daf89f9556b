# The layers of the program: for each folder of src/, the other folders and the Qt modules its
# sources may include (a folder may always include its own headers). The build stops on an
# include the table does not allow (CheckLayers.cmake); a new folder needs its rule here first.

set(VELTRANOVA_LAYERS "")
macro(veltranova_layer folder)
    cmake_parse_arguments(LAYER "" "" "FOLDERS;QT" ${ARGN})
    list(APPEND VELTRANOVA_LAYERS ${folder})
    set(VELTRANOVA_LAYER_${folder}_FOLDERS ${LAYER_FOLDERS})
    set(VELTRANOVA_LAYER_${folder}_QT ${LAYER_QT})
endmacro()

# The outside components: the core library, no GUI at all.
veltranova_layer(interfaces QT Core Sql)
# The report engine (page model and layout) and the exporters write files, they show nothing:
# no widgets.
veltranova_layer(reportengine FOLDERS interfaces QT Core Gui Sql)
veltranova_layer(export FOLDERS interfaces reportengine QT Core Gui Sql)
# The stand-ins for the platform controls (the report preview among them).
veltranova_layer(platform FOLDERS interfaces reportengine export
    QT Core Gui Widgets Multimedia PrintSupport Charts)
# The program's own windows, from the shared frame upwards. The start-up reaches the main window
# and the control panel through factories, the main window reaches the panel through a hook.
set(gui_modules Core Gui Widgets Multimedia PrintSupport Charts Sql)
veltranova_layer(frame FOLDERS interfaces reportengine export platform QT ${gui_modules})
veltranova_layer(records FOLDERS interfaces reportengine export platform frame QT ${gui_modules})
veltranova_layer(reference FOLDERS interfaces reportengine export platform frame QT ${gui_modules})
veltranova_layer(admin FOLDERS interfaces reportengine export platform frame QT ${gui_modules})
veltranova_layer(reports FOLDERS interfaces reportengine export platform frame QT ${gui_modules})
veltranova_layer(mainwindow FOLDERS interfaces reportengine export platform frame records reports reference QT ${gui_modules})
# The executable puts the windows together.
veltranova_layer(app FOLDERS interfaces reportengine export platform frame records reports reference admin mainwindow
    QT ${gui_modules})
unset(gui_modules)
