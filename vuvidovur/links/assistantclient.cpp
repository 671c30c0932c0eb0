/*
 * Hands a schedule question to an engine object, runs a wizard program as a separate process and
 * reads the engine's proposal back as text lines. The order is fixed: create the engine, put the
 * parameters, commit them, let the wizard end, then read the results from the same engine object.
 * Failures come back as an empty or false result, with a message in m_notice where there is one to
 * show. The cancel flag is looked at only while the wizard runs.
 */
#include "vuvidovur/links/assistantclient.h"

#include "platform/remote/client.h"
#include "vuvidovur/resources/stringtable.h"

#include <QHostInfo>
#include <QProcess>
#include <QSysInfo>

#include <array>

namespace vuvidovur::links {
namespace {

constexpr int kResultBatch = 800;
constexpr int kWaitSliceMs = 100;
// Entry 0 belongs to type 1, so the order must follow the schedule type numbers.
constexpr std::array<const char *, 6> kTypeTexts = {"FBEA", "FBEH", "FBOA", "FBOH", "GLOBALH", "GLOBALA"};

QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

} // namespace

QString ScheduleTypeText(int type)
{
    return type >= 1 && type <= int(kTypeTexts.size()) ? QString::fromLatin1(kTypeTexts[size_t(type - 1)]) : QString();
}

// Blanks at the end go first, then the leading "^" is dropped unread and the rest is split: "^C01
// ^C02 " becomes "C01 ^C02" and then "C01;C02;". A lone "^" leaves one empty part and gives ";",
// while a selection of blanks alone gives an empty list.
QString MakeSemicolonList(const QString &selection)
{
    // Every code follows a "^"; a blank code stays in the list as an empty entry, so that a
    // selection of blank codes restricts the engine to work without a code.
    const QString text = withoutTrailingBlanks(selection);
    if (text.isEmpty())
        return {};
    QString list;
    for (const QString &code : text.mid(1).split(QLatin1Char('^')))
        list += withoutTrailingBlanks(code) + QLatin1Char(';');
    return list;
}

void AssistantResultRec::Parse(const QString &line)
{
    // A short line gives empty texts for the fields it lacks, and a line number that cannot be
    // read becomes 0, which the matching in ScheduleWithAssistant takes as a whole order.
    const QStringList fields = line.split(QLatin1Char(';'));
    const auto field = [&](int i) { return i < fields.size() ? fields[i] : QString(); };
    m_strOrder = field(0);
    bool ok = false;
    m_nLine = field(1).trimmed().toInt(&ok);
    if (!ok)
        m_nLine = 0;
    m_strStart = field(2);
    m_strFinish = field(3);
    m_strEngineer = field(4);
}

core::OleDateTime ParseAssistantMoment(const QString &text)
{
    // The seconds start at 17 and take two characters, hence the least length of 19. The
    // separators are not looked at, and a part that is no number goes on as -1.
    if (text.size() < 19)
        return core::OleDateTime::invalid();
    const auto number = [&](int from, int length) {
        bool ok = false;
        const int value = text.mid(from, length).toInt(&ok);
        return ok ? value : -1;
    };
    return core::OleDateTime::fromParts(number(0, 4), number(5, 2), number(8, 2), number(11, 2), number(14, 2),
                                        number(17, 2));
}

CAssistantResultReader::CAssistantResultReader(remote::Object &results) : m_results(results)
{
}

QString CAssistantResultReader::NextLine()
{
    // The position lies past the text before the first call and after a batch's last line; only
    // then is the next batch fetched, its text coming back in the second argument.
    if (m_position >= m_text.size()) {
        remote::Args args{qint32(kResultBatch), QString()};
        m_results.call(QStringLiteral("NextText"), args);
        m_text = args[1].toString();
        m_position = 0;
        if (m_text.isEmpty())
            return {};
    }
    // A last line without a line break runs to the end of the text: for "ab\ncd" the position goes
    // 0, 3, 6, and 6 is past the length of 5.
    qsizetype end = m_text.indexOf(QLatin1Char('\n'), m_position);
    if (end < 0)
        end = m_text.size();
    const QString line = m_text.mid(m_position, end - m_position);
    m_position = end + 1;
    return line;
}

AssistantClient::AssistantClient(AssistantSetup setup, const std::atomic<bool> *cancelled)
    : m_setup(std::move(setup))
    , m_cancelled(cancelled)
{
}

QString AssistantClient::WizardProgram(const QString &folder)
{
    QString path = folder;
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path + resources::LoadResourceString(kMsgWizardProgram);
}

QString AssistantClient::WizardArgument(int type, const QString &engineMachine)
{
    QString argument = QStringLiteral(" /SCHTYPE:") + ScheduleTypeText(type);
    if (!engineMachine.isEmpty())
        argument += QStringLiteral(" /SERVERNAME:") + engineMachine;
    return argument;
}

bool AssistantClient::IsThisComputer(const QString &computer)
{
    const QString name = computer.trimmed();
    return name.isEmpty() || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || name == QLatin1String("127.0.0.1") || name == QLatin1String("::1")
           || name.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0
           || name.compare(QHostInfo::localHostName(), Qt::CaseInsensitive) == 0;
}

// An empty machine name or this computer's own name gives a local engine. "localhost" is passed on
// as a machine name only when the flag allows it, which RunAssistantWizard does and
// ScheduleWithAssistant does not.
remote::Object AssistantClient::createEngine(bool remoteAllowedForLocalhost)
{
    const QString machine = m_setup.engineMachine;
    const bool remoteEngine = !machine.isEmpty() && machine != QSysInfo::machineHostName()
                              && (remoteAllowedForLocalhost || machine != QLatin1String("localhost"));
    remote::Object engine = remote::Object::create(kAssistantEngineProgId, remoteEngine ? machine : QString());
    engine.call(QStringLiteral("Initialize"));
    return engine;
}

void AssistantClient::putConnection(remote::Object &parameters)
{
    parameters.put(QStringLiteral("Login"), m_setup.login);
    // The password travels only to an engine on this computer; one elsewhere logs on with the
    // credentials of its own protected store.
    parameters.put(QStringLiteral("Password"), IsThisComputer(m_setup.engineMachine) ? m_setup.password : QString());
    parameters.put(QStringLiteral("DataSource"), m_setup.dataSource);
    parameters.put(QStringLiteral("Database"), m_setup.database);
    parameters.put(QStringLiteral("Platform"), m_setup.oracle ? QStringLiteral("ORACLE") : QStringLiteral("SQL"));
    parameters.put(QStringLiteral("ServiceCenters"), MakeSemicolonList(m_setup.serviceCenters));
    parameters.put(QStringLiteral("ServiceAreas"), MakeSemicolonList(m_setup.serviceAreas));
}

// ScheduleWithAssistant passes false for engineStep, since it has prepared its own engine and
// still needs it afterwards. False without a notice means that the wizard was cancelled, crashed
// or ended with a code other than 0.
bool AssistantClient::RunAssistantWizard(bool engineStep, int type)
{
    m_notice.reset();
    if (engineStep) {
        try {
            remote::Object engine = createEngine(true);
            remote::Object parameters = remote::Object::fromVariant(engine.get(QStringLiteral("Parameters")));
            putConnection(parameters);
            parameters.call(QStringLiteral("Commit"));
        } catch (const remote::Error &error) {
            // An error the engine raised itself carries a description to show; any other is
            // reported as a failed connection.
            m_notice = error.raisedByObject() ? AssistantNotice{kMsgAssistantEngineError, error.description()}
                                              : AssistantNotice{kMsgCannotConnectEngine, {}};
            return false;
        }
    }

    QProcess wizard;
    wizard.setProgram(WizardProgram(m_setup.wizardFolder));
    wizard.setArguments({WizardArgument(type, m_setup.engineMachine)});
    wizard.setStandardInputFile(QProcess::nullDevice());
    wizard.setStandardOutputFile(QProcess::nullDevice());
    wizard.start();
    if (!wizard.waitForStarted()) {
        m_notice = AssistantNotice{kMsgWizardNotInstalled, {}};
        return false;
    }
    // Waiting in slices of 100 ms lets the cancel flag be read about ten times a second; without a
    // flag the wait lasts as long as the wizard.
    while (!wizard.waitForFinished(kWaitSliceMs)) {
        if (m_cancelled && m_cancelled->load()) {
            wizard.kill();
            // kill does not wait, so the end is awaited before the process object goes out of
            // scope.
            wizard.waitForFinished();
            return false;
        }
    }
    // After a crash the exit code means nothing, so the exit status is tested first.
    return wizard.exitStatus() == QProcess::NormalExit && wizard.exitCode() == 0;
}

// No answer and no notice together mean a type outside 1 to 4, a wizard that was cancelled or
// ended without success, or no result line that fits.
std::optional<AssistantAnswer> AssistantClient::ScheduleWithAssistant(const AssistantRequest &request)
{
    m_notice.reset();
    if (request.type < kBestEngineerForActivity || request.type > kBestOrderForEngineer)
        return std::nullopt;
    remote::Object engine;
    try {
        engine = createEngine(false);
        remote::Object parameters = remote::Object::fromVariant(engine.get(QStringLiteral("Parameters")));
        putConnection(parameters);
        parameters.put(QStringLiteral("ThirdSelection"), QString());
        parameters.put(QStringLiteral("ScheduleFrom"),
                       request.from.isValid() ? request.from.format(QStringLiteral("%Y/%m/%d %H:%M:%S")) : QString());
        if (request.type <= kBestEngineerForOrder) {
            parameters.put(QStringLiteral("Orders"),
                           request.type == kBestEngineerForActivity
                               ? request.order + QLatin1Char('-') + QString::number(request.line) + QLatin1Char(';')
                               : request.order + QLatin1Char(';'));
        } else {
            QString engineer = request.engineer;
            while (!engineer.isEmpty() && engineer.back().isSpace())
                engineer.chop(1);
            parameters.put(QStringLiteral("Engineers"), engineer + QLatin1Char(';'));
        }
        parameters.call(QStringLiteral("Commit"));
    } catch (const remote::Error &error) {
        m_notice = error.raisedByObject() ? AssistantNotice{kMsgAssistantEngineError, error.description()}
                                          : AssistantNotice{kMsgCannotConnectEngine, {}};
        return std::nullopt;
    }

    // The engine object stays alive while the wizard runs; the result is read from it after.
    if (!RunAssistantWizard(false, request.type))
        return std::nullopt;

    std::optional<AssistantAnswer> answer;
    try {
        remote::Object results = remote::Object::fromVariant(engine.call(QStringLiteral("Results"), {qint32(0)}));
        CAssistantResultReader reader(results);
        for (QString line = reader.NextLine(); !line.isEmpty(); line = reader.NextLine()) {
            AssistantResultRec rec;
            // Line number 0 stands for the whole order: types 2 and 4 accept only lines with 0,
            // type 3 only the others, and type 1 the line that was requested.
            rec.Parse(line);
            // A line counts only when it names what was asked.
            const bool fits = request.type == kBestEngineerForActivity
                                  ? rec.m_strOrder == request.order && rec.m_nLine == request.line
                              : request.type == kBestEngineerForOrder
                                  ? rec.m_strOrder == request.order && rec.m_nLine == 0
                              : request.type == kBestActivityForEngineer
                                  ? rec.m_strEngineer == request.engineer.trimmed() && rec.m_nLine != 0
                                  : rec.m_strEngineer == request.engineer.trimmed() && rec.m_nLine == 0;
            const core::OleDateTime start = ParseAssistantMoment(rec.m_strStart),
                                    finish = ParseAssistantMoment(rec.m_strFinish);
            // A line with a missing name or an unreadable time is passed over, and an answer from
            // an earlier line stays.
            if (!fits || !start.isValid() || !finish.isValid() || rec.m_strOrder.isEmpty()
                || rec.m_strEngineer.isEmpty())
                continue;
            answer = AssistantAnswer{rec.m_strOrder, rec.m_nLine, rec.m_strEngineer, start, finish};
        }
    } catch (const remote::Error &error) {
        // An error while reading also gives up an answer already found, so results read halfway
        // are not used.
        m_notice = AssistantNotice{kMsgAssistantEngineError, error.description()};
        return std::nullopt;
    }
    return answer;
}

} // namespace vuvidovur::links
