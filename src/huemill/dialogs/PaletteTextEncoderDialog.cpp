/*
 * Edits the four text templates and the encoding of a palette-as-text format, and shows the
 * palette written through them in a read-only preview. write builds a PaletteTextFormat from the
 * current fields on each call, so the preview and any caller's output follow the same path. User
 * edits and encoding changes rerender the preview and report a settings change. setSettings sets
 * all fields and then renders once. The settings text holds one key:value line per template,
 * followed by the encoding.
 */
#include "huemill/dialogs/PaletteTextEncoderDialog.h"

#include "huemill/dialogs/DialogButtons.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextStream>
#include <QVBoxLayout>

#include <algorithm>

#include "utils/qt/colorwidgets/PaletteTextFormat.h"

namespace {

const int ENCODER_FIELD_WIDTH = 400;
const int ENCODER_PREVIEW_SIZE = 320;

// Nine preset names, passed to DialogSettingsIO together with their count.
std::vector<QString> encoderPresetNames()
{
    return {QStringLiteral("html table"), QStringLiteral("css #1"), QStringLiteral("css #2"),
        QStringLiteral("JavaScript #1"), QStringLiteral("JavaScript #2"),
        QStringLiteral("hex text"), QStringLiteral("hext text compact"), QStringLiteral("json #1"),
        QStringLiteral("json #2")};
}

} // namespace

PaletteTextEncoderDialog::PaletteTextEncoderDialog(QWidget* parent, const QString& title,
    QSqlDatabase* settingsDb, const Palette<unsigned int>& palette, bool withEncoding)
    : QDialog(parent), palette_(palette)
{
    setWindowTitle(title);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* layout = new QVBoxLayout(this);
    const std::vector<QString> names = encoderPresetNames();
    settingsIO_ = new DialogSettingsIO(this, settingsDb, int(names.size()), names);
    layout->addWidget(settingsIO_);
    layout->addWidget(createSeparatorLine(settingsIO_));

    auto* definition = new QGroupBox(tr("Definition"), this);
    auto* form = new QFormLayout(definition);
    // Pointers to the members let one loop create the four fields and store each one in its
    // member. The fields and the labels share an index.
    QLineEdit** fields[] = {&header, &entry, &divider, &footer};
    const QString labels[] = {tr("Header:"), tr("Entry:"), tr("Divider:"), tr("Footer:")};
    for (int i = 0; i < 4; ++i) {
        *fields[i] = new QLineEdit(definition);
        (*fields[i])->setMaximumWidth(ENCODER_FIELD_WIDTH);
        form->addRow(labels[i], *fields[i]);
        // textEdited fires only on user edits, not on setText, so setSettings does not run this
        // slot.
        connect(*fields[i], &QLineEdit::textEdited, this, &PaletteTextEncoderDialog::textEdited);
    }

    encodingGroup = new QGroupBox(tr("Encoding"), this);
    auto* encodingLayout = new QVBoxLayout(encodingGroup);
    encoding = new QComboBox(encodingGroup);
    // These item texts are what getSettings stores and what setSettings looks up.
    encoding->addItems({QStringLiteral("ASCII"), QStringLiteral("LATIN1"), QStringLiteral("UTF-8"),
        QStringLiteral("UTF-16")});
    encodingLayout->addWidget(encoding);
    // Without the group the combo box still holds the encoding of the
    // settings text.
    encodingGroup->setVisible(withEncoding);

    auto* left = new QVBoxLayout;
    left->addWidget(definition);
    left->addWidget(encodingGroup);
    left->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(tr("Preview:"), this));
    preview = new QPlainTextEdit(this);
    preview->setReadOnly(true);
    preview->setUndoRedoEnabled(false);
    preview->setMinimumSize(ENCODER_PREVIEW_SIZE, ENCODER_PREVIEW_SIZE);
    right->addWidget(preview);

    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    layout->addLayout(columns);

    addCenteredButtons(this, layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(encoding, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &PaletteTextEncoderDialog::encodingChanged);

    // restoreLast runs last, once the fields, the combo box and the preview all exist.
    restoreLast();
}

void PaletteTextEncoderDialog::write(QTextStream* stream, int limit) const
{
    const PaletteTextFormat format(
        encoding->currentText(), header->text(), entry->text(), divider->text(), footer->text());
    // std::max turns a negative limit into 0 before the cast. Without it, -1 would wrap to
    // 4294967295 in a 32-bit unsigned.
    format.write(palette_, {}, stream, static_cast<unsigned int>(std::max(limit, 0)));
}

void PaletteTextEncoderDialog::getTextFormat(
    QString& header, QString& entry, QString& divider, QString& footer) const
{
    // this-> is needed because the parameters hide the members of the same names.
    header = this->header->text();
    entry = this->entry->text();
    divider = this->divider->text();
    footer = this->footer->text();
}

QString PaletteTextEncoderDialog::getSettings() const
{
    // The footer is stored under the key bottom, and setSettings reads it back under that same
    // key.
    return QStringLiteral("header:") + header->text() + QStringLiteral("\nentry:") + entry->text()
        + QStringLiteral("\ndivider:") + divider->text() + QStringLiteral("\nbottom:")
        + footer->text() + QStringLiteral("\nencoding:") + encoding->currentText()
        + QStringLiteral("\n");
}

bool PaletteTextEncoderDialog::setSettings(const std::vector<KeyValue>& settings)
{
    // Starting from the current texts and index means that keys missing from the list keep their
    // values, and a later duplicate key overwrites an earlier one.
    QString texts[] = {header->text(), entry->text(), divider->text(), footer->text()};
    const QString keys[] = {QStringLiteral("header"), QStringLiteral("entry"),
        QStringLiteral("divider"), QStringLiteral("bottom")};
    int encodingIndex = encoding->currentIndex();
    for (const auto& [key, value] : settings) {
        for (int i = 0; i < 4; ++i)
            if (key == keys[i])
                texts[i] = value;
        if (key == QLatin1String("encoding")) {
            // The match is exact and case-sensitive, so for example utf-8 finds nothing. An
            // unknown encoding leaves the index as it was, so this method never rejects a list.
            const int found
                = encoding->findText(value, Qt::MatchFixedString | Qt::MatchCaseSensitive);
            if (found >= 0)
                encodingIndex = found;
        }
    }
    header->setText(texts[0]);
    entry->setText(texts[1]);
    divider->setText(texts[2]);
    footer->setText(texts[3]);
    // A changed index runs encodingChanged. updatePreview then renders once with all the new
    // values.
    encoding->setCurrentIndex(encodingIndex);
    updatePreview();
    return true;
}

void PaletteTextEncoderDialog::textEdited(const QString&)
{
    updatePreview();
    settingsChanged();
}

void PaletteTextEncoderDialog::encodingChanged(int)
{
    // While a settings text is applied, setSettings renders once at its end.
    if (!loading_)
        updatePreview();
    settingsChanged();
}

void PaletteTextEncoderDialog::updatePreview()
{
    // A stream on a QString holds text, not bytes: the codec changes nothing
    // here, so every encoding previews as readable text.
    QString text;
    QTextStream stream(&text);
    // At most PREVIEW_LIMIT entries are written. The flush moves whatever the stream buffered into
    // text before it is shown.
    write(&stream, PREVIEW_LIMIT);
    stream.flush();
    preview->setPlainText(text);
}
