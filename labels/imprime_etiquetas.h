#pragma once
// The print button ("&Imprimir Etiquetas"): the labels of the product on screen as one
// printer document.

#include <QString>

class JanelaImpressao;
class RotinasPackTag;

// The calibration windows a job closes, so that margins typed there and not saved never
// outlive it. The hang-tag window stays open.
inline const QString kJanelasFechadasAoImprimir[] = {QStringLiteral("FrmMargensOcultaZPL2"),
                                                     QStringLiteral("FrmMargensCxZPL45"),
                                                     QStringLiteral("FrmMargensPackZPL")};

// Closes those windows, empties txtbarra, chooses the job by the panel shown and the label
// kind, checks the panel (a check that fails says so and prints nothing), fills the job's
// margins, sets up the page of the kind and the banner code, prints the header while the
// header box is shown, then one layout call per size with a quantity (box front, hidden
// labels, hang tags) or one call (accessories; cartons, for the chosen volumes). It always
// ends the document it began and makes the default printer current again.
//
// The printer the window shows is the printer of the job: one that is no longer installed
// prints nothing, with a message. A document the printer or the scheduler does not take ends
// the job at its first drawing and is said once when the job ends.
//
// A size whose quantity is no count, or whose EAN the barcode drawer would refuse, is left out
// with a message that names it, before any of its labels is drawn; the other sizes print.
// A size without master code (or, for hidden labels and tags, without EAN) stops the job with
// "Erro - 1012 - Código Master - Contate Suporte ": the labels drawn so far are printed.
// Nothing it calls lets an error out.
void imprime_etiquetas(JanelaImpressao& janela, RotinasPackTag& rotinas);
