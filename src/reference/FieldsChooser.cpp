#include "reference/FieldsChooser.h"

#include "frame/FunzioniVeltranova.h"
#include "platform/FieldChooser.h"

#include <QPointer>

#include <algorithm>

namespace {

// The margin around FieldChooser1, in pixels.
constexpr int kMargin = 4;

QPointer<FieldsChooser> g_current;

} // namespace

FieldsChooser::FieldsChooser(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName(QStringLiteral("FieldsChooser"));
    setAttribute(Qt::WA_DeleteOnClose);
    FieldChooser1 = new FieldChooser(this);
    FieldChooser1->setObjectName(QStringLiteral("FieldChooser1"));
    resize(240, 320);
}

FieldsChooser::~FieldsChooser() = default;

void FieldsChooser::Form_Load() {
    PrepareForm(this, false, true);
    setWindowTitle(QStringLiteral("Scegli le colonne"));
    Form_Resize();
}

void FieldsChooser::Form_Resize() {
    FieldChooser1->setGeometry(kMargin, kMargin, std::max(0, width() - 2 * kMargin),
                               std::max(0, height() - 2 * kMargin));
}

void FieldsChooser::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Form_Resize();
}

FieldsChooser* FieldsChooser::current() {
    return g_current;
}

void FieldsChooser::unload() {
    delete g_current.data();
}

FieldsChooser* FieldsChooser::load(QWidget* owner) {
    unload();
    g_current = new FieldsChooser(owner);
    g_current->Form_Load();
    return g_current;
}
