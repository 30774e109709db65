// Start-up in its order, the exit button and closing the window, the calibrate and
// parameter buttons and the header box: what the operator sees and what the settings file holds.

#include "janela_teste.h"

#include "settings_ui/janelas_configuracao.h"

#include "barcode/ean13and8.h"
#include "labels/module1.h"
#include "labels/print_job_state.h"
#include "platform/forms.h"
#include "platform/text.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Only to give these tests their own suite name on the shared window fixture.
class Inicio : public JanelaTeste {};

// The exact bytes the first start writes, with CRLF line ends and `Path` set to the program
// folder. The exit tests compare against this plus what the exit appends, so both key order and
// line ends are part of what is checked.
QByteArray ini_padrao(const QString& pasta) {
  return "[Impressora]\r\nLinguagem=ZPL\r\nPorta=Paralela\r\nPortaSerial=Com1\r\n"
         "ConfiguracaoPortaSerial=9800,N,8,1\r\nPortaParalela=LPT1\r\nPortaParalelaUSB=LPT1\r\n"
         "NomeCompartilhamento=Zebra\r\nPath=" +
         pasta.toUtf8() +
         "\r\nTipoOculta=3\r\n[MargemOcultaZebra]\r\nMargem_oculta1=0\r\nMargem_oculta11=40\r\n"
         "Margem_oculta2=2,2\r\nMx4045_1=0\r\nMx4045_2=40\r\nMx4045=2,2\r\nPackX=2,2\r\n"
         "PackY=2,1\r\n";
}

// The values written at the first start are also the ones read back: `TipoOculta=3` appears as "3"
// and `NomeCompartilhamento=Zebra` as "Zebra".
TEST_F(Inicio, PrimeiroInicioEscreveEleOsPadroesELe) {
  escreve_figuras();
  abre();
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join("|").toStdString();
  EXPECT_EQ(pasta_.readBytes(kArquivoIni), ini_padrao(pasta_.path()));
  EXPECT_EQ(c().txtarquivo->text(), "");
  EXPECT_EQ(c().txtcliente->text(), "");
  EXPECT_EQ(c().txtlote->text(), "");
  EXPECT_EQ(e().lbloculta, "3");
  EXPECT_EQ(e().lblcompartilhamento, "Zebra");
  EXPECT_EQ(e().lblpath, pasta_.path());
  EXPECT_EQ(e().lbljava, "");
  // The three material boxes hold the same three items. None is chosen, because the default file
  // has no `Composicao` section.
  for (QComboBox* m : {c().cmbcabedal, c().cmbforro, c().cmbsola}) {
    EXPECT_EQ(m->currentIndex(), -1);
    EXPECT_EQ(m->count(), 3);
    EXPECT_EQ(m->itemText(1), "Sintético");
  }
  // The default file has no `Correcao` key, so the built-in 1.1 is used.
  EXPECT_FLOAT_EQ(fator_correcao, 1.1f);
  EXPECT_EQ(janela().windowTitle(), "Etiquetas Marbeta [Versão: 2023.18.13]");
  QStringList tipos;
  for (int i = 0; i < c().cmbtipo->count(); ++i) tipos << c().cmbtipo->itemText(i);
  EXPECT_EQ(tipos, (QStringList{"Frente de Caixa", "Corrugado", "Acessório", "Oculta", "Tag"}));
  EXPECT_EQ(c().cmbtipo->currentText(), "Frente de Caixa");
  EXPECT_EQ(c().CMBPRINTER->currentText(), "Zebra ZT230");
  EXPECT_EQ(e().lblprinterdefault, "Zebra ZT230");
  EXPECT_TRUE(QDir(pasta_.file("imagens")).exists());
  EXPECT_TRUE(QDir(pasta_.file("tmp")).exists());
  EXPECT_FALSE(isShown(c().Frame2));
  EXPECT_FALSE(isShown(c().Frame3));
  EXPECT_TRUE(isShown(c().Frame1));
  EXPECT_FALSE(isShown(c().frmtag));
  EXPECT_FALSE(isShown(c().txtpromocao));
  EXPECT_TRUE(grade().isEmpty());
  EXPECT_EQ(trabalho.fonte_etiqueta, "Estrangelo Edessa");
  // `escreve_figuras` wrote every picture, so every found-flag is set.
  for (bool* achada : {&trabalho.tem_logo1, &trabalho.tem_logo2, &trabalho.tem_composicao,
                       &trabalho.tem_couro, &trabalho.tem_sintetico, &trabalho.tem_tecido})
    EXPECT_TRUE(*achada);
  EXPECT_FALSE(e().pctlogo2.isNull());
}

