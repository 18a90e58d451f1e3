#include "huemill/img_gen/julia/JuliaDialog.h"

#include "huemill/img_gen/julia/JuliaWidget.h"

namespace {

JuliaFamilyWidget* makeJuliaWidget(QWidget* parent, const Palette<unsigned int>& palette)
{
    return new JuliaWidget(parent, palette);
}

} // namespace

JuliaDialog::JuliaDialog(
    QWidget* parent, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaDialog(parent, tr("Julia fractals"), {QStringLiteral("julia"), 12, true, 0.001},
        &makeJuliaWidget, palette, settingsDb)
{ }

JuliaDialog::JuliaDialog(QWidget* parent, const QString& title, const Traits& traits,
    WidgetFactory makeWidget, const Palette<unsigned int>& palette, QSqlDatabase* settingsDb)
    : JuliaFamilyDialog(parent, title, traits, makeWidget, palette, settingsDb)
{ }
