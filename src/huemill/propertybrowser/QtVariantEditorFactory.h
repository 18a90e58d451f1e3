#pragma once
// Stand-in for the property browser kit's editor factory. The property panel
// is read-only, so the stand-in makes no editors: binding it to a manager in a
// browser only records the pair.

#include <QObject>

class QtVariantEditorFactory : public QObject {
    Q_OBJECT
public:
    explicit QtVariantEditorFactory(QObject* parent = nullptr) : QObject(parent) { }
};
