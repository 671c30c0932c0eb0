/*
 * Turns the dispatcher's selections of centres, areas and skills into conditions for the ERP's
 * queries. The optional parts start with " and " or are empty, so they can be joined without
 * further checks; the plan selection supplies the leading "where". The builders do not check their
 * input or result: callers use UnsendableCode before building and ExceedsSelectionLimit
 * afterwards.
 */
#include "vuvidovur/dialogs/capacityselection.h"

#include "vuvidovur/database/sqldialect.h"
#include "vuvidovur/dialogs/analysistables.h"
#include "vuvidovur/records/conversions.h"

namespace vuvidovur::dialogs {

namespace {

QString QuotedLiteral(const QString &code)
{
    return u'\'' + records::QuoteSql(code) + u'\'';
}

QString AnySkillClause(const QString &list)
{
    return QStringLiteral(" and (   ( skla in %1 )  or ( sklb in %1 )  or ( sklc in %1 ) )").arg(list);
}

QString WithinRangeClause(const QString &list)
{
    // Every filled column must hold a selected skill, and the last condition drops work that names
    // no skill at all. With A and B selected, work with only A passes, and work with A and C does
    // not.
    return QStringLiteral(" and (    ( skla = '' or skla in %1 )  and ( sklb = '' or sklb in %1 )  and ( sklc = '' or "
                          "sklc in %1 ) and (skla <> '' or sklb <> '' or sklc <> ''))")
        .arg(list);
}

// Exactly the selected skills, in any order; a place may stay empty only while fewer than three
// skills are selected.
QString FullMatchClause(const QStringList &codes)
{
    QStringList literals;
    for (const QString &code : codes)
        literals << QuotedLiteral(code);
    const QString set = u'(' + literals.join(u',') + u')';
    // Expects one to three codes; BuildSkillClause handles none and more than three before
    // calling.
    switch (codes.size()) {
    case 1:
        return QStringLiteral(" and ( ( skla = '' or skla = %1 ) and ( sklb = '' or sklb = %1 ) and ( sklc = '' or "
                              "sklc = %1 ) and ( skla <> '' or sklb <> '' or sklc <> '' ) )")
            .arg(literals[0]);
    case 2: {
        // Two places hold the two skills; the third is empty or repeats one of them.
        const auto pair = [&set](const char *a, const char *b, const char *rest) {
            // All markers are filled in one call, so a percent sign with a digit inside a code is
            // not taken for a marker.
            return QStringLiteral("( %1 in %4 and %2 in %4 and ( %3 = '' or %3 in %4 ) and %1 <> %2 )")
                .arg(QLatin1String(a), QLatin1String(b), QLatin1String(rest), set);
        };
        // The three pairs cover each choice of two columns. For A and B, the work A, empty, B
        // matches through the second pair; A, A, empty matches none, as the two columns of a pair
        // must differ.
        return QStringLiteral(" and ( %1 or %2 or %3 )")
            .arg(pair("skla", "sklb", "sklc"), pair("skla", "sklc", "sklb"), pair("sklb", "sklc", "skla"));
    }
    // Three columns that differ from each other and all come from three distinct codes must use
    // each code once, so the order need not be checked.
    default:
        return QStringLiteral(" and ( skla in %1 and sklb in %1 and sklc in %1 and skla <> sklb and skla <> sklc and "
                              "sklb <> sklc )")
            .arg(set);
    }
}

QString InListClause(const char *column, const QString &selection)
{
    // A blank selection means no restriction, not an empty result.
    const QString trimmed = selection.trimmed();
    if (trimmed.isEmpty())
        return {};
    return QStringLiteral(" and %1 in ").arg(QLatin1String(column)) + database::MakeSqlInList(trimmed);
}

} // namespace

QStringList SelectionCodes(const QString &selection)
{
    QStringList codes;
    const QString text = TrimLeadingBlanks(selection);
    for (const QString &piece : text.split(u'^', Qt::SkipEmptyParts)) {
        // Only trailing blanks go; a blank between "^" and the code stays part of it. "^A  ^^B"
        // gives A and B.
        const QString code = records::TrimTrailingBlanks(piece);
        if (!code.isEmpty())
            codes << code;
    }
    return codes;
}

SkillClause BuildSkillClause(SkillCondition condition, const QString &skillSelection)
{
    const QString skills = TrimLeadingBlanks(skillSelection);
    if (skills.isEmpty())
        return {};
    switch (condition) {
    case SkillCondition::AnySkill: return {AnySkillClause(database::MakeSqlInList(skills)), false};
    case SkillCondition::WithinRange: return {WithinRangeClause(database::MakeSqlInList(skills)), false};
    case SkillCondition::FullSkillMatch: {
        const QStringList codes = SelectionCodes(skills);
        if (codes.size() > kMaximumMatchedSkills)
            return {QString(), true};
        // A selection such as "^" is not empty but holds no code. Without this return the clause
        // would be built with an empty list.
        if (codes.isEmpty())
            return {};
        return {FullMatchClause(codes), false};
    }
    }
    return {};
}

QString BuildOrderSelection(const QString &centreSelection, const QString &areaSelection)
{
    return InListClause("tssoc200.cwoc", centreSelection) + InListClause("tssoc200.csar", areaSelection);
}

QString BuildPlanSelection(const QString &centreSelection, const QString &areaSelection, const QString &skillClause)
{
    // The text is never empty, and the skill clause can follow directly because it brings its own
    // " and ".
    return QStringLiteral(" where tscfg220._index1={tsspc200.ccfg} ") + InListClause("tscfg220.cwoc", centreSelection)
           + InListClause("tscfg220.csar", areaSelection) + QStringLiteral(" and tsspc200.orno = '' ") + skillClause;
}

std::optional<QString> UnsendableCode(const QStringList &selections)
{
    // The code is returned as it stands in the selection, blanks included.
    for (const QString &selection : selections)
        for (const QString &code : selection.split(u'^', Qt::SkipEmptyParts))
            if (code.contains(u'"') || code.contains(QChar(1)) || code.contains(QChar(2)))
                return code;
    return std::nullopt;
}

bool ExceedsSelectionLimit(const QString &skillClause, const QString &orderSelection)
{
    // A text of exactly the maximum length still passes.
    return skillClause.size() > kMaximumSelectionLength || orderSelection.size() > kMaximumSelectionLength;
}

} // namespace vuvidovur::dialogs
