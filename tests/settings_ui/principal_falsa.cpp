/*
 * Fills the fake main window with a fixed product: four sizes, only the last two of which have
 * codes in the order table, and a pack of seven volumes. Pictures are solid-colour images that
 * carry their physical size in twips. ret_codcomplemento performs the size lookup that the layouts
 * call before reading lblbarra and lblmaster.
 */
#include "principal_falsa.h"

#include "platform/units.h"

#include <QImage>

namespace {

// The image is drawn at two pixels per millimetre, so 500 x 50 mm gives 1000 x 100 pixels. The
// Picture's size in twips, not its pixel count, is what states the picture's dimensions.
Picture figura(QColor cor, double larguraMm, double alturaMm) {
  QImage imagem(static_cast<int>(larguraMm * 2), static_cast<int>(alturaMm * 2),
                QImage::Format_RGB32);
  imagem.fill(cor);
  return Picture(imagem, QSizeF(units::mmToTwips(larguraMm), units::mmToTwips(alturaMm)));
}

}  // namespace

PrincipalFalsa::PrincipalFalsa() {
  descricao = QStringLiteral(" TENIS CASUAL ");
  cor = QStringLiteral(" PRETO ");
  codigo = QStringLiteral("1234567045");
  preco = QStringLiteral("89,90");
  promocao = QStringLiteral("OFERTA");
  semana = QStringLiteral("23");
  faixa = QStringLiteral("B");
  pares = QStringLiteral("6");
  // Sizes 33 and 34 have a quantity but no EAN in the order; 35 has both, with quantity 1.
  tamanhos = {"33", "34", "35", "36"};
  quantidades = {"2", "3", "1", "2"};
  codigos = {{"35", {"7891234567895", "1234567045035"}},
             {"36", {"7891234567901", "1234567045036"}}};
  // As an accessory panel leaves it; the size lookup replaces it.
  barra_encontrada = QStringLiteral("7890000000017");

  arquivo = QStringLiteral("1400050831");
  destino1 = QStringLiteral("CD 04 - RECIFE");
  semana1 = QStringLiteral("23/B");
  fornecedor1 = QStringLiteral("CALCADOS BRAVO");
  codigo1 = QStringLiteral("1234567");
  descricao1 = QStringLiteral("TENIS CASUAL");
  cor1 = QStringLiteral("PRETO");
  grade1 = QStringLiteral("34 35 36");
  grade2 = QStringLiteral("1 2 1");
  totgrade = QStringLiteral("4");
  ean = QStringLiteral("17890000000010");
  prepack = QStringLiteral("1789000000001");
  max = QStringLiteral("7");
  // Each volume v gets "v" and a pack entry built by substituting v twice. For v = 3 this gives
  // "1234567|17890000000033|3/7".
  for (int v = 1; v <= 7; ++v) {
    volumes << QString::number(v);
    eanpack << QStringLiteral("1234567|1789000000003%1|%1/7").arg(v);
  }
  vol1Texto = QStringLiteral("3");

  logo1 = figura(Qt::red, 500, 50);
  logo2 = figura(Qt::blue, 500, 50);
  base = figura(Qt::gray, 300, 20);  // fills its whole box
  couro = figura(Qt::darkRed, 300, 10);
  tecido = figura(Qt::green, 200, 10);
  sintetico = figura(Qt::cyan, 400, 10);
}

void PrincipalFalsa::ret_codcomplemento(const QString& tamanho) {
  // QMap::value returns an empty pair for a size not in the table. Sizes 33 and 34 therefore blank
  // both lblbarra and lblmaster, and barra_encontrada is overwritten on every lookup.
  const auto achado = codigos.value(tamanho);
  barra_encontrada = achado.first;
  master_encontrado = achado.second;
}
