/*
 * Margin checks and the size choice for the test prints; a failed check ends with a message and
 * the focus on the offending box.
 */
#include "passos_impressao_teste.h"

#include "caixa_margem.h"
#include "janela_margens.h"

#include "labels/janela_impressao.h"

#include "platform/error.h"
#include "platform/messages.h"
#include "platform/text.h"

#include <QLineEdit>

namespace passos_teste {

bool margens_informadas(JanelaMargens& frm) {
  QLineEdit* falta = primeira_sem_margem(frm.caixas_margem());
  if (!falta) return true;
  msgBox(QStringLiteral("Informe a Margem..."));
  falta->setFocus();
  return false;
}

float margem(const QLineEdit* caixa) { return le_margem(caixa).value_or(0); }

std::optional<int> primeiro_tamanho(JanelaImpressao& janela) {
  for (int i = 0; i < kTamanhosGrade; ++i) {
    if (text::isBlank(janela.txtnumero(i))) continue;
    // A lookup that throws is skipped; only whether lblbarra came out non-empty decides the cell.
    resumeNext([&] { janela.ret_codcomplemento(janela.Label7(i)); });
    if (janela.lblbarra().isEmpty()) continue;
    return i;
  }
  return std::nullopt;
}

}  // namespace passos_teste
