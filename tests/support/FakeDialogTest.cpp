// FakeDialog on dialogs of our own and of Qt: built with the dialog's own
// constructor, run through a QDialog* by a runner that knows nothing of it.
#include "support/FakeDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A dialog whose constructor takes a parent, a value and an owned object.
class NameDialog : public QDialog {
public:
    NameDialog(QWidget* parent, const QString& start, std::unique_ptr<std::string> note)
        : QDialog(parent), name(new QLineEdit(start, this)), note(std::move(note))
    { }
    QLineEdit* name;
    std::unique_ptr<std::string> note;
};

// Runners as the main window has them: they get the dialog as a QDialog*.
int runWindowModal(QDialog* dialog)
{
    dialog->setWindowModality(Qt::WindowModal);
    return dialog->exec();
}
int runPlain(QDialog* dialog) { return dialog->exec(); }

TEST(FakeDialog, ExecThroughAQDialogRunsTheScriptAndReturnsTheChosenResult)
{
    QWidget window;
    hmtest::FakeDialog<NameDialog> dialog(&window, "dawn", std::make_unique<std::string>("kept"));
    EXPECT_EQ(dialog.parentWidget(), &window);
    EXPECT_EQ(dialog.name->text(), "dawn");
    ASSERT_NE(dialog.note, nullptr);
    EXPECT_EQ(*dialog.note, "kept");
    EXPECT_EQ(dialog.modalityAtExec(), Qt::NonModal);

    // Unscripted: rejected, nothing changed.
    EXPECT_EQ(runPlain(&dialog), QDialog::Rejected);
    EXPECT_EQ(dialog.name->text(), "dawn");

    dialog.script(QDialog::Accepted, [](NameDialog& d) { d.name->setText("dusk"); });
    EXPECT_EQ(runWindowModal(&dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.name->text(), "dusk");
    EXPECT_EQ(dialog.execCount(), 2);
    EXPECT_EQ(dialog.modalityAtExec(), Qt::WindowModal);
    // An action that accepts emits as a real dialog does.
    bool accepted = false;
    QObject::connect(&dialog, &QDialog::accepted, [&] { accepted = true; });
    dialog.script(QDialog::Accepted, [](NameDialog& d) { d.accept(); });
    EXPECT_EQ(runPlain(&dialog), QDialog::Accepted);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(dialog.modalities(),
        (std::vector<Qt::WindowModality> {Qt::NonModal, Qt::WindowModal, Qt::WindowModal}));
    // No window was shown and no event loop ran.
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(FakeDialog, WrapsQtsDialogsWithTheirOwnConstructors)
{
    hmtest::FakeDialog<QMessageBox> box(
        QMessageBox::Warning, "Huemill", "Save changes?", QMessageBox::Save | QMessageBox::Cancel);
    EXPECT_EQ(box.text(), "Save changes?");
    box.script(QMessageBox::Save);
    EXPECT_EQ(runPlain(&box), QMessageBox::Save);

    hmtest::FakeDialog<QFileDialog> files(nullptr, "Open palette", "/", "*.gpl");
    files.script(QDialog::Rejected);
    EXPECT_EQ(runWindowModal(&files), QDialog::Rejected);
    EXPECT_EQ(files.windowTitle(), "Open palette");
    EXPECT_EQ(files.modalityAtExec(), Qt::WindowModal);
}

} // namespace
