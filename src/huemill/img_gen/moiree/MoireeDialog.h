#pragma once
// Stand-in for the moiree generator: its constructor and the generator
// interface, an empty dialog with OK and Cancel that generates the
// stand-in ramp. The generator's own issue replaces it.

#include "huemill/img_gen/GenImageStandIn.h"

class QSqlDatabase;

class MoireeDialog : public GenImageStandIn {
    Q_OBJECT

public:
    MoireeDialog(QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb);
};
