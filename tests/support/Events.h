#pragma once
// Input events sent straight to a widget, as the window system would deliver
// them, for the widgets whose tests need more than QTest's clicks: wheel
// turns, presses and moves with buttons held, and keys pressed or released.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>

namespace hmtest {

// A wheel turn by `delta` (in eighths of a degree) at (10, 10).
inline void wheel(QWidget* widget, QPoint delta)
{
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), delta, Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// A mouse event of `type` at `pos` for `button`, with `buttons` held.
inline void mouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A key press or release without modifiers.
inline void sendKey(QWidget* widget, QEvent::Type type, int key)
{
    QKeyEvent event(type, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void key(QWidget* widget, Qt::Key code) { sendKey(widget, QEvent::KeyPress, code); }

} // namespace hmtest
