/*
 * Checks how the colour, shape and marks of a chart bar follow from a service order, an activity
 * or a planned activity together with the user settings. The table tests start from a plain
 * record, apply one row's change and compare the complete BarLook. Dates are measured from a fixed
 * reference time, 2 March 2026 08:00, so the results do not depend on the clock. The settings give
 * each colour its own number, so a failing row shows which setting was picked instead.
 */
#include "vuvidovur/board/barlooks.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vuvidovur::records;

namespace {

using core::OleDateTime;
using vuvidovur::board::BarLook;
using vuvidovur::board::kShapeFilled;
using vuvidovur::board::kShapeHollow;
using vuvidovur::board::kShapeOutlined;

// Distance from the reference time At(2, 8) decides the priority colours: At(2, 20) is 12 hours
// away and falls under the 24-hour scale, At(3, 20) is 36 hours away and falls under the 48-hour
// one.
OleDateTime At(int day, int hour)
{
    return OleDateTime::fromParts(2026, 3, day, hour);
}

// Settings with a distinct colour per setting and marks that tell the symbols apart.
UserSettingsRec Settings()
{
    UserSettingsRec s(QDateTime(QDate(2026, 3, 1), QTime(8, 0)));
    // Colours by order status: 5 takes cfro, 10 cplo, 15 crlo, 20 ccmo, 23 ccoo, 25 cclo and 35
    // ccao.
    s.cfro = 1, s.cplo = 2, s.crlo = 3, s.ccmo = 4, s.ccoo = 5, s.cclo = 6, s.ccao = 7;
    // Colours of planned activities: cfrp and crlp for status 5 and 10; for status 15, cflp
    // without an order, ctrp while the order's activity is open and ccmp once it is completed.
    s.cfrp = 11, s.crlp = 12, s.cflp = 13, s.ctrp = 14, s.ccmp = 15;
    // These replace the status colour when a time is present: catm for both actual times, cdtm
    // downloaded, cctm accepted, cjtm jobsheet completion, crtm rejection.
    s.catm = 21, s.cdtm = 22, s.cctm = 23, s.cjtm = 24, s.crtm = 25;
    // Indexes, not shapes: SymbolShape turns 0, 1, 2 and 3 into 3, 4, 11 and 12, the values of the
    // mark constants below.
    s.sybl = 0, s.syem = 1, s.syap = 2, s.syaa = 3;
    // With 0 the status decides the colour; rows set 1 to colour by priority and 2 to colour by
    // service type.
    s.crla = 0;
    // Chooses the date that priority is measured to: 10 planned start, 20 planned finish, 30
    // latest finish, 40 earliest start.
    s.prsh = 10;
    // Scales of 24 and 48 hours, and service types ST1 and ST10.
    s.cpts = QStringLiteral("\x01"
                            "24.00\x02"
                            "100\x01"
                            "48.00\x02"
                            "200\x01");
    // ST10 stands before ST1, so a plain text search for ST1 would hit the wrong entry and give
    // 310 instead of 301. The literals are split after \x02 because a hex escape swallows every
    // hex digit that follows it, and the colour's digits would become part of the character.
    s.csrp = QStringLiteral("\x01ST10\x02"
                            "310\x01ST1\x02"
                            "301\x01");
    return s;
}

class BarLooks : public ::testing::Test
{
protected:
    BarLooks()
    {
        // The list holds the limits in hours and cpts the colour of each limit, so the hours here
        // must match the 24.00 and 48.00 written there.
        for (double hours : {24.0, 48.0}) {
            PriorityTimeScaleRec scale;
            scale.sltt = hours;
            m_scales.Add(scale);
        }
    }
    // For tests that leave the settings as they are; the table tests build their own context over
    // a copy.
    vuvidovur::board::LookContext Context(int viewType) const
    {
        return {m_settings, m_scales, At(2, 8), viewType, false, QString()};
    }

