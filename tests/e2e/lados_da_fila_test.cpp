// The sides a job prints on, through the print button on a private scheduler of this test's
// own: a queue whose driver alone prints on both sides by default keeps that default, a queue
// without one stays on one side, and sides an instance saves go as saved; a saved Duplex, which
// the driver would take over the job's sides, goes with no job.

#include "tests/e2e/fila_com_falhas.h"

namespace {

// The sides a queue prints a job on that names none, as the scheduler says it.
QString lados_padrao_da_fila(const QString& fila) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", fila.toUtf8().constData());
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr,
               "sides-default");
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  const char* lados =
      ippGetString(ippFindAttribute(resposta, "sides-default", IPP_TAG_KEYWORD), 0, nullptr);
  const QString valor = QString::fromUtf8(lados ? lados : "");
  ippDelete(resposta);
  return valor;
}

TEST_F(FalhaNaFila, LadosDoTrabalhoSaoOsDaFilaOuDaInstancia) {
  const QString duplex = QStringLiteral("etiquetas-duplex");
  const QString instancia = duplex + QStringLiteral("/simples");
  fila("add-duplex", duplex);
  // The driver's default is the queue's; the scheduler's list of destinations names no sides.
  ASSERT_EQ(lados_padrao_da_fila(duplex), "two-sided-long-edge");
  ASSERT_TRUE(agenda({"instance", pasta(), instancia, "sides=one-sided"}));
  const QString semDuplex = duplex + QStringLiteral("/semduplex");
  ASSERT_TRUE(agenda({"instance", pasta(), semDuplex, "duplex=None"}));
  const struct {
    QString destino;
    QString fila;
    QString lados;
  } casos[] = {
      {duplex, duplex, "two-sided-long-edge"},
      {kPdf, kPdf, "one-sided"},
      {instancia, duplex, "one-sided"},
      {semDuplex, duplex, "two-sided-long-edge"},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.destino.toStdString());
    c().CMBPRINTER->setCurrentText(caso.destino);
    ASSERT_EQ(c().CMBPRINTER->currentText(), caso.destino);
    const size_t antes = trabalhos_de(caso.fila).size();
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    const auto jobs = trabalhos_de(caso.fila);
    ASSERT_EQ(jobs.size(), antes + 1);
    // The newest job is listed last.
    const int id = jobs.back().id;
    const QStringList lados = atributo_do_trabalho(id, "sides");
    // Sides go once at most; a job that names none prints on the queue's own.
    ASSERT_LE(lados.size(), 1);
    EXPECT_EQ(lados.isEmpty() ? lados_padrao_da_fila(caso.fila) : lados.front(), caso.lados);
    EXPECT_EQ(atributo_do_trabalho(id, "duplex"), QStringList());
  }
}

}  // namespace
