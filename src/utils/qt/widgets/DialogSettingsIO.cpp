/*
 * Implements the settings bar that sits in a dialog. It lists the stored settings: an empty entry,
 * then this kind's database names, then the predefined presets. It applies the entry picked and
 * saves, removes, renames, imports and exports settings as text. The dialog reaches the bar
 * through DialogSettingsIOParent, which reports edits and forwards store and restore calls, while
 * the bar reads and writes values through getSettings and setSettings. The empty entry at index 0
 * marks values that match no stored entry, and the loading flag keeps an apply from counting as an
 * edit.
 */
#include "utils/qt/widgets/DialogSettingsIO.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QTextStream>
#include <QVBoxLayout>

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

// Looked up at each call, so a Prompts set later through setPrompts takes effect.
Prompts& prompts() { return Prompts::current(); }

} // namespace

// --- the dialog's side ----------------------------------------------------

void DialogSettingsIO::DialogSettingsIOParent::settingsChanged()
{
    // Values set while an entry is being applied are not edits; without this check the bar would
    // jump straight back to the empty entry.
    if (settingsIO_ == nullptr || loading_)
        return;
    settingsIO_->setButtonStates(false, false);
}

// Without an attached bar, these forwarding calls do nothing, and applySettingsText reports false.
void DialogSettingsIO::DialogSettingsIOParent::storeSettings()
{
    if (settingsIO_ != nullptr)
        settingsIO_->storeSettings();
}

void DialogSettingsIO::DialogSettingsIOParent::restoreLast()
{
    if (settingsIO_ != nullptr)
        settingsIO_->restoreLast();
}

bool DialogSettingsIO::DialogSettingsIOParent::applySettingsText(const QString& text)
{
    return settingsIO_ != nullptr && settingsIO_->applySettingsText(text);
}

void DialogSettingsIO::DialogSettingsIOParent::setLoading(bool value) { loading_ = value; }

void DialogSettingsIO::DialogSettingsIOParent::blockSignalsOf(
    bool block, const QList<QObject*>& objects)
{
    // Sets each object's flag to block. The earlier state is not remembered, so unblocking also
    // unblocks objects that were blocked before.
    for (QObject* object : objects)
        object->blockSignals(block);
}

// --- prompts ----------------------------------------------------------------

void DialogSettingsIO::setPrompts(Prompts* prompts) { Prompts::setCurrent(prompts); }

// --- the bar ------------------------------------------------------------------

DialogSettingsIO::DialogSettingsIO(DialogSettingsIOParent* parent, QSqlDatabase* settingsDb,
    int numPredefined, const std::vector<QString>& presetNames)
    : QWidget(nullptr), dialog_(parent), table_(settingsDb),
      numPredefined_(numPredefined < 0 ? 0 : numPredefined), presetNames_(presetNames)
{
    // The icons must be registered before buildButtons loads them.
    initResources();
    buildUi();
}

// The dialog's settings name keys every database row, QSettings key and preset resource of this
// bar, and a settings text must carry it to be applied.
QString DialogSettingsIO::kind() const { return dialog_->getSettingsName(); }

void DialogSettingsIO::buildUi()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* row = new QWidget(this);
    buildButtons(row);
    layout->addWidget(row);

    auto* grid = new QGridLayout();
    grid->addWidget(new QLabel(tr("Stored settings:"), this), 0, 0);
    entries_ = new QComboBox(this);
    grid->addWidget(entries_, 0, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);

    // Whatever fillList makes current here is not applied, since presetIndexChanged is connected
    // only after it.
    fillList();
    connect(entries_, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &DialogSettingsIO::presetIndexChanged);
}

void DialogSettingsIO::buildButtons(QWidget* row)
{
    // The layout must exist before createIconButton, which adds each button through row->layout().
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    saveDBButton_ = createIconButton(row, ":res/images/db_save16x16.png", tr("Save to DB"));
    removeDBButton_ = createIconButton(row, ":res/images/db_remove16x16.png", tr("Remove from DB"));
    renameDBButton_ = createIconButton(row, ":res/images/db_rename16x16.png", tr("Rename in DB"));
    reloadDBButton_ = createIconButton(row, ":res/images/db_reload16x16.png", tr("Reload DB"));
    readFileButton_ = createIconButton(row, ":res/images/open16x16.png", tr("Read from file"));
    saveFileButton_ = createIconButton(row, ":res/images/save16x16.png", tr("Save to file"));
    layout->addStretch();

    connect(saveDBButton_, &QPushButton::clicked, this, &DialogSettingsIO::saveDB);
    connect(removeDBButton_, &QPushButton::clicked, this, &DialogSettingsIO::removeDB);
    connect(renameDBButton_, &QPushButton::clicked, this, &DialogSettingsIO::renameDB);
    connect(reloadDBButton_, &QPushButton::clicked, this, &DialogSettingsIO::reloadDB);
    connect(readFileButton_, &QPushButton::clicked, this, &DialogSettingsIO::importFile);
    connect(saveFileButton_, &QPushButton::clicked, this, &DialogSettingsIO::exportFile);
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
    return SettingsText::splitKeyValue(line);
}

