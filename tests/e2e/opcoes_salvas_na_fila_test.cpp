// The saved options a job carries, through the print button on a private scheduler of this
// test's own, saved with the scheduler's own lpoptions: the same as lp sends on the same
// destination, a queue chosen bare and an instance of it, as the scheduler records each job;
// and what a job names of its page on a queue whose administrator gave it defaults of the page.

#include "tests/e2e/fila_com_falhas.h"
#include "tests/support/descricao_da_fila.h"

#include <QProcess>

namespace {

// Saves options of a destination with lpoptions, as an administrator would.
void salva(const QString& destino, const QString& opcao) {
  ASSERT_TRUE(testtools::run(QStringLiteral("lpoptions"), {"-p", destino, "-o", opcao}));
}

// A job made with lp on `destino`, its options as lp takes them: its number.
int impresso_pelo_lp(const QString& destino) {
  QTemporaryFile arquivo;
  if (!arquivo.open()) return 0;
  arquivo.write("^XA^XZ\r\n");
  arquivo.close();
  const auto saida = testtools::run(QStringLiteral("lp"), {"-d", destino, arquivo.fileName()});
  if (!saida) return 0;
  // "request id is etiquetas-raw-7 (1 file(s))"
  const QString fila = destino.section(u'/', 0, 0);
  const QString linha = QString::fromUtf8(*saida);
  const qsizetype de = linha.indexOf(fila + u'-');
  return de < 0 ? 0 : linha.mid(de + fila.size() + 1).section(u' ', 0, 0).toInt();
}

// Changes a queue as its administrator would, with the scheduler's own lpadmin; true when it
// did.
bool administra(const QString& fila, const QStringList& argumentos) {
  QProcess lpadmin;
  lpadmin.start(QStringLiteral("/usr/sbin/lpadmin"), QStringList{"-p", fila} + argumentos);
  return lpadmin.waitForFinished(60000) && lpadmin.exitStatus() == QProcess::NormalExit &&
         lpadmin.exitCode() == 0;
}

// What the scheduler says of a queue's attribute, as text; empty when it has none.
QString da_fila(const QString& fila, const char* nome) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/printers/%s", fila.toUtf8().constData());
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, nome);
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  char texto[512] = "";
  if (ipp_attribute_t* a = ippFindAttribute(resposta, nome, IPP_TAG_ZERO))
    ippAttributeString(a, texto, sizeof texto);
  ippDelete(resposta);
  return QString::fromUtf8(texto);
}

// The names of every attribute the scheduler keeps of a job.
QStringList nomes_do_trabalho(int id) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                   "/jobs/%d", id);
  ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "all");
  ipp_t* resposta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
  QStringList nomes;
  for (ipp_attribute_t* a = ippFirstAttribute(resposta); a; a = ippNextAttribute(resposta)) {
    if (ippGetName(a) && ippGetGroupTag(a) == IPP_TAG_JOB)
      nomes << QString::fromUtf8(ippGetName(a));
  }
  ippDelete(resposta);
  return nomes;
}

// The names of the queue's description among a job's attributes, in any case of letters.
QStringList descricao_no_trabalho(int id) {
  QStringList achados;
  for (const QString& nome : nomes_do_trabalho(id)) {
    for (const char* descricao : testtools::kDescricaoDaFila)
      if (nome.compare(QLatin1String(descricao), Qt::CaseInsensitive) == 0) achados << nome;
  }
  return achados;
}

// The options the cases look at, as the scheduler recorded them for a job: an option sent twice
// would show twice.
struct Opcoes {
  QStringList copias;
  QStringList prioridade;
  bool operator==(const Opcoes&) const = default;
};
void PrintTo(const Opcoes& o, std::ostream* os) {
  *os << "copies " << o.copias.join(u',').toStdString() << ", job-priority "
      << o.prioridade.join(u',').toStdString();
}
Opcoes opcoes_do_trabalho(int id) {
  return {atributo_do_trabalho(id, "copies"), atributo_do_trabalho(id, "job-priority")};
}

// The failure cases' fixture, under a name of this file's own (the target's other file has
// its own).
class OpcoesSalvasNaFila : public FalhaNaFila {};

// A queue's saved line goes with a job on the queue chosen bare, and not with one on its
// instance, whose own line (lpoptions starts it with the queue's options) goes instead.
TEST_F(OpcoesSalvasNaFila, VaoComoAsDoLp) {
  const QString instancia = kRaw + QStringLiteral("/prioritaria");
  salva(kRaw, "copies=2");
  salva(instancia, "job-priority=70");
  // Written in the user's options file, in the home folder the fixture gives the user.
  QFile arquivo(QDir(pasta()).filePath("home/.cups/lpoptions"));
  ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
  ASSERT_EQ(arquivo.readAll().toStdString(),
            "Dest etiquetas-raw copies=2\n"
            "Dest etiquetas-raw/prioritaria copies=2 job-priority=70\n");
  const struct {
    QString destino;
    Opcoes esperadas;
  } casos[] = {
      // The priority the queue gives a job by default.
      {kRaw, {{"2"}, {"50"}}},
      {instancia, {{"2"}, {"70"}}},
  };
  abre_na_fila(kTipoFrenteCaixa);
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.destino.toStdString());
    c().CMBPRINTER->setCurrentText(caso.destino);
    ASSERT_EQ(c().CMBPRINTER->currentText(), caso.destino);
    const size_t antes = trabalhos_de(kRaw).size();
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    const auto jobs = trabalhos_de(kRaw);
    ASSERT_EQ(jobs.size(), antes + 1);
    // The newest job is listed last.
    EXPECT_EQ(opcoes_do_trabalho(jobs.back().id), caso.esperadas);
    // What lp sends on the same destination with the same files.
    const int doLp = impresso_pelo_lp(caso.destino);
    ASSERT_GT(doLp, 0);
    EXPECT_EQ(opcoes_do_trabalho(doLp), caso.esperadas);
  }
}

