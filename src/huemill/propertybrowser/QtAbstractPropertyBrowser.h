#pragma once
// Stand-in for the property browser kit's browser base: a widget that shows
// top-level properties with their sub-properties and follows their managers'
// changes. Concrete browsers draw the items.
//
// Lifetime: the browser holds no property once it is gone. When a manager
// (and with it its properties) is deleted first, the browser drops every item
// of it; when the browser is deleted first, it touches no property on its way.

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QtProperty;
class QtVariantEditorFactory;
class QtVariantPropertyManager;

class QtAbstractPropertyBrowser : public QWidget {
    Q_OBJECT
public:
    explicit QtAbstractPropertyBrowser(QWidget* parent = nullptr);
    ~QtAbstractPropertyBrowser() override;

    // Binds an editor factory to the properties of a manager. The stand-in
    // makes no editors, so the binding is only recorded.
    void setFactoryForManager(QtVariantPropertyManager* manager, QtVariantEditorFactory* factory);
    QtVariantEditorFactory* factoryForManager(QtVariantPropertyManager* manager) const;

    // Shows the property as a new top-level item after the others, with its
    // sub-properties below it. A null or already added property is ignored.
    void addProperty(QtProperty* property);
    QList<QtProperty*> properties() const { return topLevel_; }

protected:
    // What concrete browsers draw. parent is null for a top-level item; the
    // inserted property's own sub-properties come with it.
    virtual void propertyInserted(QtProperty* property, QtProperty* parent);
    virtual void propertyChanged(QtProperty* property);
    // The property is being deleted: drop every item of it.
    virtual void propertyRemoved(QtProperty* property);

private:
    void watchManagers(QtProperty* property);
    void managerInserted(QtProperty* property, QtProperty* parent);
    void managerChanged(QtProperty* property);
    void managerDestroyedProperty(QtProperty* property);
    void managerGone(QObject* manager);
    void connectDestroyed(QtVariantPropertyManager* manager);

    QList<QtProperty*> topLevel_; // not owned
    QList<const QObject*> managers_; // the managers connected to, compared only
    QList<const QObject*> watchedForDestruction_;
    QList<QMetaObject::Connection> connections_;
    QHash<QObject*, QPointer<QtVariantEditorFactory>> factories_;
};
