#pragma once
// One command as the macro recorder keeps it: the command name, its parameter
// text and a further text that only the print commands fill.

#include <QString>

class HuemillMainWindow;

class HuemillMacroAction {
public:
    HuemillMacroAction(HuemillMainWindow* window, const QString& name, const QString& parameters,
        const QString& extra);
    HuemillMacroAction(const HuemillMacroAction&) = delete;
    HuemillMacroAction& operator=(const HuemillMacroAction&) = delete;
    virtual ~HuemillMacroAction();

    HuemillMainWindow* getWindow() const { return window_; }
    const QString& getName() const { return name_; }
    const QString& getParameters() const { return parameters_; }
    const QString& getExtra() const { return extra_; }

private:
    HuemillMainWindow* window_; // not owned
    QString name_;
    QString parameters_;
    QString extra_;
};
