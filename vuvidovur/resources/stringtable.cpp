/*
 * Looks up user-visible texts by number in two layers. A lookup first asks a replaceable hash of
 * translations, guarded by a mutex, and falls back to a constant table compiled into the program,
 * which it searches by halves. Installing translations swaps the whole hash under the same mutex,
 * so lookups and installs may run on different threads. A text that was already handed out does
 * not change with a later install, so callers must load it again to see the new language.
 */
#include "vuvidovur/resources/stringtable.h"

#include <algorithm>
#include <iterator>
#include <mutex>

namespace vuvidovur::resources {

namespace {

// One row of the built-in table. It holds a plain pointer to a string literal, so the whole table
// can be a compile-time constant that needs no set-up at run time and can be read without a lock.
struct StringEntry
{
    int id;
    const char *text; // UTF-8
};

// Keep sorted by id: the lookup searches it by halves.
constexpr StringEntry kStringTable[] = {
    {57344, "Ostrel Tarvex"},
    {59145, "Service Order"},
    {59146, "Configuration"},
    {59147, "Address"},
    {59148, "City"},
    {59149, "House Number"},
    {59150, "Location"},
    {59151, "Zip Code"},
    {59152, "Project"},
    {59153, "Order Date"},
    {59154, "Status"},
    {59155, "Service Center"},
    {59156, "Service Area"},
    {59157, "Service Engineer"},
    {59158, "Blocked"},
    {59159, "Emergency"},
    {59160, "Interrupted"},
    {59161, "Order Duration"},
    {59162, "Travel Duration"},
    {59163, "Planned Start Time"},
    {59164, "Planned Finish Time"},
    {59165, "Earliest Start Time"},
    {59166, "Latest Finish Time"},
    {59167, "Overtime"},
    {59168, "Appointment"},
    {59169, "Reschedule with DSRP"},
    {59170, "Dispatch Time"},
    {59171, "Travel Start Time"},
    {59172, "Execution Start Time"},
    {59173, "Execution Finish Time"},
    {59174, "Service Contract"},
    {59175, "Service Order Quotation"},
    {59176, "Ship-to BP"},
    {59177, "Sold-to BP Name"},
    {59178, "Service Order"},
    {59179, "Activity"},
    {59180, "Status"},
    {59181, "Description"},
    {59182, "Reference Activity"},
    {59183, "Service Type"},
    {59184, "Activity Group"},
    {59185, "Configuration"},
    {59186, "Object"},
    {59187, "Object Number"},
    {59188, "Call"},
    {59189, "Response Time"},
    {59190, "Problem Priority"},
    {59191, "Customer Priority"},
    {59192, "Object Priority"},
    {59193, "Problem"},
    {59194, "Solution"},
    {59195, "Skill 1"},
    {59196, "Skill 2"},
    {59197, "Skill 3"},
    {59198, "Activity Duration"},
    {59199, "Appointment"},
    {59200, "Planned Start Time"},
    {59201, "Planned Finish Time"},
    {59202, "Earliest Start Time"},
    {59203, "Latest Finish Time"},
    {59204, "Execution Start Time"},
    {59205, "Execution Finish Time"},
    {59206, "Yes"},
    {59207, "No"},
    {59211, " "},
    {59213, "Ostrel Tarvex"},
    {59214, "Order cannot be moved between different configurations"},
    {59215, "Save Order?"},
    {59218, "This order has been assigned to more than one employee. Do you want to continue?"},
    {59219, "Order not saved."},
    {59220, "Save Activity?"},
    {59221, "Save Planned Activity?"},
    {59222, "Activity cannot be moved between different objects."},
    {59223, "Planned Activity cannot be moved between different objects"},
    {59224, "Planned Activity cannot be moved between different configurations"},
    {59225, "Order cannot be moved."},
    {59276, "Free"},
    {59277, "Planned"},
    {59278, "Released"},
    {59279, "Canceled"},
    {59280, "Completed"},
    {59281, "Costed"},
    {59282, "Closed"},
    {59287, "Final"},
    {59292, "Flash"},
    {59302, "User Settings ID"},
    {59304, "Settings ID Not Found."},
    {59305, "New"},
    {59306, "Delete"},
    {59308, "OK"},
    {59309, "Cancel"},
    {59310, "Description"},
    {59311, "User Settings ID Is Empty"},
    {59312, "User Settings ID Already Exists."},
    {59317, "Close"},
    {59318, "Configuration"},
    {59336, "Order Number"},
    {59337, "Activity Line"},
    {59407, "Invalid Velm Configuration File"},
    {59408, "Host:"},
    {59409, "Company:"},
    {59425, "The Planned Start Time occurs earlier than the Earliest Start Time.\n"},
    {59428, "The Planned Finish Time occurs later than the Latest Finish Time.\n"},
    {59429, "Activity is already assigned to the Engineer."},
    {59430, "Order is already assigned to the Engineer."},
    {59431, "Interrupt Code"},
    {59442, "No VTX Server name found."},
    {59443, "The synchronization of the tables was not completed successfully."},
    {59444, "Cannot set up a connection with the VTX Server."},
    {59446, "The task of synchronizing planning data is not yet complete.\nWait a little longer?"},
    {59447, "The synchronization cannot be completed due to errors. Contact the system administrator of the VTX "
            "Synchronization Server."},
    {59448, "Service Order was not found."},
    {59449, "Activity was not found."},
    {59450, "Planned Activity was not found."},
    {59451, "Synchronization Busy"},
    {59452, "Synchronization Timeout"},
    {59453, "Synchronization Failed"},
    {59454, "Synchronization Done"},
    {59456, "Dataset might be incomplete due to the last Synchronization."},
    {59457, "Cascading Filter 1"},
    {59458, "Cascading Filter 2"},
    {59459, "Cascading Filter 3"},
    {59460, "Cascading Filter 4"},
    {59461, "Cascading Filter 5"},
    {59462, "Cascading Filter 6"},
    {59463, "Cascading Filter 7"},
    {59464, "Cascading Filter 8"},
    {59465, "Cascading Filter 9"},
    {59466, "Cascading Filter 10"},
    {59467, "Cascading Filter 11"},
    {59468, "Cascading Filter 12"},
    {59469, "Cascading Filter 13"},
    {59470, "Cascading Filter 14"},
    {59471, "Cascading Filter 15"},
    {59479, "&More..."},
    {59480, "Equals or before"},
    {59481, "Equals or after"},
    {59482, "Contains"},
    {59483, "Does not Contain"},
    {59484, "Is at least"},
    {59485, "Is at most"},
    {59486, "Is more than"},
    {59487, "Is less than"},
    {59488, "On or before"},
    {59489, "On or after"},
    {59490, "Is exactly"},
    {59491, "Is not"},
    {59492, "In"},
    {59493, "Not in"},
    {59494, "Is after"},
    {59495, "Is before"},
    {59496, "Filter"},
    {59497, "Preferred Engineer"},
    {59498, "Preferred Engineer"},
    {59502, "Configuration Description"},
    {59503, "Object Description"},
    {59507, "Attribute"},
    {59508, "Condition"},
    {59509, "Value"},
    {59510, "Condition is not correct."},
    {59511, "Filter name already exists."},
    {59512, "Atleast one condition must be defined."},
    {59513, "Apply"},
    {59514, "Edit..."},
    {59515, "Remove"},
    {59516, "Filter Condition"},
    {59517, "Date / Time is not valid."},
    {59521, "There are no more filters to delete."},
    {59522, "You are using this filter now. Deletion cancelled."},
    {59544, "Are you sure you want to close the Ostrel Tarvex?\nAll open views will be closed."},
    {59557, "For service order %s it is recommended that %s people are assigned. Currently, the order is assigned to "
            "%s engineers."},
    {59558, "For service activity %s - %s it is recommended that %s people are assigned. Currently, the activity is "
            "assigned to %s of engineers."},
    {59559, "Activity not saved."},
    {59561, "The task of synchronizing Employee Calendar is not yet complete.\nWait a little longer?"},
    {59562, "The synchronization of the Employee Calendar was not completed successfully."},
    {59563, "Activity cannot be moved."},
    {59566, "Order Header Employee cannot be removed from a Released Order."},
    {59567, "The value of Status is invalid. Please enter a valid Status. "},
    {59569, "Velm Configuration Files(*.rzc)|*.rzc|"},
    {59570, "Schedule New Activity"},
    {59571, "Tarvex Assistant: "},
    {59574, "TXAWizard"},
    {59576, "Cannot connect to the TXA Engine"},
    {59577, "Out of memory"},
    {59578, "The TXA Wizard is not installed properly"},
    {59579, "An error occurred when attempting to run the TXA Wizard"},
    {59580, "The Engineer selected by the TXA is not part of your current selection.\nThe result will not be visible on "
            "the screen."},
    {59581, "Color - Status"},
    {59582, "Color - S.Type"},
    {59583, "Color - Priority"},
    {59584, "NA"},
    {59587, "Activity not saved."},
    {59597, "Changed data is not applicable due to last full synchronization. Do you want to reload all data?"},
    {59598, "There is no changed data at the moment."},
    {59599, "Getting latest data..."},
    {59600, "Please verify the data you have entered."},
    {59601, "The VTX Client is unable to connect to the Server. Please contact your system administrator."},
    {59602, "Schema"},
    {59603, "Database"},
    {59700, "This bar shows the actual times of the work. Its engineer can be changed, its times cannot."},
    {59701, "%s was saved in Velm, but not in the planning database. It will be read again at the next refresh."},
    {59702, "Velm did not transfer the planned activities to service orders."},
    {59710, "Velm cannot take only this engineer off a Released Order. Unassign the order's activity from the engineer "
            "instead."},
    {59711, "The clipboard record cannot be pasted: %s"},
};

// Checks the order at compile time, because a row out of place would make the search miss ids that
// are present. A row 59208 put after 59211, for example, stops the build. Two neighbouring rows
// with the same id still pass, since neither is less than the other; the lookup would then return
// the first of them.
static_assert(std::is_sorted(std::begin(kStringTable), std::end(kStringTable),
                             [](const StringEntry &a, const StringEntry &b) { return a.id < b.id; }),
              "string table must stay sorted by id");

// The installed texts together with the mutex that guards them. Hold the mutex for every read or
// write of texts, as both functions below do.
struct Translations
{
    std::mutex mutex;
    QHash<int, QString> texts;
};

// Gives both public functions the same instance. As a local static it is built on the first call,
// which the language makes thread-safe, so a lookup made while other globals are still being
// initialised also finds it ready.
Translations &translations()
{
    static Translations instance;
    return instance;
}

} // namespace

// The translation wins whenever its hash has the id, even if the built-in table lacks that id or
// the translated text is empty. An id missing from the hash falls through to the English text, so
// a partial language set gives a mix of both.
QString LoadResourceString(int id)
{
    {
        Translations &t = translations();
        // The inner block limits the lock to the hash lookup; the constant table below is searched
        // after the mutex is released.
        const std::lock_guard lock(t.mutex);
        // constFind never detaches the hash. After an install its data may still be shared with
        // the caller's map, and a non-const find could then copy all of it just to read one entry.
        const auto it = t.texts.constFind(id);
        // The result is copied before the lock is released, so it stays valid when another thread
        // replaces the hash right afterwards.
        if (it != t.texts.constEnd())
            return *it;
    }
    // Finds the first row whose id is not less than the wanted one, which is the match or the
    // place where it would stand. For 59208 that is the row 59211, because 59207 is still too
    // small.
    const auto entry = std::lower_bound(std::begin(kStringTable), std::end(kStringTable), id,
                                        [](const StringEntry &e, int wanted) { return e.id < wanted; });
    // The end test must come first, since an id above the last row, such as 59712, gives the end
    // position, which must not be dereferenced. The second test rejects gaps: 59208 lands on 59211
    // and yields an empty text.
    if (entry == std::end(kStringTable) || entry->id != id)
        return {};
    // The text is returned as stored. Placeholders such as %s and the & in "&More..." are left for
    // the caller to handle.
    return QString::fromUtf8(entry->text);
}

// Replaces the earlier set instead of merging into it. If one call installs a text for 59206 and
// the next a map with just 59207, then 59206 reads "Yes" again. A language spread over several
// sources must therefore be gathered into one map first.
void InstallTranslatedStrings(const QHash<int, QString> &texts)
{
    Translations &t = translations();
    const std::lock_guard lock(t.mutex);
    // QHash shares its data on assignment, so the lock is not held for a copy of every text. If
    // the caller changes its own map later, that map detaches and the installed texts stay as they
    // are.
    t.texts = texts;
}

} // namespace vuvidovur::resources
