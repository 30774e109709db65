// The raw output channel: the spool and batch files' exact bytes, and our batch runner
// sending each job to a port file the test controls, refusing every line and name it does not
// know, and never mixing one job's bytes with another's.

#include "superseded/saida_bruta.h"
#include "superseded/frm_margens_brutas.h"
#include "superseded/imprime_etiqueta_zpl.h"
#include "superseded/imprime_oculta_nova.h"

#include "saida_bruta_fixture.h"

#include "platform/batch_runner.h"
#include "platform/files.h"
#include "platform/forms.h"
#include "platform/profile.h"
#include "platform/text.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST_F(SaidaBrutaTest, BatchFileLinesFollowTheWriterAndThePortKind) {
  struct Caso {
    const char* situacao;
    FormaLote forma;
    const char* porta;  // lblporta
    QByteArray esperado;
  } casos[] = {
      {"product label, parameters never saved: trimmed port in the mapping lines", kLoteEtiquetaZpl,
       "Label17",
       "net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\Zebra /yes\r\n"
       "type epltemp.prn >  LPT1 \r\n"},
      {"hidden label with header: trimmed port, a line feed ending the copy line", kLoteOcultaNova,
       "USB",
       "net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\Zebra /yes\r\n"
       "type epltemp.prn >  LPT1 \n\r\n"},
      {"box-front sample: the port as the caption holds it, a line feed", kLoteTesteFrente,
       "SERIAL",
       "net use  LPT1 : /delete\r\nnet use  LPT1 : \\\\127.0.0.1\\Zebra /yes\r\n"
       "type epltemp.prn >  LPT1 \n\r\n"},
      {"hidden-label sample: the port as the caption holds it", kLoteTesteOculta, "",
       "net use  LPT1 : /delete\r\nnet use  LPT1 : \\\\127.0.0.1\\Zebra /yes\r\n"
       "type epltemp.prn >  LPT1 \r\n"},
      {"a parallel port in any letter case: the copy line alone", kLoteEtiquetaZpl, "Paralela",
       "type epltemp.prn >  LPT1 \r\n"},
      {"a parallel port, sample print", kLoteTesteFrente, "PARALELA",
       "type epltemp.prn >  LPT1 \n\r\n"},
  };
  principal.portaParalela = QStringLiteral(" LPT1 ");
  principal.compartilhamento = QStringLiteral("  Zebra ");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    principal.porta = QString::fromLatin1(c.porta);
    EXPECT_EQ(conteudo_lote(principal, c.forma), c.esperado);
  }
}

TEST_F(SaidaBrutaTest, TrocaZplEscapesCedillasInTheCallersText) {
  struct Caso {
    QString entrada;
    QString esperado;
  } casos[] = {
      {"CALÇA Ç ç", "CAL\\80A \\80 \\87"},
      {"açúcar", "a\\87úcar"},
      {"SEM CEDILHA", "SEM CEDILHA"},
  };
  for (const Caso& c : casos) {
    QString variavel = c.entrada;
    EXPECT_EQ(troca_zpl(variavel), c.esperado);
    EXPECT_EQ(variavel, c.esperado) << "the caller's variable holds the result";
  }
}

TEST_F(SaidaBrutaTest, AJobReachesThePortFileByteForByte) {
  liga_porta();
  const QStringList linhas{"^XA", "^FO70, 40^A0N,60,50^FDAÇÚCAR^FS", "^XZ"};
  ASSERT_TRUE(envia_spool(principal, {linhas}, kLoteEtiquetaZpl));
  EXPECT_EQ(spool(),
            "^XA\r\n^FO70, 40^A0N,60,50^FDA\xC7\xDA"
            "CAR^FS\r\n^XZ\r\n");
  EXPECT_EQ(lote(), "type epltemp.prn > LPT1\r\n");
  EXPECT_EQ(recebido(), spool());
  EXPECT_TRUE(mensagens.messages().empty());
}

