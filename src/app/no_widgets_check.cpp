// Built only by the layering test: the core library must not see the widgets module.
#include <QWidget>