    UserSettingsRec m_settings = Settings();
    CPriorityTimeScaleList m_scales;
};

// The shapes that the indexes in Settings lead to. BarLook carries two marks, and in these tables
// both have the same value.
constexpr qint32 kBlock = 3, kEmergency = 4, kAppointment = 11, kEmergencyAppointment = 12;

// Indexes 0 to 7 each have a shape. Those outside, here -1, 8 and 99, give 0, which means no mark.
TEST(BarSymbols, SettingsIndexesMapToMarkShapes)
{
    const std::pair<int, int> cases[] = {{0, 3}, {1, 4}, {2, 11}, {3, 12}, {4, 13}, {5, 14},
                                         {6, 6}, {7, 5}, {8, 0},  {-1, 0}, {99, 0}};
    for (const auto &[index, shape] : cases)
        EXPECT_EQ(vuvidovur::board::SymbolShape(index), shape) << index;
}

// The status sets colour and shape first. A block outlines the bar and wins the mark, and actual
// times count only in view type 0 with View Planned Progress off.
TEST_F(BarLooks, Orders)
{
    struct Case
    {
        const char *name;
        std::function<void(ServiceOrderRec &, vuvidovur::board::LookContext &, UserSettingsRec &)> change;
        // Matters once both actual times are set: a closed order gets the actual colour 21 as a
        // new bar, but its status colour 6 when an existing bar is refreshed.
        vuvidovur::board::LookFor purpose;
        BarLook expected;
    };
    // The unchanged row still needs something to call, as calling an empty std::function throws.
    const auto none = [](ServiceOrderRec &, vuvidovur::board::LookContext &, UserSettingsRec &) {};
    // In the latest finish row the planned finish is 2 hours away and would give 100; the expected
    // 200 comes from the latest finish, 36 hours away. A date that is missing gives no priority
    // colour, so the status colour stays.
    const Case cases[] = {
        {"free", none, vuvidovur::board::LookFor::NewBar, {1, kShapeFilled, 0, 0}},
        {"planned",
         [](auto &o, auto &, auto &) { o.osta = 10; },
         vuvidovur::board::LookFor::NewBar,
         {2, kShapeFilled, 0, 0}},
        {"released",
         [](auto &o, auto &, auto &) { o.osta = 15; },
         vuvidovur::board::LookFor::NewBar,
         {3, kShapeFilled, 0, 0}},
        {"completed",
         [](auto &o, auto &, auto &) { o.osta = 20; },
         vuvidovur::board::LookFor::NewBar,
         {4, kShapeOutlined, 0, 0}},
        {"costed",
         [](auto &o, auto &, auto &) { o.osta = 23; },
         vuvidovur::board::LookFor::NewBar,
         {5, kShapeOutlined, 0, 0}},
        {"closed",
         [](auto &o, auto &, auto &) { o.osta = 25; },
         vuvidovur::board::LookFor::NewBar,
         {6, kShapeOutlined, 0, 0}},
        {"canceled",
         [](auto &o, auto &, auto &) { o.osta = 35; },
         vuvidovur::board::LookFor::NewBar,
         {7, kShapeOutlined, 0, 0}},
        {"unknown status",
         [](auto &o, auto &, auto &) { o.osta = 7; },
         vuvidovur::board::LookFor::NewBar,
         {vuvidovur::board::kColorWhite, kShapeOutlined, 0, 0}},
        {"blocked wins over emergency and appointment",
         [](auto &o, auto &, auto &) { o.blyn = o.emer = o.appo = 1; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeOutlined, kBlock, kBlock}},
        {"emergency with appointment",
         [](auto &o, auto &, auto &) { o.emer = o.appo = 1; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, kEmergencyAppointment, kEmergencyAppointment}},
        {"appointment",
         [](auto &o, auto &, auto &) { o.appo = 1; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, kAppointment, kAppointment}},
        {"emergency",
         [](auto &o, auto &, auto &) { o.emer = 1; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, kEmergency, kEmergency}},
        {"symbol index out of range gives no mark",
         [](auto &o, auto &, auto &s) { o.emer = 1, s.syem = 8; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, 0, 0}},
        {"actual start only: outlined, status colour",
         [](auto &o, auto &, auto &) { o.astm = At(2, 9); },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeOutlined, 0, 0}},
        {"both actual times: actual colour whatever the status",
         [](auto &o, auto &, auto &) { o.osta = 25, o.astm = At(2, 9), o.aftm = At(2, 10); },
         vuvidovur::board::LookFor::NewBar,
         {21, kShapeOutlined, 0, 0}},
        {"refresh of a closed order with actual times shows its status colour",
         [](auto &o, auto &, auto &) { o.osta = 25, o.astm = At(2, 9), o.aftm = At(2, 10); },
         vuvidovur::board::LookFor::ExistingBar,
         {6, kShapeOutlined, 0, 0}},
        {"refresh of a completed order with actual times keeps the actual colour",
         [](auto &o, auto &, auto &) { o.osta = 20, o.astm = At(2, 9), o.aftm = At(2, 10); },
         vuvidovur::board::LookFor::ExistingBar,
         {21, kShapeOutlined, 0, 0}},
        {"actual times ignored under View Planned Progress",
         [](auto &o, auto &c, auto &) { o.astm = At(2, 9), o.aftm = At(2, 10), c.showPlannedProgress = true; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, 0, 0}},
        {"actual times ignored outside view type 0",
         [](auto &o, auto &c, auto &) { o.astm = At(2, 9), o.aftm = At(2, 10), c.viewType = 1; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, 0, 0}},
        {"priority by planned start within a day",
         [](auto &o, auto &, auto &s) { s.crla = 1, o.pstm = At(2, 20); },
         vuvidovur::board::LookFor::NewBar,
         {100, kShapeFilled, 0, 0}},
        {"priority by planned finish beyond a day",
         [](auto &o, auto &, auto &s) { s.crla = 1, s.prsh = 20, o.pftm = At(3, 20); },
         vuvidovur::board::LookFor::NewBar,
         {200, kShapeFilled, 0, 0}},
        {"priority by latest finish after planned finish",
         [](auto &o, auto &, auto &s) { s.crla = 1, s.prsh = 30, o.pftm = At(2, 10), o.lftm = At(3, 20); },
         vuvidovur::board::LookFor::NewBar,
         {200, kShapeFilled, 0, 0}},
        {"priority by earliest start keeps the status colour with an appointment",
         [](auto &o, auto &, auto &s) { s.crla = 1, s.prsh = 40, o.appo = 1, o.pstm = At(2, 10), o.estm = At(2, 12); },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, kAppointment, kAppointment}},
        {"priority on a missing date keeps the status colour",
         [](auto &o, auto &, auto &s) { s.crla = 1, o.pstm = OleDateTime::null(); },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, 0, 0}},
        {"priority only for open statuses",
         [](auto &o, auto &, auto &s) { s.crla = 1, o.osta = 20, o.pstm = At(2, 20); },
         vuvidovur::board::LookFor::NewBar,
         {4, kShapeOutlined, 0, 0}},
        {"service-type colouring leaves orders alone",
         [](auto &, auto &, auto &s) { s.crla = 2; },
         vuvidovur::board::LookFor::NewBar,
         {1, kShapeFilled, 0, 0}},
    };
    for (const Case &c : cases) {
        ServiceOrderRec order; // as loaded from a row without actual times
        order.osta = 5;
        // Null means the order has no such time. A start alone outlines the bar, while start and
        // finish together also change its colour.
        order.astm = order.aftm = OleDateTime::null();
        // Each row changes its own copy, so a setting such as crla = 1 does not carry over to the
        // next row.
        UserSettingsRec settings = m_settings;
        // Built before the change runs, although the change may still write to settings: the rows
        // that do so rely on the context referring to this object rather than holding a copy.
        vuvidovur::board::LookContext context{settings, m_scales, At(2, 8), 0, false, QString()};
        c.change(order, context, settings);
        EXPECT_EQ(vuvidovur::board::OrderLook(order, context, c.purpose), c.expected) << c.name;
    }
}

