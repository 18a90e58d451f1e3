/*
 * Polls the application's visible modal widgets on timers, so that code blocked in a widget's
 * exec() loop is still served from inside that loop. A ModalWatch waits for an untaken widget that
 * its matcher accepts, marks it with a dynamic property so that other watches skip it, installs a
 * hide filter, runs the action, and then waits for the widget to hide. A timeout on either side
 * fails the test and closes widgets so that exec() returns. DialogCounter rejects whatever dialog
 * is the active modal widget on each tick. ModalWatchdog notes when each untaken modal widget
 * first appears and closes one that stays past its timeout.
 */
#include "support/ModalResponder.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace hmtest {

namespace {

// Marks a widget that a responder took, so that no other one takes it too.
const char* const TAKEN = "hmtestModalTaken";

// The visible modal widgets, the active one first.
QWidgetList visibleModalWidgets()
{
    QWidgetList list;
    if (QWidget* active = QApplication::activeModalWidget())
        if (active->isVisible())
            list << active;
    // The other top-level widgets follow in Qt's list order; the contains check keeps the active
    // one from appearing twice.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isModal() && !list.contains(w))
            list << w;
    return list;
}

std::string describeOpenModals()
{
    std::string text;
    for (QWidget* w : visibleModalWidgets())
        text += std::string(text.empty() ? "" : ", ") + w->metaObject()->className() + " \""
            + w->windowTitle().toStdString() + "\"";
    // An empty list becomes "none", so a failure message never ends right after its colon.
    return text.empty() ? "none" : text;
}

// A widget for a failure message: its type, its title and, for a message
// box, its text.
std::string describeWidget(QWidget* w)
{
    std::string text
        = std::string(w->metaObject()->className()) + " \"" + w->windowTitle().toStdString() + "\"";
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        text += ": \"" + box->text().toStdString() + "\"";
        if (!box->informativeText().isEmpty())
            text += " (" + box->informativeText().toStdString() + ")";
    }
    return text;
}

} // namespace

void closeModalWidget(QWidget* widget)
{
    // Rejecting a dialog makes its exec() return Rejected; a plain modal widget has no result and
    // is only closed.
    if (auto* dialog = qobject_cast<QDialog*>(widget))
        dialog->reject();
    else
        widget->close();
}

DialogCounter::DialogCounter() : timer_(std::make_unique<QTimer>())
{
    // A zero interval fires whenever the running event loop handles timers, including a dialog's
    // own exec() loop, so a dialog is rejected soon after it becomes the active modal widget.
    timer_->setInterval(0);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] {
        // With no active modal widget, or a non-dialog one, the cast yields null and nothing is
        // counted.
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            ++count_;
            dialog->reject();
        }
    });
    timer_->start();
}

DialogCounter::~DialogCounter() = default;

void DialogCounter::stop() { timer_->stop(); }

// Notices when the answered widget hides: the answer is complete then, and
// the widget may be taken again if it is shown again.
class ModalWatch::HideFilter : public QObject {
public:
    explicit HideFilter(ModalWatch& watch) : watch_(watch) { }
    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only a hide of the widget this watch took counts; returning false lets the event still
        // reach the widget.
        if (event->type() == QEvent::Hide && object == watch_.widget_)
            watch_.release();
        return false;
    }

private:
    ModalWatch& watch_;
};

ModalWatch::ModalWatch(std::string typeName, std::function<bool(QWidget*)> matches,
    std::function<void(QWidget*)> act, int timeoutMs)
    : typeName_(std::move(typeName)), matches_(std::move(matches)), act_(std::move(act)),
      timeoutMs_(timeoutMs), timer_(std::make_unique<QTimer>()),
      filter_(std::make_unique<HideFilter>(*this))
{
    // clock_ times the wait for the widget first and, after poll restarts it, the time the widget
    // may stay open after the action.
    clock_.start();
    timer_->setInterval(10);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
    timer_->start();
}

ModalWatch::~ModalWatch()
{
    timer_->stop();
    // Only a watch still Waiting reports here: TimedOut already reported in poll, and the other
    // states mean the action ran.
    if (state_ == State::Waiting)
        ADD_FAILURE() << "no modal " << typeName_ << " opened";
    // widget_ is a QPointer, so a widget deleted in the meantime reads null and is skipped.
    if (widget_) {
        widget_->removeEventFilter(filter_.get());
        // A widget still shown keeps its mark; a hidden one loses it and may be taken again when
        // shown again.
        if (!widget_->isVisible())
            widget_->setProperty(TAKEN, QVariant());
    }
}

