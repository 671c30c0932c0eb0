/*
 * Runs a table of selected orders and activities through CommandFlagsFor and compares each answer
 * with a short string of command letters. A case starts from a fresh SelectedWork with its dates
 * set to null, and one lambda then gives it the state under test. Two smaller tests check how a
 * modified mouse press narrows a set of flags and how a row height becomes a bar percentage.
 */
#include "vuvidovur/board/commandflags.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vuvidovur::records;

namespace {

using core::OleDateTime;
using vuvidovur::board::CommandFlags;

// Flags written as the letters of the commands they allow, in the order
// Release, cuT, Copy, Interrupt, remove interruption (i), Appoint, remove appointment (a),
// Unassign, activities by Order.
CommandFlags Flags(const char *letters)
{
    // The search is case sensitive, so 'I' and 'i', or 'A' and 'a', are different flags. The order
    // of the letters is free, but the initialisers below must follow the field order of
    // CommandFlags.
    const QString l = QString::fromLatin1(letters);
    return {l.contains('R'), l.contains('T'), l.contains('C'), l.contains('I'), l.contains('i'),
            l.contains('A'), l.contains('a'), l.contains('U'), l.contains('O')};
}

struct Case
{
    const char *name;
    int viewType;
    std::function<void(vuvidovur::board::SelectedWork &)> change;
    // Letters as read by Flags; an empty string means that no command is allowed.
    const char *expected;
};

TEST(CommandFlags, FollowTheSelectedWork)
{
    const OleDateTime nine = OleDateTime::fromParts(2026, 3, 2, 9);
    const Case cases[] = {
        {"free order, no appointment planning", 0, [](auto &w) { w.order.osta = 5; }, "RTUO"},
        {"free order, appointments per order", 0,
         [](auto &w) { w.order.osta = 5, w.planningMethod = vuvidovur::board::kPlanningMethodByOrder; }, "RTAUO"},
        {"appointed order", 1,
         [](auto &w) {
             w.order.osta = 10, w.order.appo = 1, w.planningMethod = vuvidovur::board::kPlanningMethodByOrder;
         },
         "RTaU"},
        {"released order", 0, [](auto &w) { w.order.osta = 15; }, "TIUO"},
        {"released interrupted order", 0, [](auto &w) { w.order.osta = 15, w.order.ityn = 1; }, "TiUO"},
        {"completed order", 0,
         [](auto &w) {
             // The interruption and the planning method are set on purpose: with status 20 neither
             // 'i' nor 'A' may appear.
             w.order.osta = 20, w.order.ityn = 1, w.planningMethod = vuvidovur::board::kPlanningMethodByOrder;
         },
         "O"},
        {"order with both actual times", 0,
         [nine](auto &w) { w.order.osta = 15, w.order.astm = nine, w.order.aftm = nine; }, "TO"},
        {"actual times ignored under View Planned Progress", 0,
         [nine](auto &w) { w.order.osta = 15, w.order.astm = nine, w.order.aftm = nine, w.showPlannedProgress = true; },
         "TIUO"},
        {"free activity by engineer", 2, [](auto &w) { w.activity.asta = 5; }, "RTCU"},
        {"released activity by order", 6, [](auto &w) { w.activity.asta = 15; }, "TCU"},
        {"activity appointments per activity", 2,
         [](auto &w) { w.activity.asta = 10, w.planningMethod = vuvidovur::board::kPlanningMethodByActivity; },
         "RTCAU"},
        {"completed activity", 2, [](auto &w) { w.activity.asta = 20; }, ""},
        {"downloaded activity", 2, [nine](auto &w) { w.activity.asta = 10, w.activity.dltm = nine; }, "RC"},
        {"activity with both actual times", 6,
         [nine](auto &w) {
             // Planning per activity would otherwise offer 'A'; both actual times together take
             // away cut, appoint and unassign.
             w.activity.asta = 10, w.activity.assignmentAstm = nine, w.activity.assignmentAftm = nine;
             w.planningMethod = vuvidovur::board::kPlanningMethodByActivity;
         },
         "RC"},
        {"activity by object: no copy", 3, [](auto &w) { w.activity.asta = 10; }, "RT"},
        {"planned activities", 4, [](auto &) {}, "T"},
        {"planned activities by object", 5, [](auto &) {}, "T"},
    };
    for (const Case &c : cases) {
        vuvidovur::board::SelectedWork work;
        work.viewType = c.viewType;
        // The dates must be null before the change runs: afterwards this would wipe out the times
        // that a case has just set.
        work.order.astm = work.order.aftm = OleDateTime::null();
        for (OleDateTime *date : {&work.activity.assignmentAstm, &work.activity.assignmentAftm, &work.activity.dltm,
                                  &work.activity.actm, &work.activity.rjtm, &work.activity.jctm})
            *date = OleDateTime::null();
        c.change(work);
        // The loop goes on after a mismatch, so the case name is what tells the failures apart.
        EXPECT_EQ(vuvidovur::board::CommandFlagsFor(work), Flags(c.expected)) << c.name;
    }
}

TEST(CommandFlags, AModifiedLeftPressSwitchesOffTheChangingCommands)
{
    const CommandFlags all = Flags("RTCIiAaUO");
    // The arguments after the flags are the button and the modifier state; just a left press (1)
    // with a modifier reduces the set.
    EXPECT_EQ(vuvidovur::board::FlagsAfterMouseDown(all, 1, 1), Flags("O"));
    EXPECT_EQ(vuvidovur::board::FlagsAfterMouseDown(all, 1, 0), all) << "plain press";
    EXPECT_EQ(vuvidovur::board::FlagsAfterMouseDown(all, 2, 1), all) << "right button";
}

TEST(CommandFlags, RowBarPercentFromTheRowHeight)
{
    // A height of 20 yields no percentage at all, while 21 is the first height tested that does.
    EXPECT_EQ(vuvidovur::board::RowBarPercent(20), std::nullopt);
    EXPECT_EQ(vuvidovur::board::RowBarPercent(21), 85);
    EXPECT_EQ(vuvidovur::board::RowBarPercent(36), 50);
}

} // namespace