TEST_F(SaidaBrutaTest, PortNamesMatchTheirKeyWithoutRegardToCase) {
  liga_porta(QStringLiteral("LPT1"));
  principal.portaParalela = QStringLiteral("Lpt1");  // as the parameter window saves it
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^XZ"}}, kLoteTesteOculta));
  EXPECT_EQ(recebido(), "^XA\r\n^XZ\r\n");
}

TEST_F(SaidaBrutaTest, AnExistingBatchFileIsKeptAndObeyed) {
  liga_porta(QStringLiteral("LPT2"), QStringLiteral("lpt2"));
  pasta.writeBytes("IMPRIMIR.BAT", "type epltemp.prn > LPT2\r\n");
  principal.portaParalela = QStringLiteral("LPT1");  // changed since the file was written
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^XZ"}}, kLoteEtiquetaZpl));
  EXPECT_EQ(lote(), "type epltemp.prn > LPT2\r\n");
  EXPECT_EQ(recebido(QStringLiteral("lpt2")), "^XA\r\n^XZ\r\n");
}

TEST_F(SaidaBrutaTest, AnEmptyJobLeavesAnEmptySpoolFileAndStillRuns) {
  const QString porta = liga_porta();
  ASSERT_TRUE(envia_spool(principal, {}, kLoteEtiquetaZpl));
  EXPECT_TRUE(recebido().isEmpty());
  EXPECT_TRUE(QFile::exists(porta)) << "the copy ran";
  EXPECT_TRUE(QFile::exists(pasta.file("epltemp.prn")));
  EXPECT_TRUE(spool().isEmpty());
}

TEST_F(SaidaBrutaTest, ANewJobReplacesTheOldSpoolFileAndPortContent) {
  liga_porta();
  pasta.writeBytes("epltemp.prn", "^XA\r\n^FDVELHO^FS\r\n^XZ\r\n");
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^FDNOVO^FS", "^XZ"}}, kLoteEtiquetaZpl));
  EXPECT_EQ(spool(), "^XA\r\n^FDNOVO^FS\r\n^XZ\r\n");
  EXPECT_EQ(recebido(), spool());
}

TEST_F(SaidaBrutaTest, ASpoolFileThatCannotBeWrittenIsReportedAndNothingRuns) {
  liga_porta();
  QDir(pasta.path()).mkdir("epltemp.prn");  // a folder in the way
  EXPECT_FALSE(envia_spool(principal, {{"^XA", "^XZ"}}, kLoteEtiquetaZpl));
  EXPECT_EQ(mensagens.texts(),
            QStringList{"Não foi possível gravar o arquivo de impressão epltemp.prn na pasta do "
                        "programa. Nada foi enviado à impressora."});
  EXPECT_FALSE(QFile::exists(pasta.file("IMPRIMIR.BAT")));
  EXPECT_FALSE(QFile::exists(pasta.file("portas/lpt1")));
}

TEST_F(SaidaBrutaTest, ABatchFileThatCannotBeWrittenIsReportedAndNothingRuns) {
  liga_porta();
  // A read-only program folder cannot be made for root; a batch name taken by a dangling
  // link whose target folder is missing makes the write fail the same way.
  QFile::link(pasta.file("sem_pasta/IMPRIMIR.BAT"), pasta.file("IMPRIMIR.BAT"));
  ASSERT_TRUE(QFileInfo(pasta.file("IMPRIMIR.BAT")).isSymLink());
  EXPECT_FALSE(envia_spool(principal, {{"^XA", "^XZ"}}, kLoteEtiquetaZpl));
  ASSERT_EQ(mensagens.texts().size(), 1);
  EXPECT_TRUE(mensagens.texts().at(0).endsWith("Nada foi enviado à impressora."));
  EXPECT_FALSE(QFile::exists(pasta.file("portas/lpt1")));
}