// Options saved by hand as lp reads them: names without case, merged into the queue's own
// (a saved "Copies" is the queue's "copies"), the user's file over the system's; the queue's
// description, which libcups adds to the queue's options (a saved "Printer-Info" is the
// queue's "printer-info"), left out in any case of letters, on a queue's line, an instance's,
// and a queue that reports its supplies; any other "printer-" option sent. What makes the
// page goes only with lp's job: the program's page is its own. Each case's two jobs, the
// program's and lp's, carry the options the case looks at alike, and none of the description.
TEST_F(OpcoesSalvasNaFila, NomesComoOsDoLp) {
  const QString fita = QStringLiteral("etiquetas-fita");
  fila("add-supplies", fita);
  // Its printer says its supplies as it prints a job; the scheduler lists them from then on.
  ASSERT_GT(impresso_pelo_lp(fita), 0);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !da_fila(fita, "marker-levels").isEmpty(); },
                              static_cast<int>(kGuardaMs)));
  const struct {
    const char* caso;
    QString destino;
    QByteArray sistema;  // the system's options file
    QByteArray usuario;  // the user's
    // The options the case looks at, as the scheduler recorded both jobs ("name=" for one
    // neither carries).
    std::string esperadas;
    // lp's job also carries the queue's page: a saved number-up, else the queue's default.
    const char* numeroUpDoLp;
  } casos[] = {
      {"names without case, the user's file over the system's", kRaw,
       "Dest etiquetas-raw Copies=3 Job-Priority=70 Print-Color-Mode=color "
       "printer-resolution=300dpi printer-info=sala Number-Up=2\n",
       "Dest etiquetas-raw copies=2\n",
       "copies=2 Copies= job-priority=70 Job-Priority= print-color-mode=color "
       "printer-resolution=300dpi printer-info=",
       "2"},
      {"the queue's description on its line, written by hand", kRaw, "",
       "Dest etiquetas-raw Printer-Info=x Printer-Location=y Device-Uri=file:/x "
       "Printer-Make-And-Model=m PRINTER-STATE=5 Printer-Is-Shared=false copies=2\n",
       "copies=2 Printer-Info= printer-info= Device-Uri= device-uri=", "1"},
      {"the queue's description on an instance's line", kRaw + QStringLiteral("/i"), "",
       "Dest etiquetas-raw/i Printer-Info=x Printer-State-Reasons=paused "
       "Printer-Is-Accepting-Jobs=false Printer-Uri-Supported=ipp://x/printers/y copies=2\n",
       "copies=2 Printer-Info= printer-info=", "1"},
      {"the system's name capitalised, the user's in lower case", kRaw,
       "Dest etiquetas-raw Printer-Info=x Printer-Location=y\n",
       "Dest etiquetas-raw printer-info=z printer-location=w copies=2\n",
       "copies=2 Printer-Info= printer-info= Printer-Location= printer-location=", "1"},
      {"the supplies of a queue that reports them", fita, "",
       "Dest etiquetas-fita Marker-Levels=90 Marker-Names=Ribbon MARKER-TYPES=toner copies=2\n",
       "copies=2 Marker-Levels= marker-levels=", "1"},
  };
  const auto escreve = [](const QString& arquivo, const QByteArray& texto) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  };
  ASSERT_TRUE(QDir(pasta()).mkpath("home/.cups"));
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    escreve(QDir(pasta()).filePath("root/lpoptions"), caso.sistema);
    escreve(QDir(pasta()).filePath("home/.cups/lpoptions"), caso.usuario);
    // The names the case looks at, from its expectation.
    QList<QByteArray> nomes;
    for (const QByteArray& par : QByteArray::fromStdString(caso.esperadas).split(' '))
      nomes << par.left(par.indexOf('='));
    const auto opcoes = [&nomes](int id) {
      QStringList todas;
      for (const QByteArray& nome : nomes)
        todas << QString::fromLatin1(nome) + u'=' +
                     atributo_do_trabalho(id, nome.constData()).join(u',');
      return todas.join(u' ').toStdString();
    };
    const QString fila = caso.destino.section(u'/', 0, 0);
    abre_na_fila(kTipoFrenteCaixa);
    c().CMBPRINTER->setCurrentText(caso.destino);
    ASSERT_EQ(c().CMBPRINTER->currentText(), caso.destino);
    const size_t antes = trabalhos_de(fila).size();
    imprime();
    nenhuma_mensagem();
    const auto jobs = trabalhos_de(fila);
    ASSERT_EQ(jobs.size(), antes + 1);
    EXPECT_EQ(opcoes(jobs.back().id), caso.esperadas);
    EXPECT_EQ(descricao_no_trabalho(jobs.back().id), QStringList());
    EXPECT_EQ(atributo_do_trabalho(jobs.back().id, "number-up"), QStringList());
    const int doLp = impresso_pelo_lp(caso.destino);
    ASSERT_GT(doLp, 0);
    EXPECT_EQ(opcoes(doLp), caso.esperadas);
    EXPECT_EQ(descricao_no_trabalho(doLp), QStringList());
    EXPECT_EQ(atributo_do_trabalho(doLp, "number-up"), QStringList{caso.numeroUpDoLp});
  }
}

