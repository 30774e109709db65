// The capture of the "Início da Promoção" caption of the real main window, offscreen: the
// clipboard and the bitmap file hold the window's pixels at the caption's place, and a file
// that cannot be written is said so.

#include "janela_antiga_fixture.h"

#include "superseded/captura_etiqueta.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImageReader>

namespace {

class CapturaEtiqueta : public JanelaAntigaTeste {
 protected:
  void SetUp() override {
    JanelaAntigaTeste::SetUp();
    janela_->show();
    j_.Label17->parentWidget()->show();  // the carton panel, as after a carton order
    QApplication::processEvents();
  }
};

TEST_F(CapturaEtiqueta, PranchetaEArquivoComOsPixelsDaLegenda) {
  QImage captura;
  monta_codigo(j_, captura);
  EXPECT_TRUE(mensagens().isEmpty());
  ASSERT_EQ(captura.size(), j_.Label17->size());

  // The same pixels the window shows there.
  const QRect onde(j_.Label17->mapTo(janela_.get(), QPoint(0, 0)), j_.Label17->size());
  const QImage janela = janela_->grab().toImage().copy(onde);
  EXPECT_EQ(captura.convertToFormat(QImage::Format_RGB32),
            janela.convertToFormat(QImage::Format_RGB32));
  // The caption's dark text is in it.
  bool escuro = false;
  for (int y = 0; y < captura.height() && !escuro; ++y)
    for (int x = 0; x < captura.width() && !escuro; ++x) escuro = qGray(captura.pixel(x, y)) < 100;
  EXPECT_TRUE(escuro);

  const QImage prancheta = QApplication::clipboard()->image();
  EXPECT_EQ(prancheta.convertToFormat(QImage::Format_RGB32),
            captura.convertToFormat(QImage::Format_RGB32));

  QImageReader leitor(pasta_.file(kArquivoCaptura));
  EXPECT_EQ(leitor.format(), QByteArray("bmp"));
  const QImage arquivo = leitor.read();
  EXPECT_EQ(arquivo.convertToFormat(QImage::Format_RGB32),
            captura.convertToFormat(QImage::Format_RGB32));
}

TEST_F(CapturaEtiqueta, ArquivoQueNaoPodeSerGravado) {
  // A folder where the bitmap should go.
  QDir(pasta_.path()).mkdir(kArquivoCaptura);
  QImage captura;
  monta_codigo(j_, captura);
  ASSERT_EQ(registros().size(), 1u);
  EXPECT_EQ(registros()[0].text, QStringLiteral("Não foi possível gravar o arquivo ") +
                                     pasta_.file(kArquivoCaptura) + u'.');
  EXPECT_EQ(registros()[0].icon, MsgIcon::Exclamation);
  EXPECT_FALSE(captura.isNull());
  EXPECT_EQ(QApplication::clipboard()->image().size(), captura.size());
}

}  // namespace
