#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTextStream>
#include <QVBoxLayout>
#include <QVariant>

static void initResources()
{
    // The icons live in this static library; referencing the resource's
    // initialiser keeps the linker from dropping it.
    static const bool done = [] {
        Q_INIT_RESOURCE(DialogSettingsIO);
        return true;
    }();
    (void)done;
}

namespace {

const char* const VERSION = "2.0.0";

DialogSettingsIO::Prompts defaultPrompts;
DialogSettingsIO::Prompts* currentPrompts = &defaultPrompts;

DialogSettingsIO::Prompts& prompts() { return *currentPrompts; }

} // namespace

// --- the dialog's side ----------------------------------------------------

void DialogSettingsIO::DialogSettingsIOParent::settingsChanged()
{
    if (settingsIO == nullptr || loading)
        return;
    settingsIO->setButtonStates(false, false);
}

void DialogSettingsIO::DialogSettingsIOParent::storeSettings()
{
    if (settingsIO != nullptr)
        settingsIO->storeSettings();
}

void DialogSettingsIO::DialogSettingsIOParent::restoreLast()
{
    if (settingsIO != nullptr)
        settingsIO->restoreLast();
}

bool DialogSettingsIO::DialogSettingsIOParent::applySettingsText(const QString& text)
{
    return settingsIO != nullptr && settingsIO->applySettingsText(text);
}

void DialogSettingsIO::DialogSettingsIOParent::setLoading(bool value) { loading = value; }

void DialogSettingsIO::DialogSettingsIOParent::blockSignalsOf(
    bool block, const QList<QObject*>& objects)
{
    for (QObject* object : objects)
        object->blockSignals(block);
}

// --- prompts ----------------------------------------------------------------

QString DialogSettingsIO::Prompts::getText(
    QWidget* parent, const QString& title, const QString& label, bool* ok)
{
    return QInputDialog::getText(parent, title, label, QLineEdit::Normal, QString(), ok);
}

QMessageBox::StandardButton DialogSettingsIO::Prompts::question(
    QWidget* parent, const QString& title, const QString& text)
{
    return QMessageBox::question(parent, title, text, QMessageBox::Yes | QMessageBox::No);
}

void DialogSettingsIO::Prompts::critical(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox::critical(parent, title, text);
}

QString DialogSettingsIO::Prompts::getSaveFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent, caption, dir, filter);
}

QString DialogSettingsIO::Prompts::getOpenFileName(
    QWidget* parent, const QString& caption, const QString& dir, const QString& filter)
{
    QFileDialog fileDialog(parent, caption, dir);
    fileDialog.setAcceptMode(QFileDialog::AcceptOpen);
    fileDialog.setNameFilter(filter);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return QString();
    return fileDialog.selectedFiles().first();
}

DialogSettingsIO::Prompts& DialogSettingsIO::activePrompts() { return prompts(); }

void DialogSettingsIO::setPrompts(Prompts* prompts)
{
    currentPrompts = prompts != nullptr ? prompts : &defaultPrompts;
}

// --- the bar ------------------------------------------------------------------

DialogSettingsIO::DialogSettingsIO(DialogSettingsIOParent* parent, QSqlDatabase* settingsDb,
    int numPredefined, const std::vector<QString>& presetNames)
    : QWidget(nullptr), dialog(parent), database(settingsDb),
      numPredefined(numPredefined < 0 ? 0 : numPredefined), presetNames(presetNames)
{
    initResources();
    buildUi();
}

QString DialogSettingsIO::kind() const { return dialog->getSettingsName(); }

void DialogSettingsIO::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QWidget(this);
    buildButtons(row);
    layout->addWidget(row);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("Stored settings:"), this), 0, 0);
    entries = new QComboBox(this);
    grid->addWidget(entries, 0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    fillList();
    connect(entries, SIGNAL(currentIndexChanged(int)), this, SLOT(presetIndexChanged(int)));
}