// A queue shared with documents, set to print two pages a sheet in landscape, odd pages alone,
// each under a label, on a page size of its own: a job names the plain value of each, and its
// own size as its media, so that a queue that lays out no page (the raw one, which keeps the
// document's bytes) or lays it out its own way (the PDF printer) prints it all the same, with
// no refusal and no message, and the PDF printer's pages are those it prints with no such
// defaults.
TEST_F(OpcoesSalvasNaFila, PadroesDaPaginaNaoImpedemAImpressao) {
  // The job's number once the queue printed it.
  const auto impresso = [this](const QString& fila) {
    const size_t antes = trabalhos_de(fila).size();
    mensagens_.clear();
    imprime();
    nenhuma_mensagem();
    const auto jobs = trabalhos_de(fila);
    EXPECT_EQ(jobs.size(), antes + 1);
    const int id = jobs.size() == antes + 1 ? jobs.back().id : 0;
    EXPECT_TRUE(QTest::qWaitFor([id] { return estado_do_trabalho(id) == IPP_JSTATE_COMPLETED; },
                                static_cast<int>(kGuardaMs)))
        << "job " << id << " in state " << estado_do_trabalho(id);
    return id;
  };
  // What the queue filed of the job: the PDF printer's PDF, the raw queue's bytes.
  const auto filado = [](const QString& fila, int id) {
    const bool pdf = fila == kPdf;
    const QDir saida(QDir(pasta()).filePath(pdf ? "pdf" : "raw"));
    const QStringList achados =
        saida.entryList({QStringLiteral("*-%1.%2").arg(id).arg(pdf ? "pdf" : "prn")});
    return achados.size() == 1 ? saida.filePath(achados.front()) : QString();
  };
  abre_na_fila(kTipoFrenteCaixa);
  // Three labels, two pages.
  for (int j = 2; j < kCelulasGrade; ++j) c().txtnumero[j]->clear();
  for (const QString& fila : {kRaw, kPdf}) {
    SCOPED_TRACE(fila.toStdString());
    c().CMBPRINTER->setCurrentText(fila);
    ASSERT_EQ(c().CMBPRINTER->currentText(), fila);
    const int comoPosta = impresso(fila);
    ASSERT_TRUE(
        administra(fila, {"-o", "number-up-default=2", "-o", "orientation-requested-default=4",
                          "-o", "page-set-default=odd", "-o", "page-label-default=Expedicao", "-o",
                          "PageSize-default=A5", "-o", "PageRegion-default=A5"}));
    const int id = impresso(fila);
    EXPECT_EQ(atributo_do_trabalho(id, "number-up"), QStringList{"1"});
    EXPECT_EQ(atributo_do_trabalho(id, "orientation-requested"), QStringList{"portrait"});
    EXPECT_EQ(atributo_do_trabalho(id, "page-set"), QStringList{"all"});
    EXPECT_EQ(atributo_do_trabalho(id, "page-label"), QStringList{""});
    const QStringList media = atributo_do_trabalho(id, "media");
    ASSERT_EQ(media.size(), 1);
    EXPECT_TRUE(media.front().startsWith(u"Custom.")) << media.front().toStdString();
    EXPECT_EQ(atributo_do_trabalho(id, "PageSize"), media);
    EXPECT_EQ(atributo_do_trabalho(id, "PageRegion"), media);
    const QString arquivo = filado(fila, id);
    ASSERT_FALSE(arquivo.isEmpty()) << "nothing filed of job " << id;
    if (fila == kPdf) {
      EXPECT_EQ(testtools::pdfPageSizesPt(arquivo),
                testtools::pdfPageSizesPt(filado(fila, comoPosta)));
    } else {
      // The raw queue files the document as it came.
      QFile filada(arquivo);
      QFile documento(
          QDir(pasta()).filePath(QStringLiteral("spool/d%1-001").arg(id, 5, 10, QChar(u'0'))));
      ASSERT_TRUE(filada.open(QIODevice::ReadOnly));
      ASSERT_TRUE(documento.open(QIODevice::ReadOnly));
      EXPECT_TRUE(filada.readAll() == documento.readAll());
    }
  }
}

}  // namespace