// Times on the assignment line override the status colour in view types 2 and 6, though not for
// costed work. Accepted and jobsheet completion go before downloaded, and both actual times go
// before a rejection.
TEST_F(BarLooks, Activities)
{
    struct Case
    {
        const char *name;
        std::function<void(ActivityRec &, vuvidovur::board::LookContext &, UserSettingsRec &)> change;
        BarLook expected;
    };
    const auto none = [](ActivityRec &, vuvidovur::board::LookContext &, UserSettingsRec &) {};
    // In the priority row the line's planned start is 12 hours away and gives 100; the activity's
    // own pstm is 180 hours away and would give 200. The code ST matches neither ST1 nor ST10, so
    // it leaves the status colour.
    const Case cases[] = {
        {"free", none, {1, kShapeFilled, 0, 0}},
        {"unknown status is hollow white",
         [](auto &a, auto &, auto &) { a.asta = 0; },
         {vuvidovur::board::kColorWhite, kShapeHollow, 0, 0}},
        {"downloaded", [](auto &a, auto &, auto &) { a.dltm = At(2, 9); }, {22, kShapeOutlined, 0, 0}},
        {"accepted after downloaded",
         [](auto &a, auto &, auto &) { a.dltm = At(2, 9), a.actm = At(2, 9); },
         {23, kShapeOutlined, 0, 0}},
        {"rejection alone keeps the shape",
         [](auto &a, auto &, auto &) { a.rjtm = At(2, 9); },
         {25, kShapeFilled, 0, 0}},
        {"both actual times over a rejection",
         [](auto &a, auto &, auto &) { a.rjtm = At(2, 9), a.assignmentAstm = At(2, 9), a.assignmentAftm = At(2, 10); },
         {21, kShapeOutlined, 0, 0}},
        {"jobsheet completion over downloaded",
         [](auto &a, auto &, auto &) { a.dltm = At(2, 9), a.jctm = At(2, 11); },
         {24, kShapeOutlined, 0, 0}},
        {"zero date does not count",
         [](auto &a, auto &, auto &) { a.dltm = OleDateTime(0.0); },
         {1, kShapeFilled, 0, 0}},
        {"line times ignored for costed work",
         [](auto &a, auto &, auto &) { a.asta = 23, a.jctm = At(2, 11); },
         {5, kShapeOutlined, 0, 0}},
        {"line times ignored outside view types 2 and 6",
         [](auto &a, auto &c, auto &) { a.jctm = At(2, 11), c.viewType = 3; },
         {1, kShapeFilled, 0, 0}},
        {"service type as a whole code",
         [](auto &a, auto &, auto &s) { s.crla = 2, a.cstp = "ST1"; },
         {301, kShapeFilled, 0, 0}},
        {"service type for any status",
         [](auto &a, auto &, auto &s) { s.crla = 2, a.asta = 25, a.cstp = "ST10"; },
         {310, kShapeOutlined, 0, 0}},
        {"unknown service type keeps the colour",
         [](auto &a, auto &, auto &s) { s.crla = 2, a.cstp = "ST"; },
         {1, kShapeFilled, 0, 0}},
        {"priority by the line's planned start",
         [](auto &a, auto &, auto &s) { s.crla = 1, a.assignmentPstm = At(2, 20), a.pstm = At(9, 20); },
         {100, kShapeFilled, 0, 0}},
        {"order's block and emergency",
         [](auto &a, auto &, auto &) { a.orderBlyn = 1, a.orderEmer = 1; },
         {1, kShapeOutlined, kBlock, kBlock}},
        {"emergency with the activity's appointment",
         [](auto &a, auto &, auto &) { a.orderEmer = 1, a.appo = 1; },
         {1, kShapeFilled, kEmergencyAppointment, kEmergencyAppointment}},
        {"other order greyed in view type 6",
         [](auto &a, auto &c, auto &) { c.viewType = 6, c.activitiesOrder = "SO2", a.asta = 20; },
         {vuvidovur::board::kColorOtherOrder, kShapeOutlined, 0, 0}},
        {"chosen order keeps its colour in view type 6",
         [](auto &, auto &c, auto &) { c.viewType = 6, c.activitiesOrder = "SO1"; },
         {1, kShapeFilled, 0, 0}},
    };
    for (const Case &c : cases) {
        // The times keep their defaults, which count as not set: the free row gets its plain
        // status colour.
        ActivityRec activity;
        // In view type 6 this is compared with the context's activitiesOrder, and an activity of a
        // different order is greyed.
        activity.orno = "SO1";
        activity.asta = 5;
        UserSettingsRec settings = m_settings;
        // View type 2 lets the line times take effect; rows about other views overwrite it.
        vuvidovur::board::LookContext context{settings, m_scales, At(2, 8), 2, false, QString()};
        c.change(activity, context, settings);
        EXPECT_EQ(vuvidovur::board::ActivityLook(activity, context), c.expected) << c.name;
    }
}

