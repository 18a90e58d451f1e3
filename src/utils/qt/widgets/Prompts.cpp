#include "utils/qt/widgets/Prompts.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QPrintDialog>

namespace {

Prompts& qtPrompts()
{
    static Prompts prompts;
    return prompts;
}

Prompts* installed = nullptr;

} // namespace

Prompts& Prompts::current() { return installed != nullptr ? *installed : qtPrompts(); }

void Prompts::setCurrent(Prompts* prompts) { installed = prompts; }

QMessageBox::StandardButton Prompts::information(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::information(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompts::question(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::question(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompts::warning(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::warning(parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompts::critical(QWidget* parent, const QString& title,
    const QString& text, QMessageBox::StandardButtons buttons,
    QMessageBox::StandardButton defaultButton)
{
    return QMessageBox::critical(parent, title, text, buttons, defaultButton);
}

QString Prompts::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, selectedFilter);
}

QString Prompts::getSaveFileName(QWidget* parent, const QString& caption, const QString& dir,
    const QString& filter, QString* selectedFilter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, selectedFilter);
}

QColor Prompts::getColor(QWidget* parent, const QColor& initial, const QString& title,
    const std::function<void(const QColor&)>& onCurrentColor)
{
    if (!onCurrentColor)
        return QColorDialog::getColor(initial, parent, title);
    // The static form offers no live colour; this builds the dialog as it
    // does and listens to it.
    QColorDialog dialog(parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    dialog.setCurrentColor(initial);
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, onCurrentColor);
    dialog.exec();
    return dialog.selectedColor();
}

bool Prompts::print(QWidget* parent, QPrinter* printer)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

QString Prompts::getText(QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), ok);
}

QMessageBox::StandardButton Prompts::question(
    QWidget* parent, const QString& title, const QString& text)
{
    return question(parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
}

void Prompts::critical(QWidget* parent, const QString& title, const QString& text)
{
    critical(parent, title, text, QMessageBox::Ok, QMessageBox::NoButton);
}

QString Prompts::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return getSaveFileName(parent, caption, dir, filter, nullptr);
}

QString Prompts::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QFileDialog fileDialog(parent, caption, dir);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog.setNameFilter(filter);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return QString();
    return fileDialog.selectedFiles().first();
}
