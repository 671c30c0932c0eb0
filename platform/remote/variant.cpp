#include "platform/remote/variant.h"

#include "platform/remote/error.h"

#include <cmath>
#include <limits>

namespace remote {

ObjectRef::~ObjectRef() = default;

Variant::Variant(qint16 value) : m_value(value)
{
}
Variant::Variant(qint32 value) : m_value(value)
{
}
Variant::Variant(bool value) : m_value(value)
{
}
Variant::Variant(double value) : m_value(value)
{
}
Variant::Variant(const QString &value) : m_value(value)
{
}
// Without this overload a string literal would become a Bool, since the built-in pointer-to-bool
// conversion wins over one through QString.
Variant::Variant(const char *utf8) : m_value(QString::fromUtf8(utf8))
{
}
Variant::Variant(const core::OleDateTime &value) : m_value(value)
{
}
Variant::Variant(const QList<qint32> &value) : m_value(value)
{
}
// A null pointer still gives kind Object, not Empty.
Variant::Variant(std::shared_ptr<ObjectRef> object) : m_value(std::move(object))
{
}

Variant Variant::null()
{
    Variant value;
    value.m_value = NullValue{};
    return value;
}

void Variant::mismatch(const char *target) const
{
    throw Error(errors::TypeMismatch, QStringLiteral("Variant"),
                QStringLiteral("Type mismatch: cannot convert to %1").arg(QLatin1String(target)));
}

namespace {

[[noreturn]] void overflow()
{
    throw Error(errors::Overflow, QStringLiteral("Variant"), QStringLiteral("Overflow"));
}

// Automation rounds halves to even when a fraction becomes an integer.
qint32 roundToLong(double value)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The isfinite test is needed for
    // NaN, which passes both range comparisons.
    const double rounded = std::nearbyint(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<qint32>::min()
        || rounded > std::numeric_limits<qint32>::max())
        overflow();
    return qint32(rounded);
}

} // namespace

// Null, arrays, objects and text that is not a number end in mismatch. Text is trimmed first, and
// a decimal point is expected whatever the locale.
double Variant::toDouble() const
{
    switch (kind()) {
    case Kind::Empty: return 0.0;
    case Kind::Short: return std::get<qint16>(m_value);
    case Kind::Long: return std::get<qint32>(m_value);
    case Kind::Bool: return std::get<bool>(m_value) ? -1.0 : 0.0;
    case Kind::Double: return std::get<double>(m_value);
    case Kind::Date: return std::get<core::OleDateTime>(m_value).days();
    case Kind::Text: {
        bool ok = false;
        const double value = std::get<QString>(m_value).trimmed().toDouble(&ok);
        if (ok)
            return value;
        break;
    }
    default: break;
    }
    mismatch("Double");
}

qint32 Variant::toLong() const
{
    switch (kind()) {
    case Kind::Short: return std::get<qint16>(m_value);
    case Kind::Long: return std::get<qint32>(m_value);
    case Kind::Text: {
        bool ok = false;
        const qint32 value = std::get<QString>(m_value).trimmed().toInt(&ok);
        return ok ? value : roundToLong(toDouble());
    }
    default: return roundToLong(toDouble());
    }
}

qint16 Variant::toShort() const
{
    const qint32 value = toLong();
    if (value < std::numeric_limits<qint16>::min() || value > std::numeric_limits<qint16>::max())
        overflow();
    return qint16(value);
}

// Text "True" and "False" match in any case. Other values count as true when their number is not
// 0, so "2" is true, while "yes" throws.
bool Variant::toBool() const
{
    if (kind() == Kind::Bool)
        return std::get<bool>(m_value);
    if (kind() == Kind::Text) {
        const QString text = std::get<QString>(m_value).trimmed();
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return toDouble() != 0.0;
}

QString Variant::toString() const
{
    switch (kind()) {
    case Kind::Empty: return QString();
    case Kind::Short: return QString::number(std::get<qint16>(m_value));
    case Kind::Long: return QString::number(std::get<qint32>(m_value));
    case Kind::Bool: return std::get<bool>(m_value) ? QStringLiteral("True") : QStringLiteral("False");
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 shows as 0.3.
    case Kind::Double: return QString::number(std::get<double>(m_value), 'g', 15);
    case Kind::Text: return std::get<QString>(m_value);
    case Kind::Date: {
        // A time of day alone shows as a time, a date at midnight as a date.
        const core::OleDateTime &date = std::get<core::OleDateTime>(m_value);
        if (!date.isValid())
            mismatch("String");
        const double days = date.days();
        // Tested before the midnight case, so 0.0 shows as 00:00:00. 0.75 gives 18:00:00, 2.0 a
        // date alone and 2.25 both parts.
        if (std::trunc(days) == 0.0)
            return date.format(QStringLiteral("%H:%M:%S"));
        if (days == std::trunc(days))
            return date.format(QStringLiteral("%Y-%m-%d"));
        return date.format(QStringLiteral("%Y-%m-%d %H:%M:%S"));
    }
    default: mismatch("String");
    }
}

core::OleDateTime Variant::toDateTime() const
{
    if (kind() == Kind::Date)
        return std::get<core::OleDateTime>(m_value);
    if (kind() == Kind::Text)
        mismatch("Date");
    return core::OleDateTime(toDouble());
}

QList<qint32> Variant::toLongArray() const
{
    if (kind() != Kind::LongArray)
        mismatch("array of Long");
    return std::get<QList<qint32>>(m_value);
}

// Empty reads as no object, but Null throws like the other kinds. The caller shares ownership of
// the result.
std::shared_ptr<ObjectRef> Variant::toObjectRef() const
{
    if (kind() == Kind::Empty)
        return nullptr;
    if (kind() != Kind::Object)
        mismatch("Object");
    return std::get<std::shared_ptr<ObjectRef>>(m_value);
}

bool operator==(const Variant &a, const Variant &b)
{
    // The kinds are compared first, so a Short 1 and a Long 1 are not equal.
    return a.m_value == b.m_value;
}

} // namespace remote