TEST_F(SaidaBrutaTest, TheRunnerRefusesWhatItDoesNotKnowAndSendsNothing) {
  const QString fim = QStringLiteral(" Nada foi enviado à impressora.");
  struct Caso {
    const char* situacao;
    QByteArray lote;
    QString mensagem;
  } casos[] = {
      {"another command", "del epltemp.prn\r\n",
       "A linha 1 do arquivo IMPRIMIR.BAT não é um comando de impressão conhecido: "
       "\"del epltemp.prn\"."},
      {"a second command after the copy", "type epltemp.prn > LPT1 & del Bravona.ini\r\n",
       "A linha 1 do arquivo IMPRIMIR.BAT não é um comando de impressão conhecido: "
       "\"type epltemp.prn > LPT1 & del Bravona.ini\"."},
      {"a file other than the spool file", "type Bravona.ini > LPT1\r\n",
       "A linha 1 do arquivo IMPRIMIR.BAT não é um comando de impressão conhecido: "
       "\"type Bravona.ini > LPT1\"."},
      {"a valid copy, then an unknown line: nothing at all is sent",
       "type epltemp.prn > LPT1\r\n\r\ncopy epltemp.prn LPT1\r\n",
       "A linha 3 do arquivo IMPRIMIR.BAT não é um comando de impressão conhecido: "
       "\"copy epltemp.prn LPT1\"."},
      {"a share name with a blank", "net use LPT1: \\\\127.0.0.1\\Ze bra /yes\r\n",
       "A linha 1 do arquivo IMPRIMIR.BAT não é um comando de impressão conhecido: "
       "\"net use LPT1: \\\\127.0.0.1\\Ze bra /yes\"."},
      {"a share name with other characters",
       "net use LPT1: /delete\r\nnet use LPT1: \\\\127.0.0.1\\Zebra;lpadmin /yes\r\n"
       "type epltemp.prn > LPT1\r\n",
       "O nome de compartilhamento \"Zebra;lpadmin\" do arquivo IMPRIMIR.BAT não é válido: use "
       "só letras, números, \"-\", \"_\" e \".\"."},
      {"a share of another machine", "net use LPT1: \\\\10.0.0.7\\Zebra /yes\r\n",
       "A linha 1 do arquivo IMPRIMIR.BAT liga a porta a uma impressora de outra máquina "
       "(\"\\\\10.0.0.7\\Zebra\"); só impressoras desta máquina são aceitas."},
      {"a port name with a path", "type epltemp.prn > ../Bravona.ini\r\n",
       "O nome de porta \"../Bravona.ini\" do arquivo IMPRIMIR.BAT não é válido: use só letras, "
       "números, \"-\", \"_\" e \".\"."},
      {"a port without its key", "type epltemp.prn > LPT9\r\n",
       "A porta LPT9 não está configurada: informe-a na seção [Portas] do arquivo Bravona.ini "
       "(por exemplo, LPT9=/dev/usb/lp0)."},
  };
  const QString porta = liga_porta();
  pasta.writeBytes("epltemp.prn", "^XA\r\n^XZ\r\n");
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    mensagens.clear();
    pasta.writeBytes("IMPRIMIR.BAT", c.lote);
    EXPECT_FALSE(batch::start(pasta.file("IMPRIMIR.BAT"), pasta.file("Bravona.ini")));
    EXPECT_EQ(mensagens.texts(), QStringList{c.mensagem + fim});
    EXPECT_FALSE(QFile::exists(porta)) << "nothing sent";
  }
}

// Reads the named pipe `porta` as one reader until `tamanho` bytes came (or 30 s passed):
// the copies to one port may follow one another while the reader stays.
QByteArray le_fifo(const QString& porta, qsizetype tamanho) {
  const int fd = ::open(porta.toLocal8Bit().constData(), O_RDONLY);
  if (fd < 0) return {};
  QByteArray lido;
  const QDeadlineTimer prazo(30000);
  while (lido.size() < tamanho && !prazo.hasExpired()) {
    char buffer[4096];
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) lido.append(buffer, n);
    if (n == 0) QThread::msleep(5);  // between two copies no writer holds the port
  }
  ::close(fd);
  return lido;
}

