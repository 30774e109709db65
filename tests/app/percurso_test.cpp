// A whole operator path on the sample program folder: start, type an order number, Enter,
// browse the products of each kind, edit a quantity, exit; and the settings file after it.

#include "janela_teste.h"

#include "labels/module1.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>

namespace {

class Percurso : public JanelaTeste {
 protected:
  // The sample folder as scripts/sample-folder.sh lays it out, with the order folder inside.
  void copia_amostra() {
    const QDir amostra(QStringLiteral(SAMPLE_DIR));
    for (const QString& f : amostra.entryList({"*.jpg"}, QDir::Files))
      QFile::copy(amostra.filePath(f), pasta_.file(f));
    QDir().mkpath(pasta_.file("imagens"));
    QDir().mkpath(pasta_.file("pedidos"));
    for (const QString& f : QDir(amostra.filePath("imagens")).entryList(QDir::Files))
      QFile::copy(amostra.filePath("imagens/" + f), pasta_.file("imagens/" + f));
    for (const QString& f : QDir(amostra.filePath("pedidos")).entryList(QDir::Files))
      QFile::copy(amostra.filePath("pedidos/" + f), pasta_.file("pedidos/" + f));
    QFile modelo(amostra.filePath("Bravona.ini.in"));
    ASSERT_TRUE(modelo.open(QIODevice::ReadOnly));
    QString ini = QString::fromUtf8(modelo.readAll());
    ini.replace("@PEDIDOS@", pasta_.file("pedidos")).replace("@JAVA@", "/usr/bin");
    ini.replace("\n", "\r\n");
    pasta_.writeBytes(kArquivoIni, ini.toUtf8());
  }
};

TEST_F(Percurso, DoInicioASaida) {
  copia_amostra();
  abre();
  bool encerrou = false;
  janela().defineEncerramento([&] { encerrou = true; });
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join("|").toStdString();
  EXPECT_EQ(c().txtarquivo->text(), "1400050831");
  EXPECT_EQ(e().lbljava, "/usr/bin");

  // Box front: the full grid of the first product, with its photo.
  tecla(c().txtarquivo, Qt::Key_Return);
  EXPECT_TRUE(c().cmbtipo->hasFocus());
  EXPECT_EQ(c().LBLTORNELZ->text(), "TORNEL Z");
  EXPECT_EQ(c().cmb_referencia->count(), 3);
  EXPECT_EQ(grade().size(), 14);
  EXPECT_EQ(grade().first(), "33=2");
  EXPECT_EQ(c().TXTPARES->text(), "86");
  EXPECT_EQ(c().txtsubsegmento->text(), "CALCADOS FEMININOS");
  EXPECT_TRUE(e().tem_foto_produto);
  janela().ret_codcomplemento("33");
  EXPECT_EQ(e().lblbarra.size(), 13);
  EXPECT_EQ(e().lblmaster, "1234567033");

  // Edit a quantity: 2 becomes 5.
  foca(c().txtnumero[0]);
  digita(c().txtnumero[0], "5");
  tecla(c().txtnumero[0], Qt::Key_Return);
  EXPECT_TRUE(c().txtnumero[1]->hasFocus());
  EXPECT_EQ(c().TXTPARES->text(), "89");
  EXPECT_EQ(c().TXTOCULTAS->text(), "178");

  // Another product of the order.
  escolhe(c().cmb_referencia, 1);
  EXPECT_EQ(c().txtdescricao->text(), "SANDALIA TIRAS COURO");
  EXPECT_EQ(grade(), (QStringList{"35=4", "36=6", "37=6", "38=4"}));
  EXPECT_FALSE(e().tem_foto_produto);

  // Hang tags: the composition box shows.
  foca(c().cmbtipo);
  c().cmbtipo->setCurrentText("Tag");
  foca(c().cmb_referencia);
  EXPECT_TRUE(isShown(c().frmtag));
  c().cmbcabedal->setCurrentIndex(0);

  // Accessories.
  c().cmbtipo->setCurrentText("Acessório");
  foca(c().cmbtipo);
  foca(c().cmb_referencia);
  EXPECT_EQ(c().Frame1->title(), "Acessório");
  EXPECT_EQ(c().TXTPARES->text(), "10");
  escolhe(c().cmb_referencia, 2);
  EXPECT_EQ(c().txtdescricao->text(), "CARTEIRA ZIPER");
  EXPECT_EQ(e().lblbarra, "789111222555");

  // Cartons, with the department mark.
  foca(c().cmbtipo);
  c().cmbtipo->setCurrentText("Corrugado");
  foca(c().cmb_referencia1);
  EXPECT_TRUE(isShown(c().Frame3));
  EXPECT_TRUE(e().tem_departamento);
  EXPECT_EQ(c().cmb_vol2->currentText(), "3");
  escolhe(c().cmb_referencia1, 1);
  EXPECT_EQ(c().txtdescricao1->text(), "SANDALIA TIRAS COURO");
  EXPECT_EQ(c().lblmax->text(), "2");

  // The other carton order, without the mark.
  carrega("1400050832", "Corrugado");
  EXPECT_FALSE(e().tem_departamento);
  EXPECT_EQ(c().txtsemana1->text(), "25/1");
  EXPECT_EQ(c().cmb_vol2->currentText(), "4");
  EXPECT_EQ(c().txtean->text(), "7895550000111");
  EXPECT_EQ(c().txtprepack->text(), "17895550000118");
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join("|").toStdString();

  c().cmd_sair->click();
  EXPECT_TRUE(encerrou);
  const QString ini = this->ini();
  EXPECT_TRUE(
      ini.endsWith("[Config]\r\narquivo=1400050832\r\nReferencia=\r\nLote=\r\n"
                   "Intensidade=\r\nVelocidade=\r\nTipo=Corrugado\r\n"))
      << ini.toStdString();
}

}  // namespace
