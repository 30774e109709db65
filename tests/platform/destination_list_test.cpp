// The destinations a scheduler's list of queues and the user's options files make, as lpstat
// lists them: the files in a folder of the test's own, named as libcups names them
// (CUPS_SERVERROOT, HOME).
#include "platform/destination_list.h"

#include "tests/support/descricao_da_fila.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <future>
#include <initializer_list>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An attribute of a queue's answer, by its syntax as the scheduler gives it.
struct Atributo {
  const char* nome;
  ipp_tag_t sintaxe;
  const char* valor;  // several separated by commas
};

// Adds an attribute to the queue the answer lists last.
void poe(ipp_t* r, const Atributo& a) {
  const QList<QByteArray> valores = QByteArray(a.valor).split(',');
  ipp_attribute_t* posto = nullptr;
  for (const QByteArray& v : valores) {
    switch (a.sintaxe) {
      case IPP_TAG_INTEGER:
      case IPP_TAG_ENUM:
        if (posto) {
          ippSetInteger(r, &posto, ippGetCount(posto), v.toInt());
        } else {
          posto = ippAddInteger(r, IPP_TAG_PRINTER, a.sintaxe, a.nome, v.toInt());
        }
        break;
      case IPP_TAG_BOOLEAN:
        if (posto) {
          ippSetBoolean(r, &posto, ippGetCount(posto), v == "true");
        } else {
          posto = ippAddBoolean(r, IPP_TAG_PRINTER, a.nome, v == "true");
        }
        break;
      case IPP_TAG_NOVALUE:
        ippAddOutOfBand(r, IPP_TAG_PRINTER, IPP_TAG_NOVALUE, a.nome);
        return;
      default:
        if (posto) {
          ippSetString(r, &posto, ippGetCount(posto), v.constData());
        } else {
          posto = ippAddString(r, IPP_TAG_PRINTER, a.sintaxe, a.nome, nullptr, v.constData());
        }
    }
  }
}

// A queue of the scheduler's answer: its name and type, and attributes of its own beyond what
// every queue of the answer has.
struct Fila {
  const char* nome;
  int tipo = 0;
  std::vector<Atributo> proprios = {};
};

// What a queue of a printer that says its supplies (a ribbon) adds to its answer.
const std::vector<Atributo> kSuprimentos = {
    {"marker-colors", IPP_TAG_NAME, "#000000"},
    {"marker-high-levels", IPP_TAG_INTEGER, "100"},
    {"marker-levels", IPP_TAG_INTEGER, "40"},
    {"marker-low-levels", IPP_TAG_INTEGER, "10"},
    {"marker-message", IPP_TAG_TEXT, "fita acabando"},
    {"marker-names", IPP_TAG_NAME, "Fita"},
    {"marker-types", IPP_TAG_KEYWORD, "ribbon-wax"},
};

