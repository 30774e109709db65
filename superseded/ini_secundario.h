#pragma once
// Two settings files besides "Bravona.ini", each read or written one key at a time with the
// same profile-file code: "vespira.ini" (read) and "qzt.ini" (written), both in the program
// folder.

#include <QString>

// The value of the key, at most its first 127 characters; "Nenhum valor lido" when the file,
// the section or the key is missing.
QString Carrega_ini(const QString& Titulo, const QString& Campo);

// Writes the key, creating the file, the section or the key as needed; always returns an
// empty text and reports no failed write. A section, key or value holding a line break is
// not written at all, so it can never add a second key.
QString GravaNomeUsuario_ini(const QString& Titulo, const QString& Campo, const QString& Valor);

inline const QString kArquivoVespira = QStringLiteral("vespira.ini");
inline const QString kArquivoQzt = QStringLiteral("qzt.ini");
