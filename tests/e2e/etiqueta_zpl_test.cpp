// The print button on a ZPL label printer: a queue on the scheduler's own sample ZPL driver
// (203 dpi), on a scheduler this test starts in its build folder, files the ZPL the driver
// made of the job; each page's graphic is as many dots across and down as the page Qt drew.

#include "tests/app/impressao_fixture.h"

#include "labels/print_job_state.h"
#include "platform/printers.h"

#include "tests/support/tools.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <ostream>
#include <vector>

namespace {

const QString kZpl = QStringLiteral("etiquetas-zpl");

// One label as the driver sent it: the graphic it downloads (~DG, its bytes and bytes per row)
// and the print width it sets (^PW), in dots.
struct EtiquetaZplLida {
  int larguraDots;
  int alturaDots;
  bool operator==(const EtiquetaZplLida&) const = default;
};

void PrintTo(const EtiquetaZplLida& e, std::ostream* os) {
  *os << e.larguraDots << " x " << e.alturaDots << " dots";
}

std::vector<EtiquetaZplLida> etiquetas_zpl(const QByteArray& zpl) {
  static const QRegularExpression grafico(QStringLiteral("~DG[^,]*,(\\d+),(\\d+),.*?\\^PW(\\d+)"),
                                          QRegularExpression::DotMatchesEverythingOption);
  std::vector<EtiquetaZplLida> lidas;
  auto it = grafico.globalMatch(QString::fromLatin1(zpl));
  while (it.hasNext()) {
    const auto m = it.next();
    const int bytes = m.captured(1).toInt(), porLinha = m.captured(2).toInt();
    EXPECT_GT(porLinha, 0);
    if (porLinha <= 0) continue;
    EXPECT_EQ(bytes % porLinha, 0)
        << "a graphic of " << bytes << " bytes, " << porLinha << " a row";
    lidas.push_back({m.captured(3).toInt(), bytes / porLinha});
  }
  return lidas;
}

// The dots of each graphic the driver downloaded, as it sent them.
QList<QByteArray> graficos_zpl(const QByteArray& zpl) {
  static const QRegularExpression grafico(QStringLiteral("~DG[^,]*,\\d+,\\d+,([^~^]*)"));
  QList<QByteArray> lidos;
  auto it = grafico.globalMatch(QString::fromLatin1(zpl));
  while (it.hasNext()) lidos.append(it.next().captured(1).toLatin1());
  return lidos;
}

class EtiquetaZpl : public ImpressaoTeste {
 protected:
  void SetUp() override {
    ImpressaoTeste::SetUp();
    // Run where the test command runs its scheduler; skipped (or failed) as those tests are.
    if (testtools::cupsQueue().isEmpty()) GTEST_SKIP();
    servidorAntes_ = qgetenv("CUPS_SERVER");
    brutaAntes_ = qgetenv("ETIQUETAS_RAW_OUT");
    homeAntes_ = qgetenv("HOME");
    ASSERT_TRUE(agenda({"start", pasta()}))
        << "the scheduler did not start; see " << pasta().toStdString() << ".log";
    iniciado_ = true;
    ASSERT_TRUE(agenda({"queue", pasta(), "add-zpl", kZpl}))
        << "no queue on the sample ZPL driver (drv:///sample.drv/zebra.ppd); see "
        << pasta().toStdString() << ".log";
    qputenv("CUPS_SERVER", QDir(pasta()).filePath("cups.sock").toLocal8Bit());
    qputenv("ETIQUETAS_RAW_OUT", QDir(pasta()).filePath("raw").toLocal8Bit());
    // The user's saved options, in a home folder of the scheduler's folder.
    ASSERT_TRUE(QDir(pasta()).mkpath(QStringLiteral("home/.cups")));
    qputenv("HOME", QDir(pasta()).filePath("home").toLocal8Bit());
    prepara_pasta();
    printers::installBackend(std::make_unique<SystemPrinterBackend>());
    ASSERT_TRUE(printers::lastRead().names.contains(kZpl)) << "the queue is not among the printers";
  }

  void TearDown() override {
    janela_.reset();
    if (iniciado_) {
      agenda({"stop", pasta()});
      qputenv("CUPS_SERVER", servidorAntes_);
      qputenv("ETIQUETAS_RAW_OUT", brutaAntes_);
      qputenv("HOME", homeAntes_);
    }
    ImpressaoTeste::TearDown();
  }

  static QString pasta() { return QStringLiteral(CUPS_ZPL_DIR); }

  // The test command's scheduler script with these arguments; true when it succeeded.
  static bool agenda(const QStringList& argumentos) {
    return testtools::queueScript(QStringLiteral(CUPS_SCRIPT), argumentos,
                                  pasta() + QStringLiteral(".log"));
  }

