// What a job asks the system: the printer list is read once at the click, and what that read
// found serves the whole job (its printer chosen by name, the default printer current again
// at the end), never asked per label, text, width or page, so a job of hundreds of labels
// asks no more than a job of one.

#include "impressao_fixture.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"

namespace {

using Consultas = ImpressaoTeste;

// Every size of the product gets the quantity; the first only, when `todas` is false.
void quantidades(Controles& c, const QString& quantidade, bool todas) {
  for (int j = 0; j < kCelulasGrade; ++j) {
    const bool tamanho = !c.Label7[j]->text().trimmed().isEmpty();
    c.txtnumero[j]->setText(tamanho && (todas || j == 0) ? quantidade : QString());
  }
}

TEST_F(Consultas, UmTrabalhoDeMuitasEtiquetasNaoPerguntaMaisQueOUmaSo) {
  struct Caso {
    const QString& tipo;
    int produto;  // of the sample order
  } casos[] = {
      {kTipoFrenteCaixa, 0},  // priced
      {kTipoOculta, 0},
      {kTipoTag, 1},
  };
  prepara_pasta();
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tipo.toStdString());
    abre_pedido(caso.tipo);
    escolhe(c().cmb_referencia, caso.produto);
    c().Frame2->show();  // the header label too
    const auto& sistema = dynamic_cast<const ImpressorasTeste&>(printers::backend());

    quantidades(c(), QStringLiteral("1"), false);
    int antes = sistema.consultas();
    imprime();
    const int umaEtiqueta = sistema.consultas() - antes;

    quantidades(c(), QStringLiteral("36"), true);
    etiquetadora().clear();
    antes = sistema.consultas();
    imprime();
    const int muitas = sistema.consultas() - antes;

    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    // One read, at the click.
    EXPECT_EQ(umaEtiqueta, 1);
    EXPECT_EQ(muitas, umaEtiqueta);
    EXPECT_GT(etiquetadora().texts().size(), 4u * 36u);
    EXPECT_TRUE(impressora_padrao_atual());
  }
}

}  // namespace
