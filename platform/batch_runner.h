#pragma once
// Our runner of the print batch file of the older raw printer output, in place of the
// Windows command interpreter. It understands exactly the three line forms that output
// writes, and nothing else, with no shell:
//
//   net use PORT: /delete                   forget the port's mapping
//   net use PORT: \\127.0.0.1\SHARE /yes    map the port to the shared printer SHARE
//   type epltemp.prn > PORT                 copy the spool file to the port
//
// A shared printer is a CUPS queue of that name, which gets the bytes raw (lp -o raw). A port
// that no line mapped is a device or a file named in the settings file, section "Portas",
// keyed by the port's name ("LPT1=/dev/usb/lp0"); a relative path there is taken from the
// program folder, as every other file of the program. Names compare without regard to case, as
// port names did. Blank lines are passed over.
//
// The whole file is read and checked before anything is sent: a line of any other form, a
// port or share name of anything but letters, digits, "-", "_" and ".", a share on another
// machine, or a port without its key refuses the whole file with a message, and nothing is
// sent. A file that passes has its spool file read at once, so a later job that rewrites the
// spool file while this one is still being copied does not change what this one sends.

#include <QString>

#include <chrono>

namespace batch {

// How long a port may take no data before its copy fails.
inline constexpr std::chrono::milliseconds kStallTimeout{30000};

// Reads and checks the batch file, reads the files it copies (from the batch file's own
// folder), and queues the copies; returns without waiting for them. False, after a message,
// when the file was refused or could not be read. Each port (device, file or queue) has its
// own copying thread: copies to one port arrive whole and in the order they were started, and
// a port that takes no data holds none of the others. A port is known by what it reaches: a
// device node by its device number, any other path by its resolved location, so two names of
// one device are one port. A copy that fails (a port that took no data for the stall time-out
// ends in "tempo esgotado") shows its message on the user-interface thread once it has
// failed. The end of the program gives copies still running a few seconds, then leaves them;
// once the event loop has ended, a copy that fails or is cut short is written on standard
// error.
bool start(const QString& batchPath, const QString& settingsPath);

// What a killed write of the spool file or the batch file of `folder` left beside them
// (files::tidyShared): for the start of the program.
void tidy(const QString& folder);

// Waits until every queued copy has ended (tests). False when some are still running after
// `timeoutMs`.
bool waitForIdle(int timeoutMs = 60000);

// The stall time-out of the copies started from now on (tests shorten it).
void setStallTimeout(std::chrono::milliseconds timeout);

}  // namespace batch
