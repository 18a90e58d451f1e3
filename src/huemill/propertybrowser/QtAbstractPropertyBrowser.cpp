/*
 * Keeps the browser's top-level properties and connects it to the manager of every property shown,
 * sub-properties included, passing each manager's insert, change and destroy signals on to the
 * virtual hooks that concrete browsers override. Each manager is connected once, and every
 * connection made is kept so the destructor can cut them all. Each manager's QObject::destroyed is
 * also watched, so its address leaves the manager list, the destruction-watch list and the factory
 * table. Only top-level properties go through addProperty; sub-properties added later arrive
 * through managerInserted.
 */
#include "huemill/propertybrowser/QtAbstractPropertyBrowser.h"

#include "huemill/propertybrowser/QtProperty.h"
#include "huemill/propertybrowser/QtVariantEditorFactory.h"
#include "huemill/propertybrowser/QtVariantPropertyManager.h"

QtAbstractPropertyBrowser::QtAbstractPropertyBrowser(QWidget* parent) : QWidget(parent) { }

QtAbstractPropertyBrowser::~QtAbstractPropertyBrowser()
{
    // From here on no manager's signal reaches the half-destroyed browser.
    // A connection whose manager is gone already disconnects as a no-op.
    for (const QMetaObject::Connection& connection : connections_)
        disconnect(connection);
}

void QtAbstractPropertyBrowser::setFactoryForManager(
    QtVariantPropertyManager* manager, QtVariantEditorFactory* factory)
{
    if (!manager)
        return;
    // Replaces any factory bound before to the same manager; the QPointer makes a deleted factory
    // read back as null.
    factories_.insert(manager, factory);
    // The manager is watched even when none of its properties is shown, so its factory entry goes
    // when it is deleted.
    connectDestroyed(manager);
}

QtVariantEditorFactory* QtAbstractPropertyBrowser::factoryForManager(
    QtVariantPropertyManager* manager) const
{
    return factories_.value(manager);
}

void QtAbstractPropertyBrowser::addProperty(QtProperty* property)
{
    // Only the top-level list is checked, so a property already shown as a sub-property can still
    // be added at top level.
    if (!property || topLevel_.contains(property))
        return;
    topLevel_.append(property);
    // Connects the managers of the whole subtree, so later insertions below any property in it are
    // heard.
    watchManagers(property);
    propertyInserted(property, nullptr);
}

void QtAbstractPropertyBrowser::propertyInserted(QtProperty*, QtProperty*) { }

void QtAbstractPropertyBrowser::propertyChanged(QtProperty*) { }

void QtAbstractPropertyBrowser::propertyRemoved(QtProperty*) { }

void QtAbstractPropertyBrowser::watchManagers(QtProperty* property)
{
    QtVariantPropertyManager* manager = property->propertyManager();
    // Connecting a manager twice would deliver each signal twice and insert items twice.
    if (!managers_.contains(manager)) {
        managers_.append(manager);
        connections_ << connect(manager, &QtVariantPropertyManager::propertyInserted, this,
            &QtAbstractPropertyBrowser::managerInserted);
        connections_ << connect(manager, &QtVariantPropertyManager::propertyChanged, this,
            &QtAbstractPropertyBrowser::managerChanged);
        connections_ << connect(manager, &QtVariantPropertyManager::propertyDestroyed, this,
            &QtAbstractPropertyBrowser::managerDestroyedProperty);
        connectDestroyed(manager);
    }
    // Recurses even when the manager is known, since sub-properties may belong to other managers;
    // QtProperty refuses cycles, so this ends.
    for (QtProperty* sub : property->subProperties())
        watchManagers(sub);
}

void QtAbstractPropertyBrowser::managerInserted(QtProperty* property, QtProperty* parent)
{
    // The new property's own subtree may bring managers not yet connected.
    watchManagers(property);
    propertyInserted(property, parent);
}

void QtAbstractPropertyBrowser::managerChanged(QtProperty* property) { propertyChanged(property); }

// This arrives from inside ~QtProperty, so any QtVariantProperty part of the object is already
// destroyed.
void QtAbstractPropertyBrowser::managerDestroyedProperty(QtProperty* property)
{
    topLevel_.removeAll(property);
    propertyRemoved(property);
}

void QtAbstractPropertyBrowser::connectDestroyed(QtVariantPropertyManager* manager)
{
    if (watchedForDestruction_.contains(manager))
        return;
    watchedForDestruction_.append(manager);
    connections_ << connect(
        manager, &QObject::destroyed, this, &QtAbstractPropertyBrowser::managerGone);
}

void QtAbstractPropertyBrowser::managerGone(QObject* manager)
{
    // Only the address is used: the manager is already half destroyed.
    managers_.removeAll(manager);
    // Dropping the address lets a later manager created at the same address be connected and
    // watched again instead of being skipped by the contains checks.
    watchedForDestruction_.removeAll(manager);
    factories_.remove(manager);
}
