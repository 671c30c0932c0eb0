#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vuvidovur::dialogs {

// How the dispatcher's selected skills restrict the work the capacity calculator counts:
// the index of the calculator's "Skill Condition" list.
enum class SkillCondition { AnySkill = 0, FullSkillMatch = 1, WithinRange = 2 };

// Full Skill Match compares the work's three skill columns with at most this many skills.
inline constexpr int kMaximumMatchedSkills = 3;
// The ERP evaluates selection texts of at most this many characters.
inline constexpr int kMaximumSelectionLength = 4050;

// The skill condition on the work's columns skla, sklb and sklc, as the ERP's cumulative
// duration calls evaluate it: a text that starts with " and ", or empty for no condition.
struct SkillClause
{
    QString text;
    // Full Skill Match with more than three skills: no clause, and no work is counted.
    bool tooManySkills = false;
};

// `skillSelection` is the settings' skill selection ("^" before every code).
SkillClause BuildSkillClause(SkillCondition condition, const QString &skillSelection);

// The order selection: the service centres and areas of the settings on the order.
QString BuildOrderSelection(const QString &centreSelection, const QString &areaSelection);
// The planned-activity selection: the configuration's service centre and area, only the
// planned activities without a service order, and the skill clause.
QString BuildPlanSelection(const QString &centreSelection, const QString &areaSelection, const QString &skillClause);

// The selection texts travel inside a double-quoted argument of the ERP call text and come
// back in records split at the characters 1 and 2: a code holding one of those characters
// cannot be sent. The first such code of the selections, or nothing when all can travel.
std::optional<QString> UnsendableCode(const QStringList &selections);

// The codes of a selection text ("^A^B" gives A and B), trailing blanks removed, empty codes
// left out.
QStringList SelectionCodes(const QString &selection);

// True when the ERP would refuse the texts for their length.
bool ExceedsSelectionLimit(const QString &skillClause, const QString &orderSelection);

} // namespace vuvidovur::dialogs