// Free and released plans are hollow, final ones outlined. The colour of a final plan depends on
// its order, and an orno of blanks counts as no order.
TEST_F(BarLooks, PlannedActivities)
{
    struct Case
    {
        const char *name;
        std::function<void(PlannedActivityRec &, UserSettingsRec &)> change;
        BarLook expected;
    };
    // The priority row uses the finish because prsh is 20: At(2, 9) is one hour away, so the
    // 24-hour scale gives 100.
    const Case cases[] = {
        {"free", [](auto &p, auto &) { p.stat = 5; }, {11, kShapeHollow, 0, 0}},
        {"released", [](auto &p, auto &) { p.stat = 10; }, {12, kShapeHollow, 0, 0}},
        {"final without order", [](auto &p, auto &) { p.stat = 15, p.orno = "  "; }, {13, kShapeOutlined, 0, 0}},
        {"final, order activity open",
         [](auto &p, auto &) { p.stat = 15, p.orno = "SO1", p.asta = 10; },
         {14, kShapeOutlined, 0, 0}},
        {"final, order activity completed",
         [](auto &p, auto &) { p.stat = 15, p.orno = "SO1", p.asta = 20; },
         {15, kShapeOutlined, 0, 0}},
        {"appointment",
         [](auto &p, auto &) { p.stat = 5, p.appo = 1; },
         {11, kShapeHollow, kAppointment, kAppointment}},
        {"service type", [](auto &p, auto &s) { p.stat = 5, s.crla = 2, p.cstp = "ST10"; }, {310, kShapeHollow, 0, 0}},
        {"priority by finish",
         [](auto &p, auto &s) { p.stat = 10, s.crla = 1, s.prsh = 20, p.pfct = At(2, 9); },
         {100, kShapeHollow, 0, 0}},
    };
    for (const Case &c : cases) {
        PlannedActivityRec planned;
        UserSettingsRec settings = m_settings;
        c.change(planned, settings);
        vuvidovur::board::LookContext context{settings, m_scales, At(2, 8), 4, false, QString()};
        EXPECT_EQ(vuvidovur::board::PlannedActivityLook(planned, context), c.expected) << c.name;
    }
}

