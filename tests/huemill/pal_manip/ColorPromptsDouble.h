#pragma once
// A Prompts double for the colour dialogs of the tint, gradient tint and
// pattern dialogs: getColor records its start colour, "points at" each
// colour of a script through the live callback, and then returns the answer
// (an invalid colour stands for Cancel). Installed for the whole program
// while it lives.
#include "utils/qt/widgets/Prompts.h"

#include <QColor>

#include <functional>
#include <vector>

class ColorPromptsDouble : public Prompts {
public:
    ColorPromptsDouble() { Prompts::setCurrent(this); }
    ~ColorPromptsDouble() override { Prompts::setCurrent(nullptr); }
    ColorPromptsDouble(const ColorPromptsDouble&) = delete;
    ColorPromptsDouble& operator=(const ColorPromptsDouble&) = delete;

    QColor getColor(QWidget*, const QColor& initial, const QString&,
        const std::function<void(const QColor&)>& onCurrentColor) override
    {
        initials.push_back(initial);
        for (const QColor& colour : pointedAt) {
            if (onCurrentColor)
                onCurrentColor(colour);
            if (afterEachPoint)
                afterEachPoint(colour);
        }
        return answer;
    }

    std::vector<QColor> pointedAt;
    QColor answer; // invalid: Cancel
    std::function<void(const QColor&)> afterEachPoint;
    std::vector<QColor> initials;
};
