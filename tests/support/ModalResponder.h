#pragma once
// Answers a modal widget that the code under test opens (usually with
// exec()): the responder waits for a visible modal widget of the given type,
// acts on it inside the widget's own event loop, and makes sure the test
// never hangs. When no such widget opens within the timeout, the test fails
// and every open modal widget is closed; when the widget is still open the
// timeout after the action, the test fails and the widget is closed.
//
//   hmtest::ModalResponder<QMessageBox> answer([](QMessageBox* box) {
//       EXPECT_EQ(box->text(), "Shall the selected setting be really removed?");
//       box->button(QMessageBox::No)->click();
//   });
//   removeButton->click(); // opens the box with exec()
//   EXPECT_TRUE(answer.answered());
//
// A responder answers one widget, from its construction on; a widget is
// answered by one responder. For several widgets in a row, create one
// responder per widget before the first opens: they answer in the order of
// their creation. A responder that ends without having answered fails the
// test.

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QTimer;

namespace hmtest {

// How long a responder waits, in milliseconds: for its widget to open, and
// for the widget to close after the action.
inline constexpr int modalTimeoutMs = 5000;

// The type-free part; use ModalResponder<W>.
class ModalWatch {
public:
    ModalWatch(std::string typeName, std::function<bool(QWidget*)> matches,
        std::function<void(QWidget*)> act, int timeoutMs);
    virtual ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // Whether the action has run.
    bool answered() const { return state_ != State::Waiting && state_ != State::TimedOut; }

private:
    enum class State { Waiting, Acting, Answered, TimedOut, Done };
    class HideFilter;

    void poll();
    QWidget* findWidget() const;
    void release();

    std::string typeName_;
    std::function<bool(QWidget*)> matches_;
    std::function<void(QWidget*)> act_;
    int timeoutMs_;
    State state_ = State::Waiting;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> timer_;
    std::unique_ptr<HideFilter> filter_;
    QPointer<QWidget> widget_;
};

template <typename W> class ModalResponder : public ModalWatch {
public:
    explicit ModalResponder(std::function<void(W*)> act, int timeoutMs = modalTimeoutMs)
        : ModalWatch(
            W::staticMetaObject.className(),
            [](QWidget* w) { return qobject_cast<W*>(w) != nullptr; },
            [act](QWidget* w) { act(static_cast<W*>(w)); }, timeoutMs)
    { }
};

// Closes a modal widget: a dialog is rejected, another widget closed.
void closeModalWidget(QWidget* widget);

// Rejects every modal dialog as soon as it opens, while it lives, and counts
// them: for tests that check that a command opens no dialog at all.
class DialogCounter {
public:
    DialogCounter();
    ~DialogCounter();
    DialogCounter(const DialogCounter&) = delete;
    DialogCounter& operator=(const DialogCounter&) = delete;

    int count() const { return count_; }
    // Stops rejecting, for the part of a test where a dialog is wanted.
    void stop();

private:
    std::unique_ptr<QTimer> timer_;
    int count_ = 0;
};

// Keeps an unexpected modal widget from hanging a test: while it lives, a
// visible modal widget that no responder has taken for timeoutMs fails the
// running test with its type, title and text, and is closed, so that the
// exec() that opened it returns. The test mains keep one for the whole run.
class ModalWatchdog {
public:
    explicit ModalWatchdog(int timeoutMs = modalTimeoutMs);
    ~ModalWatchdog();
    ModalWatchdog(const ModalWatchdog&) = delete;
    ModalWatchdog& operator=(const ModalWatchdog&) = delete;

private:
    struct Seen {
        QPointer<QWidget> widget;
        qint64 since; // on clock_
    };

    void poll();

    int timeoutMs_;
    QElapsedTimer clock_;
    std::unique_ptr<QTimer> timer_;
    std::vector<Seen> seen_;
};

} // namespace hmtest
