// The saved options a job carries, through the print button on a private scheduler of this
// test's own, saved with the scheduler's own lpoptions: the same as lp sends on the same
// destination, a queue chosen bare and an instance of it, as the scheduler records each job.

#include "tests/e2e/fila_com_falhas.h"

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
  const QString linha = QString::fromUtf8(*saida);
  const qsizetype de = linha.indexOf(kRaw + u'-');
  return de < 0 ? 0 : linha.mid(de + kRaw.size() + 1).section(u' ', 0, 0).toInt();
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
// description left out and any other "printer-" option sent. What makes the page goes only
// with lp's job: the program's page is its own.
TEST_F(OpcoesSalvasNaFila, NomesComoOsDoLp) {
  const auto escreve = [](const QString& arquivo, const QByteArray& linha) {
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(linha);
  };
  ASSERT_TRUE(QDir(pasta()).mkpath("home/.cups"));
  escreve(QDir(pasta()).filePath("root/lpoptions"),
          "Dest etiquetas-raw Copies=3 Job-Priority=70 Print-Color-Mode=color "
          "printer-resolution=300dpi printer-info=sala Number-Up=2\n");
  escreve(QDir(pasta()).filePath("home/.cups/lpoptions"), "Dest etiquetas-raw copies=2\n");
  const auto opcoes = [](int id) {
    QStringList todas;
    for (const char* nome : {"copies", "Copies", "job-priority", "Job-Priority", "print-color-mode",
                             "printer-resolution", "printer-info"})
      todas << QString::fromLatin1(nome) + u'=' + atributo_do_trabalho(id, nome).join(u',');
    return todas.join(u' ').toStdString();
  };
  const std::string esperadas =
      "copies=2 Copies= job-priority=70 Job-Priority= print-color-mode=color "
      "printer-resolution=300dpi printer-info=";
  abre_na_fila(kTipoFrenteCaixa);
  c().CMBPRINTER->setCurrentText(kRaw);
  ASSERT_EQ(c().CMBPRINTER->currentText(), kRaw);
  const size_t antes = trabalhos_de(kRaw).size();
  imprime();
  nenhuma_mensagem();
  const auto jobs = trabalhos_de(kRaw);
  ASSERT_EQ(jobs.size(), antes + 1);
  EXPECT_EQ(opcoes(jobs.back().id), esperadas);
  EXPECT_EQ(atributo_do_trabalho(jobs.back().id, "number-up"), QStringList());
  const int doLp = impresso_pelo_lp(kRaw);
  ASSERT_GT(doLp, 0);
  EXPECT_EQ(opcoes(doLp), esperadas);
  EXPECT_EQ(atributo_do_trabalho(doLp, "number-up"), QStringList{"2"});
}

}  // namespace