  // Loads the order, chooses the ZPL queue in the printer list and names the job's document.
  void abre_na_fila(const QString& tipo, const char* trabalho) {
    abre();
    carrega(kPedido, tipo);
    c().CMBPRINTER->setCurrentText(kZpl);
    ASSERT_EQ(c().CMBPRINTER->currentText(), kZpl);
    documento_ = QStringLiteral("etiquetas-zpl-%1-%2-%3")
                     .arg(QString::fromLatin1(trabalho))
                     .arg(QCoreApplication::applicationPid())
                     .arg(QDateTime::currentMSecsSinceEpoch());
    printers::device(static_cast<int>(printers::lastRead().names.indexOf(kZpl)))
        ->setDocumentName(documento_);
    mensagens_.clear();
  }

  // Prints and reads the labels of the ZPL the driver made.
  std::vector<EtiquetaZplLida> imprime_e_le() {
    imprime();
    EXPECT_TRUE(mensagens_.messages().empty()) << mensagens_.texts().join('|').toStdString();
    const auto arquivo = testtools::waitForRawJob(documento_);
    if (!arquivo) return {};
    QFile f(*arquivo);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo->toStdString();
    zpl_ = f.readAll();
    return etiquetas_zpl(zpl_);
  }

  QByteArray servidorAntes_;
  QByteArray brutaAntes_;
  QByteArray homeAntes_;
  bool iniciado_ = false;
  QString documento_;
  // What the driver made of the last job printed.
  QByteArray zpl_;
};

void quantidades(Controles& c, const QStringList& valores) {
  for (int j = 0; j < kCelulasGrade; ++j) c.txtnumero[j]->setText(valores.value(j));
}

// Dots at 203 dpi of a page side in points, as the driver rounds them: points / 72 x 203.
TEST_F(EtiquetaZpl, CadaPaginaTemOsPontosDaPaginaDesenhada) {
  const struct {
    const char* trabalho;
    QString tipo;
    int produto;
    QStringList quantidades;
    std::vector<EtiquetaZplLida> esperadas;
  } casos[] = {
      // 9000 x 2660 twips = 450 x 133 pt: 1268.75 x 374.99 dots; three labels, two a page.
      {"frente", kTipoFrenteCaixa, 0, {"1", "2"}, {{1269, 375}, {1269, 375}}},
      // 9000 x 1200 twips = 450 x 60 pt: 1268.75 x 169.17 dots; four labels, two a page.
      {"oculta", kTipoOculta, 1, {"", "1", "1"}, {{1269, 169}, {1269, 169}}},
      // 12000 x 8500 twips (the settings file's tag height) = 600 x 425 pt: 1691.67 x
      // 1198.26 dots. Wider than the driver's custom sizes (8 in), so the driver keeps the
      // page of the document; one page.
      {"tag", kTipoTag, 1, {"1"}, {{1692, 1198}}},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.trabalho);
    abre_na_fila(caso.tipo, caso.trabalho);
    if (caso.produto != 0) escolhe(c().cmb_referencia, caso.produto);
    quantidades(c(), caso.quantidades);
    EXPECT_EQ(imprime_e_le(), caso.esperadas);
  }
}

// A label size saved for the queue, the way its users save one, or any other saved option that
// makes the page (its size, scale, orientation, layout on the medium, which pages print, how
// the document is read), in any case of letters, leaves the labels as drawn: the driver would
// take a saved PageSize over the job's page. Each label comes out dot for dot as with nothing
// saved; what the printer makes of it (its darkness) is still what was saved.
TEST_F(EtiquetaZpl, OpcoesSalvasDaPaginaNaoMudamAsEtiquetas) {
  const struct {
    const char* trabalho;
    QStringList lpoptions;     // as the user saves them with lpoptions
    QByteArray linha;          // else a line written by hand in the user's options file
    const char* comando = "";  // a command the driver sends for the saved options
  } casos[] = {
      {"nada", {}, {}},
      {"pagesize", {"PageSize=w288h432"}, {}},
      {"pageregion", {}, "Dest etiquetas-zpl PageRegion=w288h432\n"},
      {"media", {}, "Dest etiquetas-zpl Media=A4\n"},
      {"layout",
       {"number-up=2", "orientation-requested=4", "fit-to-page=true", "Darkness=20"},
       {},
       "~SD20"},
      {"escala", {}, "Dest etiquetas-zpl Scaling=50 Print-Scaling=fill Page-Left=72\n"},
      {"espelho", {}, "Dest etiquetas-zpl Mirror=true\n"},
      // Odd pages alone, turned a quarter, and the document marked to go past the driver's
      // filters (which libcups's encoding leaves out of a job's creation as well).
      {"impares", {}, "Dest etiquetas-zpl page-set=odd\n"},
      {"deitada", {}, "Dest etiquetas-zpl landscape=true\n"},
      {"bruta", {}, "Dest etiquetas-zpl raw\n"},
  };
  const QString arquivo = QDir(pasta()).filePath(QStringLiteral("home/.cups/lpoptions"));
  QList<QByteArray> semNada;
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.trabalho);
    QFile::remove(arquivo);
    for (const QString& opcao : caso.lpoptions)
      ASSERT_TRUE(testtools::run(QStringLiteral("lpoptions"), {"-p", kZpl, "-o", opcao}));
    if (!caso.linha.isEmpty()) {
      QFile f(arquivo);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(caso.linha);
    }
    // The list is read again at the click.
    abre_na_fila(kTipoFrenteCaixa, caso.trabalho);
    quantidades(c(), {"1", "2"});
    EXPECT_EQ(imprime_e_le(), (std::vector<EtiquetaZplLida>{{1269, 375}, {1269, 375}}));
    EXPECT_TRUE(zpl_.contains(caso.comando)) << caso.comando;
    const QList<QByteArray> graficos = graficos_zpl(zpl_);
    if (semNada.isEmpty()) semNada = graficos;
    EXPECT_EQ(graficos.size(), 2);
    EXPECT_TRUE(graficos == semNada) << "the labels' dots are not those printed with nothing saved";
  }
}