// Every missing or undecodable picture goes into one critical box, each name on its own line with
// a capital first letter.
TEST_F(Inicio, FigurasQueFaltamOuNaoSeLeemNumaSoMensagem) {
  struct Caso {
    const char* nome;
    QStringList ausentes;
    QStringList ilegiveis;
    QStringList em_maiusculas;  // present under another letter case
    QString mensagem;           // empty: no message
  } casos[] = {
      {"all six present", {}, {}, {}, ""},
      {"marbeta and tecido missing",
       {"marbeta.jpg", "tecido.jpg"},
       {},
       {},
       "O(s) arquivo(s): \r\n Tecido.jpg\r\n Marbeta.jpg\r\nNão foi(ram) localizado(s)!"},
      // a picture that cannot be decoded is as good as missing
      {"couro unreadable",
       {},
       {"couro.jpg"},
       {},
       "O(s) arquivo(s): \r\n Couro.jpg\r\nNão foi(ram) localizado(s)!"},
      {"names in capitals are found", {}, {}, {"tornelz.jpg", "composicao.jpg"}, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    reinicia_variaveis_publicas();
    mensagens_.clear();
    // Each picture is either left out, written as bytes that do not decode, written under an
    // upper-case name, or written normally.
    for (const QString& f : kFiguras) {
      if (caso.ausentes.contains(f)) continue;
      if (caso.ilegiveis.contains(f)) {
        pasta_.writeBytes(f, "not a picture");
      } else if (caso.em_maiusculas.contains(f)) {
        escreve_figura(f.toUpper());
      } else {
        escreve_figura(f);
      }
    }
    abre();
    if (caso.mensagem.isEmpty()) {
      EXPECT_TRUE(mensagens_.messages().empty());
    } else {
      ASSERT_EQ(mensagens_.messages().size(), 1u);
      const RecordedMessage& m = mensagens_.messages()[0];
      EXPECT_EQ(m.text, caso.mensagem);
      EXPECT_EQ(m.icon, MsgIcon::Critical);
      EXPECT_EQ(m.title, kDefaultMessageTitle);
    }
    // Each flag follows its own file. `tem_logo1` stays true in all four cases because tornelz.jpg
    // is found even under capitals.
    EXPECT_EQ(trabalho.tem_tecido, !caso.ausentes.contains("tecido.jpg"));
    EXPECT_EQ(trabalho.tem_logo2, !caso.ausentes.contains("marbeta.jpg"));
    EXPECT_EQ(trabalho.tem_couro, !caso.ilegiveis.contains("couro.jpg"));
    EXPECT_EQ(e().pctcouro.isNull(), caso.ilegiveis.contains("couro.jpg"));
    EXPECT_TRUE(trabalho.tem_logo1);
  }
}

// A decimal comma is read as a decimal point. Text falls back to 1.1, and a blank `TipoOculta`
// falls back to "3". With three materials, index 7 leaves nothing chosen, and section and key
// names match in any letter case.
TEST_F(Inicio, ValoresDoArquivoDeConfiguracao) {
  struct Caso {
    const char* nome;
    QStringList linhas;  // extra lines of the settings file
    float fator;
    int cabedal;
    QString oculta;
  } casos[] = {
      {"decimal comma", {"[Impressora]", "Correcao=1,25", "TipoOculta=7"}, 1.25f, -1, "7"},
      {"not a number", {"[Impressora]", "Correcao=abc", "TipoOculta=  "}, 1.1f, -1, "3"},
      {"material index 2", {"[Composicao]", "Cabedal=2"}, 1.1f, 2, "3"},
      {"material index -1", {"[Composicao]", "Cabedal=-1"}, 1.1f, -1, "3"},
      {"material index 7", {"[Composicao]", "Cabedal=7"}, 1.1f, -1, "3"},
      {"names in another case", {"[composicao]", "cabedal=1"}, 1.1f, 1, "3"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    escreve_figuras();
    // The `Config` lines give the order number and the client, added in front of each case's own
    // lines.
    pasta_.writeLines(kArquivoIni,
                      QStringList{"[Config]", "arquivo=123", "Referencia=LOJA"} + caso.linhas);
    abre();
    EXPECT_FLOAT_EQ(fator_correcao, caso.fator);
    EXPECT_EQ(c().cmbcabedal->currentIndex(), caso.cabedal);
    EXPECT_EQ(e().lbloculta, caso.oculta);
    EXPECT_EQ(c().txtcliente->text(), "LOJA");
    // No order is loaded at start: the number only waits in its box.
    EXPECT_EQ(c().txtarquivo->text(), "123");
    EXPECT_EQ(c().cmb_referencia->count(), 0);
  }
}

// A folder at the file's path means the file cannot be written. Start-up then goes on silently
// with the built-in order number, path and hidden type.
TEST_F(Inicio, ArquivoDeConfiguracaoQueNaoPodeSerCriado) {
  escreve_figuras();
  QDir().mkpath(pasta_.file(kArquivoIni));  // a folder stands where the file would go
  abre();
  EXPECT_EQ(c().txtarquivo->text(), "1400050831");
  EXPECT_EQ(e().lblpath, pasta_.path());
  EXPECT_EQ(e().lbloculta, "3");
  EXPECT_TRUE(mensagens_.messages().empty());
}

TEST_F(Inicio, ImpressoraPadraoNotada) {
  struct Caso {
    const char* nome;
    QStringList impressoras;
    // `std::nullopt` stands for a default printer that cannot be read.
    std::optional<QString> padrao;
    QString escolhida;
  } casos[] = {
      {"default second", {"A", "B", "C"}, QString("B"), "B"},
      {"default not listed", {"A", "B"}, QString("X"), "A"},
      // a default that cannot be read counts every printer, so the last one stays
      {"default unreadable", {"A", "B", "C"}, std::nullopt, "C"},
      {"no printer", {}, std::nullopt, ""},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.nome);
    limpa_pasta();
    escreve_figuras();
    define_impressoras(caso.impressoras, caso.padrao);
    abre();
    // Every printer is listed, and the chosen one also becomes what the window reports as the
    // default.
    EXPECT_EQ(c().CMBPRINTER->count(), caso.impressoras.size());
    EXPECT_EQ(c().CMBPRINTER->currentText(), caso.escolhida);
    EXPECT_EQ(janela().impressoraPadrao(), caso.escolhida);
  }
}

// The third argument lists the installed fonts. " estrangelo edessa ", with blanks and in lower
// case, still counts as installed. The font box comes after the picture box, each missing name
// followed by a comma.
TEST_F(Inicio, FontesQueFaltamDepoisDasFiguras) {
  define_impressoras({"Zebra"}, QString("Zebra"),
                     {" estrangelo edessa ", "Franklin Gothic Medium"});
  escreve_figuras();
  QFile::remove(pasta_.file("couro.jpg"));
  abre();
  ASSERT_EQ(mensagens_.messages().size(), 2u);
  EXPECT_TRUE(mensagens_.messages()[0].text.startsWith("O(s) arquivo(s): "));
  EXPECT_EQ(mensagens_.messages()[1].text,
            "Atenção: Instale as seguintes fontes: Calibri,Malgun Gothic Semilight,");
  EXPECT_EQ(mensagens_.messages()[1].icon, MsgIcon::None);
}

// The window keeps its size against `resize` and offers no maximise button.
TEST_F(Inicio, TamanhoFixoSemMaximizar) {
  escreve_figuras();
  abre();
  const QSize tamanho = janela().size();
  janela().resize(300, 200);
  processa();
  EXPECT_EQ(janela().size(), tamanho);
  EXPECT_FALSE(janela().windowFlags() & Qt::WindowMaximizeButtonHint);
}

// The exit button writes the order box as typed, spaces kept. It writes the `Composicao` section
// only for Tag, and `Acessório` is stored with "ó" as the single byte 0xF3.
TEST_F(Inicio, SairGravaOEstadoDaJanela) {
  struct Caso {
    QString tipo;
    int cabedal;
    QByteArray acrescimo;  // what the exit adds after the default file
  } casos[] = {
      {"Oculta", 1,
       "[Config]\r\nReferencia=CASA DAS BOTAS\r\narquivo= 77 \r\nLote=2\r\nIntensidade=\r\n"
       "Velocidade=\r\nTipo=Oculta\r\n"},
      {"Tag", 1,
       "[Config]\r\nReferencia=CASA DAS BOTAS\r\narquivo= 77 \r\nLote=2\r\nIntensidade=\r\n"
       "Velocidade=\r\nTipo=Tag\r\n[Composicao]\r\nCabedal=1\r\nForro=-1\r\nSola=-1\r\n"},
      {"Acessório", -1,
       "[Config]\r\nReferencia=CASA DAS BOTAS\r\narquivo= 77 \r\nLote=2\r\nIntensidade=\r\n"
       "Velocidade=\r\nTipo=Acess\xF3rio\r\n"},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.tipo.toStdString());
    limpa_pasta();
    escreve_figuras();
    abre();
    bool encerrou = false;
    // Replaces the real shutdown, so the test survives the click and can read the file.
    janela().defineEncerramento([&] { encerrou = true; });
    c().txtcliente->setText("CASA DAS BOTAS");
    c().txtarquivo->setText(" 77 ");
    c().txtlote->setText("2");
    c().cmbtipo->setCurrentText(caso.tipo);
    c().cmbcabedal->setCurrentIndex(caso.cabedal);
    c().cmd_sair->click();
    EXPECT_TRUE(encerrou);
    EXPECT_EQ(pasta_.readBytes(kArquivoIni), ini_padrao(pasta_.path()) + caso.acrescimo);
  }
}

