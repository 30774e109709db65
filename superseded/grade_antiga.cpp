/*
 * Fills the older label panel from the line of the product chosen in the reference box, a line of
 * fields split at semicolons. campos_do_produto checks the choice and the field count, showing a
 * message and stopping the fill when either fails. Each fill reads its own field positions; the
 * accessory fill also strips accents from colour and description and completes a twelve-digit
 * EAN-13 with its check digit.
 */
#include "grade_antiga.h"

#include "tira_acento.h"

#include "barcode/ean13and8.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <optional>

namespace {

const QString kAtencao = QStringLiteral("ATENÇÃO!!!");

// The fields of the chosen product's line, or nothing after a message when there is no chosen
// product or its line does not suit the fill.
std::optional<QStringList> campos_do_produto(const JanelaAntiga& j, bool (*serve)(qsizetype)) {
  // The combo index also picks the row of List1, so the two lists must keep the same order.
  const int indice = j.cmb_referencia->currentIndex();
  if (indice < 0 || indice >= j.List1->size()) {
    msgBox(QStringLiteral("Nenhum produto escolhido."), MsgButtons::Ok, MsgIcon::Exclamation,
           kAtencao);
    return std::nullopt;
  }
  // Empty fields are kept, so "a;;b" gives three fields and positions do not shift.
  QStringList f = j.List1->at(indice).split(u';');
  if (!serve(f.size())) {
    msgBox(QStringLiteral("A linha do produto ") + j.cmb_referencia->currentText() +
               QStringLiteral(" não tem os campos esperados."),
           MsgButtons::Ok, MsgIcon::Exclamation, kAtencao);
    return std::nullopt;
  }
  return f;
}

}  // namespace

void carrega_grade(JanelaAntiga& j) {
  // Ten fields are refused because this fill reads the banner at position 10; nine fields mean
  // banner "M".
  const auto f = campos_do_produto(j, [](qsizetype n) { return n == 9 || n >= 11; });
  if (!f) return;
  j.txtbandeira->setText(f->size() == 9 ? QStringLiteral("M") : f->at(10));
  // Only banner "M" prices its labels: another banner shows no price, never the previous
  // product's.
  if (text::trim(j.txtbandeira->text()) == u"M") {
    j.txtpreco->setText(f->at(8));
  } else {
    j.txtpreco->clear();
  }
  j.txtcodigo->setText(f->at(6));
  j.txtcor->setText(f->at(0));
  j.txtdescricao->setText(f->at(5));
  j.txtsemana->setText(f->at(4));
  j.txtsubsegmento->clear();
  j.txtnumero[0]->clear();
  // The second number box starts at 1 while the first is left empty.
  j.txtnumero[1]->setText(QStringLiteral("1"));
}

void oldcarrega_grade(JanelaAntiga& j) {
  const auto f = campos_do_produto(j, [](qsizetype n) { return n >= 7; });
  if (!f) return;
  j.txtcodigo->setText(f->at(6));
  j.txtcor->setText(f->at(0));
  j.txtdescricao->setText(f->at(5));
  j.txtsemana->setText(f->at(4));
  j.txtnumero[0]->clear();
  j.txtnumero[1]->clear();
}

void carrega_gradeAcessorio(JanelaAntiga& j) {
  // The price at position 8 is optional; a line of exactly eight fields clears it.
  const auto f = campos_do_produto(j, [](qsizetype n) { return n >= 8; });
  if (!f) return;
  j.txtean13.clear();
  j.txtsubsegmento->clear();
  j.txtcor->setText(f->at(1));
  j.txtnumero[3]->setText(f->at(0));
  j.txtdescricao->setText(f->at(3));
  j.txtsemana->setText(f->at(4));
  j.txtbandeira->setText(f->at(5));
  j.txtcodigo->setText(f->at(7));
  if (f->size() >= 9) {
    j.txtpreco->setText(f->at(8));
  } else {
    j.txtpreco->clear();
  }
  // The EAN is set after the clears above and completed at the end by AJUSTA_EAN.
  j.txtean13 = f->at(6);
  j.txtcor->setText(tira_acento(j.txtcor->text()));
  j.txtdescricao->setText(tira_acento(j.txtdescricao->text()));
  j.txtnumero[0]->clear();
  j.txtnumero[1]->clear();
  AJUSTA_EAN(j);
}

void AJUSTA_EAN(JanelaAntiga& j) { completa_ean13(j.txtean13); }

void completa_ean13(QString& ean) {
  // A twelve-character entry gains the trimmed check digit as its thirteenth; any other length,
  // including a full thirteen, and a blank entry stay as they are.
  if (!text::isBlank(ean) && ean.size() == 12) ean += text::trim(digito_ean13(ean));
}