// The scheduler's answer to the list's request, in the shape cupsd 2.4 gives it: each queue
// with its description, its type, sides by default, one copy, priority 50 and one page a sheet
// by default and no orientation, then what it has of its own, in the order given.
ipp_t* resposta(std::initializer_list<Fila> filas) {
  ipp_t* r = ippNew();
  ippSetStatusCode(r, IPP_STATUS_OK);
  ippAddString(r, IPP_TAG_OPERATION, IPP_TAG_CHARSET, "attributes-charset", nullptr, "utf-8");
  bool primeira = true;
  for (const Fila& fila : filas) {
    if (!primeira) ippAddSeparator(r);
    primeira = false;
    const QByteArray uri = QByteArray("ipp://localhost/printers/") + fila.nome;
    const QByteArray tipo = QByteArray::number(fila.tipo);
    for (const Atributo& a : std::initializer_list<Atributo>{
             {"marker-change-time", IPP_TAG_INTEGER, "0"},
             {"printer-is-accepting-jobs", IPP_TAG_BOOLEAN, "true"},
             {"printer-is-shared", IPP_TAG_BOOLEAN, "true"},
             {"printer-is-temporary", IPP_TAG_BOOLEAN, "false"},
             {"printer-state", IPP_TAG_ENUM, "3"},
             {"printer-state-change-time", IPP_TAG_INTEGER, "1797508851"},
             {"printer-state-reasons", IPP_TAG_KEYWORD, "none"},
             {"printer-type", IPP_TAG_ENUM, tipo.constData()},
             {"printer-uri-supported", IPP_TAG_URI, uri.constData()},
             {"printer-name", IPP_TAG_NAME, fila.nome},
             {"printer-location", IPP_TAG_TEXT, "expedição"},
             {"printer-info", IPP_TAG_TEXT, fila.nome},
             {"job-sheets-default", IPP_TAG_NAME, "none,none"},
             {"device-uri", IPP_TAG_URI, "socket://10.0.0.9:9100"},
             {"sides-default", IPP_TAG_KEYWORD, "two-sided-long-edge"},
             {"copies-default", IPP_TAG_INTEGER, "1"},
             {"job-priority-default", IPP_TAG_INTEGER, "50"},
             {"number-up-default", IPP_TAG_INTEGER, "1"},
             {"orientation-requested-default", IPP_TAG_NOVALUE, ""},
             {"printer-make-and-model", IPP_TAG_TEXT, "Zebra ZPL Label Printer"},
             {"printer-commands", IPP_TAG_KEYWORD, "none"},
         })
      poe(r, a);
    for (const Atributo& a : fila.proprios) poe(r, a);
  }
  return r;
}

// The options files and the user's default of one case, in place while it lives.
class Ambiente {
 public:
  Ambiente(const QByteArray& sistema, const QByteArray& usuario, const char* lpdest = nullptr,
           const char* printer = nullptr) {
    QDir(pasta_.path()).mkpath(QStringLiteral("home/.cups"));
    escreve(QStringLiteral("lpoptions"), sistema);
    escreve(QStringLiteral("home/.cups/lpoptions"), usuario);
    guarda("CUPS_SERVERROOT", pasta_.path().toLocal8Bit());
    guarda("HOME", pasta_.filePath(QStringLiteral("home")).toLocal8Bit());
    guarda("LPDEST", lpdest);
    guarda("PRINTER", printer);
  }
  ~Ambiente() {
    for (const auto& [nome, valor] : antes_) {
      if (valor) {
        setenv(nome, valor->constData(), 1);
      } else {
        unsetenv(nome);
      }
    }
  }
  Ambiente(const Ambiente&) = delete;
  Ambiente& operator=(const Ambiente&) = delete;

  // Where the user's options file is.
  QByteArray usuario() const {
    return QFile::encodeName(pasta_.filePath(QStringLiteral("home/.cups/lpoptions")));
  }

 private:
  void escreve(const QString& nome, const QByteArray& texto) {
    QFile f(pasta_.filePath(nome));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
  }
  void guarda(const char* nome, const char* valor) {
    const char* agora = std::getenv(nome);
    antes_.emplace_back(nome, agora ? std::optional<QByteArray>(agora) : std::nullopt);
    if (valor) {
      setenv(nome, valor, 1);
    } else {
      unsetenv(nome);
    }
  }
  void guarda(const char* nome, const QByteArray& valor) { guarda(nome, valor.constData()); }

  QTemporaryDir pasta_;
  std::vector<std::pair<const char*, std::optional<QByteArray>>> antes_;
};

PrinterList lista(bool& pergunta) {
  ipp_t* r = resposta({{"zebra", CUPS_PRINTER_COLOR}, {"Alfa", 0}, {"meio", 0}});
  PrinterList l = scheduler::destinationList(r, pergunta);
  ippDelete(r);
  return l;
}

// The saved options of a read as text, one "destination: option=value…" a destination, in the
// order of the list's map and of each destination's options.
std::vector<std::string> salvas(const PrinterList& l) {
  std::vector<std::string> linhas;
  for (const auto& [nome, opcoes] : l.savedOptions) {
    std::string linha = nome.toStdString() + ':';
    for (const auto& [opcao, valor] : opcoes)
      linha += ' ' + opcao.toStdString() + '=' + valor.toStdString();
    linhas.push_back(linha);
  }
  return linhas;
}

