/*
 * Builds the carton-label margin window by handing a fixed layout to JanelaMargens, and keeps one
 * test-print callback shared by every FrmMargensPackZPL. setImpressaoTeste replaces that callback
 * for all windows at once. impressao_teste calls it with the window, and does nothing while it is
 * empty.
 */
#include "frm_margens_pack_zpl.h"

#include "platform/controls.h"

namespace {

FrmMargensPackZPL::ImpressaoTeste& impressao_teste_instalada() {
  // A function-local static is built on first use, so setImpressaoTeste can be called before any
  // window exists without depending on the order in which statics are set up.
  static FrmMargensPackZPL::ImpressaoTeste teste;
  return teste;
}

JanelaMargens::Desenho desenho() {
  using controls::twips;
  JanelaMargens::Desenho d;
  d.titulo = QStringLiteral("Calibrar Margens - Etiqueta Corrugada - ZPL");
  d.larguraTwips = 6810;
  d.alturaTwips = 5100;
  d.tituloMoldura = QStringLiteral("Etiqueta 100x140x1");
  d.lugarMoldura = twips(240, 120, 6495, 4815);
  d.lugarLabel1 = twips(480, 240, 4335, 255);
  d.colunas.push_back({QStringLiteral("PackX"), QStringLiteral("Label2"), QStringLiteral("3"),
                       twips(2880, 480, 375, 255), QStringLiteral("txtmargem1"),
                       twips(2640, 3360, 615, 285), QStringLiteral("Picture1"),
                       twips(360, 720, 5655, 2415)});
  d.lugarLabel5 = twips(1200, 3360, 1095, 255);
  d.textoLabel6 = QStringLiteral("Margem Superior");
  d.lugarLabel6 = twips(1200, 3720, 1455, 255);
  d.chaveSuperior = QStringLiteral("PackY");
  d.lugarSuperior = twips(2640, 3720, 615, 285);
  d.limpaSuperiorAoCarregar = false;
  d.topoBotoesTwips = 4200;
  return d;
}

}  // namespace

FrmMargensPackZPL::FrmMargensPackZPL() : JanelaMargens(desenho()) {}

void FrmMargensPackZPL::setImpressaoTeste(ImpressaoTeste teste) {
  impressao_teste_instalada() = std::move(teste);
}

void FrmMargensPackZPL::impressao_teste() {
  // An empty std::function tests false, so a cleared callback leaves the test button without
  // effect.
  if (impressao_teste_instalada()) impressao_teste_instalada()(*this);
}