TEST_F(SaidaBrutaTest, AJobStartedWhileTheLastIsStillCopyingSendsItsOwnBytes) {
  const QString porta = liga_porta();
  // A port nobody reads yet: the first copy waits at it while the second job rewrites the
  // spool file.
  ASSERT_EQ(::mkfifo(porta.toLocal8Bit().constData(), 0600), 0);
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^FDPRIMEIRO^FS", "^XZ"}}, kLoteEtiquetaZpl));
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^FDSEGUNDO^FS", "^XZ"}}, kLoteEtiquetaZpl));
  EXPECT_EQ(spool(), "^XA\r\n^FDSEGUNDO^FS\r\n^XZ\r\n");
  const QByteArray primeiro = "^XA\r\n^FDPRIMEIRO^FS\r\n^XZ\r\n";
  const QByteArray segundo = "^XA\r\n^FDSEGUNDO^FS\r\n^XZ\r\n";
  EXPECT_EQ(le_fifo(porta, primeiro.size() + segundo.size()), primeiro + segundo);
}

TEST_F(SaidaBrutaTest, APortThatTakesNoDataHoldsNoOtherPort) {
  // Longer than any wait below: the first copy is still waiting at its port when the second
  // port has its job, however slow the machine.
  batch::setStallTimeout(std::chrono::minutes(10));
  const QString presa = liga_porta();
  ASSERT_EQ(::mkfifo(presa.toLocal8Bit().constData(), 0600), 0);
  liga_porta(QStringLiteral("LPT2"), QStringLiteral("lpt2"));
  const QStringList primeiro{"^XA", "^FDPRESA^FS", "^XZ"};
  const QStringList segundo{"^XA", "^FDLIVRE^FS", "^XZ"};
  ASSERT_TRUE(envia_spool(principal, {primeiro}, kLoteEtiquetaZpl));
  QFile::remove(pasta.file("IMPRIMIR.BAT"));  // the next job's batch file names LPT2
  principal.portaParalela = QStringLiteral("LPT2");
  ASSERT_TRUE(envia_spool(principal, {segundo}, kLoteEtiquetaZpl));
  // The second port gets its job while the first still takes nothing (120 s: a hang guard).
  const QDeadlineTimer prazo(120000);
  while (pasta.readBytes("portas/lpt2") != bytes(segundo) && !prazo.hasExpired())
    QThread::msleep(10);
  EXPECT_EQ(pasta.readBytes("portas/lpt2"), bytes(segundo));
  EXPECT_FALSE(batch::waitForIdle(0)) << "the first copy is no longer waiting at its port";
  EXPECT_TRUE(mensagens.messages().empty());
  EXPECT_EQ(le_fifo(presa, bytes(primeiro).size()), bytes(primeiro)) << "the first job, whole";
}

TEST_F(SaidaBrutaTest, APortThatTakesNoDataFailsOnceTheStallTimeOutIsOver) {
  struct Caso {
    const char* situacao;
    int linhas;   // of 1,000 characters each
    bool leitor;  // a reader holds the pipe open and reads nothing
  } casos[] = {
      {"nobody opens the port", 1, false},
      {"the reader takes nothing once the pipe is full", 1000, true},
  };
  batch::setStallTimeout(std::chrono::milliseconds(300));
  const QString porta = liga_porta();
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.situacao);
    mensagens.clear();
    QFile::remove(porta);
    ASSERT_EQ(::mkfifo(porta.toLocal8Bit().constData(), 0600), 0);
    const int leitor =
        c.leitor ? ::open(porta.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK) : -1;
    ASSERT_TRUE(
        envia_spool(principal, {QStringList(c.linhas, QString(1000, u'A'))}, kLoteEtiquetaZpl));
    EXPECT_TRUE(batch::waitForIdle(20000));
    QCoreApplication::processEvents();
    EXPECT_EQ(mensagens.texts(),
              QStringList{"Não foi possível enviar a impressão para a porta LPT1 (" + porta +
                          "): tempo esgotado"});
    if (leitor >= 0) ::close(leitor);
  }
}

