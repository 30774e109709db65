#pragma once
// The scheduler's destinations as every CUPS program lists them: its queues, from its answer to
// a CUPS-Get-Printers request, with what the user saved of them, read from the options files
// (the system's, "lpoptions" in CUPS_SERVERROOT, /etc/cups unless set; then the user's,
// ~/.cups/lpoptions) through libcups's own readers of their lines and options. A saved instance
// ("queue/instance") starts with its queue's options as saved so far; an entry whose queue the
// scheduler does not list is left out. Nothing here asks the scheduler anything.

#include "printers.h"

#include <cups/cups.h>

namespace scheduler {

// The CUPS-Get-Printers request whose answer destinationList() reads: each queue's name, type
// and defaults.
ipp_t* printersRequest();

// The destinations of an answer to printersRequest() (the scheduler's "not found", no queues,
// gives none), in name order, each queue followed by its saved instances, with what each takes
// and the options each instance saves beyond its queue's. Its default is the user's: LPDEST,
// else PRINTER unless "lp" (an instance there names its queue), else the options files' last
// Default line; none where the one named is not listed. `askScheduler` is set when the
// scheduler's own default decides: nobody named one, or the options files named one it does
// not list.
PrinterList destinationList(ipp_t* printers, bool& askScheduler);

// A name the scheduler gave for its default ("queue" or "queue/instance"): its queue, as
// listed; none when not listed. CUPS names compare without case.
std::optional<QString> listedQueue(const PrinterList& list, const char* name);

}  // namespace scheduler
