/*
 * Turns one token into a value of the member's own type; ParseMembers reaches the right overload
 * through that type. The number, flag and date overloads read into an optional and pass it to
 * AssignRead, so a refused reading returns false before the member is touched.
 */
#include "vuvidovur/records/memberfields.h"

#include "vuvidovur/records/conversions.h"

namespace vuvidovur::records {

QString ApplyTextRule(const QString &text, TextRule rule)
{
    switch (rule) {
    case TextRule::AsBound: return text;
    case TextRule::Trimmed: return text.trimmed();
    // Leaves the switch for the return below, which also covers a value outside the enumerators.
    case TextRule::TrailingTrimmed: break;
    }
    return TrimTrailingBlanks(text);
}

bool AssignParsedField(QString &member, const QString &token)
{
    member = token;
    return true;
}

// Sets the member from the reading, unless there is none.
template<typename Member, typename Read>
bool AssignRead(Member &member, const std::optional<Read> &read)
{
    if (!read)
        return false;
    member = Member(*read);
    return true;
}

bool AssignParsedField(qint32 &member, const QString &token)
{
    return AssignRead(member, ReadInt(token));
}

bool AssignParsedField(double &member, const QString &token)
{
    return AssignRead(member, ReadDouble(token));
}

bool AssignParsedField(quint8 &member, const QString &token)
{
    const std::optional<qint32> value = ReadInt(token);
    // A reading of 7 stores 0 and succeeds; only a failed reading stays empty and is refused.
    return AssignRead(member, value ? std::optional<quint8>(*value == 1 ? 1 : 0) : std::nullopt);
}

bool AssignParsedField(core::OleDateTime &member, const QString &token)
{
    const std::optional<EpochSeconds> seconds = ReadEpochSeconds(token);
    return AssignRead(member, seconds ? std::optional(TimeToOleDate(*seconds)) : std::nullopt);
}

} // namespace vuvidovur::records
