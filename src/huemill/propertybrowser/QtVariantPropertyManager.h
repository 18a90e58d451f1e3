#pragma once
// Stand-in for the property browser kit's variant property manager: it makes
// the properties, owns them and tells the browsers about every change. Only
// text properties (QVariant::String) are known, the one kind the panel uses.

#include <QObject>
#include <QVariant>

#include <vector>

class QtProperty;
class QtVariantProperty;

class QtVariantPropertyManager : public QObject {
    Q_OBJECT
public:
    explicit QtVariantPropertyManager(QObject* parent = nullptr);
    // Deletes every property it made, the newest first.
    ~QtVariantPropertyManager() override;

    // A new property of the type, or null for a type the manager does not know.
    QtVariantProperty* addProperty(int propertyType, const QString& name = QString());
    bool isPropertyTypeSupported(int propertyType) const;
    // Every property made and not yet deleted, oldest first.
    const std::vector<QtProperty*>& properties() const { return properties_; }
    void clear();

signals:
    // A property was appended below parent.
    void propertyInserted(QtProperty* property, QtProperty* parent);
    // Name, value or enabled flag changed.
    void propertyChanged(QtProperty* property);
    // The property is being deleted; receivers must drop it.
    void propertyDestroyed(QtProperty* property);

private:
    friend class QtProperty;
    void propertyAdded(QtProperty* property, QtProperty* parent);
    void propertyChangedInternally(QtProperty* property);
    void propertyDestroying(QtProperty* property);

    std::vector<QtProperty*> properties_; // owned
};
