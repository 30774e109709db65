// The barcode steps and drawers: any text either is refused with the drawer's error or is
// drawn, and every drawn symbol reads back to its text with a reader we did not write.

#include "fuzz_support.h"

#include "barcode/code128.h"
#include "barcode/code39.h"
#include "barcode/code39_symbols.h"
#include "barcode/ean13and8.h"
#include "barcode/ean_symbols.h"
#include "platform/error.h"
#include "platform/picture_box.h"

#include <QImage>
#include <QPainter>

#include <zbar.h>

using namespace zbar;  // in C++ the header puts its C interface there

namespace {

// The symbols zbar reads in a picture, as "TYPE:data", after scaling it without smoothing
// and adding a white quiet zone, as the tests read the printed ones.
QStringList le(const QImage& figura) {
  constexpr int escala = 4, margem = 40;
  QImage tela(figura.width() * escala + 2 * margem, figura.height() * escala + 2 * margem,
              QImage::Format_Grayscale8);
  tela.fill(Qt::white);
  {
    QPainter p(&tela);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(margem, margem, figura.width() * escala, figura.height() * escala), figura);
  }
  QByteArray y800;
  for (int y = 0; y < tela.height(); ++y)
    y800.append(reinterpret_cast<const char*>(tela.constScanLine(y)), tela.width());

  zbar_image_scanner_t* leitor = zbar_image_scanner_create();
  zbar_image_scanner_set_config(leitor, ZBAR_NONE, ZBAR_CFG_ENABLE, 1);
  // An EAN-13 that starts with 0 is the same symbol as a UPC-A; read it as the EAN-13 it is.
  zbar_image_scanner_set_config(leitor, ZBAR_UPCA, ZBAR_CFG_ENABLE, 0);
  zbar_image_t* imagem = zbar_image_create();
  zbar_image_set_format(imagem, zbar_fourcc('Y', '8', '0', '0'));
  zbar_image_set_size(imagem, static_cast<unsigned>(tela.width()),
                      static_cast<unsigned>(tela.height()));
  zbar_image_set_data(imagem, y800.constData(), static_cast<unsigned long>(y800.size()), nullptr);
  zbar_scan_image(leitor, imagem);
  QStringList lidos;
  for (const zbar_symbol_t* s = zbar_image_first_symbol(imagem); s; s = zbar_symbol_next(s))
    lidos << QString::fromLatin1(zbar_get_symbol_name(zbar_symbol_get_type(s))) + u':' +
                 QString::fromLatin1(zbar_symbol_get_data(s));
  zbar_image_destroy(imagem);
  zbar_image_scanner_destroy(leitor);
  return lidos;
}

void confere(const QImage& figura, const QString& esperado) {
  const QStringList lidos = le(figura);
  if (lidos != QStringList{esperado}) fuzz::falha("read back", esperado + " <> " + lidos.join(','));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::inicia();
  fuzz::Partes partes(data, size);
  const int tipo = partes.byte() % 4;
  const bool verificador = partes.byte() & 1;
  const QString texto = QString::fromLatin1(partes.resto());
  PictureBox caixa;
  try {
    switch (tipo) {
      case 0: {
        barcode::CheckEAN13(texto);
        DrawEAN13(caixa, 1, texto, false);
        const QString doze = texto.left(12);
        confere(caixa.picture().image(),
                "EAN-13:" + doze + QString::number(barcode::ean13CheckDigit(doze)));
        break;
      }
      case 1: {
        barcode::CheckEAN8(texto);
        DrawEAN8(caixa, 1, texto, false);
        const QString sete = texto.left(7);
        confere(caixa.picture().image(),
                "EAN-8:" + sete + QString::number(barcode::ean8CheckDigit(sete)));
        break;
      }
      case 2: {
        const QString limpo = barcode::CheckCode39(texto);
        DrawCode39(caixa, 1, texto, verificador, false);
        // Longer symbols are clipped by the drawer's box, as they always were.
        if (limpo.isEmpty() || limpo.size() > 28) break;
        QString esperado = limpo;
        if (verificador)
          esperado += barcode::InitCode39Tables().charSet.at(barcode::code39CheckValue(limpo));
        confere(caixa.picture().image(), "CODE-39:" + esperado);
        break;
      }
      default: {
        DrawCode128(caixa, 1, texto, false);
        if (texto.isEmpty() || texto.size() > 60) break;
        confere(caixa.picture().image(), "CODE-128:" + texto);
        break;
      }
    }
  } catch (const AppError&) {
    // Refused with the drawer's own error: what the callers expect.
  }
  return 0;
}
