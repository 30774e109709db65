// The main window's writes of the settings file on a disk without room, beside another
// program saving or killed midway, and orders made to wear the operator out: each failure or
// fault is said once, and nothing else is lost.

#include "janela_teste.h"

#include "labels/module1.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "tests/support/impedimento.h"
#include "tests/support/outro_programa.h"

#include <QDir>
#include <QLineEdit>

#include <functional>
#include <memory>
#include <string>

namespace {

const QString kNaoGravou = QStringLiteral("Não foi possível gravar as configurações em ");

class Gravacao : public JanelaTeste {
 protected:
  void SetUp() override {
    JanelaTeste::SetUp();
    escreve_figuras();
  }
  QString aviso() const { return kNaoGravou + pasta_.file(kArquivoIni) + u'.'; }
  QString ini_() const { return pasta_.file(kArquivoIni); }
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

// What a save leaves beside the settings file once it is over: nothing.
QStringList ao_lado_do_ini(const ProgramFolder& pasta) {
  return QDir(pasta.path()).entryList({kArquivoIni + u'*'}, QDir::Files | QDir::Hidden);
}

// The exit button still ends the program, after saying once that the state was not kept; the
// next start clears what the other program left, and the next exit saves.
TEST_F(Gravacao, SairSemGravarAvisaUmaVezEEncerra) {
  for (const Impedimento impedimento : kImpedimentos) {
    SCOPED_TRACE(nome(impedimento));
    abre();
    bool encerrou = false;
    janela().defineEncerramento([&] { encerrou = true; });
    const QByteArray antes = pasta_.readBytes(kArquivoIni);
    c().txtcliente->setText("CASA DAS BOTAS");
    c().cmbtipo->setCurrentText("Tag");
    mensagens_.clear();
    {
      Impede impede(impedimento, pasta_.file(kArquivoIni));
      c().cmd_sair->click();
    }
    confereAvisos(1);
    EXPECT_TRUE(encerrou);
    EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);

    abre();
    EXPECT_EQ(ao_lado_do_ini(pasta_), QStringList{kArquivoIni});
    janela().defineEncerramento([] {});
    c().txtcliente->setText("CASA DAS BOTAS");
    c().cmd_sair->click();
    EXPECT_EQ(le_ini(pasta_.file(kArquivoIni), "Config", "Referencia", ""), "CASA DAS BOTAS");
    profile::writeString("Config", "Referencia", "", pasta_.file(kArquivoIni));
  }
}

TEST_F(Gravacao, FecharSemGravarAvisaUmaVez) {
  for (const Impedimento impedimento : kImpedimentos) {
    SCOPED_TRACE(nome(impedimento));
    abre();
    c().cmbtipo->setCurrentText("Tag");
    const QByteArray antes = pasta_.readBytes(kArquivoIni);
    mensagens_.clear();
    {
      Impede impede(impedimento, pasta_.file(kArquivoIni));
      janela().close();
    }
    confereAvisos(1);
    EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);
  }
}

// Every load writes the order number; one that cannot is said once per run, and the order
// still loads.
TEST_F(Gravacao, CargasSemGravarAvisamUmaVezPorExecucao) {
  escreve_pedido("123 FRENTE.txt", kFrente);
  escreve_pedido("124 FRENTE.txt", kFrente);
  for (const Impedimento impedimento : kImpedimentos) {
    SCOPED_TRACE(nome(impedimento));
    abre();
    const QByteArray antes = pasta_.readBytes(kArquivoIni);
    mensagens_.clear();
    {
      Impede impede(impedimento, pasta_.file(kArquivoIni));
      carrega("123");
      EXPECT_EQ(c().txtcodigo->text(), "1234567");
      carrega("124");
      carrega("123");
    }
    confereAvisos(1);
    EXPECT_EQ(pasta_.readBytes(kArquivoIni), antes);
    EXPECT_EQ(grade(), QStringList{"37=3"});
  }
}