// Closing the window, unlike the exit button, writes only the materials and only for Tag. The
// order number "999" is not saved.
TEST_F(Inicio, FecharAJanelaGravaSoOsMateriaisDaTag) {
  escreve_figuras();
  abre();
  c().cmbtipo->setCurrentText("Tag");
  c().cmbsola->setCurrentIndex(2);
  c().txtarquivo->setText("999");
  for (const QString& nome : {kJanelaMargensCxZPL45, kJanelaMargensPackZPL, kJanelaCalibraTag,
                              kJanelaParametroImpressora})
    windows::show(nome);
  janela().close();
  EXPECT_EQ(pasta_.readBytes(kArquivoIni),
            ini_padrao(pasta_.path()) + "[Composicao]\r\nCabedal=-1\r\nForro=-1\r\nSola=2\r\n");
  // The box-front and carton margin windows close; the hang-tag and parameter windows stay.
  EXPECT_FALSE(windows::isOpen(kJanelaMargensCxZPL45));
  EXPECT_FALSE(windows::isOpen(kJanelaMargensPackZPL));
  EXPECT_TRUE(windows::isOpen(kJanelaCalibraTag));
  EXPECT_TRUE(windows::isOpen(kJanelaParametroImpressora));
}

// Without a settings file, closing the window does not create one.
TEST_F(Inicio, FecharSemArquivoDeConfiguracaoNaoGravaNada) {
  escreve_figuras();
  abre();
  c().cmbtipo->setCurrentText("Tag");
  QFile::remove(pasta_.file(kArquivoIni));
  janela().close();
  EXPECT_FALSE(QFile::exists(pasta_.file(kArquivoIni)));
}

