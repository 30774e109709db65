/*
 * Sets up the shared margin window for two-across box-front labels. desenho fills a
 * JanelaMargens::Desenho with the title, window size, frame, the two columns and the top-margin
 * box, and the constructor hands it to the base class. The test print is kept in one
 * function-local static shared by every instance of this window. It is read only when
 * impressao_teste runs, so it may be installed before or after a window exists.
 */
#include "frm_margens_cx_zpl45.h"

#include "platform/controls.h"

namespace {

FrmMargensCxZPL45::ImpressaoTeste& impressao_teste_instalada() {
  static FrmMargensCxZPL45::ImpressaoTeste teste;
  return teste;
}

// The caption over the top-margin box reads "Margem Esquerda" although the box holds the
// top margin; the operator knows the window by it, so it stays.
JanelaMargens::Desenho desenho() {
  using controls::twips;
  JanelaMargens::Desenho d;
  d.titulo = QStringLiteral("Calibrar Margens - Etiqueta Frente de Caixa - ZPL");
  // Window size and every place below are in twips.
  d.larguraTwips = 9285;
  d.alturaTwips = 8175;
  d.tituloMoldura = QStringLiteral("Etiqueta 45X40X2");
  d.lugarMoldura = twips(240, 120, 6495, 4815);
  d.lugarLabel1 = twips(480, 240, 4335, 255);
  // Each column entry lists its names, caption text and places in order: Mx4045_1 goes with
  // Label2, txtmargem1 and Picture1.
  d.colunas.push_back({QStringLiteral("Mx4045_1"), QStringLiteral("Label2"), QStringLiteral("0"),
                       twips(1320, 480, 375, 255), QStringLiteral("txtmargem1"),
                       twips(1080, 2880, 615, 285), QStringLiteral("Picture1"),
                       twips(360, 840, 2175, 1695)});
  d.colunas.push_back({QStringLiteral("Mx4045_2"), QStringLiteral("Label3"), QStringLiteral("40"),
                       twips(3720, 480, 375, 255), QStringLiteral("txtmargem2"),
                       twips(3480, 2880, 615, 285), QStringLiteral("Picture2"),
                       twips(2760, 840, 2175, 1695)});
  d.lugarLabel5 = twips(120, 2760, 735, 375);
  d.textoLabel6 = QStringLiteral("Margem Esquerda");
  d.lugarLabel6 = twips(120, 3240, 1455, 255);
  d.chaveSuperior = QStringLiteral("Mx4045");
  d.lugarSuperior = twips(1080, 3480, 615, 285);
  d.limpaSuperiorAoCarregar = true;
  d.topoBotoesTwips = 3960;
  return d;
}

}  // namespace

FrmMargensCxZPL45::FrmMargensCxZPL45() : JanelaMargens(desenho()) {}

void FrmMargensCxZPL45::setImpressaoTeste(ImpressaoTeste teste) {
  impressao_teste_instalada() = std::move(teste);
}

void FrmMargensCxZPL45::impressao_teste() {
  // Does nothing until a test print is installed.
  if (impressao_teste_instalada()) impressao_teste_instalada()(*this);
}