// Queues in name order (case aside), each followed by the instances saved of it; an entry
// whose queue is not listed is left out. Each takes what its own line saves, not its queue's:
// an instance that saves no sides prints on the queue's default sides, not on the sides its
// queue's line saves. A saved page size or sides goes with no job: the page is the program's.
TEST(ListaDeDestinos, FilasEInstanciasComoOLpstat) {
  const Ambiente ambiente("Dest meio media=A4 copies=3 sides=one-sided\n",
                          "Dest meio/grande copies=2\n"
                          "Dest MEIO/carta media=Letter\n"
                          "Dest sumida/x copies=3\n"
                          "Dest meio/lados sides=two-sided-long-edge\n"
                          "Dest zebra/simples sides=one-sided\n");
  bool pergunta = false;
  const PrinterList l = lista(pergunta);
  EXPECT_EQ(l.names, (QStringList{"Alfa", "meio", "meio/carta", "meio/grande", "meio/lados",
                                  "zebra", "zebra/simples"}));
  EXPECT_EQ(salvas(l), (std::vector<std::string>{"meio: copies=3", "meio/grande: copies=2"}));
  EXPECT_TRUE(l.traits.at("zebra").color);
  EXPECT_TRUE(l.traits.at("zebra/simples").color);
  EXPECT_FALSE(l.traits.at("meio").color);
  EXPECT_EQ(l.traits.at("zebra").sides, "two-sided-long-edge");
  EXPECT_EQ(l.traits.at("zebra/simples").sides, "one-sided");
  EXPECT_EQ(l.traits.at("meio").sides, "one-sided");
  EXPECT_EQ(l.traits.at("meio/grande").sides, "two-sided-long-edge");
  // Nobody named a default: the scheduler's decides.
  EXPECT_FALSE(l.defaultName);
  EXPECT_TRUE(pergunta);
}