void DialogSettingsIO::buildButtons(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    saveDBButton = createIconButton(row, ":res/images/db_save16x16.png", tr("Save to DB"));
    removeDBButton = createIconButton(row, ":res/images/db_remove16x16.png", tr("Remove from DB"));
    renameDBButton = createIconButton(row, ":res/images/db_rename16x16.png", tr("Rename in DB"));
    reloadDBButton = createIconButton(row, ":res/images/db_reload16x16.png", tr("Reload DB"));
    readFileButton = createIconButton(row, ":res/images/open16x16.png", tr("Read from file"));
    saveFileButton = createIconButton(row, ":res/images/save16x16.png", tr("Save to file"));
    layout->addStretch();

    connect(saveDBButton, SIGNAL(clicked()), this, SLOT(saveDB()));
    connect(removeDBButton, SIGNAL(clicked()), this, SLOT(removeDB()));
    connect(renameDBButton, SIGNAL(clicked()), this, SLOT(renameDB()));
    connect(reloadDBButton, SIGNAL(clicked()), this, SLOT(reloadDB()));
    connect(readFileButton, SIGNAL(clicked()), this, SLOT(importFile()));
    connect(saveFileButton, SIGNAL(clicked()), this, SLOT(exportFile()));
}

QPushButton* DialogSettingsIO::createIconButton(
    QWidget* row, const QString& icon, const QString& toolTip)
{
    auto* button = new QPushButton(QString(), row);
    button->setIcon(QIcon(icon));
    button->setFixedSize(16, 16);
    button->setToolTip(toolTip);
    row->layout()->addWidget(button);
    return button;
}

// --- settings texts ---------------------------------------------------------

DialogSettingsIO::KeyValue DialogSettingsIO::splitKeyValue(const QString& line)
{
    const int colon = line.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {line.trimmed(), QString()};
    return {line.left(colon), line.mid(colon + 1)};
}

bool DialogSettingsIO::applySettingsText(const QString& text)
{
    QString copy = text;
    QTextStream stream(&copy, QIODevice::ReadOnly);
    QString word;
    stream >> word;
    if (word.isEmpty() || word != kind())
        return false;

    // The rest of the first line (the version) is the first pair.
    std::vector<KeyValue> pairs;
    while (!stream.atEnd())
        pairs.push_back(splitKeyValue(stream.readLine()));

    dialog->setLoading(true);
    const bool taken = dialog->setSettings(pairs);
    dialog->setLoading(false);
    return taken;
}

// --- the settings table -------------------------------------------------------
// Every value reaches SQLite as a bound parameter, so names and settings may
// hold any character.

bool DialogSettingsIO::openDB() const { return database != nullptr && database->isOpen(); }

QString DialogSettingsIO::loadFromDB(const QString& name)
{
    if (!openDB())
        return QString();
    QSqlQuery query(*database);
    if (!query.prepare("SELECT vals, version FROM settings WHERE dialog = :dialog AND name = :name "
                       "ORDER BY rowid"))
        return QString();
    query.bindValue(":dialog", kind());
    query.bindValue(":name", name);
    if (!query.exec() || !query.next())
        return QString();
    return kind() + " " + query.value(1).toString() + "\n" + query.value(0).toString();
}

QStringList DialogSettingsIO::listDBNames()
{
    QStringList names;
    if (!openDB())
        return names;
    QSqlQuery query(*database);
    if (!query.prepare("SELECT name FROM settings WHERE dialog = :dialog ORDER BY rowid"))
        return names;
    query.bindValue(":dialog", kind());
    if (!query.exec())
        return names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}

// --- the entry list ---------------------------------------------------------

bool DialogSettingsIO::isPresetIndex(int index) const
{
    return index >= entries->count() - numPredefined;
}

void DialogSettingsIO::selectEntry(int index)
{
    if (entries->currentIndex() == index)
        presetIndexChanged(index);
    else
        entries->setCurrentIndex(index); // applies through the signal
}

