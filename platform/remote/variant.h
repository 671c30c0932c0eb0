#pragma once

#include "platform/core/oledatetime.h"

#include <QList>
#include <QString>

#include <memory>
#include <variant>

namespace remote {

// Anything that stands for an object in a Variant: on the host the served object
// itself, on the client the proxy of a remote one (see Object::fromVariant).
class ObjectRef
{
public:
    virtual ~ObjectRef();
};

// An automation value: the kinds that calls between the system's programs carry.
// Conversions follow automation rules: a boolean is -1 (True) or 0 as a number,
// numbers convert to text in decimal, Empty converts to 0, "" or false. A value
// that cannot be converted throws remote::Error (type mismatch or overflow).
class Variant
{
public:
    enum class Kind { Empty, Null, Short, Long, Bool, Double, Text, Date, LongArray, Object };

    Variant() = default;
    Variant(qint16 value);
    Variant(qint32 value);
    Variant(bool value);
    Variant(double value);
    Variant(const QString &value);
    Variant(const char *utf8);
    Variant(const core::OleDateTime &value);
    Variant(const QList<qint32> &value);
    Variant(std::shared_ptr<ObjectRef> object);
    static Variant null();

    Kind kind() const { return Kind(m_value.index()); }
    bool isEmpty() const { return kind() == Kind::Empty; }
    bool isNull() const { return kind() == Kind::Null; }

    qint16 toShort() const;
    qint32 toLong() const;
    bool toBool() const;
    double toDouble() const;
    QString toString() const;
    core::OleDateTime toDateTime() const;
    QList<qint32> toLongArray() const;
    std::shared_ptr<ObjectRef> toObjectRef() const;

    // Same kind and same value (objects: the same reference).
    friend bool operator==(const Variant &a, const Variant &b);

private:
    struct NullValue
    {
        friend bool operator==(NullValue, NullValue) { return true; }
    };
    using Value = std::variant<std::monostate, NullValue, qint16, qint32, bool, double, QString, core::OleDateTime,
                               QList<qint32>, std::shared_ptr<ObjectRef>>;
    [[noreturn]] void mismatch(const char *target) const;

    Value m_value;
};

// Positional arguments of a call; in/out arguments come back in place.
using Args = QList<Variant>;

} // namespace remote
