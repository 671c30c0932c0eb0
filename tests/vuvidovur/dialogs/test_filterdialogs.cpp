// The filter editor and the filter chooser, offscreen, over a real planning database.

#include "tests/fixtures/app/testapplication.h"
#include "tests/vuvidovur/database/seededdatabase.h"
#include "vuvidovur/database/vuvidovurdoc.h"
#include "vuvidovur/dialogs/dlgfilter.h"
#include "vuvidovur/dialogs/dlgfilterselect.h"
#include "vuvidovur/resources/stringtable.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace vuvidovur::records;
using namespace vuvidovur::database;
using namespace vuvidovur::filters;
using vuvidovur::resources::LoadResourceString;

namespace {

// Runs the filter editor and the filter chooser on a document joined to a planning database, once
// for each database engine. The tests fill the grids and call the dialogs' own actions directly,
// while a callback collects the messages that a user would see. Results are read back from the
// database as well as from the document's list, because the two have to agree after each change.
// The chooser tests start from four stored filters, and there the active filter is a position in
// the document's list, which has to follow its filter when others are removed.
constexpr int kOrderView = 0;

class FilterDialogTest : public vtxtest::PlanningDatabaseTest
{
protected:
    void SetUp() override
    {
        vtxtest::EnsureApplication<QApplication>("test_filterdialogs");
        PlanningDatabaseTest::SetUp();
        // The base class may end its set-up without a database, and its return does not stop this
        // method, so that has to be checked here.
        if (!db)
            return;
        document = std::make_unique<CVuvidovurDoc>(nullptr, ErrorLog(logFolder.path()));
        attachPlanningDatabase(document->m_db);
        // A fatal failure in a called function ends only that function. Without this check the
        // set-up would go on with a database that is not attached.
        if (HasFatalFailure())
            return;
        // Filters are written and loaded under this code, so the helpers and the dialogs see the
        // same ones.
        document->m_settings.seco = QStringLiteral("DISP1");
    }
    void TearDown() override
    {
        // The document goes first, while the database it is attached to still exists.
        document.reset();
        PlanningDatabaseTest::TearDown();
    }

    std::function<void(const QString &)> Recorder()
    {
        return [this](const QString &text) { messages << text; };
    }

    FilterRec Store(const QString &name, CFilterConditionList conditions = {})
    {
        FilterRec filter;
        filter.fltr = name;
        // The filter itself is written before its conditions, which are then stored for the same
        // record. Both checks only note a failure, so the caller gets the record back in any case.
        EXPECT_EQ(document->m_db.InsertUpdateFilter(document->m_settings.seco, FilterKindOrders, filter, true),
                  CVuvidovurDb::FilterWritten);
        EXPECT_TRUE(document->m_db.UpdateFilterConditions(filter, conditions));
        return filter;
    }

    // Reads from the database and not from the document. The names come in the order in which the
    // filters were stored, not by alphabet, and the tests count on that.
    QStringList StoredNames()
    {
        CFilterList filters;
        document->m_db.LoadFilters(document->m_settings, filters, FilterKindOrders);
        QStringList names;
        for (const FilterRec &filter : filters)
            names << filter.fltr;
        return names;
    }

    CFilterConditionList StoredConditions(const FilterRec &filter)
    {
        CFilterConditionList conditions;
        document->m_db.LoadFilterConditions(filter, conditions);
        return conditions;
    }

    // The grid takes over the new items and deletes those they replace, so a row can be set again
    // without a leak.
    static void SetRow(QTableWidget &grid, int row, const QString &attribute, const QString &op, const QString &value)
    {
        grid.setItem(row, CDlgFilter::AttributeColumn, new QTableWidgetItem(attribute));
        grid.setItem(row, CDlgFilter::ConditionColumn, new QTableWidgetItem(op));
        grid.setItem(row, CDlgFilter::ValueColumn, new QTableWidgetItem(value));
    }

    std::unique_ptr<CDlgFilter> NewEditor(const QString &name)
    {
        // Mode and name are set before the editor is shown, as it is shown with the name already
        // in its box.
        auto editor = std::make_unique<CDlgFilter>(*document, kOrderView, Recorder());
        editor->m_nMode = CDlgFilter::NewFilter;
        editor->m_filter.fltr = name;
        editor->show();
        return editor;
    }

