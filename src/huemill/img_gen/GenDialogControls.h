#pragma once
// Small builders and readers shared by the generator dialogs' control groups.

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QString>

namespace GenDialogControls {

/// A double spin box of the generators' width.
inline QDoubleSpinBox* makeDoubleSpin(
    QWidget* parent, double low, double high, int decimals, double step, double value)
{
    auto* spin = new QDoubleSpinBox(parent);
    spin->setRange(low, high);
    spin->setDecimals(decimals);
    spin->setSingleStep(step);
    spin->setValue(value);
    spin->setMaximumWidth(100);
    return spin;
}

/// A group box with one labelled control per row.
inline QGroupBox* makeGroup(const QString& title, const QList<QPair<QString, QWidget*>>& rows)
{
    auto* box = new QGroupBox(title);
    auto* grid = new QGridLayout(box);
    int row = 0;
    for (const auto& entry : rows) {
        grid->addWidget(new QLabel(entry.first, box), row, 0);
        entry.second->setParent(box);
        grid->addWidget(entry.second, row, 1);
        ++row;
    }
    return box;
}

/// Reads a settings value as a number; `out` is kept when it is none.
inline bool parseReal(const QString& text, double& out)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (ok)
        out = value;
    return ok;
}

} // namespace GenDialogControls
