/*
 * Prints the hang-tag job's header: order and company at the top of both columns, then a new page,
 * so the first tag starts on a page of its own.
 */
#include "imprime_cabecalho_tag.h"

#include "corpo_tag.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"

void Imprime_CabecalhoTag(const JanelaPackTag& janela) {
  PrinterDevice& p = printers::current();
  p.setFontName(QStringLiteral("Franklin Gothic Medium"));
  p.setFontBold(true);
  p.setFontSize(8);
  const QString pedido = QStringLiteral("Pedido: ") + janela.txtarquivo();
  texto_tag(trabalho.margem_tag_col1, trabalho.margem_tag_topo, pedido);
  texto_tag(trabalho.margem_tag_col1, trabalho.margem_tag_topo + 6, janela.txtcliente());
  texto_tag(trabalho.margem_tag_col2, trabalho.margem_tag_topo, pedido);
  texto_tag(trabalho.margem_tag_col2, trabalho.margem_tag_topo + 6, janela.txtcliente());
  p.newPage();
}
