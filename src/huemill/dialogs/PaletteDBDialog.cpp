/*
 * Fills a two-column table from the palette database, filtered by the subset combo box, with each
 * palette's name beside a colour strip from stripImage. setSetSelection rebuilds shown_ and the
 * rows while the table's signals are blocked, then makes row 0 current and emits through
 * recompute. cellChanged tracks the current row and emits the palette at it. currentRow_ indexes
 * shown_, and every read goes through rowIsValid, so an empty subset emits nothing and leaves
 * getPalette's output untouched.
 */
#include "huemill/dialogs/PaletteDBDialog.h"

#include "huemill/core/PaletteDB.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

PaletteDBDialog::PaletteDBDialog(QWidget* parent, const PaletteDB* db)
    : PaletteDialog(parent), db_(db)
{
    setWindowTitle(tr("Browse the DB"));

    subsetCombo = new QComboBox(this);
    subsetCombo->setObjectName(QStringLiteral("subsetCombo"));
    // The item texts serve as database name prefixes; "all" maps to the empty prefix in
    // setSetSelection.
    subsetCombo->addItems({"all", "fractint", "gimp", "belmor", "tessal96", "plomber", "grunet"});

    table = new QTableWidget(this);
    table->setObjectName(QStringLiteral("paletteTable"));
    table->setColumnCount(2);
    table->setHorizontalHeaderLabels({tr("Name"), tr("Palette")});
    table->setColumnWidth(1, 260);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // The items were added before this connection, so their change to index 0 was never seen; the
    // direct call below does the first fill.
    connect(subsetCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PaletteDBDialog::setSetSelection);
    connect(table, &QTableWidget::currentCellChanged, this, &PaletteDBDialog::cellChanged);

    // This fill runs during construction, so the paletteChanged it emits reaches no outside
    // connection yet.
    setSetSelection(0);

    auto* layout = new QVBoxLayout(this);
    auto* subsetRow = new QGridLayout();
    auto* subsetLabel = new QLabel(tr("Subset:"), this);
    subsetLabel->setObjectName(QStringLiteral("subsetLabel"));
    subsetRow->addWidget(subsetLabel, 0, 0);
    subsetRow->addWidget(subsetCombo, 0, 1);
    subsetRow->setColumnStretch(1, 1);
    layout->addLayout(subsetRow);
    layout->addWidget(table);
    addButtonBox(layout);

    resize(528, 400);
}

QImage PaletteDBDialog::stripImage(const Palette<unsigned int>& palette)
{
    // Each entry is one pixel wide, so a 256-entry palette gives a 256 by 16 image; an empty
    // palette gives a null image and an empty label.
    const int n = static_cast<int>(palette.colors.size());
    if (n == 0)
        return QImage();
    QImage image(n, 16, QImage::Format_ARGB32);
    for (int x = 0; x < n; ++x) {
        const auto& c = palette.colors[static_cast<std::size_t>(x)];
        // Channels are 16-bit and the high byte is kept, so 0xABCD becomes 0xAB; the palette's
        // alpha is dropped and replaced by 255.
        const QRgb rgb
            = qRgba(int((c.r >> 8) & 0xFF), int((c.g >> 8) & 0xFF), int((c.b >> 8) & 0xFF), 255);
        for (int y = 0; y < 16; ++y)
            image.setPixel(x, y, rgb);
    }
    return image;
}

void PaletteDBDialog::setSetSelection(int index)
{
    (void)index;
    const QString text = subsetCombo->currentText();
    const std::string prefix = text == QLatin1String("all") ? std::string() : text.toStdString();

    // With signals blocked, the clearing and refilling never reach cellChanged while shown_ is
    // being rebuilt.
    table->blockSignals(true);
    table->clearContents();
    table->setRowCount(0);
    shown_.clear();
    if (db_)
        db_->collectByPrefix(prefix, shown_);
    table->setRowCount(static_cast<int>(shown_.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const Palette<unsigned int>& palette = shown_[static_cast<std::size_t>(row)];
        table->setItem(row, 0,
            new QTableWidgetItem(
                QString::fromStdString(palette.getHint(Palette<unsigned int>::HINT_NAME))));
        // setCellWidget hands the label to the table, which deletes it when the row is cleared.
        auto* strip = new QLabel();
        strip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        strip->setPixmap(QPixmap::fromImage(stripImage(palette)));
        table->setCellWidget(row, 1, strip);
    }
    table->blockSignals(false);

    // With signals unblocked, setCurrentCell(0, 0) can emit through cellChanged, and
    // recompute(false) emits again unless the bar is loading; on an empty subset row 0 fails
    // rowIsValid, so neither emits.
    currentRow_ = 0;
    table->setCurrentCell(0, 0);
    recompute(false);
}

void PaletteDBDialog::cellChanged(
    int currentRow, int currentColumn, int previousRow, int previousColumn)
{
    (void)currentColumn;
    (void)previousRow;
    (void)previousColumn;
    // A row of -1 (no current cell) is stored but fails rowIsValid, so nothing is emitted.
    currentRow_ = currentRow;
    if (rowIsValid())
        emit paletteChanged(shown_[static_cast<std::size_t>(currentRow_)]);
}

void PaletteDBDialog::recompute(bool force)
{
    // force skips the loading check; with no settings of its own, the emitted palette is simply
    // the current row's.
    if (!force && loading_)
        return;
    if (rowIsValid())
        emit paletteChanged(shown_[static_cast<std::size_t>(currentRow_)]);
}

void PaletteDBDialog::getPalette(Palette<unsigned int>& out) const
{
    if (rowIsValid())
        out = shown_[static_cast<std::size_t>(currentRow_)];
}

bool PaletteDBDialog::rowIsValid() const
{
    // The lower bound matters because currentRow_ becomes -1 when the table loses its current
    // cell.
    return currentRow_ >= 0 && currentRow_ < static_cast<int>(shown_.size());
}