void DialogSettingsIO::fillList()
{
    const QString remembered = entries->currentText();
    int found = -1;
    {
        const QSignalBlocker blocker(entries);
        entries->clear();
        entries->addItem(QString());
        entries->addItems(listDBNames());
        for (int i = 0; i < numPredefined; ++i) {
            if (i < static_cast<int>(presetNames.size()))
                entries->addItem(presetNames[static_cast<size_t>(i)]);
            else
                entries->addItem(tr("Predefined #%1").arg(i + 1));
        }
        for (int i = 0; i < entries->count(); ++i) {
            if (entries->itemText(i) == remembered) {
                found = i;
                break;
            }
        }
    }
    if (found > 0)
        entries->setCurrentIndex(found);
    else if (found < 0)
        selectEntry(1); // the remembered entry is gone: the first one takes its place
}

void DialogSettingsIO::presetIndexChanged(int index)
{
    if (index <= 0 || index >= entries->count())
        return;
    QString text;
    bool predefined = false;
    if (isPresetIndex(index)) {
        const int number = index - (entries->count() - numPredefined) + 1;
        QFile resource(
            QStringLiteral(":res/presets/preset_%1%2.txt").arg(kind(), QString::number(number)));
        if (resource.open(QIODevice::ReadOnly)) {
            text = QString::fromUtf8(resource.readAll());
            predefined = true;
        }
    } else {
        text = loadFromDB(entries->itemText(index));
    }
    if (applySettingsText(text))
        setButtonStates(true, predefined);
}

void DialogSettingsIO::setButtonStates(bool stored, bool predefined)
{
    saveDBButton->setEnabled(!stored);
    removeDBButton->setEnabled(stored && !predefined);
    renameDBButton->setEnabled(stored && !predefined);
    saveFileButton->setEnabled(true);
    readFileButton->setEnabled(true);
    if (!stored)
        entries->setCurrentIndex(0);
}

void DialogSettingsIO::setModified() { setButtonStates(false, false); }

// --- last settings ------------------------------------------------------------

void DialogSettingsIO::storeSettings()
{
    QSettings settings;
    const QString prefix = "dialog_" + kind();
    settings.setValue(prefix + "_settings", dialog->getSettings());
    settings.setValue(prefix + "_version", QString(VERSION));
    settings.setValue(prefix + "_preset", entries->currentText());
}

void DialogSettingsIO::restoreLast()
{
    QSettings settings;
    const QString prefix = "dialog_" + kind();
    if (!settings.contains(prefix + "_settings")) {
        selectFirstEntry();
        return;
    }
    if (settings.contains(prefix + "_preset")) {
        const QString preset = settings.value(prefix + "_preset").toString();
        for (int i = 1; i < entries->count(); ++i) {
            if (entries->itemText(i) == preset) {
                selectEntry(i);
                setButtonStates(true, isPresetIndex(i));
                return;
            }
        }
    }
    const QString text
        = kind() + " " + VERSION + "\n" + settings.value(prefix + "_settings").toString();
    {
        const QSignalBlocker blocker(entries);
        entries->setCurrentIndex(0);
    }
    applySettingsText(text);
    setButtonStates(false, false);
    entries->setCurrentIndex(0);
}

void DialogSettingsIO::selectFirstEntry()
{
    // With nothing but the empty entry this leaves no entry current.
    selectEntry(entries->count() > 0 ? 1 : 0);
}

// --- database buttons -------------------------------------------------------

void DialogSettingsIO::saveDB()
{
    bool ok = false;
    const QString name = prompts().getText(this, tr("Save settings to DB as..."), tr("Name:"), &ok);
    if (!ok || name.isEmpty())
        return;
    if (!loadFromDB(name).isEmpty()) {
        prompts().critical(this, tr("Could not save"),
            tr("Could not save %1 to database.\nName already exists.").arg(name));
        return;
    }
    bool saved = false;
    if (openDB()) {
        QSqlQuery query(*database);
        if (query.prepare("INSERT INTO settings (dialog, version, name, vals) "
                          "VALUES (:dialog, :version, :name, :vals)")) {
            query.bindValue(":dialog", kind());
            query.bindValue(":version", QString(VERSION));
            query.bindValue(":name", name);
            query.bindValue(":vals", dialog->getSettings());
            saved = query.exec();
        }
    }
    if (saved)
        fillList();
    else
        prompts().critical(
            this, tr("Could not save"), tr("Unable to save %1 to database.").arg(name));
}

