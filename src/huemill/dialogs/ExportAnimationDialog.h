#pragma once
// Asks for the palette range and the speed of a colour-cycling animation
// export and remembers them in the settings store.

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QSpinBox;

class ExportAnimationDialog : public QDialog {
    Q_OBJECT

public:
    ExportAnimationDialog(QWidget* parent, int start, int end, int framesPerSecond,
        const std::vector<std::pair<std::string, std::string>>& codecs);

    int getStartIndex() const;
    int getEndIndex() const;
    int getFramesPerSecond() const;

    /// Sets the three boxes from the settings store when it holds
    /// "animation_start"; each box clamps to its range.
    void loadSettings();
    void saveSettings();

private:
    std::vector<std::pair<std::string, std::string>> codecs_;
    QSpinBox* start_;
    QSpinBox* end_;
    QSpinBox* fps_;
};
