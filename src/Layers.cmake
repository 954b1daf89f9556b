# The layers of the program: for each folder of src/, the other folders and the Qt modules its
# sources may include (a folder may always include its own headers). The build stops on an
# include the table does not allow (CheckLayers.cmake); a new folder needs its rule here first.
# A layer made of components keeps its sources in one sub-folder per component, each a row of its
# own: the sibling components it may include; its Qt modules are the layer's. A layer that may
# include such a layer may include every component of it.

set(VELTRANOVA_LAYERS "")
macro(veltranova_layer folder)
    cmake_parse_arguments(LAYER "" "" "FOLDERS;QT" ${ARGN})
    list(APPEND VELTRANOVA_LAYERS ${folder})
    set(VELTRANOVA_LAYER_${folder}_FOLDERS ${LAYER_FOLDERS})
    set(VELTRANOVA_LAYER_${folder}_QT ${LAYER_QT})
endmacro()
macro(veltranova_component layer component)
    cmake_parse_arguments(COMPONENT "" "" "FOLDERS" ${ARGN})
    list(APPEND VELTRANOVA_LAYER_${layer}_COMPONENTS ${component})
    set(VELTRANOVA_COMPONENT_${layer}/${component}_FOLDERS "")
    foreach(sibling ${COMPONENT_FOLDERS})
        list(APPEND VELTRANOVA_COMPONENT_${layer}/${component}_FOLDERS ${layer}/${sibling})
    endforeach()
endmacro()

# The outside components: the core library, no GUI at all. The value conversions, the small
# services (clock, configuration folder, web addresses, opening a page, the running instance),
# the language and the reference data (CSV tables, municipalities, tax code, the reference-data
# component) stand alone; the settings store and the data component use the values and the
# services.
veltranova_layer(interfaces QT Core Sql)
veltranova_component(interfaces values)
veltranova_component(interfaces services)
veltranova_component(interfaces language)
veltranova_component(interfaces refdata)
veltranova_component(interfaces settings FOLDERS values services)
veltranova_component(interfaces data FOLDERS values services)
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
