#include "vuvidovur/records/memberfields.h"

#include "vuvidovur/records/conversions.h"

namespace vuvidovur::records {

QString ApplyTextRule(const QString &text, TextRule rule)
{
    switch (rule) {
    case TextRule::AsBound: return text;
    case TextRule::Trimmed: return text.trimmed();
    case TextRule::TrailingTrimmed: break;
    }
    return TrimTrailingBlanks(text);
}

void AssignParsedField(QString &member, const QString &token)
{
    member = token;
}

void AssignParsedField(qint32 &member, const QString &token)
{
    member = TextToInt(token);
}

void AssignParsedField(double &member, const QString &token)
{
    member = TextToDouble(token);
}

void AssignParsedField(quint8 &member, const QString &token)
{
    member = TextToInt(token) == 1 ? 1 : 0;
}

void AssignParsedField(core::OleDateTime &member, const QString &token)
{
    member = TimeToOleDate(TextToEpochSeconds(token));
}

} // namespace vuvidovur::records