// The exit's save in another copy of the program, killed with SIGKILL at each step of it in
// turn (the program's own steps: lock taken, temporary file made, each piece written, data
// on the disk, file replaced): the file is always the old one whole or the new one whole,
// and the next start leaves nothing beside it.
TEST_F(Gravacao, SairMortoNoMeioDaGravacaoDeixaOArquivoInteiro) {
  QStringList linhas{"[Impressora]", "Path=" + pasta_.path(), "[MargemOcultaZebra]"};
  for (int i = 0; i < 600; ++i) linhas << QStringLiteral("Margem_oculta_zpl_%1=2,2").arg(i);
  pasta_.writeLines(kArquivoIni, linhas);
  const QByteArray antes = pasta_.readBytes(kArquivoIni);

  auto sai_em_outro_programa = [&] {
    abre();
    janela().defineEncerramento([] {});
    c().txtcliente->setText("CASA DAS BOTAS");
    c().txtlote->setText("2");
    c().txtarquivo->setText("1400050831");
    c().cmbtipo->setCurrentText("Tag");
    return std::make_unique<OutroPrograma>([this] { c().cmd_sair->click(); });
  };
  QStringList passos;
  {
    auto outro = sai_em_outro_programa();
    for (std::string p; !(p = outro->passo()).empty(); outro->continua())
      passos << QString::fromStdString(p);
    ASSERT_EQ(outro->termina(), 0);
  }
  const QByteArray depois = pasta_.readBytes(kArquivoIni);
  ASSERT_NE(depois, antes);
  ASSERT_TRUE(depois.contains("Referencia=CASA DAS BOTAS\r\n"));
  ASSERT_GE(passos.count("piece written"), 3) << passos.join(' ').toStdString();

  int velhos = 0;
  int novos = 0;
  for (int k = 0; k < passos.size(); ++k) {
    SCOPED_TRACE(QStringLiteral("killed at step %1, %2").arg(k).arg(passos[k]).toStdString());
    pasta_.writeBytes(kArquivoIni, antes);
    auto outro = sai_em_outro_programa();
    for (int j = 0; j < k; ++j) {
      outro->passo();
      outro->continua();
    }
    ASSERT_EQ(outro->passo(), passos[k].toStdString());
    outro->mata();
    const QByteArray arquivo = pasta_.readBytes(kArquivoIni);
    EXPECT_TRUE(arquivo == antes || arquivo == depois) << arquivo.size() << " bytes";
    velhos += arquivo == antes;
    novos += arquivo == depois;
    abre();
    EXPECT_EQ(ao_lado_do_ini(pasta_), QStringList{kArquivoIni});
    EXPECT_EQ(pasta_.readBytes(kArquivoIni), arquivo);
  }
  EXPECT_GT(velhos, 0);
  EXPECT_GT(novos, 0);
}

// The steps of this process's own writes: each try that found the lock held by another
// program shows as "waiting for the lock".
QStringList passosDaqui;
void anota(const char* passo) { passosDaqui << QString::fromLatin1(passo); }

// Lets the other program go from step to step up to `passo`, where it stands.
void ate(OutroPrograma& outro, const std::string& passo) {
  for (std::string p = outro.passo(); p != passo; p = outro.passo()) {
    ASSERT_FALSE(p.empty()) << "it ended before " << passo;
    outro.continua();
  }
}

