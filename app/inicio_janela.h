#pragma once
// The main window's start-up, in its fixed order, and what it saves on leaving.

#include "controles.h"
#include "estado_janela.h"

class QWidget;

// The design caption, to which start-up appends the version.
inline const QString kTituloJanela = QStringLiteral("Etiquetas Marbeta");

// Start-up: material lists, printers, folders, pictures, label kinds, settings, caption,
// font check and label font. Messages (missing pictures, missing fonts) come before the
// window shows.
void inicia_janela(QWidget* janela, Controles& c, EstadoJanela& e);

// Reads the system's printers (at start-up, and when the operator opens the list) and fills
// CMBPRINTER with them (preenche_impressoras).
void lista_impressoras(Controles& c, EstadoJanela& e);
// Fills CMBPRINTER with the printers the last read found, asking the system nothing: the
// operator's choice stays chosen while its name is listed; otherwise (and at start-up) the
// default printer is, the last printer listed when there is no default. The default goes to
// lblprinterdefault. A read the scheduler did not answer leaves the list as it was.
void preenche_impressoras(Controles& c, EstadoJanela& e);

// The exit button's save: header fields, order number, the two empty lists, the kind, and
// the hang-tag materials when the kind is "Tag".
void grava_estado_saida(const Controles& c, const EstadoJanela& e);
// Closing the window saves only the hang-tag materials, into a settings file that exists.
void grava_materiais_ao_fechar(const Controles& c);
