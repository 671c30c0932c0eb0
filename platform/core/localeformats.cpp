/*
 * Derives the display patterns from the system locale, read anew on each call; only the compiled
 * expression is kept.
 */
#include "platform/core/localeformats.h"

#include <QLocale>
#include <QRegularExpression>

namespace core {

QString ShortDatePattern()
{
    // The look-arounds match exactly two y's: "dd-MM-yy" becomes "dd-MM-yyyy", while "yyyy" stays
    // as it is.
    static const QRegularExpression twoDigitYear(QStringLiteral("(?<!y)yy(?!y)"));
    QString date = QLocale::system().dateFormat(QLocale::ShortFormat);
    date.replace(twoDigitYear, QStringLiteral("yyyy"));
    return date;
}

QString DateTimePattern()
{
    return ShortDatePattern() + QStringLiteral(" HH:mm:ss");
}

} // namespace core
