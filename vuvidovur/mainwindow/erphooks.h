#pragma once

namespace vuvidovur::links {
class CErpCommand;
} // namespace vuvidovur::links

// The board's side of the ERP command's user interface: a lost connection is told in the
// board's message box (application title, no icon, OK), and the wait cursor shows for the
// life of each call.
void SupplyErpHooks(vuvidovur::links::CErpCommand &erp);

// Shows (true) or takes back (false) the application's wait cursor; calls come in pairs.
void SetWaitCursor(bool busy);
