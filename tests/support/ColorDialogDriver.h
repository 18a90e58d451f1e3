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

// While it lives, rejects every colour dialog that opens and counts them:
// a widget that should ask through Prompts but opens Qt's dialog itself
// fails its test instead of waiting for a user.
class UnexpectedColorDialogs {
public:
    UnexpectedColorDialogs()
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QColorDialog* d = visibleColorDialog()) {
                ++count;
                d->reject();
            }
        });
        timer_.start(20);
    }
    int count = 0;

private:
    QTimer timer_;
};

} // namespace hmtest