bool DialogSettingsIO::applySettingsText(const QString& text)
{
    const SettingsText::Parsed parsed = SettingsText::parse(text);
    // A text whose kind is empty, or belongs to another dialog, is refused before any value
    // changes.
    if (parsed.kind.isEmpty() || parsed.kind != kind())
        return false;
    // The loading flag is raised around setSettings so that the dialog's change notifications,
    // which reach settingsChanged, are ignored.
    dialog_->setLoading(true);
    const bool taken = dialog_->setSettings(parsed.pairs);
    dialog_->setLoading(false);
    return taken;
}

QString DialogSettingsIO::loadFromDB(const QString& name)
{
    // An empty string means there is no such entry; the callers use isEmpty as their not-found
    // test.
    const std::optional<SettingsTable::Entry> entry = table_.load(kind(), name);
    if (!entry)
        return QString();
    return SettingsText::compose(kind(), entry->vals, entry->version);
}

QStringList DialogSettingsIO::listDBNames() { return table_.names(kind()); }

// --- the entry list ---------------------------------------------------------

bool DialogSettingsIO::isPresetIndex(int index) const
{
    // The predefined entries are the last numPredefined_ items. With the empty entry, 3 database
    // names and 2 presets, count is 6, so indices 4 and 5 are presets.
    return index >= entries_->count() - numPredefined_;
}

void DialogSettingsIO::selectEntry(int index)
{
    // Setting the current index to itself emits no signal, so the entry is applied directly to
    // load it again.
    if (entries_->currentIndex() == index)
        presetIndexChanged(index);
    else
        entries_->setCurrentIndex(index); // applies through the signal
}

void DialogSettingsIO::fillList()
{
    // After the rebuild, the current entry is found again by its text.
    const QString remembered = entries_->currentText();
    int found = -1;
    {
        // The signals are blocked so that clear and addItem do not apply entries while the list is
        // rebuilt.
        const QSignalBlocker blocker(entries_);
        entries_->clear();
        entries_->addItem(QString());
        entries_->addItems(listDBNames());
        for (int i = 0; i < numPredefined_; ++i) {
            if (i < static_cast<int>(presetNames_.size()))
                entries_->addItem(presetNames_[static_cast<size_t>(i)]);
            else
                entries_->addItem(tr("Predefined #%1").arg(i + 1));
        }
        for (int i = 0; i < entries_->count(); ++i) {
            if (entries_->itemText(i) == remembered) {
                found = i;
                break;
            }
        }
    }
    // If the text is found at the empty entry, nothing is applied. If it is found elsewhere, the
    // index moves away from 0, so the signal applies that entry again.
    if (found > 0)
        entries_->setCurrentIndex(found);
    else if (found < 0)
        selectEntry(1); // the remembered entry is gone: the first one takes its place
}

void DialogSettingsIO::presetIndexChanged(int index)
{
    // Index 0 is the empty entry and -1 means no entry; neither one loads anything.
    if (index <= 0 || index >= entries_->count())
        return;
    QString text;
    bool predefined = false;
    if (isPresetIndex(index)) {
        // Presets are numbered from 1. In the example above, index 4 gives 4 − (6 − 2) + 1 = 1, so
        // the resource is preset_<kind>1.txt.
        const int number = index - (entries_->count() - numPredefined_) + 1;
        QFile resource(
            QStringLiteral(":res/presets/preset_%1%2.txt").arg(kind(), QString::number(number)));
        // A missing resource leaves text empty, and applySettingsText refuses it.
        if (resource.open(QIODevice::ReadOnly)) {
            text = QString::fromUtf8(resource.readAll());
            predefined = true;
        }
    } else {
        text = loadFromDB(entries_->itemText(index));
    }
    // The buttons change only when the text was taken; a refused entry stays current with the old
    // button states.
    if (applySettingsText(text))
        setButtonStates(true, predefined);
}

// stored false means the values match no entry. Save is enabled, Remove and Rename are not, and
// the empty entry becomes current; its signal reaches presetIndexChanged, which ignores index 0.
// Predefined entries cannot be removed or renamed.
void DialogSettingsIO::setButtonStates(bool stored, bool predefined)
{
    saveDBButton_->setEnabled(!stored);
    removeDBButton_->setEnabled(stored && !predefined);
    renameDBButton_->setEnabled(stored && !predefined);
    saveFileButton_->setEnabled(true);
    readFileButton_->setEnabled(true);
    if (!stored)
        entries_->setCurrentIndex(0);
}