// A limit belongs to its own scale: 24 hours exactly still gives 100, and one minute more gives
// 200.
TEST_F(BarLooks, PriorityHoursPickTheirScale)
{
    const auto context = Context(0);
    EXPECT_EQ(vuvidovur::board::OrderPriorityColor(At(1, 8), context), 100) << "past dates count as 0 hours";
    EXPECT_EQ(vuvidovur::board::OrderPriorityColor(At(3, 8), context), 100) << "exactly 24 hours";
    EXPECT_EQ(vuvidovur::board::OrderPriorityColor(OleDateTime::fromParts(2026, 3, 3, 8, 1), context), 200);
    // No colour tells the caller to keep the one it has, as the missing date row in Orders shows.
    EXPECT_EQ(vuvidovur::board::OrderPriorityColor(OleDateTime::null(), context), vuvidovur::board::kNoColor);
    // One invalid date is enough for no colour, although the first date is 0 hours away and fits
    // the 24-hour scale.
    EXPECT_EQ(vuvidovur::board::ActivityPriorityColor(At(2, 8), OleDateTime::invalid(), context),
              vuvidovur::board::kNoColor);
    // The first date is the one measured, at 72 hours; the second lies at 0 hours and would give
    // 100.
    EXPECT_EQ(vuvidovur::board::ActivityPriorityColor(At(5, 8), At(2, 8), context), 200)
        << "beyond every scale: the last";
}

} // namespace
