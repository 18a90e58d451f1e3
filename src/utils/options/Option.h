#pragma once
#include <string>

// One named option of an OptionsCont: a value of its kind, whether it has one
// and whether it is still the default, a help description and a type label.
//
// An option is settable until its first successful set; unlock() makes it
// settable again. Failures are std::runtime_error: "inconvertible" for a text
// the kind cannot convert (reported before the lock), "This option was already
// set." for a locked option. A failed set keeps the old value.
class Option {
public:
    virtual ~Option() = default;

    // The kind's name: "bool", "int", "double", "string" or "filename".
    virtual std::string typeName() const = 0;
    virtual bool isFileName() const;
    // Parses the text and stores the value.
    virtual void set(const std::string& text) = 0;
    virtual std::string valueString() const = 0;

    bool hasValue() const { return hasValue_; }
    bool isDefault() const { return isDefault_; }
    const std::string& description() const { return description_; }
    const std::string& typeLabel() const { return typeLabel_; }

    void setDescription(const std::string& description, const std::string& typeLabel);
    // Makes the option settable again; value and flags stay.
    void unlock() { settable_ = true; }
    // The common last check of every set: throws "This option was already
    // set." when locked, else locks the option and marks it set.
    void markSet();

protected:
    explicit Option(bool hasDefault);
    // Copies the flags only: a copy starts without description and label.
    Option(const Option& other);
    // Copies the flags only: the target keeps its description and label.
    Option& operator=(const Option& other);

private:
    bool settable_ = true;
    bool hasValue_;
    bool isDefault_;
    std::string description_;
    std::string typeLabel_;
};

// A switch: false until set, and it always counts as having a value.
// Accepts "t", "true", "1", "f", "false", "0" in any case.
class Option_Bool : public Option {
public:
    Option_Bool();
    std::string typeName() const override;
    void set(const std::string& text) override;
    std::string valueString() const override;
    bool value() const { return value_; }

private:
    bool value_ = false;
};

// A 32-bit int in C notation (StrUtil::strToInt).
class Option_Integer : public Option {
public:
    Option_Integer();
    explicit Option_Integer(int defaultValue);
    std::string typeName() const override;
    void set(const std::string& text) override;
    std::string valueString() const override;
    int value() const { return value_; }

private:
    int value_ = 0;
};

// A real number (StrUtil::strToDouble).
class Option_Double : public Option {
public:
    Option_Double();
    explicit Option_Double(double defaultValue);
    std::string typeName() const override;
    void set(const std::string& text) override;
    std::string valueString() const override;
    double value() const { return value_; }

private:
    double value_ = 0.0;
};

// Any text, stored unchanged.
class Option_String : public Option {
public:
    Option_String();
    explicit Option_String(const std::string& defaultValue);
    std::string typeName() const override;
    void set(const std::string& text) override;
    std::string valueString() const override;
    const std::string& value() const { return value_; }

private:
    std::string value_;
};

// A text that names a file.
class Option_FileName : public Option_String {
public:
    Option_FileName();
    explicit Option_FileName(const std::string& defaultValue);
    std::string typeName() const override;
    bool isFileName() const override;
};
