#include "huemill/img_manip/PaletteSource.h"

#include "huemill/core/PaletteDB.h"
#include "utils/common/Exceptions.h"
#include "utils/palette/PaletteIO.h"

#include <QStringList>

#include <exception>

namespace PaletteSource {

void fromDB(const PaletteDB* db, const QString& name, Palette<unsigned int>& palette,
    std::vector<ConversionError>& errors)
{
    palette = Palette<unsigned int>::createGray256();
    if (name.isEmpty())
        return;
    const std::string key = name.toStdString();
    const int index = db ? db->findByName(key) : -1;
    if (index >= 0)
        palette = db->at(index);
    else
        errors.push_back({ConversionError::NOT_IN_DB, key});
}

void fromFile(
    const QString& fileName, Palette<unsigned int>& palette, std::vector<ConversionError>& errors)
{
    palette = Palette<unsigned int>::createGray256();
    if (fileName.isEmpty())
        return;
    const std::string path = fileName.toStdString();
    const QString formatName = fileName.split(QLatin1Char('.')).last();
    try {
        Palette<unsigned int> loaded = PaletteIO::importPalette(
            path, PaletteIO::getFormatFromName(formatName.toLocal8Bit().toStdString()));
        loaded.completeFileInfo(path);
        palette = std::move(loaded);
    } catch (const std::exception&) {
        // A DescribedException is the readers' own report; anything else (a
        // failed allocation for a hostile size, say) is a file that could not
        // be loaded all the same.
        errors.push_back({ConversionError::FILE_NOT_LOADED, path});
        palette = Palette<unsigned int>::createGray256();
    }
}

} // namespace PaletteSource
