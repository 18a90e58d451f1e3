#include "huemill/propertybrowser/HMPropertyWidget.h"

#include "huemill/propertybrowser/QtProperty.h"
#include "huemill/propertybrowser/QtTreePropertyBrowser.h"
#include "huemill/propertybrowser/QtVariantEditorFactory.h"
#include "huemill/propertybrowser/QtVariantPropertyManager.h"
#include "utils/common/StrUtil.h"
#include "utils/image/HMImage.h"

#include <QLayout>

#include <algorithm>

namespace {

// The most UTF-16 units a palette row shows. A hint can be megabytes long (a
// palette's comment collects the names of its entries), and every repaint
// lays out the whole text of a row, though the column shows only its start.
constexpr int kMaxShownHintLength = 4096;

// The hint as its row shows it: the whole text, or when longer than the
// bound its start and an ellipsis. Only a prefix of the bytes is decoded: no
// character takes more than four.
QString hintText(const Palette<unsigned int>& palette, Palette<unsigned int>::PaletteHint hint)
{
    const auto it = palette.hints.find(hint);
    if (it == palette.hints.end())
        return QString();
    const std::string& text = it->second; // UTF-8
    const std::size_t bytes
        = std::min(text.size(), static_cast<std::size_t>(4 * (kMaxShownHintLength + 1)));
    const QString decoded = QString::fromUtf8(text.data(), static_cast<int>(bytes));
    if (bytes == text.size() && decoded.size() <= kMaxShownHintLength)
        return decoded;
    int length = std::min(static_cast<int>(decoded.size()), kMaxShownHintLength);
    if (length > 0 && decoded.at(length - 1).isHighSurrogate())
        --length; // not half a character
    return decoded.left(length) + QChar(0x2026);
}

QString number(std::size_t value) { return QString::fromStdString(StrUtil::toString(value)); }

} // namespace

HMPropertyWidget::HMPropertyWidget(QWidget* /*parent*/, int width)
    : QWidget(nullptr), manager_(new QtVariantPropertyManager()),
      factory_(new QtVariantEditorFactory()), browser_(new QtTreePropertyBrowser())
{
    browser_->setFixedWidth(width);
    browser_->setFactoryForManager(manager_, factory_);
    browser_->setPropertiesWithoutValueMarked(true);
    browser_->setRootIsDecorated(false);
    browser_->setHeaderVisible(false);

    QtVariantProperty* paletteItem = manager_->addProperty(QVariant::String, tr("Palette"));
    browser_->addProperty(paletteItem);
    paletteName_ = addRow(paletteItem, tr("Name"));
    paletteComment_ = addRow(paletteItem, tr("Comment"));
    paletteFile_ = addRow(paletteItem, tr("File"));
    paletteSize_ = addRow(paletteItem, tr("Size"));

    QtVariantProperty* imageItem = manager_->addProperty(QVariant::String, tr("Image"));
    browser_->addProperty(imageItem);
    imageFile_ = addRow(imageItem, tr("File"));
    imageHeight_ = addRow(imageItem, tr("Height"));
    imageWidth_ = addRow(imageItem, tr("Width"));
    imageMode_ = addRow(imageItem, tr("Mode"));

    browser_->setFixedSize(browser_->size());
    browser_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // Take the rows' height now, not at the first show, so the window lays
    // out its column with the final size.
    browser_->layout()->activate();
}

HMPropertyWidget::~HMPropertyWidget()
{
    delete manager_; // deletes every property; the browser drops their items
    delete factory_;
    if (browser_ && !browser_->parent())
        delete browser_;
}

QtVariantProperty* HMPropertyWidget::addRow(QtVariantProperty* item, const QString& label)
{
    QtVariantProperty* row = manager_->addProperty(QVariant::String, label);
    row->setValue(QString());
    row->setEnabled(false);
    item->addSubProperty(row);
    return row;
}

void HMPropertyWidget::updateProperties(
    const Palette<unsigned int>& palette, const HMImage* image, const QString& imageFileName)
{
    paletteName_->setValue(hintText(palette, Palette<unsigned int>::HINT_NAME));
    paletteComment_->setValue(hintText(palette, Palette<unsigned int>::HINT_COMMENT));
    paletteFile_->setValue(hintText(palette, Palette<unsigned int>::HINT_FILE));
    paletteSize_->setValue(number(palette.colors.size()));
    imageHeight_->setValue(
        image ? number(static_cast<std::size_t>(image->getHeight())) : QString());
    imageWidth_->setValue(image ? number(static_cast<std::size_t>(image->getWidth())) : QString());
    imageMode_->setValue(modeText(image));
    imageFile_->setValue(image ? imageFileName : QString());
}

QString HMPropertyWidget::modeText(const HMImage* image)
{
    if (!image)
        return QStringLiteral("N/A");
    switch (image->getMode()) {
    case HMImage::MODE_RGB:
        return QStringLiteral("RGB");
    case HMImage::MODE_INDEXED_8BIT:
        return QStringLiteral("indexed 8bit");
    case HMImage::MODE_INDEXED_32BIT:
        return QStringLiteral("indexed 32bit");
    case HMImage::MODE_CONTINUOUS:
        return image->getInterpolate() ? QStringLiteral("continuous (interpolated)")
                                       : QStringLiteral("continuous");
    case HMImage::MODE_NONE:
        break;
    }
    return QStringLiteral("N/A");
}