    std::unique_ptr<CVuvidovurDoc> document;
    QStringList messages;
};

TEST_P(FilterDialogTest, EditorReadsRowsUpToTheFirstWithoutAttribute)
{
    auto editor = NewEditor(QStringLiteral("Urgent"));
    EXPECT_EQ(editor->NameBox().text(), QStringLiteral("Urgent"));
    QTableWidget &grid = editor->Grid();
    SetRow(grid, 0, QStringLiteral("status"), QStringLiteral("Is at least"), QStringLiteral("planned"));
    SetRow(grid, 1, QStringLiteral("Planned Start"), QStringLiteral("On or before"),
           QStringLiteral("2026-12-17 14:30:00"));
    // The row with index 2 stays empty, so reading stops there and this one is not stored.
    SetRow(grid, 3, QStringLiteral("City"), QStringLiteral("Contains"), QStringLiteral("Nord"));
    editor->accept();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    EXPECT_EQ(editor->result(), QDialog::Accepted);
    ASSERT_GT(editor->m_filter.cflt, 0);

    const CFilterConditionList stored = StoredConditions(editor->m_filter);
    ASSERT_EQ(stored.GetCount(), 2) << "row 4 lies after the empty row 3";
    FilterConditionRec first, second;
    stored.GetAt(0, first);
    stored.GetAt(1, second);
    // Sequence numbers count from 1 and the shown texts are stored as numbers; "status" in small
    // letters is recognised as well. The operator 2 is "Is at least" for the status but "On or
    // before" for the planned start, so it can be read only together with its attribute.
    EXPECT_EQ(std::tie(first.seqn, first.cfld, first.oper, first.valu),
              std::make_tuple(1, OrderStatusAttribute, 2, QStringLiteral("planned")));
    EXPECT_EQ(std::tie(second.seqn, second.cfld, second.oper, second.valu),
              std::make_tuple(2, 19, 2, QStringLiteral("2026-12-17 14:30:00")));
}

TEST_P(FilterDialogTest, DuplicateNameKeepsTheEditorOpenUntilTheNameIsChanged)
{
    Store(QStringLiteral("Urgent"));
    auto editor = NewEditor(QStringLiteral("Urgent"));
    SetRow(editor->Grid(), 0, QStringLiteral("Service Order"), QStringLiteral("Contains"), QStringLiteral("SO"));
    // The second attempt shows that a refused save leaves nothing behind: the same message comes
    // again and there is still one filter.
    for (int attempt = 0; attempt < 2; ++attempt) {
        messages.clear();
        editor->accept();
        EXPECT_EQ(messages, QStringList{LoadResourceString(59511)});
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(StoredNames(), QStringList{QStringLiteral("Urgent")});
    }
    editor->NameBox().setText(QStringLiteral("Urgent today"));
    messages.clear();
    // Applying saves just as accepting does and also sets m_bApply, by which the caller can tell
    // the two apart.
    editor->OnApply();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(editor->m_bApply, 1);
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("Urgent"), QStringLiteral("Urgent today")}));
    EXPECT_EQ(StoredConditions(editor->m_filter).GetCount(), 1);
}

TEST_P(FilterDialogTest, EditorRefusesBadRowsAndAnEmptyGrid)
{
    // Each case has one cause: an empty grid, a status that does not exist, a date not written as
    // year-month-day, a date with a text operator, and a row without operator. The last two share
    // a message.
    const struct
    {
        const char *attribute, *op, *value;
        int message;
    } cases[] = {
        {"", "", "", 59512},
        {"Status", "Is exactly", "Relased", 59567},
        {"Order Date", "Is exactly", "17.12.2026", 59517},
        {"Order Date", "Contains", "2026-12-17 10:00:00", 59510},
        {"Service Order", "", "SO1", 59510},
    };
    for (const auto &c : cases) {
        messages.clear();
        // A refused editor stays open with its contents, so each case gets a new one.
        auto editor = NewEditor(QStringLiteral("Bad"));
        SetRow(editor->Grid(), 0, c.attribute, c.op, c.value);
        editor->accept();
        EXPECT_EQ(messages, QStringList{LoadResourceString(c.message)}) << c.attribute << ' ' << c.value;
        EXPECT_TRUE(editor->isVisible());
    }
    EXPECT_TRUE(StoredNames().isEmpty());
}

