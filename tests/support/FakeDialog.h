#pragma once
// A dialog whose exec() runs a scripted action instead of an event loop, for
// code that takes its dialog as an argument and runs it (the main window's
// palette dialog runner does): the real dialog class is built with its own
// constructor, and the runner calls exec() through a QDialog* as usual.
//
//   hmtest::FakeDialog<SharpenDialog> dialog(&window, palette); // SharpenDialog's own arguments
//   dialog.script(QDialog::Accepted, [](SharpenDialog& d) {
//       d.amount->setValue(3); // what the user would change
//   });
//   runPaletteDialog(&dialog); // calls exec() through its QDialog*
//   EXPECT_EQ(dialog.execCount(), 1);
//   EXPECT_EQ(dialog.modalityAtExec(), Qt::WindowModal);
//
// exec() records the dialog's window modality as the caller left it
// (Qt::NonModal means a plain exec, which Qt runs application-modal), runs
// the action on the dialog, sets the chosen result and returns it. It emits
// no signal itself; an action that calls accept() or reject() emits theirs.

#include <QDialog>

#include <functional>
#include <utility>
#include <vector>

namespace hmtest {

template <typename D> class FakeDialog : public D {
public:
    template <typename... Args> explicit FakeDialog(Args&&... args) : D(std::forward<Args>(args)...)
    { }

    // What the next calls of exec() do; the result is QDialog::Rejected and
    // there is no action until this is called.
    void script(int result, std::function<void(D&)> action = {})
    {
        result_ = result;
        action_ = std::move(action);
    }

    int exec() override
    {
        modalities_.push_back(this->windowModality());
        if (action_)
            action_(*this);
        this->setResult(result_);
        return result_;
    }

    int execCount() const { return static_cast<int>(modalities_.size()); }
    // The window modality at the last call of exec(); Qt::NonModal before any.
    Qt::WindowModality modalityAtExec() const
    {
        return modalities_.empty() ? Qt::NonModal : modalities_.back();
    }
    // The modality at each call, in order.
    const std::vector<Qt::WindowModality>& modalities() const { return modalities_; }

private:
    int result_ = QDialog::Rejected;
    std::function<void(D&)> action_;
    std::vector<Qt::WindowModality> modalities_;
};

} // namespace hmtest