TEST_F(SaidaBrutaTest, TheProgramEndsWithinSecondsWhileAPortTakesNoData) {
  // The program starts a job to a pipe nobody reads, then one to a file named relative to
  // the program folder, and ends at once, from another current folder.
  const QString presa = liga_porta();
  ASSERT_EQ(::mkfifo(presa.toLocal8Bit().constData(), 0600), 0);
  profile::writeString(QStringLiteral("Portas"), QStringLiteral("LPT2"),
                       QStringLiteral("portas/lpt2"), pasta.file("Bravona.ini"));
  pasta.writeBytes("epltemp.prn", "^XA\r\n^FDFIM^FS\r\n^XZ\r\n");
  pasta.writeBytes("IMPRIMIR.BAT", "type epltemp.prn > LPT1\r\n");
  pasta.writeBytes("LPT2.BAT", "type epltemp.prn > LPT2\r\n");
  QProcess programa;
  programa.setWorkingDirectory(QDir::tempPath());
  programa.start(QStringLiteral(COPIAS_NO_FIM),
                 {pasta.path(), pasta.file("IMPRIMIR.BAT"), pasta.file("LPT2.BAT")});
  // An end that waited for the port would end at the stall time-out, with its message.
  const bool terminou = programa.waitForFinished(120000);
  ASSERT_TRUE(terminou) << "the program's end waited for the port";
  EXPECT_EQ(programa.exitCode(), 0) << programa.readAllStandardError().toStdString();
  EXPECT_EQ(pasta.readBytes("portas/lpt2"), "^XA\r\n^FDFIM^FS\r\n^XZ\r\n");
  EXPECT_EQ(QString::fromLocal8Bit(programa.readAllStandardError()),
            "Não foi possível enviar a impressão para a porta LPT1 (" + presa +
                "): o programa terminou antes do fim da cópia\n");
}

