/*
 * Makes a demo data set for a service organisation and loads it into the store file.
 * loadDemoData() closes the store's connection and runs loadDemoFile(), where DemoGenerator hands
 * each finished row to a sink that adds it to the bulk loader. The generator keeps centres,
 * engineers, bookings and configurations in memory so that later steps can refer to what earlier
 * ones made, which fixes the order of the steps in generate(). The random values come from one
 * sequence started by the seed: adding, dropping or moving a draw changes the values after it.
 */
#include "erp/demodata.h"

#include "erp/bulkloader.h"
#include "erp/store.h"

#include <QDateTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <map>

namespace erp {
namespace {

// referenceData() makes a service centre from each entry in turn, so the number of centres cannot
// exceed the number of cities. The names serve for addresses as well.
const char *const kCities[][2] = {{"AMS", "Amsterdam"}, {"RTM", "Rotterdam"}, {"UTR", "Utrecht"}, {"EIN", "Eindhoven"},
                                  {"GRQ", "Groningen"}, {"ZWO", "Zwolle"},    {"ARN", "Arnhem"},  {"MST", "Maastricht"},
                                  {"HAG", "Den Haag"},  {"BRD", "Breda"}};
const char *const kFirstNames[] = {"Anna",   "Bram",   "Daan",   "Emma",  "Fleur",  "Gijs", "Hanna",  "Iris",
                                   "Jeroen", "Kees",   "Lotte",  "Mark",  "Noor",   "Olaf", "Pieter", "Roos",
                                   "Sander", "Tessa",  "Unna",   "Vera",  "Willem", "Yara", "Ahmed",  "Fatima",
                                   "Lucas",  "Sophie", "Thomas", "Julia", "Ruben",  "Eva"};
const char *const kLastNames[] = {
    "de Vries", "Jansen", "van den Berg", "Bakker",       "Visser",   "Smit",        "Meijer",    "de Boer", "Mulder",
    "de Groot", "Bos",    "Vos",          "Peters",       "Hendriks", "van Leeuwen", "Dekker",    "Brouwer", "de Wit",
    "Dijkstra", "Smits",  "de Graaf",     "van der Meer", "Kok",      "Jacobs",      "Vermeulen", "van Dijk"};
const char *const kCompanyStems[] = {"Noord", "Delta", "Polder", "Rivier", "Zuid", "Kanaal", "Molen", "Duin",
                                     "Haven", "Kroon", "Linde",  "Eiken",  "Zon",  "Wind",   "Berg"};
const char *const kCompanyKinds[] = {"Techniek BV",  "Zorggroep",  "Logistiek BV", "Bakkerij",
                                     "Scholengroep", "Hotel",      "Metaal BV",    "Kantoren NV",
                                     "Foods BV",     "Ziekenhuis", "Sportcentrum", "Woningbouw"};
const char *const kStreets[] = {"Hoofdstraat",  "Kerkstraat",  "Stationsweg",  "Dorpsstraat",
                                "Industrieweg", "Molenweg",    "Schoolstraat", "Marktplein",
                                "Parallelweg",  "Nieuwstraat", "Kanaalweg",    "Julianalaan"};
// engineers() draws up to three different skills for one engineer and repeats a draw that gives a
// duplicate, so fewer than three codes here would keep it looping.
const char *const kSkills[][2] = {{"ELEC", "Electrical"},
                                  {"MECH", "Mechanical"},
                                  {"HYDR", "Hydraulics"},
                                  {"PNEU", "Pneumatics"},
                                  {"HVAC", "Heating and ventilation"},
                                  {"PLC", "PLC programming"},
                                  {"COOL", "Refrigeration"},
                                  {"WELD", "Welding"},
                                  {"SAFE", "Safety inspection"},
                                  {"NETW", "Networking"}};
const char *const kProducts[][3] = {
    {"HP200", "Heat pump HP-200", "Thermex"},      {"CH40", "Chiller CH-40", "Coolsys"},
    {"AHU6", "Air handling unit AHU-6", "Ventiq"}, {"BLR90", "Boiler B-90", "Thermex"},
    {"LIFT3", "Goods lift L-3", "Hoistra"},        {"CMP11", "Compressor C-11", "Airpak"},
    {"GEN50", "Generator G-50", "Voltaris"},       {"PMP7", "Circulation pump P-7", "Flowtec"}};
// referenceData() tests for EMG and plannedActivities() writes MNT by name, so both codes have to
// stay in step with this table.
const char *const kServiceTypes[][3] = {{"INS", "Installation", "STD"},
                                        {"MNT", "Maintenance", "PRV"},
                                        {"REP", "Repair", "COR"},
                                        {"INP", "Inspection", "PRV"},
                                        {"EMG", "Emergency repair", "COR"}};
const char *const kActivities[] = {"Replace filter",    "Check pressure",  "Inspect wiring",    "Replace bearing",
                                   "Calibrate sensors", "Clean condenser", "Update controller", "Leak test",
                                   "Replace valve",     "Annual service"};
// Indexed by the number of the area within its centre; referenceData() makes up to four areas, so
// four names are needed.
const char *const kQuarters[] = {"Noord", "Zuid", "Oost", "West"};
// Each value becomes an activity's response code, 4 giving R04, and must therefore also occur as a
// first number in the responses of referenceData().
const int kResponseHours[] = {4, 8, 24, 48};
// The third column is written to avlb, where 1 makes Availability::workingPeriods() count lines of
// the type. WORK and HOLI are the two types the calendar lines use.
const char *const kAvailability[][3] = {{"WORK", "Working time", "1"},
                                        {"OVTM", "Overtime", "1"},
                                        {"HOLI", "Holiday", "0"},
                                        {"SICK", "Sick leave", "0"},
                                        {"TRNG", "Training", "0"}};

// Codes of the ERP's enumerations that the mirror tables hold as integers (the demo's choice
// where the ERP leaves them open).
constexpr int kTimeUnitHours = 2; // untd, ptmu: 1 minutes, 2 hours, 3 days
constexpr int kServiceCentreType = 1; // wctp: 1 service centre, 2 repair centre
constexpr int kFieldSupport = 1; // srtp: 1 field service, 2 workshop
constexpr int kRegionalServiceArea = 1; // artp: 1 region, 2 customer site

// Working hours in minutes of the day: a service centre's calendar 08:00-16:30, an engineer's
// own calendar 07:30-16:00.
constexpr int kCentreDayStart = 8 * 60, kCentreDayEnd = 16 * 60 + 30;
// Both working days last 510 minutes. The calendar lines write that as a fixed 8.5 hours in cutm
// and ccap, so a change of the times here needs one there too.
constexpr int kOwnDayStart = 7 * 60 + 30, kOwnDayEnd = 16 * 60;
// Between two jobs of an engineer: travel, or a short break on the same site.
constexpr int kMinutesBetweenJobs = 15;
// A job done in the past finished up to this much after its planned finish.
constexpr int kMostMinutesLate = 30;
// How many colleagues of the engineer drawn for an order are asked whether they can start it
// sooner.
constexpr size_t kColleaguesAsked = 2;

// A minute of a day as a calendar line writes it: 450 -> 730 (07:30).
int clockTime(int minuteOfDay)
{
    return minuteOfDay / 60 * 100 + minuteOfDay % 60;
}

// A prefix and a number of at least `width` digits, zeros in front ("SO0000042"). Written
// into one buffer: hundreds of thousands of codes are made per load.
QString code(const char *prefix, int number, int width)
{
    // Room for 16 characters of prefix, 16 zeros and the at most 11 characters of an int, 43 in
    // all.
    std::array<char, 48> text{};
    const std::size_t prefixLength = std::min(std::strlen(prefix), std::size_t(16));
    char *at = std::copy_n(prefix, prefixLength, text.begin());
    std::array<char, 12> digits{};
    const auto written = std::to_chars(digits.begin(), digits.end(), number).ptr;
    const auto digitCount = int(written - digits.begin());
    // For code("SO", 42, 7) there are two digits, so five zeros go in front. A number longer than
    // width gives a negative count, which the clamp makes 0, and is written in full.
    at = std::fill_n(at, std::clamp(width - digitCount, 0, 16), '0');
    at = std::copy(digits.begin(), written, at);
    return QString::fromLatin1(text.data(), qsizetype(at - text.data()));
}

// A labour-rate code: the hourly rate it stands for, as "LR065".
QString laborRate(int euroPerHour)
{
    return code("LR", euroPerHour, 3);
}

} // namespace

// 6000 orders give 100 engineers, 6 centres and 1200 configurations; a single order still gives 3,
// 1 and 3. There are never fewer engineers than centres, which configurations() and orders() rely
// on to find staff in each centre.
DemoSizes DemoSizes::forOrders(int orders)
{
    DemoSizes s;
    s.orders = std::max(1, orders);
    s.engineers = std::clamp(s.orders / 60, 3, 2000);
    s.serviceCenters = std::clamp(s.engineers / 15, 1, 10);
    s.configurations = std::clamp(s.orders / 5, 3, 20000);
    return s;
}

std::uint64_t DemoGenerator::Random::next()
{
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Both ends can come out: between(1, 6) adds a remainder of 0 to 5 to 1. high must not be below
// low: with high = low - 1 the span would be 0 and the division would fail.
int DemoGenerator::Random::between(int low, int high)
{
    return low + int(next() % std::uint64_t(high - low + 1));
}

DemoGenerator::DemoGenerator(std::uint64_t seed, DemoSizes sizes, QDate today)
    : m_random(seed)
    , m_sizes(sizes)
    , m_today(today)
{
}

// Keeps the start of each day it has looked up, by Julian day number, because the same days come
// back for many rows. minuteOfDay may be 1440, which the holiday lines use for the end of a day.
qint64 DemoGenerator::at(const QDate &day, int minuteOfDay)
{
    auto start = m_dayStarts.find(day.toJulianDay());
    if (start == m_dayStarts.end())
        start = m_dayStarts.emplace(day.toJulianDay(), day.startOfDay(Qt::LocalTime).toSecsSinceEpoch()).first;
    return start->second + qint64(minuteOfDay) * 60;
}

// A weekend day moves forward to Monday, so the result can lie up to two days after toOffset. Past
// work drawn that way may land on or after today; orders() then tries earlier weeks.
QDate DemoGenerator::workingDay(int fromOffset, int toOffset)
{
    QDate d = m_today.addDays(m_random.between(fromOffset, toOffset));
    while (d.dayOfWeek() > 5)
        d = d.addDays(1);
    return d;
}

// Places the jobs one after the other in the engineer's working time from the given slot on, with
// one start slot per job in the result. Bookings play no part here; placeOrder() checks them. jobs
// must hold at least one job, since jobs.back() is read.
std::vector<DemoGenerator::Slot> DemoGenerator::layOut(const Engineer &engineer, Slot from,
                                                       const std::vector<Job> &jobs) const
{
    const auto nextWorkingDay = [&](QDate day) {
        do
            day = day.addDays(1);
        while (!engineer.worksOn(day));
        return Slot{day, engineer.workStart};
    };
    Slot next = engineer.worksOn(from.day) ? Slot{from.day, std::max(from.minute, engineer.workStart)}
                                           : nextWorkingDay(from.day);
    // The last job counts without its reserve, because the time kept free after it may run past
    // the end of the day. Jobs of 60 and 90 minutes with reserves of 75 and 105 need 75 + 90 = 165
    // minutes.
    int length = jobs.back().minutes;
    for (size_t j = 0; j + 1 < jobs.size(); ++j)
        length += jobs[j].reserved;
    // An order that fits into one working day but not into the rest of this one starts on the
    // next, instead of being split. A longer order starts here and is divided between jobs in the
    // loop.
    if (length <= engineer.workEnd - engineer.workStart && next.minute + length > engineer.workEnd)
        next = nextWorkingDay(next.day);
    std::vector<Slot> placed;
    for (const Job &job : jobs) {
        if (next.minute + job.minutes > engineer.workEnd)
            next = nextWorkingDay(next.day);
        placed.push_back(next);
        next.minute += job.reserved;
    }
    return placed;
}

// Asks layOut() for a place and, while it overlaps a booking, starts again from the end of that
// booking. Nothing is booked here, so orders() can try several engineers and weeks and call book()
// for the one it takes.
std::vector<DemoGenerator::Slot> DemoGenerator::placeOrder(const Engineer &engineer, Slot from,
                                                           const std::vector<Job> &jobs) const
{
    // The bookings are found by the engineer's position in m_engineers, so the reference must be
    // to an element of that vector and not to a copy.
    const std::map<qint64, qint64> &booked = m_booked[size_t(&engineer - m_engineers.data())];
    for (;;) {
        std::vector<Slot> placed = layOut(engineer, from, jobs);
        // Day and minute are joined into one running count of minutes, so that spans over several
        // days compare as plain numbers. The span runs without a break from first job to last,
        // nights included, which keeps the bookings of one engineer from overlapping each other.
        const qint64 first = placed.front().day.toJulianDay() * 1440 + placed.front().minute;
        const qint64 end = placed.back().day.toJulianDay() * 1440 + placed.back().minute + jobs.back().reserved;
        // A booking that overlaps [first, end) pushes the order behind it.
        auto clash = booked.lower_bound(first);
        // Bookings do not overlap, so of the earlier ones only the last can still be running at
        // first. With 600-700 and 800-900 booked, a span 650-750 meets the first and is retried
        // from 700; a span 700-800 then touches both without overlapping and is taken.
        if (clash != booked.begin() && std::prev(clash)->second > first)
            --clash;
        else if (clash == booked.end() || clash->first >= end)
            return placed;
        // The end of the booking lies after first, so each round gets further on and the search
        // ends behind the last booking at the latest.
        from = {QDate::fromJulianDay(clash->second / 1440), int(clash->second % 1440)};
    }
}

// lastMinutes must be the reserve of the last job, the length placeOrder() used for its own test;
// with the bare job length, the next order could start in the travel time.
void DemoGenerator::book(const Engineer &engineer, Slot first, Slot last, int lastMinutes)
{
    const qint64 from = first.day.toJulianDay() * 1440 + first.minute;
    const qint64 to = last.day.toJulianDay() * 1440 + last.minute + lastMinutes;
    m_booked[size_t(&engineer - m_engineers.data())].emplace(from, to);
}

// Sends the address row to the sink at once and returns its code, so the address is written before
// the row that refers to it.
QString DemoGenerator::address(const Sink &sink, const QString &name)
{
    const QString cadr = code("AD", ++m_addressCount, 7);
    Row a(table::addresses());
    a.set("cadr", cadr).set("nama", name).set("namc", QLatin1String(m_random.pick(kStreets)));
    a.set("hono", QString::number(m_random.between(1, 240)));
    a.set("name", QLatin1String(m_random.pick(kCities)[1]));
    a.set("pstc", QStringLiteral("%1 %2%3")
                      .arg(m_random.between(1000, 9999))
                      .arg(QChar(u'A' + m_random.between(0, 25)))
                      .arg(QChar(u'A' + m_random.between(0, 25))));
    sink(a);
    return cadr;
}

// Each step fills lists that later ones read: referenceData() the centres, engineers() the
// engineers and an empty set of bookings for each, configurations() the configurations with their
// objects. The lists are only appended to, so a second call would add to those of the first.
void DemoGenerator::generate(const Sink &sink)
{
    referenceData(sink);
    calendars(sink);
    engineers(sink);
    configurations(sink);
    orders(sink);
    plannedActivities(sink);
}

void DemoGenerator::referenceData(const Sink &sink)
{
    Row general(table::generalParameters());
    general.set("skla", QStringLiteral("1")).set("sklb", QStringLiteral("2")).set("sklc", QStringLiteral("3"));
    general.set("untd", kTimeUnitHours);
    sink(general);

    const int responses[][2] = {{4, 8}, {8, 24}, {24, 48}, {48, 120}};
    for (const auto &r : responses) {
        Row row(table::responseTimes());
        row.set("crtc", code("R", r[0], 2)).set("dsca", QStringLiteral("Response within %1 hours").arg(r[0]));
        row.set("ccal", QString()).set("rctt", double(r[0])).set("enst", double(r[0])).set("sltn", double(r[1]));
        sink(row);
    }
    for (int minutes : {60, 240, 480, 1440, 2880}) {
        Row row(table::priorityTimeScales());
        row.set("sltt", double(minutes)).set("dsca", QStringLiteral("Solve within %1 hours").arg(minutes / 60));
        sink(row);
    }
    for (const auto &t : kServiceTypes) {
        Row row(table::serviceTypes());
        row.set("cstp", QLatin1String(t[0])).set("dsca", QLatin1String(t[1])).set("prod", QLatin1String(t[2]));
        row.set("ract", QStringLiteral("WORK")).set("dahe", QLatin1String(t[0]) == QLatin1String("EMG") ? 1 : 0);
        sink(row);
    }
    for (const auto &a : kAvailability) {
        Row row(table::availabilityTypes());
        row.set("ract", QLatin1String(a[0])).set("dsca", QLatin1String(a[1])).set("ptmu", kTimeUnitHours);
        row.set("hrsd", 8.0).set("avlb", QString::fromLatin1(a[2]).toInt());
        sink(row);
    }
    for (const auto &s : kSkills) {
        Row row(table::skills());
        row.set("skll", QLatin1String(s[0]))
            .set("dsca", QLatin1String(s[1]))
            .set("clrt", laborRate(m_random.between(55, 95)));
        sink(row);
    }

    const int centres = std::clamp(m_sizes.serviceCenters, 1, int(std::size(kCities)));
    int areaNumber = 0;
    for (int c = 0; c < centres; ++c) {
        Centre centre{QLatin1String(kCities[c][0]), QLatin1String(kCities[c][1]), code("CAL", c + 1, 3), {}};
        Row row(table::serviceCenters());
        row.set("cwoc", centre.code)
            .set("dsca", QStringLiteral("Service centre ") + centre.city)
            .set("ccal", centre.calendar);
        row.set("wctp", kServiceCentreType)
            .set("cmwc", QLatin1String(kCities[0][0]))
            .set("cwar", QStringLiteral("W") + centre.code);
        row.set("clrt", laborRate(65)).set("srtp", kFieldSupport).set("srep", code("SR", c + 1, 3));
        sink(row);
        const int areas = m_random.between(2, 4);
        for (int a = 0; a < areas; ++a) {
            const QString csar = code("A", ++areaNumber, 2);
            centre.areas << csar;
            Row area(table::serviceAreas());
            area.set("csar", csar).set("dsca", QStringLiteral("%1 %2").arg(centre.city, QLatin1String(kQuarters[a])));
            // Every area of a centre names the centre's first area in cmsa, the first one itself;
            // the code was appended above, so areas is not empty.
            area.set("artp", kRegionalServiceArea).set("cmsa", centre.areas.first()).set("cwoc", centre.code);
            area.set("cwar", QStringLiteral("W") + centre.code).set("trti", double(m_random.between(15, 60)));
            area.set("dist", double(m_random.between(5, 60))).set("ccha", 45.0).set("ccur", QStringLiteral("EUR"));
            area.set("clrt", laborRate(65));
            sink(area);
        }
        m_centres.push_back(centre);
    }
}

// Each weekday from two weeks before today gets one line per centre. stdt, sttm, endt and entm
// give the stretch in local day and clock time, ustm and uftm give the same stretch in seconds
// since 1970.
void DemoGenerator::calendars(const Sink &sink)
{
    const QDate first = m_today.addDays(-14);
    for (const Centre &centre : m_centres) {
        for (int d = 0; d < m_sizes.calendarDays; ++d) {
            const QDate day = first.addDays(d);
            if (day.dayOfWeek() > 5)
                continue;
            Row line(table::calendarLines());
            line.set("ccal", centre.calendar).set("ract", QStringLiteral("WORK"));
            line.set("stdt", day.toString(Qt::ISODate))
                .set("sttm", clockTime(kCentreDayStart))
                .set("endt", day.toString(Qt::ISODate));
            line.set("entm", clockTime(kCentreDayEnd))
                .set("cutm", 8.5)
                .set("ccap", 8.5)
                .set("ustm", at(day, kCentreDayStart))
                .set("uftm", at(day, kCentreDayEnd));
            sink(line);
        }
    }
}

void DemoGenerator::engineers(const Sink &sink)
{
    for (int e = 0; e < m_sizes.engineers; ++e) {
        const Centre &centre = m_centres[size_t(e) % m_centres.size()];
        Engineer engineer{code("E", e + 1, 5), centre.code, m_random.pick(centre.areas), {}, 0, 0, {}, {}};
        const QString name =
            QLatin1String(m_random.pick(kFirstNames)) + u' ' + QLatin1String(m_random.pick(kLastNames));
        const bool ownCalendar = m_random.chance(30);
        engineer.workStart = ownCalendar ? kOwnDayStart : kCentreDayStart;
        engineer.workEnd = ownCalendar ? kOwnDayEnd : kCentreDayEnd;
        Row row(table::engineers());
        row.set("emno", engineer.code).set("dsca", name).set("cwoc", centre.code);
        // Without a calendar of his own the field stays empty, and Availability::calendarOf() then
        // takes the centre's calendar.
        row.set("ccal", ownCalendar ? QStringLiteral("CE") + engineer.code : QString());
        // The integer division groups engineers by ten: E00001 to E00010 all get E00001 in frmn,
        // the next ten E00011.
        row.set("cadr", address(sink, name)).set("frmn", code("E", (e / 10) * 10 + 1, 5)).set("csar", engineer.area);
        row.set("ccar", code("CR", e + 1, 4))
            .set("ouser", name.section(u' ', 0, 0).toLower() + QString::number(e + 1));
        row.set("mpod", 2.0);
        sink(row);

        const int skillCount = m_random.between(1, 3);
        while (engineer.skills.size() < skillCount) {
            const QString skill = QLatin1String(m_random.pick(kSkills)[0]);
            if (engineer.skills.contains(skill))
                continue;
            engineer.skills << skill;
            Row s(table::skillsByEngineer());
            s.set("emno", engineer.code).set("skll", skill).set("cogr", QString());
            s.set("afct", double(m_random.between(80, 120)) / 100.0);
            sink(s);
        }

        if (ownCalendar) {
            // His own calendar: working days with a week of holiday somewhere ahead.
            const int holidayStart = m_random.between(7, std::max(8, m_sizes.calendarDays - 7));
            const QDate first = m_today.addDays(-14);
            // The offsets count from two weeks before today: with holidayStart 20 the holiday runs
            // from six to twelve days ahead, and holidayEnd is day thirteen, the first after it,
            // as in the test in the loop.
            engineer.holidayFirst = first.addDays(holidayStart);
            engineer.holidayEnd = first.addDays(holidayStart + 7);
            for (int d = 0; d < m_sizes.calendarDays; ++d) {
                const QDate day = first.addDays(d);
                if (day.dayOfWeek() > 5)
                    continue;
                const bool holiday = d >= holidayStart && d < holidayStart + 7;
                Row line(table::calendarLines());
                line.set("ccal", row.text("ccal"))
                    .set("ract", holiday ? QStringLiteral("HOLI") : QStringLiteral("WORK"));
                line.set("stdt", day.toString(Qt::ISODate)).set("sttm", holiday ? 0 : clockTime(kOwnDayStart));
                line.set("endt", day.toString(Qt::ISODate)).set("entm", holiday ? 2400 : clockTime(kOwnDayEnd));
                line.set("cutm", holiday ? 24.0 : 8.5).set("ccap", holiday ? 0.0 : 8.5);
                line.set("ustm", at(day, holiday ? 0 : kOwnDayStart)).set("uftm", at(day, holiday ? 1440 : kOwnDayEnd));
                sink(line);
            }
        }
        m_engineers.push_back(engineer);
    }
    // One set of bookings per engineer, at the same position as in m_engineers. From here on that
    // vector must not change, since pointers to its elements and these positions are in use.
    m_booked.resize(m_engineers.size());
}

// The pointers lead into m_engineers and hold as long as that vector does not grow. A centre
// without engineers has no entry.
std::map<QString, std::vector<const DemoGenerator::Engineer *>> DemoGenerator::engineersByCentre() const
{
    std::map<QString, std::vector<const Engineer *>> byCentre;
    for (const Engineer &e : m_engineers)
        byCentre[e.centre].push_back(&e);
    return byCentre;
}

void DemoGenerator::configurations(const Sink &sink)
{
    const std::map<QString, std::vector<const Engineer *>> byCentre = engineersByCentre();
    for (int c = 0; c < m_sizes.configurations; ++c) {
        const Centre &centre = m_random.pick(m_centres);
        const QString customer =
            QLatin1String(m_random.pick(kCompanyStems)) + u' ' + QLatin1String(m_random.pick(kCompanyKinds));
        Configuration cfg{code("C", c + 1, 7), centre.code, m_random.pick(centre.areas), address(sink, customer), {}};
        // at() throws for a centre that has no engineers, so every centre drawn needs at least
        // one.
        const std::vector<const Engineer *> &local = byCentre.at(centre.code);
        Row row(table::configurations());
        row.set("ccfg", cfg.code).set("dsca", customer + QStringLiteral(" - installation %1").arg(c + 1));
        // Three configurations in a row share a business partner: c of 0 to 2 gives BP000001, 3 to
        // 5 gives BP000002.
        row.set("ofbp", code("BP", c / 3 + 1, 6)).set("cwoc", cfg.centre).set("csar", cfg.area);
        row.set("tecr", m_random.pick(local)->code).set("teca", m_random.pick(local)->code);
        row.set("tecb", m_random.chance(50) ? m_random.pick(local)->code : QString());
        row.set("cusc", QStringLiteral("STD")).set("czon", code("Z", m_random.between(1, 5), 1));
        row.set("dist", double(m_random.between(2, 80))).set("trti", double(m_random.between(10, 90)) / 60.0);
        row.set("ccal", centre.calendar).set("cadr", cfg.address);
        sink(row);

        const int objects = m_random.between(1, 4);
        for (int o = 0; o < objects; ++o) {
            const auto &product = m_random.pick(kProducts);
            // The skill is not written to the object's row; it is kept so that orders() and
            // plannedActivities() can ask for it in skla.
            Object object{QLatin1String(product[0]) + QStringLiteral("-%1").arg(m_random.between(1000, 9999)), o + 1,
                          QLatin1String(m_random.pick(kSkills)[0])};
            Row obj(table::objects());
            obj.set("ccfg", cfg.code)
                .set("crob", object.crob)
                .set("oseq", object.oseq)
                .set("dsca", QLatin1String(product[1]));
            obj.set("cogr", QStringLiteral("GRP%1").arg(m_random.between(1, 3)));
            obj.set("emno", m_random.chance(40) ? m_random.pick(local)->code : QString());
            obj.set("cusc", QStringLiteral("STD")).set("manu", QLatin1String(product[2])).set("ccal", centre.calendar);
            obj.set("cdel", m_random.chance(20) ? address(sink, customer) : cfg.address);
            sink(obj);
            cfg.objects.push_back(object);
        }
        m_configurations.push_back(cfg);
    }
}

// Each order draws its status, configuration and activities first, then looks for a free place for
// all its jobs together, and only then gets its times. Activity and assignment rows wait in memory
// until the placement is known and go out after the order row.
void DemoGenerator::orders(const Sink &sink)
{
    // Status mix: many free (the queue), many planned over the coming weeks, the rest
    // released, done or closed.
    const int statusMix[][2] = {{5, 35}, {10, 35}, {15, 10}, {20, 10}, {23, 3}, {25, 4}, {35, 3}};
    std::map<QString, std::vector<const Engineer *>> byCentre = engineersByCentre();

    for (int n = 0; n < m_sizes.orders; ++n) {
        int roll = m_random.between(1, 100), osta = 5;
        // The shares add up to 100. A roll of 75 falls to 40, to 5 and then to -5, which picks
        // status 15.
        for (const auto &s : statusMix) {
            if ((roll -= s[1]) <= 0) {
                osta = s[0];
                break;
            }
        }
        const Configuration &cfg = m_random.pick(m_configurations);
        const QString orno = code("SO", n + 1, 7);
        const bool past = osta >= 20 && osta != 35;
        const QDate day = past ? workingDay(-40, -1) : osta == 15 ? workingDay(0, 3) : workingDay(1, 28);
        const std::vector<const Engineer *> &local = byCentre[cfg.centre];
        // Status 5 gets no engineer at all. Status 35 gets one, but no planned times, because
        // planned below leaves it out.
        const int drawn = osta == 5 ? -1 : m_random.between(0, int(local.size()) - 1);
        const Engineer *engineer = drawn < 0 ? nullptr : local[size_t(drawn)];

        const int activityCount = m_random.between(1, 3);
        const Slot preferred{day, 8 * 60 + 30 * m_random.between(0, 8)};
        double duration = 0;
        std::vector<Row> acts;
        std::vector<Job> jobs;
        std::vector<int> minutesLate;
        for (int a = 1; a <= activityCount; ++a) {
            const Object &object = m_random.pick(cfg.objects);
            const auto &type = m_random.pick(kServiceTypes);
            // Jobs of half an hour to three and a half hours: the engineers' weeks ahead fill to
            // about two thirds, which leaves room to plan the queue.
            const double hours = double(m_random.between(1, 7)) / 2.0;
            const int minutes = int(hours * 60);
            // The reserve adds the break and, for past work, room for a late finish: a job of 90
            // minutes holds 105 minutes, or 135 when it is past.
            jobs.push_back({minutes, minutes + (past ? kMostMinutesLate : 0) + kMinutesBetweenJobs});
            Row act(table::activities());
            act.set("orno", orno).set("acln", a).set("crac", code("RA", m_random.between(1, 40), 3));
            act.set("dsca", QLatin1String(m_random.pick(kActivities))).set("cstp", QLatin1String(type[0]));
            act.set("cagr", QStringLiteral("G%1").arg(m_random.between(1, 3))).set("ccfg", cfg.code);
            act.set("crob", object.crob)
                .set("oseq", object.oseq)
                .set("ccll", m_random.chance(30) ? code("CL", n + 1, 7) : QString());
            act.set("crtc", code("R", m_random.pick(kResponseHours), 2));
            act.set("prpr", m_random.between(1, 5))
                .set("cupr", m_random.between(1, 5))
                .set("obpr", m_random.between(1, 5));
            act.set("skla", object.skill)
                .set("sklb", m_random.chance(25) ? QLatin1String(m_random.pick(kSkills)[0]) : QString());
            act.set("asta", osta).set("acdu", hours);
            // From 20 minutes early to 30 minutes late. The upper end must not pass
            // kMostMinutesLate, or a late finish would eat into the break before the next job.
            minutesLate.push_back(past ? 10 * m_random.between(-2, 3) : 0);
            duration += hours;
            acts.push_back(std::move(act));
        }

        // Planned work goes into the engineer's working hours, after what he already has. Of the
        // engineer drawn and the colleagues next in the list, the one who can start first takes
        // the order: the work spreads over the centre instead of piling up on a few.
        const bool planned = osta != 5 && osta != 35;
        std::vector<Slot> placed;
        if (planned) {
            // Work done lies before today: where the engineer's time from the day drawn on is
            // taken, earlier weeks are tried.
            const auto place = [&](const Engineer &candidate) {
                Slot from = preferred;
                std::vector<Slot> tried = placeOrder(candidate, from, jobs);
                // placeOrder() only searches forward, so a past order that ends up today or later
                // is tried again from a start one week earlier, at most eight times. Other orders
                // keep the first place found.
                for (int week = 0; past && tried.back().day >= m_today && week < 8; ++week) {
                    from.day = from.day.addDays(-7);
                    tried = placeOrder(candidate, from, jobs);
                }
                return tried;
            };
            placed = place(*engineer);
            for (size_t next = 1; next <= kColleaguesAsked; ++next) {
                // The index wraps around: drawn 4 of 5 asks 0 and 1. In a small centre it comes
                // back to the engineer drawn, which changes nothing, since only an earlier start
                // replaces the choice.
                const Engineer *colleague = local[(size_t(drawn) + next) % local.size()];
                std::vector<Slot> theirs = place(*colleague);
                if (std::pair(theirs.front().day, theirs.front().minute)
                    < std::pair(placed.front().day, placed.front().minute)) {
                    engineer = colleague;
                    placed = std::move(theirs);
                }
            }
            book(*engineer, placed.front(), placed.back(), jobs.back().reserved);
        }
        const QString emno = engineer ? engineer->code : QString();
        const QDate firstDay = planned ? placed.front().day : day;
        const qint64 orderStart = planned ? at(firstDay, placed.front().minute) : 0;
        std::vector<Row> lines;
        for (int a = 1; a <= activityCount; ++a) {
            Row &act = acts[size_t(a - 1)];
            act.set("estm", at(firstDay.addDays(-3), 0)).set("lftm", at(firstDay.addDays(7), 24 * 60 - 1));
            if (!planned)
                continue;
            const Slot &slot = placed[size_t(a - 1)];
            const qint64 s = at(slot.day, slot.minute), f = s + qint64(jobs[size_t(a - 1)].minutes) * 60;
            act.set("pstm", s).set("pftm", f);
            // Work starts ten minutes after plan. The shortest job, 30 minutes, finished 20
            // minutes early still ends at minute ten, so no finish lies before its start.
            if (past)
                act.set("astm", s + 600).set("aftm", f + 60 * minutesLate[size_t(a - 1)]);
            Row line(table::assignments());
            line.set("orno", orno).set("asln", a).set("acln", a).set("emno", emno).set("pstm", s).set("pftm", f);
            line.set("ltct", s - 86400);
            if (osta >= 15)
                line.set("dltm", s - 3600).set("actm", s - 1800);
            if (past)
                line.set("astm", s + 600).set("aftm", act.moment("aftm")).set("jctm", act.moment("aftm") + 900);
            lines.push_back(std::move(line));
        }

        Row order(table::orders());
        order.set("orno", orno).set("ccfg", cfg.code).set("ofbp", code("BP", m_random.between(1, 999), 6));
        order.set("stna",
                  QLatin1String(m_random.pick(kCompanyStems)) + u' ' + QLatin1String(m_random.pick(kCompanyKinds)));
        order.set("lcad", cfg.address).set("ordt", at(m_today.addDays(-m_random.between(1, 30)), 9 * 60));
        order.set("osta", osta).set("cwoc", cfg.centre).set("csar", cfg.area).set("emno", emno);
        order.set("blyn", m_random.chance(2) ? 1 : 0).set("ityn", osta == 10 && m_random.chance(4) ? 1 : 0);
        order.set("crit", order.integer("ityn") ? QStringLiteral("PARTS") : QString());
        order.set("ordu", duration).set("tvdu", double(m_random.between(1, 6)) / 4.0);
        order.set("estm", at(firstDay.addDays(-3), 0)).set("lftm", at(firstDay.addDays(7), 24 * 60 - 1));
        if (planned)
            order.set("pstm", orderStart).set("pftm", acts.back().moment("pftm"));
        order.set("otim", 0).set("appo", m_random.chance(15) ? 1 : 0).set("rsrp", 0);
        // Status 35 passes the first test but has no planned start: orderStart is 0 there.
        if (osta >= 15 && osta != 35)
            order.set("ract", orderStart - 3600);
        if (past)
            order.set("tstm", orderStart - 1800)
                .set("astm", acts.front().moment("astm"))
                .set("aftm", acts.back().moment("aftm"));
        order.set("csco", m_random.chance(60) ? code("CT", m_random.between(1, 500), 5) : QString());
        order.set("csqu", QString()).set("stbp", order.text("ofbp")).set("emer", m_random.chance(3) ? 1 : 0);
        order.set("minu", 0);
        sink(order);
        for (const Row &act : acts)
            sink(act);
        for (const Row &line : lines)
            sink(line);
        if (engineer) {
            Row oe(table::orderEngineers());
            oe.set("orno", orno).set("line", 1).set("emno", emno).set("acln", 0);
            sink(oe);
        }
    }
}

void DemoGenerator::plannedActivities(const Sink &sink)
{
    // Preventive maintenance: a configuration under contract has each of its objects serviced
    // every two to six weeks over the coming three months.
    constexpr int kFirstDay = 3;
    constexpr int kLastDay = 90;
    for (const Configuration &cfg : m_configurations) {
        if (!m_random.chance(40))
            continue;
        // Counts on over the objects, so a configuration does not use a number twice.
        int aseq = 0;
        for (const Object &object : cfg.objects) {
            const int everyDays = 7 * m_random.between(2, 6);
            const QString crac = code("PM", m_random.between(1, 12), 2);
            const QString dsca =
                QStringLiteral("Maintenance: ") + QString::fromLatin1(m_random.pick(kActivities)).toLower();
            // The first visit falls anywhere within one interval, so the objects do not all start
            // together. With 14 days between visits and a start at 10, they come at 10, 24, 38,
            // 52, 66 and 80; 94 is past kLastDay.
            for (int offset = kFirstDay + m_random.between(0, everyDays - 1); offset <= kLastDay; offset += everyDays) {
                QDate day = m_today.addDays(offset);
                // Only the day moves to Monday, not offset, so the rhythm is kept and the last
                // visit can fall two days after kLastDay.
                while (day.dayOfWeek() > 5)
                    day = day.addDays(1);
                const double hours = double(m_random.between(2, 8)) / 2.0;
                Row row(table::plannedActivities());
                row.set("ccfg", cfg.code).set("crac", crac).set("aseq", ++aseq);
                row.set("dsca", dsca);
                row.set("cagr", QStringLiteral("G1")).set("cstp", QStringLiteral("MNT")).set("cwoc", cfg.centre);
                row.set("crob", object.crob).set("oseq", object.oseq);
                row.set("esct", at(day.addDays(-14), 0)).set("lfct", at(day.addDays(14), 24 * 60 - 1));
                row.set("psct", at(day, 9 * 60)).set("pfct", at(day, 9 * 60) + qint64(hours * 3600));
                row.set("adur", hours).set("trtm", double(m_random.between(1, 4)) / 4.0).set("skla", object.skill);
                // Only visits less than 30 days ahead can get 10; the rest stay at 5.
                row.set("appo", 0).set("stat", offset < 30 && m_random.chance(50) ? 10 : 5);
                sink(row);
            }
        }
    }
}

namespace {

// The demo load into the store file at `path`. The rows are written as they are made, on this
// thread: handing them to a thread of their own cost more than it saved on a busy machine
// (memory made on one thread and freed on another, and each thread waiting for the other).
qint64 loadDemoFile(const QString &path, std::uint64_t seed, const DemoSizes &sizes, QDate today)
{
    BulkLoader loader(path);
    Row parameters(table::serviceParameters());
    parameters.set("comp", kDemoCompany).set("fdow", 2).set("wset", 2).set("plnm", 10);
    parameters.set("untd", QStringLiteral("h")).set("lrtu", QStringLiteral("hour")).set("mxit", 48.0);
    loader.add(parameters);
    DemoGenerator(seed, sizes, today).generate([&](const Row &row) { loader.add(row); });
    // Comes after the last row; an exception on the way here skips it.
    loader.commit();
    return loader.rows();
}

} // namespace

// The rows go to the file by its path, not through store, and the count comes back through the
// captured variable.
qint64 loadDemoData(Store &store, std::uint64_t seed, const DemoSizes &sizes, QDate today)
{
    // With the store's own connection closed, the first load of an empty store has the file to
    // itself (see BulkLoader).
    qint64 rows = 0;
    store.runClosed([&] { rows = loadDemoFile(store.path(), seed, sizes, today); });
    return rows;
}

} // namespace erp
