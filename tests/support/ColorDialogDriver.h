#pragma once
// Drives the modal colour dialog that a widget opens: a timer polls for the
// visible QColorDialog and, once it is up, runs an action inside its event
// loop; the action ends the dialog with accept() or reject(). Unlike a
// ModalResponder it outlives the scope that starts it, so a test may start it
// in one helper and let the widget open the dialog later.

#include <QApplication>
#include <QColorDialog>
#include <QTimer>

#include <functional>

namespace hmtest {

inline QColorDialog* visibleColorDialog()
{
    if (auto* d = qobject_cast<QColorDialog*>(QApplication::activeModalWidget()))
        if (d->isVisible())
            return d;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QColorDialog*>(w))
            if (d->isVisible())
                return d;
    return nullptr;
}

inline void whenColorDialogOpens(std::function<void(QColorDialog*)> act)
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        QColorDialog* dialog = visibleColorDialog();
        if (!dialog)
            return;
        poll->stop();
        poll->deleteLater();
        act(dialog);
    });
    poll->start();
}

} // namespace hmtest
