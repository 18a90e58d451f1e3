/*
 * Turns ConversionError records into the translated text of one report, in the
 * "ImageConvertDialog" translation context. message picks one sentence per code, and
 * conversionErrorReport joins those sentences under a heading.
 */
#include "huemill/img_manip/ConversionError.h"

#include <QCoreApplication>

namespace {

// Each known code has its own sentence; the name fills %1 where the code stores one, and the size
// limit is used only by PALETTE_TOO_BIG.
QString message(const ConversionError& error, int maxPaletteSize)
{
    const QString name = QString::fromUtf8(error.name.c_str());
    switch (error.code) {
    case ConversionError::NOT_IN_DB:
        return QCoreApplication::translate(
            "ImageConvertDialog", "Could not find palette '%1' in the database.")
            .arg(name);
    case ConversionError::FILE_NOT_LOADED:
        return QCoreApplication::translate(
            "ImageConvertDialog", "Could not load palette from '%1'.")
            .arg(name);
    case ConversionError::EMPTY_PALETTE:
        return QCoreApplication::translate("ImageConvertDialog", "The palette has no entries.");
    case ConversionError::PALETTE_TOO_BIG:
        return QCoreApplication::translate("ImageConvertDialog",
            "The palette has %1 entries, more than the maximum palette size of %2.")
            .arg(name)
            .arg(maxPaletteSize);
    case ConversionError::OUT_OF_MEMORY:
        return QCoreApplication::translate(
            "ImageConvertDialog", "Not enough memory to convert the image.");
    // Codes outside the enum still yield a line, showing the raw number and the name.
    default:
        return QCoreApplication::translate("ImageConvertDialog", "Unknown error %1 ('%2').")
            .arg(error.code)
            .arg(name);
    }
}

} // namespace

QString conversionErrorReport(const std::vector<ConversionError>& errors, int maxPaletteSize)
{
    QString text
        = QCoreApplication::translate("ImageConvertDialog", "The following errors occured:");
    // One line per error in list order; an empty list yields the heading alone, and duplicates are
    // repeated.
    for (const ConversionError& error : errors)
        text += QLatin1Char('\n') + message(error, maxPaletteSize);
    return text;
}