TEST_P(FilterDialogTest, ChangeModeLoadsTheConditionsAndRenames)
{
    Store(QStringLiteral("Other"));
    CFilterConditionList conditions;
    // The values are sequence number, attribute, operator and value. Attribute 17 with operator 4
    // has to come back in the grid as "Order Duration" and "Is more than", and attribute 16 as
    // "Emergency".
    conditions.Add({1, 17, 4, QStringLiteral("1.00")});
    conditions.Add({2, 16, 0, QStringLiteral("Yes")});
    const FilterRec filter = Store(QStringLiteral("Long"), conditions);

    CDlgFilter editor(*document, kOrderView, Recorder());
    editor.m_nMode = CDlgFilter::ChangeFilter;
    editor.m_filter = filter;
    editor.show();
    QTableWidget &grid = editor.Grid();
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("Order Duration"));
    EXPECT_EQ(grid.item(0, 1)->text(), QStringLiteral("Is more than"));
    EXPECT_EQ(grid.item(1, 0)->text(), QStringLiteral("Emergency"));
    EXPECT_EQ(grid.item(1, 2)->text(), QStringLiteral("Yes"));

    // Another filter already has this name, so a rename is refused like a new filter with a name
    // in use.
    editor.NameBox().setText(QStringLiteral("Other"));
    editor.accept();
    EXPECT_EQ(messages, QStringList{LoadResourceString(59511)});
    editor.NameBox().setText(QStringLiteral("Longer"));
    // Removal works on the current row, here the second condition. The grid keeps its fixed number
    // of rows, so there is still room for as many conditions as before.
    grid.setCurrentCell(1, 0);
    editor.OnRemove();
    EXPECT_EQ(grid.rowCount(), CDlgFilter::ConditionRows);
    editor.accept();
    EXPECT_FALSE(editor.isVisible());
    // The rename changes the stored filter in place: there are still two, in their old order. The
    // conditions are read with the record from before the rename, and one of its two is left.
    EXPECT_EQ(StoredNames(), (QStringList{QStringLiteral("Other"), QStringLiteral("Longer")}));
    EXPECT_EQ(StoredConditions(filter).GetCount(), 1);
}

class FilterChooserTest : public FilterDialogTest
{
protected:
    void SetUp() override
    {
        FilterDialogTest::SetUp();
        // The base set-up returns early without a database, but control still comes back here,
        // where the document would be missing.
        if (!db)
            return;
        for (const char *name : {"One", "Two", "Three", "Four"})
            Store(QString::fromLatin1(name));
        // The chooser works on the document's list, which does not follow the database by itself
        // and has to be loaded after the filters are stored.
        document->m_db.LoadFilters(document->m_settings, document->m_filters, FilterKindOrders);
    }

    QStringList GridNames(CDlgFilterSelect &chooser)
    {
        QStringList names;
        for (int row = 0; row < chooser.Grid().rowCount(); ++row)
            names << chooser.Grid().item(row, 0)->text();
        return names;
    }
    QStringList DocumentNames()
    {
        QStringList names;
        for (const FilterRec &filter : document->m_filters)
            names << filter.fltr;
        return names;
    }
    // The choice is the current row, as accept() takes no argument. In remove mode the dialog
    // stays open afterwards, so a test can choose again with the same chooser.
    void Choose(CDlgFilterSelect &chooser, int row)
    {
        chooser.Grid().setCurrentCell(row, 0);
        chooser.accept();
    }
};

