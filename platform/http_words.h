#pragma once
// The words HTTP gives a status (RFC 9110's reason phrases), for saying in the operator's
// message what answered in a print server's place: libcups's own table lacks some (307, 308)
// and names others by their old or wrong words (505 "Not Supported").

#include <QString>

// The status's own words, as "Temporary Redirect" for 307; empty where HTTP names none.
QString httpWords(int status);