// The saved options a job carries, as lp sends them: of each options file, the first Dest or
// Default line naming the destination (the queue without case; a line without instance names
// the queue alone, one with an instance that instance alone, without case), the user's
// file's over the system's, merged into the queue's defaults with option names without case.
// The queue's description ("printer-location", "marker-levels") is here, and libcups's encoding
// of the job leaves it out as it does lp's. What makes the page is left out. Each row's
// expectation is what lp sent (libcups 2.4.2) with the same files, read back from the
// scheduler's job attributes, but for the page's options.
TEST(ListaDeDestinos, OpcoesSalvasComoAsDoLp) {
  const char* const filas = "Alfa meio zebra";
  const struct {
    const char* caso;
    QByteArray sistema;
    QByteArray usuario;
    const char* lpdest;
    const char* printer;
    const char* nomes;                // as listed
    std::vector<std::string> salvas;  // "destination: option=value…", one a destination
    const char* padrao;               // empty for none
  } casos[] = {
      // `lpoptions -p Alfa -o copies=2; lpoptions -p Alfa/i -o job-priority=70`: lp on Alfa/i
      // sends both, though the queue's line saves the same copies.
      {"as lpoptions writes a queue and its instance",
       "",
       "Dest Alfa copies=2\nDest Alfa/i copies=2 job-priority=70\n",
       nullptr,
       "Alfa/i",
       "Alfa Alfa/i meio zebra",
       {"Alfa: copies=2", "Alfa/i: copies=2 job-priority=70"},
       "Alfa/i"},
      {"a queue chosen bare",
       "Dest meio copies=2 Darkness=25 media-type=labels printer-location=fundos "
       "marker-levels=40 print-quality=5\n",
       "",
       "meio",
       nullptr,
       filas,
       {"meio: copies=2 Darkness=25 marker-levels=40 media-type=labels print-quality=5 "
        "printer-location=fundos"},
       "meio"},
      {"two lines for an instance: the first",
       "",
       "Dest zebra/i copies=2\nDest zebra/i job-priority=70\n",
       nullptr,
       nullptr,
       "Alfa meio zebra zebra/i",
       {"zebra/i: copies=2"},
       ""},
      {"a Default line before a Dest line",
       "",
       "Default Alfa/i\nDest Alfa/i copies=2\n",
       nullptr,
       nullptr,
       "Alfa Alfa/i meio zebra",
       {},
       "Alfa/i"},
      {"an instance after its queue's line saves nothing",
       "",
       "Dest meio copies=3 number-up=4\ndefault meio/two\nDest meio copies=2\n",
       nullptr,
       nullptr,
       "Alfa meio meio/two zebra",
       {"meio: copies=3"},
       "meio/two"},
      {"the user's line over the system's, without case",
       "Dest meio/i copies=3 number-up=2\n",
       "Dest MEIO/I job-priority=60\n",
       nullptr,
       nullptr,
       "Alfa meio meio/i zebra",
       {"meio/i: copies=3 job-priority=60"},
       ""},
      {"the user's option over the system's",
       "Dest meio/i copies=3 number-up=2\n",
       "Dest meio/i copies=2\n",
       nullptr,
       nullptr,
       "Alfa meio meio/i zebra",
       {"meio/i: copies=2"},
       ""},
      // lp sends copies 3 and priority 70: the queue's own "copies" and "job-priority" take the
      // values; a name the queue has no default of keeps the case it was first saved with.
      {"option names without case",
       "Dest meio Copies=3 Job-Priority=70 Foo-Bar=1\n",
       "Dest meio COPIES=2 foo-bar=2\n",
       nullptr,
       nullptr,
       filas,
       {"meio: copies=2 Foo-Bar=2 job-priority=70"},
       ""},
      // The page's size, sides, scale, orientation and layout are the program's, in any case of
      // letters; how the printer makes it (resolution, darkness, media type) is what was saved.
      {"the page's options left out",
       "Dest zebra PageSize=w288h432 pageregion=w288h432 Media=A4 MEDIA-COL={media-size={}} "
       "Duplex=DuplexNoTumble Sides=two-sided-long-edge Number-Up=2 fit-to-page=true "
       "print-scaling=fill orientation-requested=4 page-left=18 Mirror=true page-ranges=1 "
       "printer-resolution=300dpi Darkness=20 MediaType=Thermal\n",
       "",
       nullptr,
       nullptr,
       filas,
       {"zebra: Darkness=20 MediaType=Thermal printer-resolution=300dpi"},
       ""},
      // A keyword with nothing after it names nothing; the lines after it still count.
      {"keywords alone among good lines",
       "Dest\nDest zebra copies=3\nDefault\n",
       "Default\n dest zebra/x job-priority=40\nDefault zebra/x\n",
       nullptr,
       nullptr,
       "Alfa meio zebra zebra/x",
       {"zebra: copies=3", "zebra/x: job-priority=40"},
       "zebra/x"},
      // Two names that are not UTF-8 would show as one: neither is listed, nor named the
      // default, where lp would print on the second with copies=3.
      {"instances whose names are not UTF-8",
       "",
       "Dest zebra/\xE9 copies=2\nDest zebra/\xE8 copies=3\nDefault meio\n",
       "zebra/\xE8",
       nullptr,
       filas,
       {},
       ""},
      // The merge keeps the options in name order: a saved one whose name sorts after every
      // other, the queue's own included, goes as well.
      {"a saved option whose name sorts last",
       "",
       "Dest meio zePrintRate=3 copies=2\n",
       nullptr,
       nullptr,
       filas,
       {"meio: copies=2 zePrintRate=3"},
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente(caso.sistema, caso.usuario, caso.lpdest, caso.printer);
    bool pergunta = false;
    const PrinterList l = lista(pergunta);
    EXPECT_EQ(l.names.join(u' ').toStdString(), caso.nomes);
    EXPECT_EQ(salvas(l), caso.salvas);
    EXPECT_EQ(l.defaultName.value_or(QString()).toStdString(), caso.padrao);
  }
}

// The attributes libcups's encoding makes of a destination's saved options in a job's
// creation, as the hand-over encodes them: "name=value", in order.
std::string enviadas(const PrinterList& l, const QString& destino) {
  int n = 0;
  cups_option_t* opcoes = nullptr;
  if (const auto salvas = l.savedOptions.find(destino); salvas != l.savedOptions.end()) {
    for (const auto& [nome, valor] : salvas->second)
      n = cupsAddOption(nome.constData(), valor.constData(), n, &opcoes);
  }
  ipp_t* pedido = ippNewRequest(IPP_OP_CREATE_JOB);
  cupsEncodeOptions2(pedido, n, opcoes, IPP_TAG_OPERATION);
  cupsEncodeOptions2(pedido, n, opcoes, IPP_TAG_JOB);
  cupsFreeOptions(n, opcoes);
  std::string texto;
  for (ipp_attribute_t* a = ippFirstAttribute(pedido); a; a = ippNextAttribute(pedido)) {
    const std::string nome = ippGetName(a);
    if (nome == "attributes-charset" || nome == "attributes-natural-language") continue;
    char valor[512];
    ippAttributeString(a, valor, sizeof valor);
    texto += (texto.empty() ? "" : " ") + nome + '=' + valor;
  }
  ippDelete(pedido);
  return texto;
}

// The queues of the cases on the queue's description: zebra's printer says its supplies and
// needs a password, as the scheduler's answer then lists them.
PrinterList lista_com_descricao() {
  std::vector<Atributo> zebra = kSuprimentos;
  zebra.push_back({"auth-info-required", IPP_TAG_KEYWORD, "username,password"});
  ipp_t* r = resposta({{"zebra", CUPS_PRINTER_COLOR, zebra}, {"Alfa"}, {"meio"}});
  bool pergunta = false;
  PrinterList l = scheduler::destinationList(r, pergunta);
  ippDelete(r);
  return l;
}

// The queue's description as lp has it: libcups adds it to the queue's options under its own
// names, a saved option of such a name in any case of letters takes its place, and the
// encoding of a job leaves those names out. A job carries what lp's carries: each row's
// expectation is what lp sent (libcups 2.4.2) with the same files, as the scheduler recorded
// the job.
TEST(ListaDeDestinos, DescricaoDaFilaComoADoLp) {
  const struct {
    const char* caso;
    QByteArray sistema;
    QByteArray usuario;
    const char* destino;
    const char* salvas;    // "destination: option=value…"
    const char* enviadas;  // the job's attributes
  } casos[] = {
      {"a queue's line written by hand", "",
       "Dest meio Printer-Info=x Printer-Location=y Device-Uri=file:/x copies=2\n", "meio",
       "meio: copies=2 device-uri=file:/x printer-info=x printer-location=y", "copies=2"},
      {"an instance's line", "",
       "Dest meio/i Printer-Make-And-Model=m PRINTER-STATE=5 Printer-Is-Shared=false copies=2\n",
       "meio/i",
       "meio/i: copies=2 printer-is-shared=false printer-make-and-model=m printer-state=5",
       "copies=2"},
      {"the system's name capitalised, the user's in lower case",
       "Dest meio Printer-Info=x copies=3\n", "Dest meio printer-info=y\n", "meio",
       "meio: copies=3 printer-info=y", "copies=3"},
      {"supplies on a queue that reports them", "",
       "Dest zebra Marker-Levels=90 Marker-Names=Ribbon copies=2\n", "zebra",
       "zebra: copies=2 marker-levels=90 marker-names=Ribbon", "copies=2"},
      // lp sends them too: its destination has no such option for them to merge into.
      {"supplies on a queue that reports none", "", "Dest meio Marker-Levels=90 copies=2\n", "meio",
       "meio: copies=2 Marker-Levels=90", "copies=2 Marker-Levels=90"},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente(caso.sistema, caso.usuario);
    const PrinterList l = lista_com_descricao();
    EXPECT_EQ(salvas(l), std::vector<std::string>{caso.salvas});
    EXPECT_EQ(enviadas(l, QString::fromUtf8(caso.destino)), caso.enviadas);
  }
}

// Every name of the description libcups adds, saved capitalised or in capitals on a queue that
// reports it, goes with no job. Not "printer-mandatory-job-attributes": libcups's encoding does
// not know it, and lp sends it as any other option.
TEST(ListaDeDestinos, NenhumNomeDaDescricaoVai) {
  for (const char* nome : testtools::kDescricaoDaFila) {
    QByteArray capitalizado = nome;
    for (qsizetype i = 0; i < capitalizado.size(); ++i) {
      if (i == 0 || capitalizado[i - 1] == '-')
        capitalizado[i] =
            static_cast<char>(std::toupper(static_cast<unsigned char>(capitalizado[i])));
    }
    for (const QByteArray& salvo : {capitalizado, QByteArray(nome).toUpper()}) {
      SCOPED_TRACE(salvo.toStdString());
      const Ambiente ambiente("", "Dest zebra " + salvo + "=1 copies=2\n");
      EXPECT_EQ(enviadas(lista_com_descricao(), "zebra"), "copies=2");
    }
  }
}

// Every option that makes the page, saved in any case of letters, goes with no job: the
// program's page is its own.
TEST(ListaDeDestinos, NenhumaOpcaoDaPaginaVai) {
  const char* const nomes[] = {
      // Its size and sides.
      "media", "media-col", "PageSize", "PageRegion", "sides", "Duplex", "even-duplex",
      // Which pages print, and how they lie on the medium.
      "page-ranges", "page-set", "number-up", "number-up-layout", "page-border", "page-label",
      "booklet", "fit-to-page", "fitplot", "fill", "crop-to-fit", "print-scaling", "scaling",
      "natural-scaling", "ppi", "position", "orientation-requested", "landscape", "mirror",
      "MirrorPrint", "page-left", "page-right", "page-top", "page-bottom",
      // How the document is read.
      "raw", "document-format"};
  for (const char* nome : nomes) {
    for (const QByteArray& salvo : {QByteArray(nome), QByteArray(nome).toUpper()}) {
      SCOPED_TRACE(salvo.toStdString());
      const Ambiente ambiente("", "Dest meio " + salvo + "=1 copies=2\n");
      bool pergunta = false;
      EXPECT_EQ(salvas(lista(pergunta)), std::vector<std::string>{"meio: copies=2"});
    }
  }
}

// What a job names of its page against its queue's own defaults, which the scheduler would
// give a job that names none of them: for each default that changes the page (as cups-filters'
// pdftopdf lays pages out), the value that prints it as a queue without it does, and against a
// page size of the queue's own, the job's (filled in where its media is known); nothing on a
// queue whose defaults are those values, nor for a default that changes nothing of a job of one
// label a page. Every destination of the queue names the same; what a line saves of the page
// changes none of it.
TEST(ListaDeDestinos, PaginaContraOsPadroesDaFila) {
  static const std::string kTamanhoDoTrabalho = std::string("PageSize=") +
                                                DestinationTraits::kJobMedia +
                                                " PageRegion=" + DestinationTraits::kJobMedia;
  const struct {
    const char* caso;
    std::vector<Atributo> padroes;  // the queue's own, as `lpadmin -o name-default=` sets them
    std::string pagina;             // what a job names, "name=value…"
  } casos[] = {
      {"a queue as set up", {}, ""},
      {"two pages a sheet, in landscape",
       {{"number-up-default", IPP_TAG_INTEGER, "2"},
        {"orientation-requested-default", IPP_TAG_ENUM, "4"}},
       "number-up=1 orientation-requested=3"},
      {"every default that changes the page",
       {{"booklet-default", IPP_TAG_BOOLEAN, "true"},
        {"fill-default", IPP_TAG_BOOLEAN, "true"},
        {"fit-to-page-default", IPP_TAG_BOOLEAN, "true"},
        {"fitplot-default", IPP_TAG_BOOLEAN, "true"},
        {"landscape-default", IPP_TAG_BOOLEAN, "true"},
        {"mirror-default", IPP_TAG_BOOLEAN, "true"},
        {"page-border-default", IPP_TAG_NAME, "double"},
        {"page-label-default", IPP_TAG_NAME, "Sala 2"},
        {"page-ranges-default", IPP_TAG_NAME, "1-3"},
        {"page-set-default", IPP_TAG_NAME, "odd"},
        {"position-default", IPP_TAG_NAME, "top-left"},
        {"print-scaling-default", IPP_TAG_KEYWORD, "fill"}},
       "page-ranges=1- page-set=all page-border=none page-label= booklet=false fit-to-page=false "
       "fitplot=false fill=false print-scaling=auto position=center landscape=false "
       "mirror=false"},
      // A driver takes a default page size over the job's media: the job names its own.
      {"a page size of the queue's own",
       {{"PageRegion-default", IPP_TAG_KEYWORD, "w288h432"},
        {"PageSize-default", IPP_TAG_KEYWORD, "w288h432"}},
       kTamanhoDoTrabalho},
      {"defaults that are the plain values",
       {{"mirror-default", IPP_TAG_BOOLEAN, "false"},
        {"page-set-default", IPP_TAG_NAME, "all"},
        {"print-scaling-default", IPP_TAG_KEYWORD, "auto"},
        {"orientation-requested-default", IPP_TAG_ENUM, "3"}},
       ""},
      {"defaults that change nothing of a label a page",
       {{"crop-to-fit-default", IPP_TAG_BOOLEAN, "true"},
        {"natural-scaling-default", IPP_TAG_NAME, "50"},
        {"number-up-layout-default", IPP_TAG_KEYWORD, "btlr"},
        {"page-left-default", IPP_TAG_NAME, "72"},
        {"scaling-default", IPP_TAG_NAME, "50"}},
       ""},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente("", "Dest meio number-up=4 landscape=true\nDest meio/i copies=2\n");
    ipp_t* r = resposta({{"Alfa"}, {"meio", 0, caso.padroes}});
    bool pergunta = false;
    const PrinterList l = scheduler::destinationList(r, pergunta);
    ippDelete(r);
    for (const char* destino : {"meio", "meio/i"}) {
      SCOPED_TRACE(destino);
      std::string pagina;
      for (const auto& [nome, valor] : l.traits.at(destino).page)
        pagina += (pagina.empty() ? "" : " ") + nome.toStdString() + '=' + valor.toStdString();
      EXPECT_EQ(pagina, caso.pagina);
    }
    EXPECT_TRUE(l.traits.at("Alfa").page.empty());
  }
}

// The user's default as lp and lpstat -d take it: LPDEST, else PRINTER unless "lp" (an
// instance saved of a queue is itself the default; one saved nowhere names its queue), else
// the first Default line of the user's file, then of the system's; one not listed is none,
// a Default line not listed is passed over, and only where no Default line is listed does
// the scheduler's default decide. Keywords and names without case, as libcups reads them.
TEST(ListaDeDestinos, PadraoDoUsuario) {
  const struct {
    const char* caso;
    QByteArray sistema;
    QByteArray usuario;
    const char* lpdest;
    const char* printer;
    std::optional<QString> padrao;
    bool pergunta;  // the scheduler's default decides
  } casos[] = {
      {"the user's Default line, an instance", "Default zebra\n", "Default meio/grande\n", nullptr,
       nullptr, "meio/grande", false},
      {"the system's Default line", "Default zebra\n", "Dest meio/grande\n", nullptr, nullptr,
       "zebra", false},
      {"a Default line not listed", "", "Default sumida\n", nullptr, nullptr, std::nullopt, true},
      {"LPDEST over the Default line, an instance saved nowhere", "", "Default meio\n",
       "zebra/qualquer", nullptr, "zebra", false},
      // lpstat -d names the instance, and lp sends its options.
      {"PRINTER a saved instance", "", "Dest zebra/largo copies=2\n", nullptr, "zebra/largo",
       "zebra/largo", false},
      {"LPDEST a saved instance, without case", "Dest zebra/largo copies=2\n", "", "ZEBRA/Largo",
       nullptr, "zebra/largo", false},
      // lp takes a file's first Default line, the user's file before the system's.
      {"the first Default line", "Default Alfa\n", "Default zebra\nDefault meio\n", nullptr,
       nullptr, "zebra", false},
      {"a Default line not listed after one listed", "", "Default meio/grande\nDefault sumida\n",
       nullptr, nullptr, "meio/grande", false},
      {"a Default line not listed before one listed", "", "Default sumida\nDefault meio\n", nullptr,
       nullptr, "meio", false},
      {"the user's Default line not listed, the system's listed", "Default zebra\n",
       "Default sumida\n", nullptr, nullptr, "zebra", false},
      {"keywords without case", "DEFAULT zebra\n", "dEsT meio/grande copies=2\ndefault Alfa\n",
       nullptr, nullptr, "Alfa", false},
      {"a Dest keyword without case saves the instance LPDEST names", "",
       "DEST meio/grande copies=2\n", "meio/grande", nullptr, "meio/grande", false},
      {"LPDEST without case", "", "", "ALFA", nullptr, "Alfa", false},
      {"LPDEST not listed", "", "Default meio\n", "sumida", nullptr, std::nullopt, false},
      {"PRINTER", "", "Default meio\n", nullptr, "zebra", "zebra", false},
      {"PRINTER=lp names none", "", "Default meio\n", nullptr, "lp", "meio", false},
      // libcups folds ASCII letters alone: "ä" is not "Ä", and a long s ("ſ") is no "s".
      {"LPDEST an instance whose letter another's folds to", "",
       "Dest zebra/\xC3\x84 copies=3\nDest zebra/\xC3\xA4 copies=2\n", "zebra/\xC3\xA4", nullptr,
       QString::fromUtf8("zebra/\xC3\xA4"), false},
      {"LPDEST a letter that folds to an ASCII one", "", "Dest meio/s copies=2\n", "meio/\xC5\xBF",
       nullptr, "meio", false},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente(caso.sistema, caso.usuario, caso.lpdest, caso.printer);
    bool pergunta = !caso.pergunta;
    const PrinterList l = lista(pergunta);
    EXPECT_EQ(l.defaultName, caso.padrao);
    EXPECT_EQ(pergunta, caso.pergunta);
  }
}

// Only regular options files are read: a FIFO or a link to a device in the user's file's
// place, which a reader would wait on or read for ever, is passed over, and the list comes at
// once with what the system's file says.
TEST(ListaDeDestinos, SoArquivosComunsSaoLidos) {
  const struct {
    const char* caso;
    std::function<int(const char*)> poe;  // puts it in the user's file's place
  } casos[] = {
      {"a FIFO", [](const char* p) { return ::mkfifo(p, 0600); }},
      {"a link to /dev/zero", [](const char* p) { return ::symlink("/dev/zero", p); }},
  };
  for (const auto& caso : casos) {
    SCOPED_TRACE(caso.caso);
    const Ambiente ambiente("Default zebra\nDest meio/grande copies=2\n", "");
    ASSERT_TRUE(QFile::remove(QFile::decodeName(ambiente.usuario())));
    ASSERT_EQ(caso.poe(ambiente.usuario().constData()), 0);
    auto leitura = std::async(std::launch::async, [] {
      bool pergunta = true;
      PrinterList l = lista(pergunta);
      return std::make_pair(l, pergunta);
    });
    if (leitura.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      // A read that never ends cannot be stopped: it is left to the process's end.
      static auto* presas = new std::vector<decltype(leitura)>;
      presas->push_back(std::move(leitura));
      ADD_FAILURE() << "the list read is still reading the user's file";
      continue;
    }
    const auto [l, pergunta] = leitura.get();
    EXPECT_TRUE(l.names.contains(QStringLiteral("meio/grande")));
    EXPECT_EQ(l.defaultName, QStringLiteral("zebra"));
    EXPECT_FALSE(pergunta);
  }
}

// A queue whose name starts with a byte-order mark is another queue than the one without: it is
// listed with the mark, and each takes its own saved options.
TEST(ListaDeDestinos, UmaMarcaDeOrdemNoNomeEOutraFila) {
  const Ambiente ambiente("", "Dest meio copies=2\nDest \xEF\xBB\xBFmeio copies=3\n");
  ipp_t* r = resposta({{"meio", 0}, {"\xEF\xBB\xBFmeio", 0}});
  bool pergunta = false;
  const PrinterList l = scheduler::destinationList(r, pergunta);
  ippDelete(r);
  const QString marcada = QString(QChar(0xFEFF)) + QStringLiteral("meio");
  // In libcups's order.
  EXPECT_EQ(l.names, (QStringList{marcada, QStringLiteral("meio")}));
  EXPECT_EQ(salvas(l),
            (std::vector<std::string>{"meio: copies=2", marcada.toStdString() + ": copies=3"}));
}

}  // namespace
