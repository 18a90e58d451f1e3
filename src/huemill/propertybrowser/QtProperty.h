#pragma once
// Stand-in for the property browser kit's properties: a named item with an
// enabled flag and ordered sub-properties; the variant kind adds a typed value.
// Only what the property panel uses is here. Properties are made and owned by
// a QtVariantPropertyManager and report every change to it, so that the
// browsers showing them follow.

#include <QList>
#include <QString>
#include <QVariant>

class QtVariantPropertyManager;

class QtProperty {
public:
    QtProperty(const QtProperty&) = delete;
    QtProperty& operator=(const QtProperty&) = delete;
    // Leaves its parents and sub-properties and tells the manager, whose
    // browsers drop it.
    virtual ~QtProperty();

    QtVariantPropertyManager* propertyManager() const { return manager_; }
    QString propertyName() const { return name_; }

    // A disabled property shows its value and cannot be edited.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // Appends after the last sub-property. A null property, the property
    // itself, one already among its sub-properties or one above it is refused.
    void addSubProperty(QtProperty* property);
    QList<QtProperty*> subProperties() const { return subs_; }

    // Whether the property carries a value; one without is a heading.
    virtual bool hasValue() const { return false; }
    virtual QString valueText() const { return QString(); }

protected:
    QtProperty(QtVariantPropertyManager* manager, const QString& name);
    void changed();

private:
    bool isAncestorOf(const QtProperty* property) const;

    QtVariantPropertyManager* manager_;
    QString name_;
    bool enabled_ = true;
    QList<QtProperty*> subs_; // not owned
    QList<QtProperty*> parents_; // not owned
};

class QtVariantProperty : public QtProperty {
public:
    int propertyType() const { return type_; }
    QVariant value() const { return value_; }
    // Stores the value converted to the property's type; a value that does
    // not convert is ignored.
    void setValue(const QVariant& value);

    // A value exists once one was set.
    bool hasValue() const override { return hasValue_; }
    QString valueText() const override { return value_.toString(); }

private:
    friend class QtVariantPropertyManager;
    QtVariantProperty(QtVariantPropertyManager* manager, int type, const QString& name);

    int type_;
    QVariant value_;
    bool hasValue_ = false;
};
