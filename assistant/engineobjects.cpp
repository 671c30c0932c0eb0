/*
 * Publishes the scheduling engine as remotely callable objects that meet in one shared
 * EngineState. A caller puts values on the parameter object and calls Commit, which copies them
 * into the state; Schedule runs on that copy and stores its report there; Results and Report read
 * the report back. Commit and a new run both drop the earlier report, but a result object already
 * handed out keeps its own copy of the text. The state is held by reference, so it has to outlive
 * the engine and parameter objects.
 */
#include "assistant/engineobjects.h"

#include "platform/remote/error.h"

namespace assistant {
namespace {

const QString kSource = QStringLiteral("TXAEngine");
constexpr qint32 kRequestFailed = qint32(0x80040200); // an application-defined failure

[[noreturn]] void fail(const QString &description)
{
    throw remote::Error(kRequestFailed, kSource, description);
}

// An item that was not placed keeps the same columns: the engineer falls back to the one it had
// before, and start and finish stay empty. The line number is left blank when the item has no
// order number.
QString reportText(const RunReport &report)
{
    QStringList lines;
    for (const Outcome &o : report.outcomes) {
        const bool placed = o.placement.has_value();
        lines << QStringList{placed ? QStringLiteral("1") : QStringLiteral("0"),
                             o.item.order,
                             o.item.order.isEmpty() ? QString() : QString::number(o.item.line),
                             placed ? o.placement->engineer : o.item.engineer,
                             placed ? formatMoment(o.placement->time.start) : QString(),
                             placed ? formatMoment(o.placement->time.finish) : QString(),
                             o.reason}
                     .join(QLatin1Char('\t'));
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

EngineObject::EngineObject(EngineState &state) : m_state(state), m_parameters(std::make_shared<ParameterObject>(state))
{
    // Clears the values being filled in, not the committed copy or the last report; those stay
    // until the next Commit. The cast holds because the constructor creates m_parameters as a
    // ParameterObject.
    addMethod(QStringLiteral("Initialize"), [this](remote::Args &args) {
        expectArgs(args, 0);
        static_cast<ParameterObject &>(*m_parameters).clear();
        return remote::Variant();
    });
    addProperty(QStringLiteral("Parameters"), [this] { return remote::Variant(m_parameters); });
    addMethod(QStringLiteral("Results"), [this](remote::Args &args) {
        expectArgs(args, 1);
        args[0].toLong(); // the board passes 0; every value reads the last run
        return remote::Variant(
            std::make_shared<ResultObject>(m_state.lastRun ? m_state.lastRun->resultText() : QString()));
    });
    addMethod(QStringLiteral("Schedule"), [this](remote::Args &args) {
        expectArgs(args, 1);
        const auto type = scheduleTypeFromText(args[0].toString());
        if (!type)
            fail(QStringLiteral("Unknown schedule type \"%1\"").arg(args[0].toString()));
        if (!m_state.committed)
            fail(QStringLiteral("No planning board has handed the engine its parameters"));
        // Dropped before the run, so a run that throws leaves no report behind. An unknown type or
        // a missing commit fails earlier and leaves the previous report readable.
        m_state.lastRun.reset();
        try {
            m_state.lastRun = runSchedule(*type, *m_state.committed, m_state.settings);
        } catch (const RunError &error) {
            fail(error.message());
        }
        return remote::Variant(qint32(m_state.lastRun->placed()));
    });
    addProperty(QStringLiteral("Report"),
                [this] { return remote::Variant(m_state.lastRun ? reportText(*m_state.lastRun) : QString()); });
}

ParameterObject::ParameterObject(EngineState &state) : m_state(state)
{
    // One row per text property: the loop below builds getter and setter from the member pointer,
    // so a new text parameter needs a field and a row here.
    const std::pair<const char *, QString EngineParameters::*> properties[] = {
        {"Login", &EngineParameters::login},
        {"Password", &EngineParameters::password},
        {"DataSource", &EngineParameters::dataSource},
        {"Database", &EngineParameters::database},
        {"Platform", &EngineParameters::platform},
        {"ServiceCenters", &EngineParameters::serviceCenters},
        {"ServiceAreas", &EngineParameters::serviceAreas},
        {"ThirdSelection", &EngineParameters::thirdSelection},
        {"ScheduleFrom", &EngineParameters::scheduleFrom},
        {"Orders", &EngineParameters::orders},
        {"Engineers", &EngineParameters::engineers},
    };
    for (const auto &[name, member] : properties) {
        const bool secret = member == &EngineParameters::password;
        addProperty(
            QString::fromLatin1(name),
            // The password can be put but never read back.
            [this, member, secret] { return remote::Variant(secret ? QString() : m_values.*member); },
            [this, member](const remote::Variant &value) { m_values.*member = value.toString(); });
    }
    addMethod(QStringLiteral("Commit"), [this](remote::Args &args) {
        expectArgs(args, 0);
        // A copy, so values put after this have no effect on a run until the next Commit.
        m_state.committed = m_values;
        m_state.lastRun.reset();
        return remote::Variant();
    });
}

ResultObject::ResultObject(QString text) : m_text(std::move(text))
{
    addMethod(QStringLiteral("NextText"), [this](remote::Args &args) {
        expectArgs(args, 2);
        // A size of zero or less is raised to 1, which still yields a whole line, since nextText
        // never splits one.
        args[1] = nextText(std::max<qsizetype>(1, args[0].toLong()));
        return remote::Variant(qint32(0));
    });
}

// Extends the piece line by line, counting line breaks, until the next line would exceed `size`.
// With "aa\nbbbb\nc" and size 6, the first call stops at "aa\n" because 8 characters are too many;
// the second returns "bbbb\nc", exactly 6.
QString ResultObject::nextText(qsizetype size)
{
    if (m_position >= m_text.size())
        return {};
    qsizetype end = m_position;
    for (;;) {
        qsizetype lineEnd = m_text.indexOf(QLatin1Char('\n'), end);
        lineEnd = lineEnd < 0 ? m_text.size() : lineEnd + 1;
        // The first line is taken whatever its length; without the `end > m_position` test a line
        // longer than `size` would give an empty piece, which the caller reads as the end.
        if (end > m_position && lineEnd - m_position > size)
            break;
        end = lineEnd;
        if (end >= m_text.size())
            break;
    }
    const QString piece = m_text.mid(m_position, end - m_position);
    m_position = end;
    return piece;
}

} // namespace assistant
