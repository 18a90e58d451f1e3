/*
 * Shared palette-source part of the two image dialog panels. createPaletteWidgets builds the combo
 * box and two hidden rows and wires them to the slots here, and createPaletteGroup then gathers
 * them into one group box. A derived panel's setPaletteMethod decides which row shows. The
 * database and file slots fill a name field and re-announce the current source; leaving a field
 * re-announces it only when its text differs from what noteBuiltTexts recorded for the last
 * worker.
 */
#include "huemill/img_manip/ImagePaletteSettingsWidget.h"

#include "huemill/dialogs/PaletteDBDialog.h"
#include "utils/qt/widgets/Prompts.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSettings>
#include <QTextStream>
#include <QVBoxLayout>

ImagePaletteSettingsWidget::ImagePaletteSettingsWidget(
    QWidget* parent, const PaletteDB* db, const Palette<unsigned int>& lastPalette)
    : QWidget(parent), db_(db), lastPalette_(lastPalette)
{ }

QStringList ImagePaletteSettingsWidget::paletteFileFilters()
{
    // The first entry covers every extension the narrower entries list; chooseFile preselects it
    // when the settings store names no other filter.
    return {tr("All palette files (*.gimp *.gpl *.aco *.map *.fractint *.pal)"),
        tr("GIMP palettes (*.gimp *.gpl)"), tr("Adobe palettes (*.aco)"),
        tr("Fractint palettes (*.map *.fractint)"), tr("Microsoft palettes (*.pal)"),
        tr("All files (* *.*)")};
}

void ImagePaletteSettingsWidget::createPaletteWidgets(const QStringList& sources)
{
    // The caller lists the sources so that positions 0 to 2 match SharedSource. The widgets belong
    // to the panel until createPaletteGroup moves them.
    paletteCombo = new QComboBox(this);
    paletteCombo->setObjectName(QStringLiteral("paletteCombo"));
    paletteCombo->addItems(sources);
    dbRow = createButtonRow(
        QStringLiteral(":res/images/db16x16.png"), QStringLiteral("db"), dbButton, dbEdit);
    fileRow = createButtonRow(QStringLiteral(":res/images/open_palette16x16.png"),
        QStringLiteral("file"), fileButton, fileEdit);

    connect(paletteCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &ImagePaletteSettingsWidget::setPaletteMethod);
    connect(dbButton, &QPushButton::clicked, this, &ImagePaletteSettingsWidget::browseDB);
    connect(fileButton, &QPushButton::clicked, this, &ImagePaletteSettingsWidget::chooseFile);
    // editingFinished comes both on Return and when the field loses focus, so one edit can arrive
    // twice; setTextChanged drops a repeat once a worker has been built from that text.
    connect(dbEdit, &QLineEdit::editingFinished, this, &ImagePaletteSettingsWidget::setTextChanged);
    connect(
        fileEdit, &QLineEdit::editingFinished, this, &ImagePaletteSettingsWidget::setTextChanged);
    keepReturnIn(dbEdit);
    keepReturnIn(fileEdit);
}

void ImagePaletteSettingsWidget::keepReturnIn(QWidget* field) { field->installEventFilter(this); }

bool ImagePaletteSettingsWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The field handles the key as usual (it ends the edit), but
            // the key is then taken, so the dialog never sees it.
            watched->event(event);
            event->accept();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ImagePaletteSettingsWidget::showOnly(
    std::initializer_list<QWidget*> rows, const QWidget* shown)
{
    for (QWidget* row : rows) {
        // A row is switched only when its state is wrong. With shown = fileRow, a hidden fileRow
        // is shown and a visible dbRow is hidden. A hidden bwRow, or a fileRow that is already
        // visible, is not touched.
        if (row->isHidden() == (row == shown))
            row->setVisible(row == shown);
    }
}

