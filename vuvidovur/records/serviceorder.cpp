/*
 * Fills service orders from three kinds of bound row or from an ERP answer, and removes, finds and
 * replaces them in a list by order number. The joined fill runs the full-row fill first and adds
 * address, description and engineer names; the fill by named columns has its own table and clears
 * members its row does not supply. Parsing works by field position and leaves the order number
 * alone, so the caller must know which order the answer belongs to.
 */
#include "vuvidovur/records/serviceorder.h"

#include "vuvidovur/records/conversions.h"
#include "vuvidovur/records/engineernames.h"
#include "vuvidovur/records/fieldtokenizer.h"
#include "vuvidovur/records/joinedcolumns.h"
#include "vuvidovur/records/memberfields.h"

namespace vuvidovur::records {

namespace {

using R = ServiceOrderRec;

constexpr int kSoldToNameWidth = 35;

// The columns of tssoc200 that every order fill sets alike (stna has a rule of its own).
void fillOrderColumns(R &order, const odbc::BoundRow &row)
{
    FillMembers<R>(order, row,
                   {{"orno", &R::orno}, {"ccfg", &R::ccfg}, {"cprj", &R::cprj}, {"ordt", &R::ordt}, {"osta", &R::osta},
                    {"cwoc", &R::cwoc}, {"csar", &R::csar}, {"emno", &R::emno}, {"blyn", &R::blyn}, {"emer", &R::emer},
                    {"ityn", &R::ityn}, {"ordu", &R::ordu}, {"tvdu", &R::tvdu}, {"pstm", &R::pstm}, {"pftm", &R::pftm},
                    {"estm", &R::estm}, {"lftm", &R::lftm}, {"otim", &R::otim}, {"appo", &R::appo}, {"rsrp", &R::rsrp},
                    {"ract", &R::ract}, {"tstm", &R::tstm}, {"astm", &R::astm}, {"aftm", &R::aftm}, {"csco", &R::csco},
                    {"csqu", &R::csqu}, {"stbp", &R::stbp}, {"lcad", &R::lcad}, {"crit", &R::crit}});
}

// A sold-to name cut to its width by the binding still counts.
QString soldToName(const odbc::BoundRow &row)
{
    // The ordinary text fill would give the empty text for a truncated column, so stna stays out
    // of the tables. A 40-character name comes back as its first 35, a shorter one unchanged.
    return row.textEvenIfTruncated("stna").left(kSoldToNameWidth);
}

} // namespace

QString ChoosePreferredEngineerName(const QString &objectEngineer, const QString &first, const QString &second,
                                    const QString &responsible)
{
    // The array order is the order of preference. Only a zero-length name is passed over; one
    // consisting of a single blank would be chosen.
    for (const QString *name : {&objectEngineer, &first, &second, &responsible})
        if (!name->isEmpty())
            return *name;
    return {};
}

bool ServiceOrderRec::Parse(const QString &text)
{
    const QString content = TrimTrailingBlanks(text);
    if (content.isEmpty())
        return true;
    // The position in this list decides which field a member receives. Here ityn comes before
    // emer, the reverse of the struct; both are flags, so a swap would compile and go unnoticed.
    return ParseMembers<R>(*this, content, CFieldTokenizer::ErpDelimiters(),
                    {&R::ccfg, &R::osta, &R::cwoc, &R::csar, &R::emno, &R::blyn, &R::ityn, &R::emer,
                     &R::ordu, &R::tvdu, &R::pstm, &R::pftm, &R::estm, &R::lftm, &R::otim, &R::appo,
                     &R::rsrp, &R::ract, &R::tstm, &R::astm, &R::aftm, &R::crit});
}

void ServiceOrderRec::FillFromBinding(const odbc::BoundRow &row)
{
    fillOrderColumns(*this, row);
    stna = soldToName(row);
}

void ServiceOrderRec::FillFromColumnBinding(const odbc::BoundRow &row)
{
    FillMembers<R>(*this, row,
                   {{"orno", &R::orno}, {"ccfg", &R::ccfg}, {"ordt", &R::ordt}, {"osta", &R::osta}, {"cwoc", &R::cwoc},
                    {"csar", &R::csar}, {"emno", &R::emno}, {"blyn", &R::blyn}, {"emer", &R::emer}, {"ityn", &R::ityn},
                    {"crit", &R::crit}, {"ordu", &R::ordu}, {"tvdu", &R::tvdu}, {"pstm", &R::pstm}, {"pftm", &R::pftm},
                    {"estm", &R::estm}, {"lftm", &R::lftm}, {"otim", &R::otim}, {"appo", &R::appo}, {"rsrp", &R::rsrp},
                    {"ract", &R::ract}, {"tstm", &R::tstm}, {"astm", &R::astm}, {"aftm", &R::aftm}, {"lcad", &R::lcad},
                    {"nama", &R::nama}, {"name", &R::name}, {"pstc", &R::pstc}});
    stna = soldToName(row);
    // This kind of row is not read for these four members; clearing them keeps a reused record
    // from showing values of the order it held before.
    cprj.clear();
    csco.clear();
    csqu.clear();
    stbp.clear();
}

void ServiceOrderRec::FillFromJoinedBinding(const odbc::BoundRow &row)
{
    // Sets the order's own columns, stna included, so the table below needs only the additional
    // ones.
    FillFromBinding(row);
    FillMembers<R>(*this, row,
                   {{"nama", &R::nama},
                    {"namc", &R::namc},
                    {"hono", &R::hono},
                    {"name", &R::name},
                    {"pstc", &R::pstc},
                    {joined::kConfigurationDescription, &R::configurationDescription}});
    FillEngineerNames(*this, row);
}

bool CServiceOrderList::Remove(const ServiceOrderRec &order)
{
    // The removal does not walk with the cursor, so a GetNext walk under way can continue, from
    // the successor if the cursor stood on the removed element.
    return RemoveFirst([&](const ServiceOrderRec &item) { return item.IsSameOrder(order); });
}

bool CServiceOrderList::Find(ServiceOrderRec &order)
{
    // Unlike Remove and Replace, this moves the shared cursor; on a miss the argument is
    // unchanged.
    return FindCopy([&](const ServiceOrderRec &item) { return item.IsSameOrder(order); }, order);
}

bool CServiceOrderList::Replace(const QString &orno, const ServiceOrderRec &order)
{
    // The number to look for is separate from the new record, whose own orno is not compared and
    // may differ.
    return ReplaceFirst([&](const ServiceOrderRec &item) { return item.orno == orno; }, order);
}

} // namespace vuvidovur::records
