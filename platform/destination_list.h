#pragma once
// The scheduler's destinations as CUPS programs list them: its queues, from its answer to a
// CUPS-Get-Printers request, with what the user saved of them, read from the options files
// (the system's, "lpoptions" in CUPS_SERVERROOT, /etc/cups unless set; then the user's,
// ~/.cups/lpoptions) through libcups's own readers of their lines and options. A destination,
// queue or instance ("queue/instance"), saves what lp sends with a job on it: in each file, the
// options of the first Dest or Default line that names it (a queue's line is not its
// instances'), the user's file's over the system's, merged into the options libcups builds of
// its queue for lp, its description and defaults, names without case: a saved "Printer-Info" is
// the queue's "printer-info", which libcups's encoding of a job leaves out as it does lp's.
// What makes the label's page (its size, sides, which pages print and how they lie on the
// medium) is the program's: no saved value of it goes with a job, and where the queue's own
// default of it would change the page, a job names the value that prints it as the queue does
// with no such default (against a page size of the queue's own, the job's media). An entry
// whose queue the scheduler does not list is left out, and so is one whose name is not UTF-8
// (two such names would show as one).
// Only regular files are read: a FIFO or a device in an options file's place, which libcups
// would wait on or read for ever, counts as no file. Nothing here asks the scheduler anything.

#include "printers.h"

#include <cups/cups.h>

namespace scheduler {

// The CUPS-Get-Printers request whose answer destinationList() reads: each queue's name,
// description and defaults, as libcups asks for them for lp.
ipp_t* printersRequest();

// The destinations of an answer to printersRequest() (the scheduler's "not found", no queues,
// gives none), in name order, each queue followed by its saved instances, with what each takes
// (from what it saves, else from its queue's defaults; what a job names against its queue's
// defaults of the page) and the options it saves. Its default
// is the user's, as lp and lpstat -d take it: LPDEST, else PRINTER unless "lp" (see
// listedDestination; none where it is not listed); else the first Default line of the user's
// file, then of the system's. A Default line whose queue is not listed is passed over, where lp
// would refuse to print. `askScheduler` is set when the scheduler's own default decides: no
// default named, or every Default line names a queue the scheduler does not list.
PrinterList destinationList(ipp_t* printers, bool& askScheduler);

// A destination's name ("queue" or "queue/instance") as listed; for an instance saved nowhere,
// its queue, where lp prints it with no options saved; none when the queue is not listed
// either, or the name is not UTF-8. Names compare as libcups compares them: ASCII letters
// without case.
std::optional<QString> listedDestination(const PrinterList& list, const char* name);

}  // namespace scheduler