// Unlike settingsChanged, this ignores the loading flag.
void DialogSettingsIO::setModified() { setButtonStates(false, false); }

// --- last settings ------------------------------------------------------------

void DialogSettingsIO::storeSettings()
{
    QSettings settings;
    const QString prefix = "dialog_" + kind();
    settings.setValue(prefix + "_settings", dialog_->getSettings());
    settings.setValue(prefix + "_version", SettingsText::version());
    // The current entry's text is kept so that restoreLast can select the entry again. It is empty
    // after an edit, because edits make the empty entry current.
    settings.setValue(prefix + "_preset", entries_->currentText());
}

void DialogSettingsIO::restoreLast()
{
    QSettings settings;
    const QString prefix = "dialog_" + kind();
    if (!settings.contains(prefix + "_settings")) {
        // With no saved settings, the first stored entry is applied instead.
        selectFirstEntry();
        return;
    }
    if (settings.contains(prefix + "_preset")) {
        const QString preset = settings.value(prefix + "_preset").toString();
        // The search starts at 1, so an empty saved preset (edited values) matches no entry and
        // the saved text is used.
        for (int i = 1; i < entries_->count(); ++i) {
            if (entries_->itemText(i) == preset) {
                selectEntry(i);
                // selectEntry sets these states itself only when the entry's text is taken; this
                // call sets them in every case.
                setButtonStates(true, isPresetIndex(i));
                return;
            }
        }
    }
    const QString text
        = SettingsText::compose(kind(), settings.value(prefix + "_settings").toString());
    {
        // The empty entry is made current without the signal before the saved values are applied.
        const QSignalBlocker blocker(entries_);
        entries_->setCurrentIndex(0);
    }
    applySettingsText(text);
    setButtonStates(false, false);
    entries_->setCurrentIndex(0);
}

void DialogSettingsIO::selectFirstEntry()
{
    // With nothing but the empty entry this leaves no entry current.
    selectEntry(entries_->count() > 0 ? 1 : 0);
}

// --- database buttons -------------------------------------------------------

void DialogSettingsIO::saveDB()
{
    bool ok = false;
    const QString name = prompts().getText(this, tr("Save settings to DB as..."), tr("Name:"), &ok);
    // Cancel or an empty name ends here.
    if (!ok || name.isEmpty())
        return;
    // A name counts as taken when loading it gives any text.
    if (!loadFromDB(name).isEmpty()) {
        prompts().critical(this, tr("Could not save"),
            tr("Could not save %1 to database.\nName already exists.").arg(name));
        return;
    }
    // The values are stored with the current format version, and the list is rebuilt so that the
    // new name appears.
    if (table_.insert(kind(), name, dialog_->getSettings(), SettingsText::version()))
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
    const QString current = entries_->currentText();
    // The current entry must load from the database; the empty entry does not.
    if (loadFromDB(current).isEmpty()) {
        prompts().critical(this, tr("Could not remove"),
            tr("Unable to remove %1.\nThe entry was not found in the database.").arg(current));
        return;
    }
    // After removal, the old text is gone, so fillList makes the first entry current and applies
    // it.
    if (table_.remove(kind(), current))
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
    const QString current = entries_->currentText();
    if (loadFromDB(current).isEmpty()) {
        prompts().critical(this, tr("Could not rename"),
            tr("Unable to rename %1.\nThe entry was not found in the database.").arg(current));
        return;
    }
    // The new name must not load from the database already, or the rename is refused.
    if (!loadFromDB(name).isEmpty()) {
        prompts().critical(this, tr("Could not rename"),
            tr("Unable to rename %1.\nDestination name %2 already exists.").arg(current, name));
        return;
    }
    // fillList cannot find the old name afterwards, so the first entry becomes current rather than
    // the renamed one.
    if (table_.rename(kind(), current, name))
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
    // Starts in the last folder used for this kind, or in the working folder the first time.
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
        stream << SettingsText::compose(kind(), dialog_->getSettings());
        stream.flush();
        // The write counts only if the stream reported no error and the file flushed, then closed
        // without error.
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
    // The folder is remembered only after a complete write.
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
    // The folder is remembered only when the file's text was taken.
    if (applySettingsText(stream.readAll()))
        QSettings().setValue(folderKey(), QFileInfo(fileName).absolutePath());
}

// Returns a sunken horizontal rule, 1 pixel wide, owned by parent.
QFrame* createSeparatorLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setLineWidth(1);
    return line;
}