// A queue shared with documents, whose administrator set it to lay pages out its own way
// (`lpadmin -o name-default=value`): the scheduler gives a job each default the job does not
// name, and the driver's filters lay the labels out by it (two a sheet, turned, framed, odd
// pages alone, under a label, scaled to the medium, on a page size of its own). Each label
// still comes out dot for dot as on the queue as set up, as many as set up, with no message. A
// box-front job of five labels, three pages; the tag's page is wider than the driver's largest,
// so a default that scales it shows.
TEST_F(EtiquetaZpl, PadroesDaFilaNaoMudamAsEtiquetas) {
  const struct {
    const char* trabalho;
    QStringList padroes;  // the queue's, as its administrator sets them
    bool tag = false;
  } casos[] = {
      {"duas-por-folha", {"number-up-default=2", "orientation-requested-default=4"}},
      {"paisagem", {"orientation-requested-default=4"}},
      {"deitada", {"landscape-default=true"}},
      {"moldura", {"page-border-default=double"}},
      {"impares", {"page-set-default=odd"}},
      {"intervalo", {"page-ranges-default=1-2"}},
      {"espelho", {"mirror-default=true"}},
      {"rotulo", {"page-label-default=Expedicao"}},
      {"livreto", {"booklet-default=true"}},
      {"escala", {"print-scaling-default=fit"}, true},
      {"ajuste", {"fit-to-page-default=true"}, true},
      {"fitplot", {"fitplot-default=true"}, true},
      {"preenche", {"fill-default=true"}, true},
      {"posicao", {"position-default=top-left"}, true},
      // A page size of its own, which the driver takes over the job's media: the job names its
      // own size, one the driver has (the box front's) or one wider than its largest (the
      // tag's, whose page the driver keeps as drawn).
      {"pagesize", {"PageSize-default=w288h432"}},
      {"pagesize-tag", {"PageSize-default=w288h432"}, true},
      {"pageregion", {"PageRegion-default=w288h432"}},
      {"pageregion-tag", {"PageRegion-default=w288h432"}, true},
  };
  const auto administra = [](const QStringList& argumentos) {
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"), QStringList{"-p", kZpl} + argumentos);
    return lpadmin.waitForFinished(60000) && lpadmin.exitStatus() == QProcess::NormalExit &&
           lpadmin.exitCode() == 0;
  };
  // The job of each kind, and what the queue as set up prints of it.
  const auto imprime_tipo = [this](bool tag, const char* trabalho) {
    abre_na_fila(tag ? kTipoTag : kTipoFrenteCaixa, trabalho);
    if (tag) escolhe(c().cmb_referencia, 1);
    quantidades(c(), tag ? QStringList{"1"} : QStringList{"2", "3"});
    return imprime_e_le();
  };
  const std::vector<EtiquetaZplLida> frente = imprime_tipo(false, "frente");
  const QList<QByteArray> graficosFrente = graficos_zpl(zpl_);
  ASSERT_EQ(frente, std::vector<EtiquetaZplLida>(3, {1269, 375}));
  const std::vector<EtiquetaZplLida> tag = imprime_tipo(true, "tag");
  const QList<QByteArray> graficosTag = graficos_zpl(zpl_);
  ASSERT_EQ(tag, (std::vector<EtiquetaZplLida>{{1692, 1198}}));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.trabalho);
    QStringList define, desfaz;
    for (const QString& padrao : caso.padroes) {
      define << "-o" << padrao;
      desfaz << "-R" << padrao.section(u'=', 0, 0);
    }
    ASSERT_TRUE(administra(define));
    // The list is read again at the click.
    EXPECT_EQ(imprime_tipo(caso.tag, caso.trabalho), caso.tag ? tag : frente);
    EXPECT_TRUE(graficos_zpl(zpl_) == (caso.tag ? graficosTag : graficosFrente))
        << "the labels' dots are not those of the queue as set up";
    ASSERT_TRUE(administra(desfaz));
  }
}

}  // namespace
