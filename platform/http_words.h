#pragma once
// The words HTTP gives a status (RFC 9110's reason phrases), for saying in the operator's
// message what answered in a print server's place: libcups's own table lacks some (307, 308)
// and names others by their old or wrong words (505 "Not Supported").

#include <QString>

// The status with its own words, as "307 Temporary Redirect"; its number alone where HTTP
// names none.
QString httpStatusText(int status);