// Every text a raw writer prints from the order, the window or the settings, one row for each
// text of each writer: "^" and "~" (the prefixes of ZPL II commands, and PPLA's other set of
// control codes) and a control character (PPLA's STX) each stop the job with a message naming
// the text, before anything is written; a text of the code page reaches the port byte for byte.
// Margins and counts are numbers by then, refused otherwise by their own checks.
TEST_F(SaidaBrutaTest, EveryPrintedTextIsCheckedForPrinterCommands) {
  const std::function<void()> etiqueta_zpl = [this] { imprime_etiqueta_zpl(principal); };
  const std::function<void()> oculta_nova = [this] { Imprime_OcultaNova(principal); };
  // A calibration window's sample print, from a window opened on the main window as it is.
  const auto amostra = [this](const QString& janela) {
    return std::function<void()>([this, janela] {
      windows::reset();
      registra_janelas_margens_brutas(principal);
      windows::show(janela)->findChild<QPushButton*>("cmd_teste")->click();
      windows::reset();
    });
  };
  const struct {
    const char* escritor;
    QString PrincipalBruta::*texto;
    const char* nome;
    std::function<void()> imprime;
  } linhas[] = {
      {"ZPL product label", &PrincipalBruta::cor, "colour", etiqueta_zpl},
      {"ZPL product label", &PrincipalBruta::codigo, "product code", etiqueta_zpl},
      {"ZPL product label", &PrincipalBruta::descricao, "description", etiqueta_zpl},
      {"ZPL product label", &PrincipalBruta::semana, "week", etiqueta_zpl},
      {"ZPL hidden label", &PrincipalBruta::cliente, "company", oculta_nova},
      {"ZPL hidden label", &PrincipalBruta::arquivo, "order", oculta_nova},
      {"ZPL hidden label", &PrincipalBruta::cor, "colour", oculta_nova},
      {"ZPL hidden label", &PrincipalBruta::codigo, "product code", oculta_nova},
      {"ZPL box-front sample", &PrincipalBruta::intensidade, "darkness", amostra(kFrmMargensCxZPL)},
      {"ZPL box-front sample", &PrincipalBruta::velocidade, "speed", amostra(kFrmMargensCxZPL)},
      {"ZPL hidden 30x10x3 sample", &PrincipalBruta::codigo, "product code",
       amostra(kFrmMargensOcultaZPL)},
      {"ZPL hidden 30x10x3 sample", &PrincipalBruta::intensidade, "darkness",
       amostra(kFrmMargensOcultaZPL)},
      {"ZPL hidden 30x10x3 sample", &PrincipalBruta::velocidade, "speed",
       amostra(kFrmMargensOcultaZPL)},
      {"PPLA hidden 30x10x3 sample", &PrincipalBruta::codigo, "product code",
       amostra(kFrmMargensOcultaPPLa)},
      {"ZPL hidden 10x30x7 sample", &PrincipalBruta::codigo, "product code",
       amostra(kFrmMargensOculta7ZPL)},
      {"ZPL hidden 10x30x7 sample", &PrincipalBruta::intensidade, "darkness",
       amostra(kFrmMargensOculta7ZPL)},
      {"ZPL hidden 10x30x7 sample", &PrincipalBruta::velocidade, "speed",
       amostra(kFrmMargensOculta7ZPL)},
      {"ZPL hidden 10x30x8 sample", &PrincipalBruta::codigo, "product code",
       amostra(kFrmMargensOculta8ZPL)},
      {"ZPL hidden 10x30x8 sample", &PrincipalBruta::intensidade, "darkness",
       amostra(kFrmMargensOculta8ZPL)},
      {"ZPL hidden 10x30x8 sample", &PrincipalBruta::velocidade, "speed",
       amostra(kFrmMargensOculta8ZPL)},
  };
  const struct {
    const char* caso;
    QString valor;
    bool recusado;
  } valores[] = {
      {"a ZPL command", QStringLiteral("AZUL^XZ"), true},
      {"a tilde command, acted on at once", QStringLiteral("AZUL~JR"), true},
      {"STX, which starts a PPLA command", QStringLiteral("AZUL") + QChar(2) + QStringLiteral("L"),
       true},
      // Eight characters: the product label's colour prints them in its first field.
      {"accents and the code page's 0x80-0x9F range", QStringLiteral("AÇÃO€Ž–ÿ"), false},
  };
  const QString porta = liga_porta();
  for (const auto& l : linhas) {
    for (const auto& v : valores) {
      SCOPED_TRACE(std::string(l.escritor) + ", " + l.nome + ": " + v.caso);
      principal = PrincipalBruta();
      principal.numero = {QString(), "2", "12", "7"};
      principal.*l.texto = v.valor;
      QFile::remove(pasta.file("epltemp.prn"));
      QFile::remove(porta);
      mensagens.clear();
      l.imprime();
      if (v.recusado) {
        EXPECT_EQ(mensagens.texts(),
                  QStringList{"O texto " + v.valor +
                              " tem caracteres que a impressora entende como comandos (^, ~ ou "
                              "de controle). Nada foi impresso."});
        EXPECT_FALSE(QFile::exists(pasta.file("epltemp.prn")));
        EXPECT_TRUE(batch::waitForIdle());
        EXPECT_FALSE(QFile::exists(porta));
      } else {
        EXPECT_TRUE(mensagens.messages().empty()) << mensagens.texts().join(u'|').toStdString();
        EXPECT_TRUE(spool().contains(text::toCp1252(v.valor))) << spool().toStdString();
        EXPECT_EQ(recebido(), spool());
      }
    }
  }
}

TEST_F(SaidaBrutaTest, APortThatCannotBeOpenedIsReportedOnceTheCopyFailed) {
  liga_porta(QStringLiteral("LPT1"), QStringLiteral("falta/lpt1"));
  ASSERT_TRUE(envia_spool(principal, {{"^XA", "^XZ"}}, kLoteEtiquetaZpl));
  recebido(QStringLiteral("falta/lpt1"));
  ASSERT_EQ(mensagens.texts().size(), 1);
  EXPECT_TRUE(mensagens.texts().at(0).startsWith(
      QStringLiteral("Não foi possível enviar a impressão para a porta LPT1 (")));
}

}  // namespace
