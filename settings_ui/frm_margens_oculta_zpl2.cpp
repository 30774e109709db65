/*
 * Sets up the shared margin window for two-across hidden labels. desenho fills a
 * JanelaMargens::Desenho with the title, window size, frame, two columns keyed Margem_oculta1 and
 * Margem_oculta11, and the top-margin box keyed Margem_oculta2, and the constructor passes it to
 * the base class. One function-local static holds the test print for every instance of this
 * window. It is read only when impressao_teste runs.
 */
#include "frm_margens_oculta_zpl2.h"

#include "platform/controls.h"

namespace {

FrmMargensOcultaZPL2::ImpressaoTeste& impressao_teste_instalada() {
  static FrmMargensOcultaZPL2::ImpressaoTeste teste;
  return teste;
}

JanelaMargens::Desenho desenho() {
  using controls::twips;
  JanelaMargens::Desenho d;
  d.titulo = QStringLiteral("Calibrar Margens - Etiqueta Oculta - ZPL - 2 Colunas");
  d.larguraTwips = 6615;
  d.alturaTwips = 4035;
  d.tituloMoldura = QStringLiteral("Etiqueta 40x20x2 ");
  d.lugarMoldura = twips(240, 120, 6135, 3615);
  d.lugarLabel1 = twips(480, 240, 5175, 255);
  // Each column entry lists its names, caption text and places in order, in twips.
  d.colunas.push_back({QStringLiteral("Margem_oculta1"), QStringLiteral("Label2"),
                       QStringLiteral("3"), twips(960, 480, 375, 255), QStringLiteral("txtmargem1"),
                       twips(840, 1680, 615, 285), QStringLiteral("Picture1"),
                       twips(360, 840, 1695, 615)});
  d.colunas.push_back({QStringLiteral("Margem_oculta11"), QStringLiteral("Label3"),
                       QStringLiteral("45"), twips(2880, 480, 375, 255),
                       QStringLiteral("txtmargem2"), twips(2760, 1680, 615, 285),
                       QStringLiteral("Picture2"), twips(2160, 840, 1695, 615)});
  d.lugarLabel5 = twips(120, 1680, 735, 375);
  d.textoLabel6 = QStringLiteral("Margem Superior");
  d.lugarLabel6 = twips(120, 2280, 1455, 255);
  d.chaveSuperior = QStringLiteral("Margem_oculta2");
  d.lugarSuperior = twips(720, 2520, 735, 285);
  // False here, where the box-front window sets it true.
  d.limpaSuperiorAoCarregar = false;
  d.topoBotoesTwips = 2880;
  return d;
}

}  // namespace

FrmMargensOcultaZPL2::FrmMargensOcultaZPL2() : JanelaMargens(desenho()) {}

void FrmMargensOcultaZPL2::setImpressaoTeste(ImpressaoTeste teste) {
  impressao_teste_instalada() = std::move(teste);
}

void FrmMargensOcultaZPL2::impressao_teste() {
  // Does nothing until a test print is installed.
  if (impressao_teste_instalada()) impressao_teste_instalada()(*this);
}