TEST_P(FilterChooserTest, RemovalsKeepTheActiveFilter)
{
    document->m_nActiveFilter = 2; // "Three"
    CDlgFilterSelect chooser(*document, CDlgFilterSelect::RemoveFilter, Recorder());
    chooser.show();
    EXPECT_EQ(chooser.Grid().currentRow(), 2);

    // "One" stands before the active filter, so the active position drops from 2 to 1 and still
    // means "Three".
    Choose(chooser, 0);
    EXPECT_TRUE(chooser.isVisible());
    EXPECT_EQ(document->m_nActiveFilter, 1);
    EXPECT_EQ(DocumentNames(), (QStringList{"Two", "Three", "Four"}));
    EXPECT_EQ(GridNames(chooser), DocumentNames());

    // Row 1 now holds the active filter, which may not be removed: a message comes and the list
    // stays as it was.
    Choose(chooser, 1);
    EXPECT_EQ(messages, QStringList{LoadResourceString(59522)});
    EXPECT_EQ(DocumentNames(), (QStringList{"Two", "Three", "Four"}));

    // "Four" stands after the active filter, so this time the position does not move.
    Choose(chooser, 2);
    EXPECT_EQ(document->m_nActiveFilter, 1);
    EXPECT_EQ(DocumentNames(), (QStringList{"Two", "Three"}));
    EXPECT_EQ(StoredNames(), DocumentNames());
    chooser.reject();
    // Closing the dialog does not clear the last choice. It is still 2, although only two rows are
    // left, so after removals it is no valid position in the list.
    EXPECT_EQ(chooser.m_nChosen, 2);
}

TEST_P(FilterChooserTest, RemovingTheLastFilterEmptiesItsRow)
{
    // Takes three filters from the document's list only, which leaves "Four" as its single entry.
    // The database still holds all of them.
    for (int i = 0; i < 3; ++i)
        document->m_filters.Erase(document->m_filters.Head());
    CDlgFilterSelect chooser(*document, CDlgFilterSelect::RemoveFilter, Recorder());
    chooser.show();
    Choose(chooser, 0);
    // The grid keeps one row with an empty name when the list runs out. Choosing that row again
    // must give a message and not reach into the empty list.
    EXPECT_EQ(GridNames(chooser), QStringList{QString()});
    EXPECT_TRUE(document->m_filters.IsEmpty());
    EXPECT_EQ(document->m_nActiveFilter, -1);
    Choose(chooser, 0);
    EXPECT_EQ(messages, QStringList{LoadResourceString(59521)});
}

TEST_P(FilterChooserTest, AFailedDeleteKeepsTheFilterAndSaysSo)
{
    // Without the table of conditions the delete fails in the database, which is the way to reach
    // the error path. List and grid may lose the filter only after the database has done so.
    db->connection().execute(QStringLiteral("DROP TABLE FilterConditions"), odbc::Dialect::Native);
    CDlgFilterSelect chooser(*document, CDlgFilterSelect::RemoveFilter, Recorder());
    chooser.show();
    Choose(chooser, 1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("could not be deleted")));
    EXPECT_EQ(DocumentNames(), (QStringList{"One", "Two", "Three", "Four"}));
    EXPECT_EQ(GridNames(chooser), DocumentNames());
}

TEST_P(FilterChooserTest, ApplyAndEditReportThePositionOrNone)
{
    document->m_nActiveFilter = -1;
    CDlgFilterSelect apply(*document, CDlgFilterSelect::ApplyFilter, Recorder());
    apply.show();
    // With no active filter the chooser starts on the first row.
    EXPECT_EQ(apply.Grid().currentRow(), 0);
    EXPECT_EQ(apply.windowTitle(), QStringLiteral("Apply"));
    Choose(apply, 3);
    EXPECT_EQ(apply.m_nChosen, 3);
    EXPECT_EQ(apply.result(), QDialog::Accepted);

    CDlgFilterSelect edit(*document, CDlgFilterSelect::EditFilter, Recorder());
    edit.show();
    // Moving to a row is not yet a choice: after closing without accepting the result is -1, so a
    // caller has to test for it before using it as a position.
    edit.Grid().setCurrentCell(2, 0);
    edit.reject();
    EXPECT_EQ(edit.m_nChosen, -1);
}

// A derived fixture does not take over the instantiation of its base, so each needs its own line,
// or its tests would not run on the engines.
INSTANTIATE_TEST_SUITE_P(Engines, FilterDialogTest, vtxtest::bothEngines(), vtxtest::engineName);
INSTANTIATE_TEST_SUITE_P(Engines, FilterChooserTest, vtxtest::bothEngines(), vtxtest::engineName);

} // namespace
