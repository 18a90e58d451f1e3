#pragma once
// Temporary base of the generators that are not built yet (Apollonian,
// Moiree, gradient, noise): the generator interface with an empty dialog with
// OK and Cancel that generates a 256 by 256 pixel 8-bit ramp through the
// palette. Goes away with the last of them.

#include <QString>

#include "huemill/img_gen/GenImageDialog.h"
#include "utils/palette/Palette.h"

class QSqlDatabase;

class GenImageStandIn : public GenImageDialog {
    Q_OBJECT

public:
    GenImageStandIn(QWidget* parent, const QString& title, const QString& settingsName,
        const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);

    HMImage* generate() override;

    QString getSettingsName() const override { return settingsName_; }
    QString getSettings() const override { return QString(); }
    bool setSettings(const std::vector<KeyValue>& settings) override;

public slots:
    void reset() override { }

protected:
    Palette<unsigned int> palette_;
    QSqlDatabase* settingsDb_;

private:
    QString settingsName_;
};
