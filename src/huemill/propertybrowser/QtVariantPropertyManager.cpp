/*
 * Owns the properties it creates in a vector, and turns the private hooks that QtProperty calls
 * into signals for browsers. A property removes itself from the vector from its destructor, which
 * is what lets clear() loop until the vector is empty.
 */
#include "huemill/propertybrowser/QtVariantPropertyManager.h"

#include "huemill/propertybrowser/QtProperty.h"

#include <algorithm>

QtVariantPropertyManager::QtVariantPropertyManager(QObject* parent) : QObject(parent) { }

QtVariantPropertyManager::~QtVariantPropertyManager() { clear(); }

QtVariantProperty* QtVariantPropertyManager::addProperty(int propertyType, const QString& name)
{
    // Callers must check for null: every type but QVariant::String is refused.
    if (!isPropertyTypeSupported(propertyType))
        return nullptr;
    auto* property = new QtVariantProperty(this, propertyType, name);
    properties_.push_back(property);
    return property;
}

bool QtVariantPropertyManager::isPropertyTypeSupported(int propertyType) const
{
    return propertyType == QVariant::String;
}

void QtVariantPropertyManager::clear()
{
    // Each property removes itself from the list as it goes.
    while (!properties_.empty())
        delete properties_.back();
}

void QtVariantPropertyManager::propertyAdded(QtProperty* property, QtProperty* parent)
{
    emit propertyInserted(property, parent);
}

void QtVariantPropertyManager::propertyChangedInternally(QtProperty* property)
{
    emit propertyChanged(property);
}

void QtVariantPropertyManager::propertyDestroying(QtProperty* property)
{
    // Emitted before erasing, so receivers still find the property listed in properties().
    emit propertyDestroyed(property);
    // Erase-remove drops every occurrence of the pointer.
    properties_.erase(
        std::remove(properties_.begin(), properties_.end(), property), properties_.end());
}