// A lock file left beside the settings file is no lock: the next start tidies it away at
// once, and its save takes the lock at its first try. A program alive inside its own save
// does not hold the start up either.
TEST_F(Gravacao, UmaTravaDeixadaNaoAtrasaOInicioNemAGravacao) {
  struct Caso {
    const char* situacao;
    std::function<std::unique_ptr<OutroPrograma>()> deixa;  // the other program, if alive
  } casos[] = {
      {"a save killed between making the lock file and locking it",
       [&] {
         OutroPrograma outro([&] { profile::writeString("Config", "Outro", "1", ini_()); });
         ate(outro, "lock file opened");
         outro.mata();
         return nullptr;
       }},
      {"an empty lock file",
       [&] {
         pasta_.writeBytes(kArquivoIni + ".lock", "");
         return nullptr;
       }},
      {"the lock file of an earlier program, its process gone",
       [&] {
         pasta_.writeBytes(kArquivoIni + ".lock", "2147483\netiquetas\nloja-caixa-3\n");
         return nullptr;
       }},
      {"another program inside its save",
       [&] {
         auto outro = std::make_unique<OutroPrograma>(
             [&] { profile::writeString("Config", "Outro", "1", ini_()); });
         ate(*outro, "locked");
         return outro;
       }},
  };
  for (const Caso& caso : casos) {
    SCOPED_TRACE(caso.situacao);
    std::unique_ptr<OutroPrograma> outro = caso.deixa();
    ASSERT_TRUE(QFile::exists(ini_() + ".lock"));
    passosDaqui.clear();
    files::setWriteStepHook(anota);
    abre();
    EXPECT_EQ(passosDaqui.count("waiting for the lock"), 0) << "the start waited for the lock";
    if (!outro) {
      EXPECT_EQ(ao_lado_do_ini(pasta_), QStringList{kArquivoIni});
    }
    outro.reset();  // killed inside its save, as a program ended from a task manager
    janela().defineEncerramento([] {});
    mensagens_.clear();
    c().txtcliente->setText("CASA DAS BOTAS");
    c().cmd_sair->click();
    files::setWriteStepHook(nullptr);
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    EXPECT_EQ(passosDaqui.count("waiting for the lock"), 0) << "the save waited for the lock";
    EXPECT_EQ(le_ini(ini_(), "Config", "Referencia", ""), "CASA DAS BOTAS");
    EXPECT_EQ(ao_lado_do_ini(pasta_), QStringList{kArquivoIni});
    profile::writeString("Config", "Referencia", "", ini_());
  }
}

// A raw print job's spool file and batch file written by another program killed midway: the
// next start removes the temporary files, and only those.
TEST_F(Gravacao, OInicioTiraOQueUmaGravacaoDoSpoolMortaDeixou) {
  const QString alheio = QStringLiteral("velho-epltemp.prn.saving-AbC123");
  pasta_.writeBytes(alheio, "de outro");
  for (const char* nome_ : {"epltemp.prn", "IMPRIMIR.BAT"}) {
    const QString nome = QString::fromLatin1(nome_);
    SCOPED_TRACE(nome.toStdString());
    OutroPrograma outro(
        [&] { files::writeBytesAtomically(pasta_.file(nome), QByteArray(20000, 'Z')); });
    ate(outro, "piece written");
    outro.continua();
    ate(outro, "piece written");
    outro.mata();
    ASSERT_EQ(QDir(pasta_.path()).entryList({nome + ".saving-*"}, QDir::Files).size(), 1);
    abre();
    EXPECT_EQ(QDir(pasta_.path()).entryList({nome + u'*'}, QDir::Files | QDir::Hidden),
              QStringList{});
    EXPECT_TRUE(QFile::exists(pasta_.file(alheio)));
  }
}

// A value longer than a text box holds comes back whole when the operator leaves with "Sair"
// without changing it.
TEST_F(Gravacao, SairDevolveValoresMaioresQueACaixaInteiros) {
  const int alemDaCaixa = QLineEdit().maxLength() + 1;
  const QString empresa = QString(alemDaCaixa, u'C') + u'Z';
  const QString lote = QString(alemDaCaixa, u'1');
  const QString pedido = QString(alemDaCaixa, u'9') + u'8';
  pasta_.writeLines(kArquivoIni,
                    {"[Config]", "Referencia=" + empresa, "Lote=" + lote, "arquivo=" + pedido});
  abre();
  janela().defineEncerramento([] {});
  c().cmd_sair->click();
  const QString ini = pasta_.file(kArquivoIni);
  EXPECT_EQ(le_ini(ini, "Config", "Referencia", ""), empresa);
  EXPECT_EQ(le_ini(ini, "Config", "Lote", ""), lote);
  EXPECT_EQ(le_ini(ini, "Config", "arquivo", ""), pedido);
  EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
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
