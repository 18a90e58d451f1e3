#pragma once
// A push button painted in its colour. A click opens a colour dialog; every
// colour chosen in it is taken over and reported at once, and the colour the
// dialog ends with (or, on Cancel, the one the button had) is reported last.

#include <QColor>
#include <QPushButton>

class SelectColorButton : public QPushButton {
    Q_OBJECT
public:
    explicit SelectColorButton(QWidget* parent = nullptr);

    /// Stores and shows the colour and emits colorChanged.
    void setColor(const QColor& color);
    const QColor& getColor() const { return color_; }

signals:
    void colorChanged(QColor color);

public slots:
    /// Shows the colour as the button's background.
    void updateColor();
    /// Runs the colour dialog.
    void changeColor();
    /// The dialog's live choice: stores, shows and emits it.
    void colorChanged2(QColor color);

private:
    QColor color_;
};
