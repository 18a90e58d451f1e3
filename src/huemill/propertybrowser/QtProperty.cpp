/*
 * Properties link to their sub-properties and parents in both directions, so one property can sit
 * under several parents. Each addition, change and deletion goes to the owning manager's private
 * hooks, which emit the signals browsers follow. Deletion reports first and then unlinks both
 * sides.
 */
#include "huemill/propertybrowser/QtProperty.h"

#include "huemill/propertybrowser/QtVariantPropertyManager.h"

QtProperty::QtProperty(QtVariantPropertyManager* manager, const QString& name)
    : manager_(manager), name_(name)
{ }

QtProperty::~QtProperty()
{
    // Reported before unlinking, while the links still stand.
    manager_->propertyDestroying(this);
    for (QtProperty* parent : parents_)
        parent->subs_.removeAll(this);
    for (QtProperty* sub : subs_)
        sub->parents_.removeAll(this);
}

void QtProperty::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    changed();
}

void QtProperty::addSubProperty(QtProperty* property)
{
    // Refusing an ancestor prevents cycles: if A holds B, then B->addSubProperty(A) finds
    // A->isAncestorOf(B) true and returns.
    if (!property || property == this || subs_.contains(property) || property->isAncestorOf(this))
        return;
    subs_.append(property);
    property->parents_.append(this);
    // The parent's manager announces it, even when the sub-property belongs to another manager.
    manager_->propertyAdded(property, this);
}

void QtProperty::changed() { manager_->propertyChangedInternally(this); }

bool QtProperty::isAncestorOf(const QtProperty* property) const
{
    for (const QtProperty* sub : subs_) {
        if (sub == property || sub->isAncestorOf(property))
            return true;
    }
    return false;
}

QtVariantProperty::QtVariantProperty(
    QtVariantPropertyManager* manager, int type, const QString& name)
    : QtProperty(manager, name), type_(type), value_(QVariant::Type(type))
{ }

void QtVariantProperty::setValue(const QVariant& value)
{
    QVariant converted = value;
    if (!converted.convert(type_))
        return;
    // The first value is always stored and signalled, even one equal to the initial empty value,
    // so that hasValue turns true.
    if (hasValue_ && converted == value_)
        return;
    value_ = converted;
    hasValue_ = true;
    changed();
}
