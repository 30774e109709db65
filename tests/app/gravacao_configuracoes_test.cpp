// The main window's writes of the settings file on a disk without room, and orders made to
// wear the operator out: each failure or fault is said once, and nothing else is lost.

#include "janela_teste.h"

#include "labels/module1.h"
#include "tests/support/sem_espaco.h"

#include <QDir>

namespace {

const QString kNaoGravou = QStringLiteral("Não foi possível gravar as configurações em ");

class Gravacao : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
  QString aviso() const { return kNaoGravou + pasta_.file(kArquivoIni) + u'.'; }
  void confereAvisos(int quantos) {
    QStringList esperados;
    for (int i = 0; i < quantos; ++i) esperados << aviso();
    EXPECT_EQ(mensagens_.texts(), esperados);
    for (const RecordedMessage& m : mensagens_.messages()) {
      EXPECT_EQ(m.icon, MsgIcon::Exclamation);
      EXPECT_EQ(m.title, "ATENÇÃO!!!");
    }
  }
};

const QStringList kFrente = {
    "LOJA TORNELZ 15",
    "3;AZUL;37;1;BOTA CANO CURTO;789123456789;1234567890;23;A;N;2;0",
};

// The exit button still ends the program, after saying once that the state was not kept.
TEST_F(Gravacao, SairNumDiscoCheioAvisaUmaVezEEncerra) {
  abre();
  bool encerrou = false;
  janela().defineEncerramento([&] { encerrou = true; });
  const QByteArray antes = pasta_.readBytes(kArquivoIni);
  c().txtcliente->setText("CASA DAS BOTAS");
  c().cmbtipo->setCurrentText("Tag");
  mensagens_.clear();
  {
    SemEspaco disco;
    c().cmd_sair->click();
  }
  confereAvisos(1);
  EXPECT_TRUE(encerrou);
  EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);
}

TEST_F(Gravacao, FecharNumDiscoCheioAvisaUmaVez) {
  abre();
  c().cmbtipo->setCurrentText("Tag");
  const QByteArray antes = pasta_.readBytes(kArquivoIni);
  mensagens_.clear();
  {
    SemEspaco disco;
    janela().close();
  }
  confereAvisos(1);
  EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);
}

// Every load writes the order number; one that cannot is said once per run, and the order
// still loads.
TEST_F(Gravacao, CargasNumDiscoCheioAvisamUmaVezPorExecucao) {
  escreve_pedido("123 FRENTE.txt", kFrente);
  escreve_pedido("124 FRENTE.txt", kFrente);
  abre();
  const QByteArray antes = pasta_.readBytes(kArquivoIni);
  mensagens_.clear();
  {
    SemEspaco disco;
    carrega("123");
    EXPECT_EQ(c().txtcodigo->text(), "1234567");
    carrega("124");
    carrega("123");
  }
  confereAvisos(1);
  EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);
  EXPECT_EQ(grade(), QStringList{"37=3"});
}

// A product with more sizes than the grid has cells: one message per panel fill, however
// many lines are left over, and the first fourteen sizes shown.
TEST_F(Gravacao, ProdutoComLinhasDemaisAvisaUmaVezPorPreenchimento) {
  QStringList frente{"LOJA TORNELZ 15"};
  QStringList acessorio{"LOJA MARBETA 22"};
  for (int i = 0; i < 20; ++i) {
    frente << QStringLiteral("1;AZUL;%1;1;BOTA;789123456789;1234567890;23;A;N;2;0").arg(20 + i);
    acessorio << QStringLiteral("1;PRETO;T%1;CINTO;23;M;789123456789;2222222000;10;1;N").arg(i);
  }
  escreve_pedido("55 FRENTE.txt", frente);
  escreve_pedido("55 ACESSORIO.txt", acessorio);
  abre();
  const QString cheia =
      "Erro ao Preencher Dados.. Contate a Bravona e comunique o Erro no Pedido 55";
  for (const QString& tipo : {QStringLiteral("Frente de Caixa"), QStringLiteral("Acessório")}) {
    SCOPED_TRACE(tipo.toStdString());
    mensagens_.clear();
    carrega("55", tipo);
    EXPECT_EQ(mensagens_.texts(), QStringList{cheia});
    ASSERT_FALSE(mensagens_.messages().empty());
    EXPECT_EQ(mensagens_.messages()[0].icon, MsgIcon::Exclamation);
  }
  mensagens_.clear();
  carrega("55");
  EXPECT_EQ(grade().size(), kCelulasGrade);
  EXPECT_EQ(grade().first(), "20=1");
}

}  // namespace
