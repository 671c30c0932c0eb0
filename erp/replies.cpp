/*
 * Turns store rows into the flat record texts handed back to the planning board. A builder appends
 * one value after another, so the order of the calls is the layout of the record, and a value that
 * cannot be found still gets its field, since the reader goes by position. Four of the six records
 * come from the given row alone; the full activity and the planned activity also look up related
 * rows in the store.
 */
#include "erp/replies.h"

#include "erp/recordtext.h"

namespace erp::reply {
namespace {

// An empty number, an unknown engineer and an engineer without a name all give an empty text,
// which preferredEngineerName() takes as the sign to try its next candidate.
QString engineerName(Store &store, const QString &emno)
{
    if (emno.isEmpty())
        return {};
    const auto e = store.find(table::engineers(), {emno});
    return e ? e->text("dsca") : QString();
}

} // namespace

QString order(const Row &o)
{
    RecordText r;
    r.text(o.text("ccfg")).number(o.integer("osta")).text(o.text("cwoc")).text(o.text("csar")).text(o.text("emno"));
    r.flag(o.integer("blyn")).flag(o.integer("ityn")).flag(o.integer("emer"));
    r.decimal(o.real("ordu")).decimal(o.real("tvdu"));
    for (const char *m : {"pstm", "pftm", "estm", "lftm"})
        r.moment(o.moment(QLatin1String(m)));
    r.flag(o.integer("otim")).flag(o.integer("appo")).flag(o.integer("rsrp"));
    for (const char *m : {"ract", "tstm", "astm", "aftm"})
        r.moment(o.moment(QLatin1String(m)));
    r.text(o.text("crit"));
    return r.str();
}

// The first candidate with a name wins, not the first one filled in: when the object's engineer is
// not in the engineers table or has an empty dsca, the search goes on to teca, tecb and tecr. With
// teca empty and tecb naming a known engineer, tecb's name is returned. An empty text means that
// no candidate had a name.
QString preferredEngineerName(Store &store, const QString &ccfg, const QString &crob, int oseq)
{
    if (const auto obj = store.find(table::objects(), {ccfg, crob, oseq})) {
        const QString name = engineerName(store, obj->text("emno"));
        if (!name.isEmpty())
            return name;
    }
    if (const auto cfg = store.find(table::configurations(), {ccfg})) {
        for (const char *col : {"teca", "tecb", "tecr"}) {
            const QString name = engineerName(store, cfg->text(QLatin1String(col)));
            if (!name.isEmpty())
                return name;
        }
    }
    return {};
}

QString activity(Store &store, const Row &a, const std::optional<Row> &line)
{
    RecordText r(kRecordSeparator);
    r.text(a.text("orno")).number(a.integer("acln")).number(a.integer("asta"));
    for (const char *t : {"dsca", "crac", "cstp", "cagr", "ccfg", "crob"})
        r.text(a.text(QLatin1String(t)));
    r.number(a.integer("oseq")).text(a.text("ccll")).text(a.text("crtc"));
    r.number(a.integer("prpr")).number(a.integer("cupr")).number(a.integer("obpr"));
    for (const char *t : {"cprl", "cstn", "skla", "sklb", "sklc"})
        r.text(a.text(QLatin1String(t)));
    r.decimal(a.real("acdu")).flag(a.integer("appo"));
    for (const char *m : {"pstm", "pftm", "estm", "lftm", "astm", "aftm"})
        r.moment(a.moment(QLatin1String(m)));

    // Without an assignment a row with nothing set stands in. It reads as asln 0, empty texts and
    // moments of 0, so the 11 assignment fields are still written and the four after them keep
    // their places.
    const Row empty(table::assignments());
    const Row &as = line ? *line : empty;
    r.number(as.integer("asln")).text(as.text("emno"));
    for (const char *m : {"dltm", "actm", "rjtm", "pstm", "pftm", "astm", "aftm", "jctm", "ltct"})
        r.moment(as.moment(QLatin1String(m)));

    r.text(preferredEngineerName(store, a.text("ccfg"), a.text("crob"), a.integer("oseq")));
    const auto ord = store.find(table::orders(), {a.text("orno")});
    // A missing order, object or configuration gives an empty text here and below, never a skipped
    // field.
    r.text(ord ? ord->text("ccfg") : QString());
    const auto obj = store.find(table::objects(), {a.text("ccfg"), a.text("crob"), a.integer("oseq")});
    r.text(obj ? obj->text("dsca") : QString());
    const auto cfg = store.find(table::configurations(), {a.text("ccfg")});
    r.text(cfg ? cfg->text("dsca") : QString());
    return r.str();
}

QString activityTimes(const Row &a)
{
    RecordText r;
    r.number(a.integer("acln"));
    // estm leads here, while the full activity has pstm and pftm before it, so the two lists of
    // moments cannot be shared.
    for (const char *m : {"estm", "pstm", "pftm", "lftm"})
        r.moment(a.moment(QLatin1String(m)));
    r.number(a.integer("asta")).flag(a.integer("appo"));
    return r.str();
}

QString assignment(const Row &as)
{
    RecordText r;
    r.number(as.integer("asln")).number(as.integer("acln")).text(as.text("emno"));
    for (const char *m : {"dltm", "actm", "rjtm", "pstm", "pftm", "astm", "aftm", "jctm", "ltct"})
        r.moment(as.moment(QLatin1String(m)));
    return r.str();
}

QString orderEngineer(const Row &e)
{
    RecordText r;
    r.text(e.text("orno")).number(e.integer("line")).text(e.text("emno")).number(e.integer("acln"));
    return r.str();
}

QString plannedActivity(Store &store, const Row &p)
{
    RecordText r;
    r.text(p.text("ccfg")).text(p.text("crac")).number(p.integer("aseq"));
    for (const char *t : {"dsca", "cagr", "cstp", "cwoc", "crob"})
        r.text(p.text(QLatin1String(t)));
    r.number(p.integer("oseq"));
    for (const char *m : {"esct", "psct", "pfct", "lfct"})
        r.moment(p.moment(QLatin1String(m)));
    r.decimal(p.real("adur"));
    for (const char *t : {"skla", "sklb", "sklc"})
        r.text(p.text(QLatin1String(t)));
    r.flag(p.integer("appo")).number(p.integer("stat")).text(p.text("orno")).number(p.integer("acln"));
    // Stays 0 when the plan names no order, or when the activity it names is not found.
    int asta = 0;
    if (!p.text("orno").isEmpty())
        if (const auto act = store.find(table::activities(), {p.text("orno"), p.integer("acln")}))
            asta = act->integer("asta");
    r.number(asta);
    return r.str();
}

} // namespace erp::reply
