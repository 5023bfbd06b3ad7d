/*
 * Pushes the wait pointer onto the application's override stack and counts the pushes, so Pop and
 * the destructor remove only this object's own.
 */
#include "support/ui/mouse_pointer.h"

#include <QCursor>
#include <QGuiApplication>

namespace quorvel {

OverrideBusyPointer::~OverrideBusyPointer() {
    while (depth_ > 0)
        Pop();
}

void OverrideBusyPointer::Push() {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++depth_;
}

void OverrideBusyPointer::Pop() {
    if (depth_ == 0) return;
    QGuiApplication::restoreOverrideCursor();
    --depth_;
}

} // namespace quorvel