QWidget* ImagePaletteSettingsWidget::createButtonRow(
    const QString& icon, const QString& name, QPushButton*& button, QLineEdit*& edit)
{
    auto* row = new QWidget(this);
    row->setObjectName(name + QStringLiteral("Row"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    button = new QPushButton(QIcon(icon), QString(), row);
    button->setObjectName(name + QStringLiteral("Button"));
    button->setFixedSize(24, 24);
    edit = new QLineEdit(row);
    edit->setObjectName(name + QStringLiteral("Edit"));
    layout->addWidget(button);
    layout->addWidget(edit);
    // Hidden from the start; the derived panel's setPaletteMethod shows the row of the chosen
    // source through showOnly.
    row->hide();
    return row;
}

void ImagePaletteSettingsWidget::createPaletteGroup(
    int height, std::initializer_list<QWidget*> rows)
{
    paletteGroup = new QGroupBox(tr("Destination palette"), this);
    paletteGroup->setObjectName(QStringLiteral("paletteGroup"));
    paletteGroup->setFixedHeight(height);
    auto* paletteLayout = new QVBoxLayout(paletteGroup);
    // The combo box goes first and the rows follow in the given order. Each is moved from the
    // panel into the group.
    paletteCombo->setParent(paletteGroup);
    paletteLayout->addWidget(paletteCombo);
    for (QWidget* w : rows) {
        w->setParent(paletteGroup);
        paletteLayout->addWidget(w);
    }
    paletteLayout->addStretch();
}

ImagePaletteSettingsWidget::PaletteChoice ImagePaletteSettingsWidget::currentPaletteChoice() const
{
    return {paletteCombo->currentIndex(), dbEdit->text(), fileEdit->text()};
}

void ImagePaletteSettingsWidget::writePaletteChoice(QTextStream& out) const
{
    out << "palette:" << paletteCombo->currentIndex() << "\n";
    out << "db_palette:" << dbEdit->text() << "\n";
    out << "file_palette:" << fileEdit->text() << "\n";
}

void ImagePaletteSettingsWidget::readPaletteChoice(
    const QString& key, const QString& value, PaletteChoice& choice, bool& ok)
{
    // Only the palette key writes ok. The two name keys take any text and leave ok as it was.
    if (key == QLatin1String("palette"))
        choice.source = value.toInt(&ok, 10);
    else if (key == QLatin1String("db_palette"))
        choice.dbName = value;
    else if (key == QLatin1String("file_palette"))
        choice.fileName = value;
}

void ImagePaletteSettingsWidget::applyPaletteChoice(const PaletteChoice& choice)
{
    // The combo goes first, and an index change runs setPaletteMethod at once. setText emits no
    // editingFinished, so setting the names triggers nothing by itself.
    paletteCombo->setCurrentIndex(choice.source);
    dbEdit->setText(choice.dbName);
    fileEdit->setText(choice.fileName);
}

void ImagePaletteSettingsWidget::noteBuiltTexts()
{
    // Called when a worker is created. setTextChanged compares the fields against these texts, so
    // leaving a field whose text built the current preview starts no new one.
    built_ = true;
    builtDbText_ = dbEdit->text();
    builtFileText_ = fileEdit->text();
}

void ImagePaletteSettingsWidget::browseDB()
{
    PaletteDBDialog dialog(this, db_);
    // A rejected browser changes nothing and starts no preview.
    if (dialog.exec() != QDialog::Accepted)
        return;
    Palette<unsigned int> chosen;
    dialog.getPalette(chosen);
    // The field takes the palette's name hint. The combo is not moved to the database source, and
    // re-announcing the current source starts a preview whichever source is chosen.
    dbEdit->setText(QString::fromStdString(chosen.getHint(Palette<unsigned int>::HINT_NAME)));
    setPaletteMethod(paletteCombo->currentIndex());
}

void ImagePaletteSettingsWidget::chooseFile()
{
    const QStringList filters = paletteFileFilters();
    QSettings settings;
    // The starting folder and filter come from the application settings, falling back to the
    // working directory and the first filter. An empty file name means the user cancelled.
    const QString dir
        = settings.value(QStringLiteral("default_palette_dir"), QDir::currentPath()).toString();
    QString filter
        = settings.value(QStringLiteral("default_palette_load_type"), filters.front()).toString();
    const QString fileName = Prompts::current().getOpenFileName(
        this, tr("Open palette"), dir, filters.join(QStringLiteral(";;")), &filter);
    if (fileName.isEmpty())
        return;
    fileEdit->setText(fileName);
    setPaletteMethod(paletteCombo->currentIndex());
}

void ImagePaletteSettingsWidget::setTextChanged()
{
    // A field may be left while its text is being built (a box about the
    // build takes the focus): that text is already on its way.
    if (applyingText_)
        return;
    // Before any worker has been built (built_ false), every field that is left re-announces the
    // source.
    if (built_ && dbEdit->text() == builtDbText_ && fileEdit->text() == builtFileText_)
        return;
    // applyingText_ stays true only for this call and is restored on return, which covers the
    // focus change the build can cause.
    const QScopedValueRollback<bool> applying(applyingText_, true);
    setPaletteMethod(paletteCombo->currentIndex());
}
