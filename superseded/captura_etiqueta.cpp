#include "captura_etiqueta.h"

#include "platform/files.h"
#include "platform/messages.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QPixmap>

void monta_codigo(JanelaAntiga& j, QImage& captura) {
  // Where the caption stands in the window's client area, in the window's pixels.
  const QRect retangulo(j.Label17->mapTo(j.janela, QPoint(0, 0)), j.Label17->size());
  captura = j.janela->grab(retangulo).toImage();

  QClipboard* area = QGuiApplication::clipboard();
  area->clear();
  area->setImage(captura);

  const QString caminho = files::resolveNoCase(files::programFolder(), kArquivoCaptura);
  // Encoded first and written through a temporary file: a failed write leaves no half bitmap.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!captura.save(&buffer, "BMP") || !files::writeBytesAtomically(caminho, bytes)) {
    msgBox(QStringLiteral("Não foi possível gravar o arquivo ") + caminho + u'.', MsgButtons::Ok,
           MsgIcon::Exclamation, QStringLiteral("ATENÇÃO!!!"));
  }
}