QWidget* ModalWatch::findWidget() const
{
    // The active modal widget comes first, so a dialog opened on top of another is found before
    // the one beneath it.
    for (QWidget* w : visibleModalWidgets())
        if (!w->property(TAKEN).toBool() && matches_(w))
            return w;
    return nullptr;
}

void ModalWatch::release()
{
    // Reached from the hide filter and from poll; clearing the mark lets a later watch take the
    // same widget when it is shown again.
    if (widget_) {
        widget_->removeEventFilter(filter_.get());
        widget_->setProperty(TAKEN, QVariant());
    }
    // In Acting the hide arrives while act_ is still running inside poll; poll stops the timer
    // itself once act_ returns and sees Done.
    if (state_ == State::Answered)
        timer_->stop();
    if (state_ == State::Answered || state_ == State::Acting)
        state_ = State::Done;
}

void ModalWatch::poll()
{
    if (state_ == State::Waiting) {
        if (QWidget* w = findWidget()) {
            widget_ = w;
            // The mark and filter go on before act_ runs, because an action that clicks a button
            // hides the widget at once, and that hide must reach release().
            w->setProperty(TAKEN, true);
            w->installEventFilter(filter_.get());
            state_ = State::Acting;
            act_(w);
            // The action may have closed the widget already (state Done).
            if (state_ == State::Acting) {
                state_ = State::Answered;
                // Restarting the clock begins the second timeout, counted from the end of the
                // action.
                clock_.restart();
            } else {
                timer_->stop();
            }
            return;
        }
        if (clock_.elapsed() > timeoutMs_) {
            state_ = State::TimedOut;
            timer_->stop();
            ADD_FAILURE() << "no modal " << typeName_ << " opened within " << timeoutMs_
                          << " ms; open modal widgets: " << describeOpenModals();
            // Every visible modal widget is closed, not only matching ones, so that the exec() the
            // test is blocked in returns and the failure shows instead of a hang.
            for (QWidget* w : visibleModalWidgets())
                closeModalWidget(w);
        }
        return;
    }
    if (state_ == State::Answered && (!widget_ || !widget_->isVisible())) {
        release(); // gone without a hide event (deleted, say)
        return;
    }
    if (state_ == State::Answered && clock_.elapsed() > timeoutMs_) {
        timer_->stop();
        ADD_FAILURE() << "the " << typeName_ << " was still open " << timeoutMs_
                      << " ms after it was answered";
        QWidget* w = widget_;
        // Releasing before closing removes the filter, so the hide caused by the close does not
        // enter release() again.
        release();
        if (w)
            closeModalWidget(w);
    }
}

ModalWatchdog::ModalWatchdog(int timeoutMs)
    : timeoutMs_(timeoutMs), timer_(std::make_unique<QTimer>())
{
    clock_.start();
    timer_->setInterval(50);
    QObject::connect(timer_.get(), &QTimer::timeout, [this] { poll(); });
    timer_->start();
}

ModalWatchdog::~ModalWatchdog() { timer_->stop(); }

void ModalWatchdog::poll()
{
    // One snapshot per poll, so the pruning and the loop below see the same set of widgets.
    const QWidgetList open = visibleModalWidgets();
    const auto taken = [](QWidget* w) { return w->property(TAKEN).toBool(); };
    // A widget that closed, or that a responder took, starts afresh when it
    // is shown again untaken.
    seen_.erase(std::remove_if(seen_.begin(), seen_.end(),
                    [&](const Seen& s) {
                        // A null QPointer means the widget was deleted.
                        return !s.widget || !open.contains(s.widget) || taken(s.widget);
                    }),
        seen_.end());
    const qint64 now = clock_.elapsed();
    for (QWidget* w : open) {
        if (taken(w))
            continue;
        const auto it = std::find_if(
            seen_.begin(), seen_.end(), [w](const Seen& s) { return s.widget == w; });
        if (it == seen_.end()) {
            seen_.push_back({w, now});
            continue;
        }
        // With timeoutMs 200, a widget first seen at 1000 ms is closed on the first poll where now
        // exceeds 1200.
        if (now - it->since <= timeoutMs_)
            continue;
        // Dropped from the list first; if the widget is shown again it starts a new period.
        seen_.erase(it);
        ADD_FAILURE() << "a modal " << describeWidget(w) << " was open for " << timeoutMs_
                      << " ms and nothing answered it; it was closed";
        // One at a time: closing may end an event loop that others wait in.
        closeModalWidget(w);
        return;
    }
}

} // namespace hmtest