// Without an order, calibration only shows its message. The parameter button needs no order.
TEST_F(Inicio, CalibrarPedeUmPedidoAntes) {
  escreve_figuras();
  abre();
  c().cmd_calibra->click();
  ASSERT_EQ(mensagens_.texts(), QStringList{"Selecione um Pedido para realizar a Calibragem..."});
  EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::None);
  for (const QString& nome :
       {kJanelaMargensOcultaZPL2, kJanelaMargensCxZPL45, kJanelaMargensPackZPL, kJanelaCalibraTag})
    EXPECT_FALSE(windows::isOpen(nome));
  c().cmd_parametro->click();
  EXPECT_TRUE(windows::isOpen(kJanelaParametroImpressora));
}

// The calibration window follows the kind: Corrugado opens the carton window, and Acessório opens
// the hidden-label one.
TEST_F(Inicio, CalibrarAbreAJanelaDoTipo) {
  escreve_figuras();
  escreve_pedido("9 CORRUGADO.txt", {"LOJA", "1;1;M;F;AZUL;BOTA;E;P;G1;G2;T;23;D;1/1"});
  abre();
  carrega("9", "Corrugado");
  janela().activateWindow();
  c().cmd_calibra->click();
  EXPECT_TRUE(windows::isOpen(kJanelaMargensPackZPL));
  EXPECT_FALSE(windows::isOpen(kJanelaMargensCxZPL45));
  c().cmbtipo->setCurrentText("Acessório");
  c().cmd_calibra->click();
  EXPECT_TRUE(windows::isOpen(kJanelaMargensOcultaZPL2));
}

// The double click lands 10 pixels in from the frame's corner and toggles the header frame. A
// double click on a caption inside the frame leaves it as it was.
TEST_F(Inicio, DuploCliqueNaMolduraDoPedidoMostraOCabecalho) {
  escreve_figuras();
  abre();
  QTest::mouseDClick(c().Frame4, Qt::LeftButton, {},
                     QPoint(c().Frame4->width() - 10, c().Frame4->height() - 10));
  EXPECT_TRUE(isShown(c().Frame2));
  QTest::mouseDClick(c().Frame4, Qt::LeftButton, {},
                     QPoint(c().Frame4->width() - 10, c().Frame4->height() - 10));
  EXPECT_FALSE(isShown(c().Frame2));
  // A double click on a caption inside the frame does nothing.
  QTest::mouseDClick(c().Label2, Qt::LeftButton);
  EXPECT_FALSE(isShown(c().Frame2));
}

}  // namespace
