#pragma once
// The video encoders this machine offers, for the export dialog.

#include <QList>
#include <QPair>
#include <QString>

// Appends one pair per video encoder libavcodec offers: its name and an
// empty text. Finding them cannot fail, so the error text is left as it is.
void listVideoCodecs(QString& error, QList<QPair<QString, QString>>& codecs);