void DialogSettingsIO::removeDB()
{
    if (prompts().question(
            this, tr("Remove from DB?"), tr("Shall the selected setting be really removed?"))
        != QMessageBox::Yes)
        return;
    const QString current = entries->currentText();
    if (loadFromDB(current).isEmpty()) {
        prompts().critical(this, tr("Could not remove"),
            tr("Unable to remove %1.\nThe entry was not found in the database.").arg(current));
        return;
    }
    QSqlQuery query(*database);
    bool removed = false;
    if (query.prepare("DELETE FROM settings WHERE dialog = :dialog AND name = :name")) {
        query.bindValue(":dialog", kind());
        query.bindValue(":name", current);
        removed = query.exec();
    }
    if (removed)
        fillList();
    else
        prompts().critical(this, tr("Could not remove"), tr("Unable to remove %1.").arg(current));
}

void DialogSettingsIO::renameDB()
{
    bool ok = false;
    const QString name = prompts().getText(this, tr("Rename settings..."), tr("Name:"), &ok);
    if (!ok || name.isEmpty())
        return;
    const QString current = entries->currentText();
    if (loadFromDB(current).isEmpty()) {
        prompts().critical(this, tr("Could not rename"),
            tr("Unable to rename %1.\nThe entry was not found in the database.").arg(current));
        return;
    }
    if (!loadFromDB(name).isEmpty()) {
        prompts().critical(this, tr("Could not rename"),
            tr("Unable to rename %1.\nDestination name %2 already exists.").arg(current, name));
        return;
    }
    QSqlQuery query(*database);
    bool renamed = false;
    if (query.prepare(
            "UPDATE settings SET name = :newname WHERE dialog = :dialog AND name = :oldname")) {
        query.bindValue(":newname", name);
        query.bindValue(":dialog", kind());
        query.bindValue(":oldname", current);
        renamed = query.exec();
    }
    if (renamed)
        fillList();
    else
        prompts().critical(
            this, tr("Could not rename DB settings"), tr("Unable to rename %1.").arg(name));
}

void DialogSettingsIO::reloadDB() { fillList(); }

// --- settings files ---------------------------------------------------------
// Settings files are UTF-8 whatever the locale.

QString DialogSettingsIO::folderKey() const { return "default_dir__" + kind(); }

void DialogSettingsIO::exportFile()
{
    const QString startDir = QSettings().value(folderKey(), QDir::currentPath()).toString();
    const QString fileName
        = prompts().getSaveFileName(this, tr("Save settings as"), startDir, tr("Settings (*.txt)"));
    if (fileName.isEmpty())
        return;

    QFile file(fileName);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QTextStream stream(&file);
        stream.setCodec("UTF-8");
        stream << kind() << " " << VERSION << "\n" << dialog->getSettings();
        stream.flush();
        written = stream.status() == QTextStream::Ok && file.flush();
        file.close();
        written = written && file.error() == QFileDevice::NoError;
    }
    if (!written) {
        // A file that could not be written completely is no saved file.
        prompts().critical(this, QGuiApplication::applicationDisplayName(),
            tr("Cannot save %1.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    QSettings().setValue(folderKey(), QFileInfo(fileName).absolutePath());
}

void DialogSettingsIO::importFile()
{
    const QString startDir = QSettings().value(folderKey(), QDir::currentPath()).toString();
    const QString fileName
        = prompts().getOpenFileName(this, tr("Open settings"), startDir, tr("Settings (*.txt)"));
    if (fileName.isEmpty())
        return;

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        prompts().critical(this, QGuiApplication::applicationDisplayName(),
            tr("Cannot save %1.").arg(QDir::toNativeSeparators(fileName)));
        return;
    }
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    if (applySettingsText(stream.readAll()))
        QSettings().setValue(folderKey(), QFileInfo(fileName).absolutePath());
}

QFrame* createSeparatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    return line;
}
